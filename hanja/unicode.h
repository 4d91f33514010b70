#ifndef HANJA_UNICODE_H
#define HANJA_UNICODE_H

// What the library and the program need of Unicode: the blocks of the Hangul syllables and of the
// CJK ideographs, and strict UTF-8. Everything here is constant and works at compile time too.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace unicode
{

// The precomposed Hangul syllables, U+AC00 (가) to U+D7A3 (힣): all 11172 of them.
inline constexpr char32_t first_hangul_syllable = 0xAC00;
inline constexpr char32_t last_hangul_syllable = 0xD7A3;
inline constexpr int hangul_syllable_count = last_hangul_syllable - first_hangul_syllable + 1;

constexpr bool is_hangul_syllable(char32_t c)
{
    return c >= first_hangul_syllable && c <= last_hangul_syllable;
}

struct block {
    char32_t first;
    char32_t last;
};

// The blocks of the CJK unified ideographs, as Unicode 15.1 has them.
inline constexpr block unified_ideograph_blocks[] = {
    {0x3400, 0x4DBF},   // Extension A
    {0x4E00, 0x9FFF},   // CJK Unified Ideographs
    {0x20000, 0x2A6DF}, // Extension B
    {0x2A700, 0x2B73F}, // Extension C
    {0x2B740, 0x2B81F}, // Extension D
    {0x2B820, 0x2CEAF}, // Extension E
    {0x2CEB0, 0x2EBEF}, // Extension F
    {0x2EBF0, 0x2EE5F}, // Extension I
    {0x30000, 0x3134F}, // Extension G
    {0x31350, 0x323AF}, // Extension H
};

// The blocks of the CJK compatibility ideographs. A few characters of the first are unified
// ideographs all the same (U+FA0E, for one); the others each stand for a unified ideograph.
inline constexpr block compatibility_ideograph_blocks[] = {
    {0xF900, 0xFAFF},   // CJK Compatibility Ideographs
    {0x2F800, 0x2FA1F}, // CJK Compatibility Ideographs Supplement
};

template <std::size_t count>
constexpr bool in_blocks(const block (&blocks)[count], char32_t c)
{
    return std::ranges::any_of(blocks, [c](const block &b) { return c >= b.first && c <= b.last; });
}

constexpr bool is_compatibility_ideograph(char32_t c)
{
    return in_blocks(compatibility_ideograph_blocks, c);
}

constexpr bool is_ideograph(char32_t c)
{
    return in_blocks(unified_ideograph_blocks, c) || is_compatibility_ideograph(c);
}

// UTF-8.

// Stands for bytes that are not one character.
inline constexpr char32_t no_character = 0xFFFFFFFF;

constexpr bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// How many bytes the sequence that starts with lead has, as its high bits say: 1 for ASCII, and
// also for a byte that starts no sequence (a continuation byte, F8 to FF).
constexpr int sequence_length(unsigned char lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    return 1;
}

// The one character that the bytes encode, decoded strictly: no overlong form, no surrogate and
// nothing past U+10FFFF. Anything else, and anything but exactly one character, is no_character.
constexpr char32_t decode_utf8(std::string_view bytes)
{
    if (bytes.empty())
        return no_character;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const int length = sequence_length(lead);
    if (static_cast<std::size_t>(length) != bytes.size())
        return no_character;
    if (length == 1)
        return lead < 0x80 ? lead : no_character;
    char32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto continuation = static_cast<unsigned char>(bytes[i]);
        if (!is_continuation(continuation))
            return no_character;
        c = c << 6 | (continuation & 0x3F);
    }
    constexpr char32_t least_of_length[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least_of_length[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return no_character;
    return c;
}

constexpr int utf8_length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Writes the UTF-8 of c at out, which has room for it; gives the number of bytes written.
template <class Output>
constexpr int encode_utf8(char32_t c, Output out)
{
    const int length = utf8_length(c);
    if (length == 1) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    constexpr unsigned lead_bits[] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (int i = length - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    out[0] = static_cast<char>(lead_bits[length] | c);
    return length;
}

} // namespace unicode

#endif
