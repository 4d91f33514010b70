// The dictionaries of -d (dictionary_files.h): their files read whole, within the bound of a
// dictionary, into one that the text is read by, with their faults named by file and line.

#include "dictionary_files.h"

#include "file_identity.h"
#include "output.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace
{

// The whole of a file, read into memory of its own, and its size; nullptr, with errno, where it
// cannot be read, or with too_large set where it holds more than a dictionary may. A regular file
// is refused by its size before anything is read; anything else, such as a device that never
// ends, once a byte more than a dictionary may hold is read.
char *read_whole(const char *file, std::size_t &size, bool &too_large)
{
    const int fd = open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::size_t room = 1 << 16;
    if (const file_identity about = identity_of(fd); about.regular) {
        too_large = about.size > dictionaries::largest;
        room = static_cast<std::size_t>(about.size) + 1; // the byte more tells that it grew
    }
    char *bytes = too_large ? nullptr : static_cast<char *>(std::malloc(room));
    size = 0;
    while (bytes != nullptr) {
        if (size == room) {
            if (room > dictionaries::largest) {
                too_large = true;
                break;
            }
            room = 2 * room < dictionaries::largest + 1 ? 2 * room : dictionaries::largest + 1;
            auto *const more = static_cast<char *>(std::realloc(bytes, room));
            if (more == nullptr) {
                std::free(bytes);
                bytes = nullptr;
                errno = ENOMEM;
                break;
            }
            bytes = more;
        }
        const ssize_t got = read(fd, bytes + size, room - size);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            std::free(bytes);
            bytes = nullptr;
            errno = error;
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    if (too_large) {
        std::free(bytes);
        bytes = nullptr;
    }
    const int error = errno;
    (void)close(fd); // read only: nothing to lose
    errno = error;
    return bytes;
}

// The most words that the lines may hold: one for each line that is neither empty nor a comment,
// and a word and its reading take eight bytes at least, a line end included.
std::size_t words_in(const char *bytes, std::size_t size)
{
    std::size_t lines = 0;
    for (const char *at = bytes, *end = bytes + size; at < end;) {
        const auto *line_end =
            static_cast<const char *>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (line_end == nullptr)
            line_end = end;
        if (line_end > at && *at != '#')
            ++lines;
        at = line_end + 1;
    }
    const std::size_t most = size / 8 + 1;
    return lines < most ? lines : most;
}

// A line of the dictionaries' that a message names: where it starts, and, once found, its file
// and its number there.
struct place {
    const char *at;
    std::size_t file;
    std::size_t line;
};

// Numbers the lines of the places, of which there may be many: taken in the order of where they
// are, each file's bytes are counted once, up to the last.
void number_lines(const dictionaries &d, place *places, std::size_t *order, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        place &p = places[i];
        p.file = 0;
        while (p.file + 1 < d.files &&
               !(p.at >= d.lines[p.file] && p.at < d.lines[p.file] + d.sizes[p.file]))
            ++p.file;
        order[i] = i;
    }
    std::sort(order, order + count, [places, &d](std::size_t a, std::size_t b) {
        const place &x = places[a];
        const place &y = places[b];
        return x.file != y.file ? x.file < y.file : x.at - d.lines[x.file] < y.at - d.lines[y.file];
    });
    const char *counted = nullptr;
    std::size_t file = d.files;
    std::size_t line = 1;
    for (std::size_t i = 0; i < count; ++i) {
        place &p = places[order[i]];
        if (p.file != file) {
            file = p.file;
            counted = d.lines[file];
            line = 1;
        }
        for (; counted < p.at; ++counted)
            line += *counted == '\n' ? 1 : 0;
        p.line = line;
    }
}

void add_place(message &m, std::span<const char *const> files, const place &p, std::size_t keep)
{
    add_printable(m, files[p.file], keep);
    add(m, ":");
    add_number(m, p.line);
}

// Says of each word given twice with two readings where it is, and which is read, in the order of
// the lines not read. Gives false, having said why, where there is no memory for it.
bool tell_words_twice(std::span<const char *const> files, const dictionaries &d, std::FILE *err)
{
    std::size_t twice = 0;
    const char *read = nullptr;
    const char *unread = nullptr;
    for (std::size_t next = 0; hanja_dictionary_twice(&d.words, &next, &read, &unread) != 0;)
        ++twice;
    if (twice == 0)
        return true;
    // Each word's two lines, the one read and then the other.
    auto *const places = static_cast<place *>(std::calloc(2 * twice, sizeof(place)));
    auto *const order = static_cast<std::size_t *>(std::calloc(2 * twice, sizeof(std::size_t)));
    if (places == nullptr || order == nullptr) {
        std::free(places);
        std::free(order);
        tell_failure(err, "dictionaries", ENOMEM);
        return false;
    }
    std::size_t k = 0;
    for (std::size_t next = 0; hanja_dictionary_twice(&d.words, &next, &read, &unread) != 0;) {
        places[k++].at = read;
        places[k++].at = unread;
    }
    number_lines(d, places, order, k);
    for (std::size_t i = 0; i < k; ++i) {
        if (order[i] % 2 == 0)
            continue;
        const place &unread_place = places[order[i]];
        const auto *const tab = static_cast<const char *>(
            std::memchr(unread_place.at, '\t', std::size_t{4} * HANJA_WORD_LONGEST));
        message m;
        add_place(m, files, unread_place, 160);
        add(m, ": ");
        add_printable(m, {unread_place.at, static_cast<std::size_t>(tab - unread_place.at)}, 120);
        add(m, " is given again, with another reading; the first, at ");
        add_place(m, files, places[order[i] - 1], 8);
        add(m, ", is read");
        tell(err, m);
    }
    std::free(places);
    std::free(order);
    return true;
}

bool read_into(std::span<const char *const> files, unsigned options, dictionaries &into,
               std::FILE *err)
{
    std::size_t room = 0;
    for (const char *file : files) {
        std::size_t &size = into.sizes[into.files];
        bool too_large = false;
        char *const bytes = read_whole(file, size, too_large);
        if (too_large) {
            constexpr std::string_view why = ": a dictionary holds at most 32 MiB";
            static_assert(dictionaries::largest == std::size_t{32} << 20);
            message m;
            add_printable(m, file, why.size());
            add(m, why);
            tell(err, m);
            return false;
        }
        if (bytes == nullptr) {
            tell_failure(err, file, errno);
            return false;
        }
        into.lines[into.files++] = bytes;
        room += words_in(bytes, size);
    }
    if (room > 0) {
        into.words.words = static_cast<hanja_word *>(std::calloc(room, sizeof(hanja_word)));
        if (into.words.words == nullptr) {
            tell_failure(err, "dictionaries", ENOMEM);
            return false;
        }
    }
    into.words.room = room;
    for (std::size_t i = 0; i < into.files; ++i) {
        const char *why = nullptr;
        const std::size_t line =
            hanja_dictionary_add(&into.words, into.lines[i], into.sizes[i], options, &why);
        if (line != 0) {
            message m;
            add_printable(m, files[i], 24 + std::strlen(why));
            add(m, ":");
            add_number(m, line);
            add(m, ": ");
            add(m, why);
            tell(err, m);
            return false;
        }
    }
    hanja_dictionary_ready(&into.words);
    return tell_words_twice(files, into, err);
}

} // namespace

bool read_dictionaries(std::span<const char *const> files, unsigned options, dictionaries &into,
                       std::FILE *err)
{
    if (read_into(files, options, into, err))
        return true;
    free_dictionaries(into);
    return false;
}

void free_dictionaries(dictionaries &d)
{
    for (std::size_t i = 0; i < d.files; ++i)
        std::free(d.lines[i]);
    std::free(d.words.words);
    d = {};
}
