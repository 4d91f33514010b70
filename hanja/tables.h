#ifndef HANJA_TABLES_H
#define HANJA_TABLES_H

// The tables of the library. make_tables derives them from the data files at build time, and
// checks the data as it does, and writes them as the source file tables.cpp, which is compiled
// with the library and never committed.
//
// Strings are stored back to back in byte arrays, each ended by a zero byte, the empty string
// first, and found by 16-bit offsets rather than by pointers: the loader then has nothing to patch
// at start-up. Every table of numbers holds 16-bit entries, low byte first, in a byte string,
// which compiles many times faster than an array of numbers.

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

// Entry i of a table of 32-bit numbers, low byte first.
inline std::uint32_t entry32(const unsigned char *table, std::size_t i)
{
    const unsigned char *const bytes = table + 4 * i;
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The first place from low up to high whose key, key_at(place), is not below `key`, in a table
// whose keys are in order; high where there is none.
template <class Place, class Key, class KeyAt>
Place first_not_below(Place low, Place high, Key key, KeyAt key_at)
{
    while (low < high) {
        const Place middle = low + (high - low) / 2;
        if (key_at(middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The offset of the empty string, in every array of strings.
inline constexpr std::uint16_t empty_string = 0;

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

// Hanja in running text.
//
// A Hanja of a text reads as one syllable, and Korean spelling writes that syllable in one of
// four forms (rules.h): as listed; at the start of a word; inside a word after a syllable with no
// final or with ㄴ, where 렬 and 률 become 열 and 율; and, for 不, before ㄷ or ㅈ, where 불
// becomes 부. The forms of each reading are made ready in both encodings, so that writing one is a
// copy: those of reading r, form f, at 16 * r + 4 * f in UTF-8, three bytes and a zero, and at 8 *
// r + 2 * f in EUC-KR. Reading 0 is none.
enum form : unsigned char { as_listed, at_word_start, after_open_syllable, before_d_or_j };
inline constexpr int form_count = 4;
inline constexpr std::size_t utf8_form_size = 4;
inline constexpr std::size_t euc_kr_form_size = 2;
[[gnu::visibility("hidden")]] extern const char utf8_forms[];
[[gnu::visibility("hidden")]] extern const char euc_kr_forms[];

// A Hanja in a text, by its entry: its reading, 0 for an ideograph with none; and what
// the rules ask of it and of its neighbours. A code of KS X 1001 reads as the syllable it is
// listed under, by position; a character, by its place in the blocks that hold the Hanja
// (unicode::hanja_block_index), as the code it stands for, or, a unified ideograph, as the main
// reading of its Hanja.
inline constexpr std::uint16_t reading_bits = 0x01FF;
inline constexpr std::uint16_t by_character = 0x0200; // a numeral such as 六, a surname, or the
                                                      // first of a word of the tool's own
inline constexpr std::uint16_t is_bu = 0x0400;        // 不, which is 부 before ㄷ and ㅈ
inline constexpr std::uint16_t is_ryeol = 0x0800;     // reads 렬 or 률
inline constexpr std::uint16_t opens_ryeol = 0x1000;  // 렬 or 률 after its reading is 열 or 율
inline constexpr std::uint16_t shortens_bul = 0x2000; // its reading's initial is ㄷ or ㅈ
inline constexpr std::uint16_t has_other_readings = 0x4000; // other_readings_of holds it
inline constexpr std::uint16_t starts_otherwise = 0x8000;   // at a word's start, not as listed
[[gnu::visibility("hidden")]] extern const unsigned char euc_kr_reading[];
[[gnu::visibility("hidden")]] extern const unsigned char utf8_reading[];
// Where in utf8_reading the entries of each block of 64 code points of three bytes of UTF-8
// begin, by the block's number, the code point over 64: one of no reading for a block without
// Hanja.
[[gnu::visibility("hidden")]] extern const unsigned char utf8_block_at[];

// The syllables of Hangul in EUC-KR text, by their numbers in Unicode: those of KS X 1001, by slot,
// and those of the further codes that CP949 gives the other 8822 syllables, in their order.
[[gnu::visibility("hidden")]] extern const unsigned char syllable_of_slot[];
[[gnu::visibility("hidden")]] extern const unsigned char syllable_of_extension[];

// Words, which a text is read by (words.h): the words of the word list as a trie of their
// syllables. Each node is four bytes, low byte first: its syllable by number, whether a word ends
// there, and its first child; its children are the nodes from there up to the first child of the
// node after it. The root is node 0, and a node after the last closes it.
inline constexpr std::uint32_t syllable_mask = 0x3FFF;
inline constexpr std::uint32_t ends_word = 0x4000;
inline constexpr int first_child_shift = 15;
[[gnu::visibility("hidden")]] extern const unsigned char word_trie[];
// The node that each first syllable of a word is, by syllable, or 0.
[[gnu::visibility("hidden")]] extern const unsigned char word_roots[];

// The syllables that the list has as prefixes, a bit each: those that start at least this many of
// its words that are made of them and another of its words, as 신 starts 신세대.
inline constexpr int words_after_a_prefix = 20;
[[gnu::visibility("hidden")]] extern const unsigned char prefixes[];

// The readings that a unified ideograph of a text may be read by, where it stands for a Hanja
// that KS X 1001 lists under more than one: the characters, by their places in the blocks that
// hold the Hanja, in order; where their readings start; and the readings, the main one first,
// each with the reading written for it as listed, each list ended by 0.
[[gnu::visibility("hidden")]] extern const unsigned char other_readings_of[];
[[gnu::visibility("hidden")]] extern const unsigned char other_readings_at[];
[[gnu::visibility("hidden")]] extern const unsigned char other_readings[];
[[gnu::visibility("hidden")]] extern const int other_readings_count;

// The pairs of readings that may begin a word of the list: a bit for each pair of keys, the bit of
// (a, b) at a * pair_keys + b, set where some word's first syllable is a form of a reading of
// key a and its second a form of one of key b. A Hanja's key is its reading; one that words may
// read by any of more readings has the key of its main reading among those, union_key_of_reading,
// which stands for all of their readings; and others_key_of_reading one that stands for all but
// the main one.
[[gnu::visibility("hidden")]] extern const unsigned char union_key_of_reading[];
[[gnu::visibility("hidden")]] extern const unsigned char others_key_of_reading[];
[[gnu::visibility("hidden")]] extern const unsigned char word_pairs[];
// The same of the pairs that may ask for a run to be read by what characters they are
// (tables::by_character): the first two Hanja of a word of the tool's own dictionary, a place
// value, 第 or a digit before a numeral such as 六, and a surname before any.
[[gnu::visibility("hidden")]] extern const unsigned char character_pairs[];
[[gnu::visibility("hidden")]] extern const int pair_keys;

// The dictionary that the tool holds, under the caller's: the words of sound_readings.txt and
// other_readings.txt, in the order of their Hanja as a caller's dictionary is (dictionary.h), each
// at tool_word_at: its length, then 1 where EUC-KR holds its reading, then its Hanja by unified
// form, four bytes each, and its syllables by number, two bytes each, low byte first.
[[gnu::visibility("hidden")]] extern const unsigned char tool_words[];
[[gnu::visibility("hidden")]] extern const unsigned char tool_word_at[];
[[gnu::visibility("hidden")]] extern const int tool_word_count;

// The Hanja that read otherwise as a surname (surnames.txt): the place of each unified ideograph
// in the blocks that hold the Hanja, in order, and the reading it takes as a surname.
[[gnu::visibility("hidden")]] extern const unsigned char surnames[];
[[gnu::visibility("hidden")]] extern const int surname_count;

// In other_readings, a reading that a Hanja takes only in the words of the tool's dictionary.
inline constexpr std::uint16_t only_in_the_tools_words = 0x8000;

// The syllable of each form of each reading, by number: form f of reading r at 4 * r + f.
[[gnu::visibility("hidden")]] extern const unsigned char reading_syllables[];

// For the words of a dictionary, which are matched by their unified ideographs: that of each code
// of KS X 1001, by position, as Unicode's source data gives it; and that of each compatibility
// ideograph, by its place among those of the blocks that hold the Hanja, four bytes each, low
// byte first, 0 for a code point that Unicode has not assigned.
[[gnu::visibility("hidden")]] extern const unsigned char unified_of_code[];
[[gnu::visibility("hidden")]] extern const unsigned char unified_of_compatibility[];

// The ideographs that KS X 1001 lacks and Unihan gives Korean readings: their code points, four
// bytes each, low byte first, in order; the entry in text of each, as the reading it takes there;
// and its readings, in UTF-8, in Unihan's order. Then the syllables that any of them reads as, by
// number, in order, and for each its Hanja: those that KS X 1001 lists, then those ideographs in
// code point order, in UTF-8.
[[gnu::visibility("hidden")]] extern const unsigned char unihan_ideographs[];
[[gnu::visibility("hidden")]] extern const unsigned char unihan_entries[];
[[gnu::visibility("hidden")]] extern const char unihan_readings[];
[[gnu::visibility("hidden")]] extern const unsigned char unihan_readings_at[];
[[gnu::visibility("hidden")]] extern const int unihan_count;
[[gnu::visibility("hidden")]] extern const unsigned char unihan_list_syllables[];
[[gnu::visibility("hidden")]] extern const char unihan_lists[];
[[gnu::visibility("hidden")]] extern const unsigned char unihan_list_at[];
[[gnu::visibility("hidden")]] extern const int unihan_list_count;

// The place of an ideograph among unihan_ideographs, or -1.
inline int unihan_place(char32_t c)
{
    const auto ideograph = [](int place) {
        return entry32(unihan_ideographs, static_cast<std::size_t>(place));
    };
    const int place = first_not_below(0, unihan_count, c, ideograph);
    return place < unihan_count && ideograph(place) == c ? place : -1;
}

} // namespace hanja::tables

#endif
