#include "text.h"

#include <hanja/hanja.h>

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

outcome convert_files(std::span<const char *const> files, unsigned options, int in,
                      std::FILE *out_stream, std::FILE *err)
{
    // As much as a pipe holds, and room for all it can become: the one who reads the output takes
    // in a piece while the next is converted, where a larger one would keep both waiting.
    static char piece[1 << 16];
    static char converted[HANJA_TEXT_ROOM(sizeof piece)];
    hanja_text text;
    hanja_text_begin(&text, options);
    // Each piece goes out in one write as soon as it is converted.
    (void)std::setvbuf(out_stream, nullptr, _IONBF, 0); // cannot fail before the stream is used
    output out{out_stream};
    outcome result;

    const auto convert = [&](int fd, const char *name) {
        while (out.error == 0) {
            const ssize_t got = read(fd, piece, sizeof piece);
            if (got == 0)
                return;
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                result.read_error = errno;
                tell_failure(err, name, errno);
                return;
            }
            const auto size = static_cast<std::size_t>(got);
            write(out, {converted, hanja_text_convert(&text, piece, size, converted)});
        }
    };
    if (files.empty())
        convert(in, "standard input");
    for (const char *file : files) {
        if (out.error != 0)
            break;
        if (std::string_view(file) == "-") {
            convert(in, "standard input");
            continue;
        }
        const int fd = open(file, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            result.read_error = errno;
            tell_failure(err, file, errno);
            continue;
        }
        convert(fd, file);
        (void)close(fd); // read only: nothing to lose
    }
    write(out, {converted, hanja_text_end(&text, converted)});
    result.write_error = close(out);
    return result;
}
