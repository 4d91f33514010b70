// Writing what the program says (output.h): to a stream that writes nothing after a failure, and
// messages for standard error, one line a message.

#include "output.h"

#include "utf8.h"

#include <cerrno>
#include <cstring>

namespace
{

// The errno of a stream's failure; one of fopencookie(3) may fail and leave errno at 0.
int stream_error()
{
    return errno != 0 ? errno : EIO;
}

} // namespace

void output::put(std::string_view bytes)
{
    if (error == 0 && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
        error = stream_error();
}

bool output::failed()
{
    if (error == 0 && std::ferror(stream) != 0)
        error = stream_error();
    return error != 0;
}

void output::flush()
{
    if (error == 0 && std::fflush(stream) != 0)
        error = stream_error();
}

int output::close()
{
    // After a failure the stream holds nothing more to write: the C library drops what a failed
    // write did not take.
    if (std::fclose(stream) != 0 && error == 0)
        error = stream_error();
    return error;
}

namespace
{

constexpr std::string_view cut_mark = "...";

// What is left of a message for words, with room for the mark of a cut and the line end.
constexpr std::size_t room_of(const message &m)
{
    return sizeof m.text - cut_mark.size() - 1 - m.length;
}

void append(message &m, std::string_view bytes)
{
    std::memcpy(m.text + m.length, bytes.data(), bytes.size());
    m.length += bytes.size();
}

} // namespace

void add(message &m, std::string_view words)
{
    if (m.cut)
        return;
    if (words.size() > room_of(m)) {
        std::size_t fits = room_of(m);
        while (fits > 0 && utf8::is_continuation(static_cast<unsigned char>(words[fits])))
            --fits;
        words = words.substr(0, fits);
        m.cut = true;
    }
    append(m, words);
}

void add_number(message &m, std::size_t number)
{
    char digits[20];
    std::size_t start = sizeof digits;
    do
        digits[--start] = static_cast<char>('0' + number % 10);
    while ((number /= 10) != 0);
    add(m, {digits + start, sizeof digits - start});
}

void add_hex(message &m, std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const char hex[] = {' ', "0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 0xF]};
        add(m, i == 0 ? std::string_view(hex + 1, 2) : std::string_view(hex, 3));
    }
}

void add_printable(message &m, std::string_view bytes, std::size_t keep)
{
    while (!bytes.empty() && !m.cut) {
        const auto lead = static_cast<unsigned char>(bytes[0]);
        const std::size_t length = utf8::character_length(bytes);
        const char32_t c = utf8::decode(bytes.substr(0, length));
        const bool printable =
            (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c != utf8::not_one_character);
        const char escape[] = {'\\', 'x', "0123456789ABCDEF"[lead >> 4],
                               "0123456789ABCDEF"[lead & 0xF]};
        const std::string_view shown =
            printable ? bytes.substr(0, length) : std::string_view(escape, sizeof escape);
        if (shown.size() + cut_mark.size() + keep > room_of(m)) {
            if (cut_mark.size() + keep <= room_of(m))
                append(m, cut_mark); // shortened here, with room for what is to follow
            else
                m.cut = true; // no room for what follows either: the message ends here
            return;
        }
        append(m, shown);
        bytes.remove_prefix(printable ? length : 1);
    }
}

void tell(std::FILE *err, message &m)
{
    if (m.cut)
        append(m, cut_mark);
    m.text[m.length++] = '\n';
    // What fails to reach standard error cannot be reported anywhere else.
    (void)std::fwrite(m.text, 1, m.length, err);
}

void tell_failure(std::FILE *err, std::string_view what, int error)
{
    constexpr std::string_view separator = ": ";
    const std::string_view reason = std::strerror(error);
    message m;
    add_printable(m, what, separator.size() + reason.size());
    add(m, separator);
    add(m, reason);
    tell(err, m);
}
