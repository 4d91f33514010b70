#include "output.h"

#include <hanja/unicode.h>

#include <cerrno>
#include <cstring>

using namespace hanja;

void write(output &out, std::string_view bytes)
{
    if (out.error == 0 && std::fwrite(bytes.data(), 1, bytes.size(), out.stream) != bytes.size())
        out.error = errno != 0 ? errno : EIO;
}

bool failed(output &out)
{
    if (out.error == 0 && std::ferror(out.stream) != 0)
        out.error = errno != 0 ? errno : EIO;
    return out.error != 0;
}

void flush(output &out)
{
    if (out.error == 0 && std::fflush(out.stream) != 0)
        out.error = errno;
}

int close(output &out)
{
    // After a failure the stream holds nothing more to write: the C library drops what a failed
    // write did not take.
    if (std::fclose(out.stream) != 0 && out.error == 0)
        out.error = errno;
    return out.error;
}

namespace
{

// Room for the mark of a cut and the line end.
constexpr std::size_t room_of(const message &m)
{
    return sizeof m.text - sizeof "...\n";
}

} // namespace

void add(message &m, std::string_view words)
{
    if (m.cut)
        return;
    if (words.size() > room_of(m) - m.length) {
        words = words.substr(0, room_of(m) - m.length);
        m.cut = true;
    }
    std::memcpy(m.text + m.length, words.data(), words.size());
    m.length += words.size();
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
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const char hex[] = {' ', "0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 0xF]};
        add(m, {hex, sizeof hex});
    }
}

void add_printable(message &m, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto lead = static_cast<unsigned char>(bytes[0]);
        const auto wanted = static_cast<std::size_t>(unicode::sequence_length(lead));
        const std::size_t length = wanted < bytes.size() ? wanted : bytes.size();
        const char32_t c = unicode::decode_utf8(bytes.data(), length);
        if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c != unicode::no_character)) {
            add(m, bytes.substr(0, length));
            bytes.remove_prefix(length);
        } else {
            const char escape[] = {'\\', 'x', "0123456789ABCDEF"[lead >> 4],
                                   "0123456789ABCDEF"[lead & 0xF]};
            add(m, {escape, sizeof escape});
            bytes.remove_prefix(1);
        }
    }
}

void tell(std::FILE *err, message &m)
{
    if (m.cut) {
        std::memcpy(m.text + m.length, "...", 3);
        m.length += 3;
    }
    m.text[m.length++] = '\n';
    // What fails to reach standard error cannot be reported anywhere else.
    (void)std::fwrite(m.text, 1, m.length, err);
}

void tell_failure(std::FILE *err, std::string_view what, int error)
{
    message m;
    add_printable(m, what);
    add(m, ": ");
    add(m, std::strerror(error));
    tell(err, m);
}
