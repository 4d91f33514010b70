#include "dictionary.h"

#include "output.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// The whole of a file, read into memory of its own, and its size; nullptr, with errno, where it
// cannot be read.
char *read_whole(const char *file, std::size_t &size)
{
    const int fd = open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::size_t room = 1 << 16;
    auto *bytes = static_cast<char *>(std::malloc(room));
    size = 0;
    while (bytes != nullptr) {
        if (size == room) {
            room *= 2;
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
    const int error = errno;
    (void)close(fd); // read only: nothing to lose
    errno = error;
    return bytes;
}

std::size_t lines_in(const char *bytes, std::size_t size)
{
    std::size_t lines = 1;
    for (const char *at = bytes;
         (at = static_cast<const char *>(
              std::memchr(at, '\n', static_cast<std::size_t>(bytes + size - at)))) != nullptr;
         ++at)
        ++lines;
    return lines;
}

bool read_into(std::span<const char *const> files, unsigned options, dictionaries &into,
               std::FILE *err)
{
    std::size_t sizes[dictionaries::most] = {};
    std::size_t room = 0;
    for (const char *file : files) {
        std::size_t &size = sizes[into.files];
        char *const bytes = read_whole(file, size);
        if (bytes == nullptr) {
            tell_failure(err, file, errno);
            return false;
        }
        into.lines[into.files++] = bytes;
        room += lines_in(bytes, size);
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
