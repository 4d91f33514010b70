// The text filter of -t and its styles (filter.h): the files, or standard input, read a piece at a
// time and converted by the library's hanja_text, each piece written as soon as it is converted.

#include "filter.h"

#include "file_identity.h"

#include <hanja/hanja.h>

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace
{

// Whether the file open at fd is the regular file out writes to, and still holds text to be read:
// the text read would then grow with every piece written, and the reading never end.
bool is_output_itself(int fd, const file_identity &out)
{
    if (!out.regular)
        return false;
    const file_identity in = identity_of(fd);
    if (!in.regular || in.device != out.device || in.inode != out.inode)
        return false;
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    return offset < 0 || static_cast<unsigned long long>(offset) < in.size;
}

// Says on err that the text, of the file named, looks like UTF-8, if it does; whether it did. Once
// a run is enough: the rest of the text would only say it again.
bool tell_if_utf8(const hanja_text &text, std::string_view name, std::FILE *err)
{
    if (hanja_text_looks_like_utf8(&text) == 0)
        return false;
    constexpr std::string_view why = " looks like UTF-8, not EUC-KR: -u reads UTF-8";
    message m;
    add_printable(m, name, why.size());
    add(m, why);
    tell(err, m);
    return true;
}

} // namespace

outcome convert_files(std::span<const char *const> files, unsigned options, int in,
                      std::FILE *out_stream, std::FILE *err, const hanja_dictionary *dictionary)
{
    // As much as a pipe holds, and room for all it can become: the one who reads the output takes
    // in a piece while the next is converted, where a larger one would keep both waiting.
    static char piece[1 << 16];
    static char converted[HANJA_TEXT_ROOM(sizeof piece)];
    hanja_text text;
    hanja_text_begin_with(&text, options, dictionary);
    // Each piece goes out in one write as soon as it is converted.
    (void)std::setvbuf(out_stream, nullptr, _IONBF, 0); // cannot fail before the stream is used
    output out{out_stream};
    outcome result;
    const file_identity written_to = identity_of(fileno(out_stream));
    bool told_of_utf8 = false;

    const auto convert = [&](int fd, std::string_view name) {
        if (is_output_itself(fd, written_to)) {
            result.input_refused = true;
            message m;
            add_printable(m, name, sizeof ": input file is output file");
            add(m, ": input file is output file");
            tell(err, m);
            return;
        }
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
            out.put({converted, hanja_text_convert(&text, piece, size, converted)});
            if (!told_of_utf8)
                told_of_utf8 = tell_if_utf8(text, name, err);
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
        (void)::close(fd); // read only: nothing to lose
    }
    out.put({converted, hanja_text_end(&text, converted)});
    result.write_error = out.close();
    result.looked_like_utf8 = told_of_utf8;
    return result;
}
