#ifndef HANJA_CONSOLE_UTF8_H
#define HANJA_CONSOLE_UTF8_H

// What the program needs of UTF-8 for its questions and its messages: where a character ends,
// and its code point, decoded strictly.

#include <cstddef>
#include <string_view>

namespace utf8
{

constexpr bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// How many bytes the character that starts with lead has, as its high bits say: 1 for ASCII, and
// also for a byte that starts no character (a continuation byte, F8 to FF).
constexpr std::size_t length_from(unsigned char lead)
{
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
}

inline constexpr char32_t not_one_character = 0xFFFFFFFF;

// The one character that the bytes are, with no overlong form, no surrogate and nothing past
// U+10FFFF; or not_one_character.
constexpr char32_t decode(std::string_view bytes)
{
    if (bytes.empty())
        return not_one_character;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = length_from(lead);
    if (bytes.size() != length)
        return not_one_character;
    if (length == 1)
        return lead < 0x80 ? lead : not_one_character;
    char32_t c = lead & (0x7FU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto continuation = static_cast<unsigned char>(bytes[i]);
        if (!is_continuation(continuation))
            return not_one_character;
        c = c << 6 | (continuation & 0x3FU);
    }
    constexpr char32_t least_of_length[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least_of_length[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return not_one_character;
    return c;
}

// The bytes of the character that starts `at`: as many as its lead byte says when they are one
// character, else the one byte.
constexpr std::size_t character_length(std::string_view at)
{
    const std::size_t length = length_from(static_cast<unsigned char>(at[0]));
    return length <= at.size() && decode({at.data(), length}) != not_one_character ? length : 1;
}

} // namespace utf8

#endif
