#ifndef HANJA_UNICODE_H
#define HANJA_UNICODE_H

// What the library, its table generator and the program need of Unicode: the Hangul syllables
// and their letters, the CJK ideographs, and strict UTF-8. Everything here is constant, works at
// compile time too, and needs no more of the standard library than <cstddef>: the rest would
// cost every file that includes this one more to compile than all of this.

#include <cstddef>

namespace hanja::unicode
{

// The precomposed Hangul syllables, U+AC00 (가) to U+D7A3 (힣): all 11172 of them, numbered
// here from 0 in that order. A syllable's number is (initial * 21 + vowel) * 28 + final.
inline constexpr char32_t first_syllable = 0xAC00;
inline constexpr char32_t last_syllable = 0xD7A3;
inline constexpr int syllable_count = last_syllable - first_syllable + 1;

constexpr bool is_hangul_syllable(char32_t c)
{
    return c >= first_syllable && c <= last_syllable;
}

inline constexpr int vowel_count = 21;
inline constexpr int final_count = 28; // with "no final consonant", 0

constexpr int initial_of(int syllable)
{
    return syllable / (vowel_count * final_count);
}

constexpr int vowel_of(int syllable)
{
    return syllable / final_count % vowel_count;
}

constexpr int final_of(int syllable)
{
    return syllable % final_count;
}

constexpr int syllable_of(int initial, int vowel, int final)
{
    return (initial * vowel_count + vowel) * final_count + final;
}

// The letters that the tool's rules name, by their numbers in the order above.
namespace letter
{
inline constexpr int initial_n = 2;     // ㄴ
inline constexpr int initial_d = 3;     // ㄷ
inline constexpr int initial_r = 5;     // ㄹ
inline constexpr int initial_b = 7;     // ㅂ
inline constexpr int initial_none = 11; // ㅇ, which is silent as an initial
inline constexpr int initial_j = 12;    // ㅈ
inline constexpr int vowel_ya = 2;      // ㅑ
inline constexpr int vowel_yae = 3;     // ㅒ
inline constexpr int vowel_yeo = 6;     // ㅕ
inline constexpr int vowel_ye = 7;      // ㅖ
inline constexpr int vowel_yo = 12;     // ㅛ
inline constexpr int vowel_u = 13;      // ㅜ
inline constexpr int vowel_yu = 17;     // ㅠ
inline constexpr int vowel_i = 20;      // ㅣ
inline constexpr int final_none = 0;
inline constexpr int final_n = 4; // ㄴ
inline constexpr int final_l = 8; // ㄹ
} // namespace letter

// Stands for bytes that are not one character, or for no character at all.
inline constexpr char32_t no_character = 0xFFFFFFFF;

// The CJK ideographs: the code points that Unicode 15.1 has assigned in the blocks of the CJK
// unified ideographs and of the CJK compatibility ideographs.
struct range {
    char32_t first;
    char32_t last;
};

inline constexpr range unified_ideographs[] = {
    {0x3400, 0x4DBF},   // Extension A
    {0x4E00, 0x9FFF},   // CJK Unified Ideographs
    {0x20000, 0x2A6DF}, // Extension B
    {0x2A700, 0x2B739}, // Extension C
    {0x2B740, 0x2B81D}, // Extension D
    {0x2B820, 0x2CEA1}, // Extension E
    {0x2CEB0, 0x2EBE0}, // Extension F
    {0x2EBF0, 0x2EE5D}, // Extension I
    {0x30000, 0x3134A}, // Extension G
    {0x31350, 0x323AF}, // Extension H
};

// A dozen of the first block are unified ideographs all the same (U+FA0E, for one); each of the
// others stands for a unified ideograph.
inline constexpr range compatibility_ideographs[] = {
    {0xF900, 0xFA6D}, {0xFA70, 0xFAD9}, {0x2F800, 0x2FA1D}, // Supplement
};

// A loop rather than std::ranges::any_of, whose header would cost more to compile than the rest.
template <int count>
constexpr bool in_ranges(const range (&ranges)[count], char32_t c)
{
    for (const range &r : ranges) // NOLINT(readability-use-anyofallof)
        // cppcheck-suppress useStlAlgorithm
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

constexpr bool is_compatibility_ideograph(char32_t c)
{
    return in_ranges(compatibility_ideographs, c);
}

constexpr bool is_ideograph(char32_t c)
{
    return in_ranges(unified_ideographs, c) || is_compatibility_ideograph(c);
}

// Every Hanja of KS X 1001 is one of the CJK Unified Ideographs or of the first block of the
// compatibility ideographs, and what stands for a Hanja is one of those or of the supplement of
// compatibility ideographs. The tables that go by code point cover these three blocks, one after
// the other.
inline constexpr range hanja_blocks[] = {
    {0x4E00, 0x9FFF},   // CJK Unified Ideographs
    {0xF900, 0xFAFF},   // CJK Compatibility Ideographs
    {0x2F800, 0x2FA1F}, // CJK Compatibility Ideographs Supplement
};

constexpr int size_of(const range &r)
{
    return static_cast<int>(r.last - r.first + 1);
}

inline constexpr int hanja_block_size =
    size_of(hanja_blocks[0]) + size_of(hanja_blocks[1]) + size_of(hanja_blocks[2]);

// The place of c in those tables, or -1 when it is in none of the blocks.
constexpr int hanja_block_index(char32_t c)
{
    int before = 0;
    for (const range &r : hanja_blocks) {
        if (c >= r.first && c <= r.last)
            return before + static_cast<int>(c - r.first);
        before += size_of(r);
    }
    return -1;
}

constexpr char32_t hanja_block_character(int index)
{
    for (const range &r : hanja_blocks) {
        if (index < size_of(r))
            return r.first + static_cast<char32_t>(index);
        index -= size_of(r);
    }
    return no_character;
}

// UTF-8.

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

// The one character that the size bytes encode, decoded strictly: no overlong form, no
// surrogate and nothing past U+10FFFF. Anything else, and anything but exactly one character, is
// no_character.
constexpr char32_t decode_utf8(const char *bytes, std::size_t size)
{
    if (size == 0)
        return no_character;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const int length = sequence_length(lead);
    if (static_cast<std::size_t>(length) != size)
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
constexpr int encode_utf8(char32_t c, char *out)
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

} // namespace hanja::unicode

#endif
