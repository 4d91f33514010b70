#ifndef HANJA_TEXT_H
#define HANJA_TEXT_H

// The text conversion's insides (hanja.h), shared by its hot kernel (text.cpp), which copies the
// text between runs of Hanja and reads the runs that it finds whole, and its general path
// (held.cpp), which takes the text a character at a time where the kernel cannot: runs that a
// piece cuts or that are long, characters cut short, tags. Both read a run the one way: its cut
// into words (words.h) where words may change it, then the rules (form_of), then the style of
// the conversion writes it (write_run).

#include <hanja/hanja.h>

#include "rules.h"
#include "tables.h"
#include "unicode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hanja::text
{

// The mode of a conversion, from its options.

// How a run of Hanja is written: as its reading; the run, then its reading in parentheses; the
// reading, then the run in parentheses; the run with its reading as HTML ruby; and as its
// reading, but where the reading is a guess, as the reading, then the run in parentheses.
enum class style : unsigned char { hangul, annotated, hangul_first, ruby, guesses_marked };

struct mode {
    bool utf8;
    bool spelled; // by Korean spelling: the initial-sound rule and 렬 and 률 as 열 and 율
    style written;
};

mode mode_of(unsigned options);

// The characters of a text, as the rules see them.

enum class kind : unsigned char {
    no_letter, // a space, a mark, another script, a byte that is not well-formed
    letter,    // an ASCII letter or digit
    syllable,  // a Hangul syllable
    ideograph, // a CJK ideograph, with a reading in text or without one
};

inline constexpr int no_syllable = -1;

struct character {
    unsigned char size; // in bytes; 0 when the bytes end before the character does
    kind what;
    std::uint16_t entry; // of an ideograph, in a table of readings in text; 0 for one without
    int syllable;        // of a Hangul syllable, its number; else no_syllable
};

inline constexpr character lone_byte{1, kind::no_letter, 0, no_syllable};
inline constexpr character cut_short{0, kind::no_letter, 0, no_syllable};

inline unsigned char byte_at(const char *at, std::ptrdiff_t i)
{
    return static_cast<unsigned char>(at[i]);
}

// An ASCII byte: a letter or a digit continues a word. The digits and the letters, as bits by
// their bytes, 0 to 63 and 64 to 127.
constexpr character ascii(unsigned char byte)
{
    constexpr std::uint64_t digits = 0x03FF000000000000;
    constexpr std::uint64_t letters = 0x07FFFFFE07FFFFFE;
    const bool letter = ((byte < 64 ? digits >> byte : letters >> (byte & 63U)) & 1U) != 0;
    return {1, letter ? kind::letter : kind::no_letter, 0, no_syllable};
}

// A Hanja of three bytes of UTF-8, as all of the basic plane are, by the four bytes at `at`, read
// at once, low byte first, as a byte after the Hanja makes them: its entry, or 0 when they are no
// such Hanja. Its entry is found by the block of 64 code points it is in.
[[gnu::always_inline]] inline std::uint16_t utf8_hanja_entry(const char *at)
{
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, at, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    bytes = __builtin_bswap32(bytes);
#endif
    if ((bytes & 0xC0C0F0U) != 0x8080E0U)
        return 0;
    const unsigned block = (bytes & 0x0FU) << 6 | (bytes >> 8 & 0x3FU);
    return tables::entry(tables::utf8_reading,
                         tables::entry(tables::utf8_block_at, block) + (bytes >> 16 & 0x3FU));
}

// A Hanja of KS X 1001 by its two bytes at `at`: its entry, or 0 when they are no Hanja.
[[gnu::always_inline]] inline std::uint16_t euc_kr_hanja_entry(const char *at)
{
    const unsigned char lead = byte_at(at, 0);
    const unsigned char trail = byte_at(at, 1);
    return tables::is_hanja_code(lead, trail)
               ? tables::entry(tables::euc_kr_reading, tables::hanja_position(lead, trail))
               : 0;
}

// The one decoder of each encoding: the character at `at`, of which `available` bytes are there.
// UTF-8 is decoded strictly: a lead byte that no whole character follows is a character of its
// own, which is no letter, and what follows it is taken on its own.
character utf8_character(const char *at, std::size_t available);

// EUC-KR, with the further codes that CP949 gives the other 8822 Hangul syllables: lead 81 to A0
// with trail 41 to 5A, 61 to 7A or 81 to FE, then lead A1 to C6 with trail 41 to 5A, 61 to 7A or
// 81 to A0, in that order, the last of them C652. A pair of KS X 1001 that is neither a syllable
// nor a Hanja is no letter. A lead byte before a byte that is no trail of it is a byte of its own,
// and so is it before an ASCII letter past C652; the pairs past C652 whose trail is no ASCII byte
// are taken whole, and are no letter.
inline int extension_place(unsigned lead, unsigned trail)
{
    const int of_trail = trail <= 0x5A   ? static_cast<int>(trail - 0x41)
                         : trail <= 0x7A ? static_cast<int>(trail - 0x61) + 26
                                         : static_cast<int>(trail - 0x81) + 52;
    if (lead <= 0xA0)
        return static_cast<int>(lead - 0x81) * 178 + of_trail;
    return 32 * 178 + static_cast<int>(lead - 0xA1) * 84 + of_trail;
}

inline constexpr int extension_codes = unicode::syllable_count - tables::syllable_codes;

[[gnu::always_inline]] inline character euc_kr_character(const char *at, std::size_t available)
{
    const unsigned char lead = byte_at(at, 0);
    if (lead < 0x80)
        return ascii(lead);
    if (lead == 0x80 || lead == 0xFF)
        return lone_byte;
    if (available < 2)
        return cut_short;
    const unsigned char trail = byte_at(at, 1);
    if (lead >= tables::first_trail && trail >= tables::first_trail &&
        trail <= tables::last_trail) {
        if (const std::uint16_t entry = euc_kr_hanja_entry(at); entry != 0)
            return {2, kind::ideograph, entry, no_syllable};
        if (tables::is_syllable_code(lead, trail))
            return {2, kind::syllable, 0,
                    tables::entry(tables::syllable_of_slot, tables::syllable_slot(lead, trail))};
        return {2, kind::no_letter, 0, no_syllable};
    }
    const bool extension_trail = (trail >= 0x41 && trail <= 0x5A) ||
                                 (trail >= 0x61 && trail <= 0x7A) ||
                                 (trail >= 0x81 && trail <= 0xFE);
    if (lead > 0xC6 || !extension_trail)
        return lone_byte;
    const int place = extension_place(lead, trail);
    if (place < extension_codes)
        return {2, kind::syllable, 0,
                tables::entry(tables::syllable_of_extension, static_cast<std::size_t>(place))};
    return trail < 0x80 ? lone_byte : character{2, kind::no_letter, 0, no_syllable};
}

// The bytes that may start an ideograph in UTF-8: E3 to E9, EF and F0 to F4; and F5 to FF, which
// start nothing and are taken one by one too. Hangul syllables start with EA to ED.
constexpr bool may_start_an_ideograph(unsigned char byte)
{
    return byte >= 0xE3 && (byte < 0xEA || byte > 0xEE);
}

// Runs of Hanja.

// The most Hanja of a run that are read together: a longer run is read this many at a time.
inline constexpr int longest_read = 32;

// Rule 1 of hanja_text(3): in a run of exactly this many ideographs that no word reads, the
// third starts a word too. The hold keeps more than this, so that a run is known to be of this
// length only once it has ended.
inline constexpr int words_of_two_in = 4;
static_assert(longest_read > words_of_two_in);

// What stands around the Hanja of a run, or of the part of a run read together.
struct around {
    bool starts_word;   // the first Hanja starts a word: no letter, syllable or ideograph before it
    bool opens_ryeol;   // the syllable before it leaves 렬 and 률 after it as 열 and 율
    bool next_shortens; // the syllable after the run has initial ㄷ or ㅈ
};

// The rules of Korean spelling, in the one place where they are applied: the form of the reading
// that a Hanja of this entry takes, where it starts a word or not, after a syllable that leaves 렬
// and 률 after it as 열 and 율 or not, and before a syllable whose initial is ㄷ or ㅈ or not. 不
// before ㄷ or ㅈ is 부 as listed too; a word's start takes its form rather than 열 or 율.
[[gnu::always_inline]] inline tables::form form_of(std::uint16_t entry, bool starts_word,
                                                   bool after_open, bool before_shortening,
                                                   bool spelled)
{
    if ((entry & tables::is_bu) != 0 && before_shortening)
        return tables::before_d_or_j;
    if (!spelled)
        return tables::as_listed;
    if (starts_word)
        return tables::at_word_start;
    if ((entry & tables::is_ryeol) != 0 && after_open)
        return tables::after_open_syllable;
    return tables::as_listed;
}

// What the words of a run say of it (words.h): where words start; which reading a Hanja takes,
// where a word of the list takes another than its entry's; which Hanja a dictionary reads, as it
// says; and which Hanja end a word of the list, which the list spells as it ends, 不 as 불 even
// before ㄷ or ㅈ (不得不 부득불).
struct cut {
    std::uint32_t starts = 0;
    std::uint32_t chosen = 0;    // readings[i] is the reading of Hanja i
    std::uint32_t fixed = 0;     // readings[i] is the syllable of Hanja i, by number
    std::uint32_t word_ends = 0; // Hanja i ends a word of the list
    bool guessed = false;        // the run's reading is a guess, which the list cannot decide
    std::uint16_t readings[longest_read];
};

// The cut of a run that no word reads: a word starts at its first Hanja where the rules have it
// start one, and, in a whole run of exactly four, at its third.
inline cut cut_by_the_rules(int count, bool whole, const around &a)
{
    cut k;
    k.starts = (a.starts_word ? 1U : 0U) | (whole && count == words_of_two_in ? 1U << 2 : 0U);
    return k;
}

// What a Hanja writes, by the rules: its reading in a form, reading * form_count + form; a
// syllable by number, with fixed_syllable; or, as_it_is, its own bytes.
inline constexpr std::uint16_t as_it_is = 0;
inline constexpr std::uint16_t fixed_syllable = 0x8000;

// The syllable that a Hanja writes, by number.
inline int syllable_written(std::uint16_t written)
{
    if ((written & fixed_syllable) != 0)
        return written & ~fixed_syllable;
    return tables::entry(tables::reading_syllables, written);
}

// What stands for the run read, and the bytes of its ideographs: those of a piece, all of one
// size, back to back; or those held, each of its own size.
struct run {
    const std::uint16_t *entries; // 0 for an ideograph without a reading
    int count;
    bool whole; // the whole run, not a part of one longer than longest_read
    const char *bytes;
    std::ptrdiff_t stride;
    const unsigned char *sizes; // or nullptr, for all of the size stride
};

inline std::size_t size_in(const run &r, int i)
{
    return r.sizes != nullptr ? r.sizes[i] : static_cast<std::size_t>(r.stride);
}

// The text is written through a writer, which callers copy to a local one in their loops: no
// byte written can be taken then for the place the writer holds.
struct writer {
    char *at;
};

inline void put(writer &w, const char *bytes, std::size_t size)
{
    std::memcpy(w.at, bytes, size);
    w.at += size;
}

// A Hanja's reading in a form, reading * form_count + form. Three bytes in UTF-8, written as four,
// the last of which is written over next: what is written into has room past its end.
[[gnu::always_inline]] inline void put_form(writer &w, bool utf8, std::size_t form)
{
    if (utf8) {
        std::memcpy(w.at, tables::utf8_forms + tables::utf8_form_size * form, 4);
        w.at += 3;
    } else {
        std::memcpy(w.at, tables::euc_kr_forms + tables::euc_kr_form_size * form, 2);
        w.at += 2;
    }
}

// A syllable by its number: three bytes in UTF-8, its code of KS X 1001 in EUC-KR, which every
// syllable that a dictionary for EUC-KR writes is.
void put_syllable(writer &w, bool utf8, int syllable);

// What a conversion holds between pieces, in the caller's hanja_text.

// The most Hanja that one annotation holds: a longer run of them is annotated in parts.
inline constexpr int most_annotated = 256;

struct conversion {
    mode m;
    // The caller's dictionary, or none.
    const hanja_dictionary *dictionary;
    // Whether a run that the rules read as listed, but for a word's start, may be written as it is
    // gathered: no dictionary is read, and the style writes the run's reading alone or beside it.
    bool writes_as_gathered;
    // The character before the text still to come, when no run is open, or before the run: whether
    // a Hanja after it continues its word, and its syllable.
    bool before_continues;
    short before_syllable;
    // The run, while one is open: the ideographs held, each by its entry, its size and its bytes;
    // and, once a part of it has been written, whether the syllable written last leaves 렬 after
    // it as 열.
    bool run_part_written;
    bool written_opens_ryeol;
    unsigned char held_count;
    std::uint16_t held_entries[longest_read];
    unsigned char held_sizes[longest_read];
    char held_bytes[longest_read][4];
    // With HANJA_TEXT_RUBY, whether the text is inside a tag, between < and >.
    bool in_tag;
    // In EUC-KR, whether a byte that is no character of it has started one of UTF-8 beyond ASCII;
    // and such a character that the end of a piece cut short, its bytes so far, to be completed
    // by the next.
    bool looks_like_utf8;
    unsigned char utf8_pending_size;
    char utf8_pending[4];
    // A character that the last piece cut short: its bytes so far.
    unsigned char partial_size;
    char partial[3];
    // An annotation begun, in a style that writes a run beside its reading: how many Hanja it
    // holds so far, and what it keeps to be written after them, their readings or, Hangul first,
    // their bytes; with room for the byte past the last that a reading's store writes.
    unsigned short annotated;
    unsigned short annotation_size;
    char annotation[4 * most_annotated + 1];
};

// The state of a conversion, which lives in the caller's hanja_text.
conversion &conversion_of(hanja_text *text);
const conversion &conversion_of(const hanja_text *text);

// What stands around the run that comes next, or the part of it, before a syllable whose initial
// is ㄷ or ㅈ or not.
[[gnu::always_inline]] inline around around_of(const conversion &c, bool next_shortens)
{
    if (c.run_part_written)
        return {false, c.written_opens_ryeol, next_shortens};
    return {!c.before_continues,
            c.before_syllable != no_syllable && rules::opens_ryeol(c.before_syllable),
            next_shortens};
}

inline void note_before(conversion &c, const character &ch)
{
    c.before_continues = ch.what != kind::no_letter;
    c.before_syllable = static_cast<short>(ch.syllable);
}

inline bool shortens(int syllable)
{
    return syllable != no_syllable && rules::shortens_bul(syllable);
}

// The key of a Hanja among the pairs of readings that may begin a word of the list (tables.h),
// and whether two Hanja may begin one.
[[gnu::always_inline]] inline std::size_t pair_key(std::uint16_t entry)
{
    const std::size_t reading = entry & tables::reading_bits;
    return (entry & tables::has_other_readings) != 0
               ? tables::entry(tables::union_key_of_reading, reading)
               : reading;
}

[[gnu::always_inline]] inline bool
pair_may_begin_a_word(std::size_t first, std::size_t second,
                      const unsigned char *pairs = tables::word_pairs)
{
    const std::size_t bit = first * static_cast<std::size_t>(tables::pair_keys) + second;
    return (pairs[bit / 8] >> (bit % 8) & 1U) != 0;
}

[[gnu::always_inline]] inline bool may_begin_a_word(std::uint16_t first, std::uint16_t second)
{
    return pair_may_begin_a_word(pair_key(first), pair_key(second));
}

// Whether a whole run of two Hanja may be a word of the list that reads one of them otherwise
// than as its main reading, where one reads them as the rules do but for a 不 at its end.
inline bool may_be_a_word_of_other_readings(std::uint16_t first, std::uint16_t second)
{
    if ((second & tables::is_bu) != 0)
        return may_begin_a_word(first, second);
    const auto others = [](std::uint16_t entry) {
        return tables::entry(tables::others_key_of_reading, entry & tables::reading_bits);
    };
    return ((first & tables::has_other_readings) != 0 &&
            pair_may_begin_a_word(others(first), pair_key(second))) ||
           ((second & tables::has_other_readings) != 0 &&
            pair_may_begin_a_word(pair_key(first), others(second)));
}

// Whether a pair of a run's Hanja may ask that it be read by which characters they are.
[[gnu::always_inline]] inline bool may_read_by_characters(const std::uint16_t *entries, int count)
{
    for (int i = 0; i + 1 < count; ++i)
        if (pair_may_begin_a_word(pair_key(entries[i]), pair_key(entries[i + 1]),
                                  tables::character_pairs))
            return true;
    return false;
}

// Whether a run of these entries, those after the first or'ed together, may be read otherwise by
// words than by the rules alone, as most are not: where a dictionary is read, or a Hanja reads by
// which character it is, a numeral, a surname or the first of a word of the tool's own dictionary;
// where a word of the list may start after its first Hanja at one whose reading a word's start
// changes; or, in UTF-8, where one word may spell the whole run with a reading other than a Hanja's
// main one. A word of the list begins with a pair that may begin one.
[[gnu::always_inline]] inline bool words_may_matter(const conversion &c,
                                                    const std::uint16_t *entries, int count,
                                                    bool whole, std::uint16_t after_first)
{
    if (c.dictionary != nullptr)
        return true;
    if (((after_first | entries[0]) & tables::by_character) != 0 &&
        may_read_by_characters(entries, count))
        return true;
    if (count >= 3 && (after_first & tables::starts_otherwise) != 0) {
        for (int i = 0; i + 1 < count; ++i)
            if (may_begin_a_word(entries[i], entries[i + 1]))
                return true;
        return false;
    }
    return c.m.utf8 && whole && count >= 2 &&
           ((after_first | entries[0]) & tables::has_other_readings) != 0 &&
           (count == 2 ? may_be_a_word_of_other_readings(entries[0], entries[1])
                       : may_begin_a_word(entries[0], entries[1]));
}

// The general path (held.cpp), out of the kernel's way.

// Decides how the run reads, by words where they may matter, by the rules alone where they do
// not, into written, what each Hanja writes; gives whether its reading is a guess.
bool decide(const conversion &c, const run &r, const around &a, std::uint16_t *written);

// Writes the run, decided, in the style of the conversion; with the end of the run, the end of
// its annotation, if any.
void write_run(writer &w, conversion &c, const run &r, const std::uint16_t *written, bool guessed,
               bool ends);

// Takes the text from `at` a character at a time: the open run, if any, to its end, or at least
// one character, or what the end of the piece cuts short; gives where it stopped.
const char *take_characters(writer &w, conversion &c, const char *at, const char *stop,
                            const char *end);

// The character that the last piece cut short, completed with the first bytes of this one; or,
// when the piece ends first, all of the piece held with it. Gives where the piece goes on, or
// nullptr when it is all held.
const char *complete_partial(writer &w, conversion &c, const char *at, const char *end);

// Notes, at a byte of EUC-KR text that is no character of EUC-KR, whether a character of UTF-8
// beyond ASCII starts there: a sign that the text is UTF-8. Once is enough.
void note_lone_byte(conversion &c, const char *at, std::size_t available);
void complete_pending_utf8(conversion &c, const char *piece, std::size_t size);

// The character of EUC-KR at `at`, a byte that is no character of it noted as UTF-8 may start
// there.
[[gnu::always_inline]] inline character next_euc_kr(conversion &c, const char *at,
                                                    std::size_t available)
{
    const character ch = euc_kr_character(at, available);
    if (ch.size == 1 && byte_at(at, 0) >= 0x80) [[unlikely]]
        note_lone_byte(c, at, available);
    return ch;
}

} // namespace hanja::text

#endif
