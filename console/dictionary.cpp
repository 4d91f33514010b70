#include "dictionary.h"

#include "file_identity.h"
#include "output.h"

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

bool read_into(std::span<const char *const> files, unsigned options, dictionaries &into,
               std::FILE *err)
{
    std::size_t sizes[dictionaries::most] = {};
    std::size_t room = 0;
    for (const char *file : files) {
        std::size_t &size = sizes[into.files];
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
            hanja_dictionary_add(&into.words, into.lines[i], sizes[i], options, &why);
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
    return true;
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
