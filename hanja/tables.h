#ifndef HANJA_TABLES_H
#define HANJA_TABLES_H

// The tables of the library. make_tables derives them from the data files at build time, and
// checks the data as it does, and writes them as the source file tables.cpp, which is compiled
// with the library and never committed.
//
// Strings are stored back to back in byte arrays, each ended by a zero byte and preceded by a
// byte of its length, the empty string first, and found by 16-bit offsets rather than by
// pointers: the loader then has nothing to patch at start-up. Every table of numbers holds 16-bit
// entries, low byte first, in a byte string, which compiles many times faster than an array of
// numbers.

#include <cstddef>
#include <cstdint>

namespace hanja::tables
{

// KS X 1001 codes: a lead byte and a trail byte, each A1 to FE, as EUC-KR lays them out.
inline constexpr unsigned first_trail = 0xA1;
inline constexpr unsigned last_trail = 0xFE;
inline constexpr int row_length = last_trail - first_trail + 1;

// The Hangul syllables: 25 rows of 94, B0A1 to C8FE, numbered in code order by their slots.
inline constexpr unsigned first_syllable_lead = 0xB0;
inline constexpr unsigned last_syllable_lead = 0xC8;
inline constexpr int syllable_codes = (last_syllable_lead - first_syllable_lead + 1) * row_length;

constexpr bool is_syllable_code(unsigned lead, unsigned trail)
{
    return lead >= first_syllable_lead && lead <= last_syllable_lead && trail >= first_trail &&
           trail <= last_trail;
}

constexpr int syllable_slot(unsigned lead, unsigned trail)
{
    return static_cast<int>((lead - first_syllable_lead) * row_length + (trail - first_trail));
}

// The Hanja: 52 rows of 94, CAA1 to FDFE, numbered in code order by their positions.
inline constexpr unsigned first_hanja_lead = 0xCA;
inline constexpr unsigned last_hanja_lead = 0xFD;
inline constexpr int hanja_codes = (last_hanja_lead - first_hanja_lead + 1) * row_length;

constexpr bool is_hanja_code(unsigned lead, unsigned trail)
{
    return lead >= first_hanja_lead && lead <= last_hanja_lead && trail >= first_trail &&
           trail <= last_trail;
}

constexpr int hanja_position(unsigned lead, unsigned trail)
{
    return static_cast<int>((lead - first_hanja_lead) * row_length + (trail - first_trail));
}

// Entry i of a table of 16-bit numbers, low byte first: compilers make it one load where that
// is the machine's own order.
inline std::uint16_t entry(const unsigned char *table, std::size_t i)
{
    const unsigned char *const bytes = table + 2 * i;
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// No string of the tables is longer than this, in bytes, for those who copy one.
inline constexpr std::size_t longest_string = 255;

// The offset of the empty string, in every array of strings.
inline constexpr std::uint16_t empty_string = 1;

// The length of a string of the tables, which every lookup gives out, without counting it.
inline std::size_t length_of(const char *string)
{
    return static_cast<unsigned char>(string[-1]);
}

// The entry of a character that is no ideograph, in a table by code point.
inline constexpr std::uint16_t not_an_ideograph = 0xFFFF;

// The tables follow. CMake hides everything the library defines but its functions; declaring the
// tables hidden as well lets the library reach them directly, rather than through addresses that
// the loader would have to fill in.

// The Hanja of each syllable, by slot: their codes back to back in EUC-KR; and the same in
// UTF-8, where the slots of the syllables are found by their numbers in Unicode, as one more
// than the slot, 0 for a syllable KS X 1001 lacks.
[[gnu::visibility("hidden")]] extern const char euc_kr_lists[];
[[gnu::visibility("hidden")]] extern const unsigned char euc_kr_list_at[];
[[gnu::visibility("hidden")]] extern const char utf8_lists[];
[[gnu::visibility("hidden")]] extern const unsigned char utf8_list_at[];
[[gnu::visibility("hidden")]] extern const unsigned char slot_of_syllable[];

// For each Hanja, by position: its reading, the syllable under which its code stands; and its
// readings, the syllables of every code of the same Hanja, in EUC-KR.
[[gnu::visibility("hidden")]] extern const char euc_kr_readings[];
[[gnu::visibility("hidden")]] extern const unsigned char euc_kr_reading_at[];
[[gnu::visibility("hidden")]] extern const unsigned char euc_kr_readings_at[];

// For each character of the blocks that hold the Hanja (unicode::hanja_block_index), its
// readings in UTF-8: the syllables of every code of the Hanja it is or stands for, empty for an
// ideograph KS X 1001 lacks; not_an_ideograph for a code point that Unicode has not assigned.
[[gnu::visibility("hidden")]] extern const char utf8_readings[];
[[gnu::visibility("hidden")]] extern const unsigned char utf8_readings_at[];

// The readings of Hanja in running text. A Hanja of the text reads as a syllable of the reading
// lines: its entry gives the syllable's number, one more, 0 for none, with is_bu where the Hanja
// is 不. A code of KS X 1001 reads as the syllable it is listed under, by position; a character, by
// its place in the blocks that hold the Hanja (unicode::hanja_block_index), as the code it stands
// for, or, a unified ideograph, as the main reading of its Hanja.
inline constexpr std::uint16_t syllable_bits = 0x3FFF;
inline constexpr std::uint16_t is_bu = 0x4000;
[[gnu::visibility("hidden")]] extern const unsigned char euc_kr_reading[];
[[gnu::visibility("hidden")]] extern const unsigned char utf8_reading[];

// The syllables of Hangul in EUC-KR text, by their numbers in Unicode: those of KS X 1001, by slot,
// and those of the further codes that CP949 gives the other 8822 syllables, in their order.
[[gnu::visibility("hidden")]] extern const unsigned char syllable_of_slot[];
[[gnu::visibility("hidden")]] extern const unsigned char syllable_of_extension[];

} // namespace hanja::tables

#endif
