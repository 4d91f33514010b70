// Text with each Hanja written as its reading (hanja.h).
//
// The text is a sequence of characters, each decoded in one place for its encoding. Between runs
// of ideographs the bytes are copied as they come, many at a time; a run of ideographs is held
// until the character after it ends it, and then read in one place, form_in_run, from what stands
// around it: which of its Hanja start a word, which follow an open syllable, and which 不 comes
// before ㄷ or ㅈ. A run longer than the hold is read a hold at a time. What a piece leaves open, a
// run or a character cut short, is held in the caller's hanja_text for the next piece.

#include <hanja/hanja.h>

#include "rules.h"
#include "tables.h"
#include "unicode.h"
#include "words.h"

#include <cstddef>
#include <cstring>
#include <new>

using namespace hanja;

namespace
{

// The characters of a text, as the rules see them.

enum class kind : unsigned char {
    no_letter, // a space, a mark, another script, a byte that is not well-formed
    letter,    // an ASCII letter or digit
    syllable,  // a Hangul syllable
    ideograph, // a CJK ideograph, with a reading in text or without one
};

constexpr int no_syllable = -1;

struct character {
    unsigned char size; // in bytes; 0 when the bytes end before the character does
    kind what;
    std::uint16_t entry; // of an ideograph, in a table of readings in text; 0 for one without
    int syllable;        // of a Hangul syllable, its number; else no_syllable
};

constexpr character lone_byte{1, kind::no_letter, 0, no_syllable};
constexpr character cut_short{0, kind::no_letter, 0, no_syllable};

// An ASCII byte: a letter or a digit continues a word. The digits and the letters, as bits by
// their bytes, 0 to 63 and 64 to 127.
constexpr character ascii(unsigned char byte)
{
    constexpr std::uint64_t digits = 0x03FF000000000000;
    constexpr std::uint64_t letters = 0x07FFFFFE07FFFFFE;
    const bool letter = ((byte < 64 ? digits >> byte : letters >> (byte & 63U)) & 1U) != 0;
    return {1, letter ? kind::letter : kind::no_letter, 0, no_syllable};
}

constexpr unsigned char byte_at(const char *at, std::ptrdiff_t i)
{
    return static_cast<unsigned char>(at[i]);
}

// UTF-8, decoded strictly: a lead byte that no whole character follows is a character of its own,
// which is no letter, and what follows it is taken on its own.

// A Hanja of three bytes, as all of the basic plane are, by its bytes at `at`, of which there are
// three: its entry, or 0 when they are no such Hanja.
[[gnu::always_inline]] inline std::uint16_t utf8_hanja_entry(const char *at)
{
    const unsigned lead = byte_at(at, 0) - 0xE0U;
    const unsigned second = byte_at(at, 1) ^ 0x80U;
    const unsigned third = byte_at(at, 2) ^ 0x80U;
    if (lead > 0x0F || (second | third) > 0x3F)
        return 0;
    const unsigned c = lead << 12 | second << 6 | third;
    const unicode::range &unified = unicode::hanja_blocks[0];
    const unicode::range &compatibility = unicode::hanja_blocks[1];
    if (c - unified.first <= unified.last - unified.first)
        return tables::entry(tables::utf8_reading, c - unified.first);
    if (c - compatibility.first <= compatibility.last - compatibility.first)
        return tables::entry(tables::utf8_reading,
                             c - compatibility.first + unicode::size_of(unified));
    return 0;
}

// A character by its code point, of size bytes.
character classify(char32_t c, unsigned char size)
{
    if (unicode::is_hangul_syllable(c))
        return {size, kind::syllable, 0, static_cast<int>(c - unicode::first_syllable)};
    if (const int index = unicode::hanja_block_index(c); index >= 0) {
        if (const std::uint16_t entry = tables::entry(tables::utf8_reading, index); entry != 0)
            return {size, kind::ideograph, entry, no_syllable};
    } else if (const int place = tables::unihan_place(c); place >= 0) {
        // Of Extension A and the planes beyond, which only Unihan reads.
        return {size, kind::ideograph,
                tables::entry(tables::unihan_entries, static_cast<std::size_t>(place)),
                no_syllable};
    }
    return {size, unicode::is_ideograph(c) ? kind::ideograph : kind::no_letter, 0, no_syllable};
}

// Anything but ASCII and a Hanja of three bytes.
[[gnu::noinline]] character other_utf8(const char *at, std::size_t available)
{
    const auto length = static_cast<std::size_t>(unicode::sequence_length(byte_at(at, 0)));
    for (std::size_t i = 1; i < length; ++i) {
        if (i == available)
            return cut_short;
        if (!unicode::is_continuation(static_cast<unsigned char>(at[i])))
            return lone_byte;
    }
    const char32_t c = unicode::decode_utf8(at, length);
    return c == unicode::no_character ? lone_byte : classify(c, static_cast<unsigned char>(length));
}

inline character utf8_character(const char *at, std::size_t available)
{
    const unsigned char lead = byte_at(at, 0);
    if (lead < 0x80)
        return ascii(lead);
    if (available >= 3) {
        if (const std::uint16_t entry = utf8_hanja_entry(at); entry != 0)
            return {3, kind::ideograph, entry, no_syllable};
    }
    return other_utf8(at, available);
}

// EUC-KR, with the further codes that CP949 gives the other 8822 Hangul syllables: lead 81 to A0
// with trail 41 to 5A, 61 to 7A or 81 to FE, then lead A1 to C6 with trail 41 to 5A, 61 to 7A or
// 81 to A0, in that order, the last of them C652. A pair of KS X 1001 that is neither a syllable
// nor a Hanja is no letter. A lead byte before a byte that is no trail of it is a byte of its own,
// and so is it before an ASCII letter past C652; the pairs past C652 whose trail is no ASCII byte
// are taken whole, and are no letter.

int extension_place(unsigned lead, unsigned trail)
{
    const int of_trail = trail <= 0x5A   ? static_cast<int>(trail - 0x41)
                         : trail <= 0x7A ? static_cast<int>(trail - 0x61) + 26
                                         : static_cast<int>(trail - 0x81) + 52;
    if (lead <= 0xA0)
        return static_cast<int>(lead - 0x81) * 178 + of_trail;
    return 32 * 178 + static_cast<int>(lead - 0xA1) * 84 + of_trail;
}

constexpr int extension_codes = unicode::syllable_count - tables::syllable_codes;

// A Hanja of KS X 1001 by its two bytes at `at`: its entry, or 0 when they are no Hanja.
[[gnu::always_inline]] inline std::uint16_t euc_kr_hanja_entry(const char *at)
{
    const unsigned char lead = byte_at(at, 0);
    const unsigned char trail = byte_at(at, 1);
    return tables::is_hanja_code(lead, trail)
               ? tables::entry(tables::euc_kr_reading, tables::hanja_position(lead, trail))
               : 0;
}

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
        return {2, kind::syllable, 0, tables::entry(tables::syllable_of_extension, place)};
    return trail < 0x80 ? lone_byte : character{2, kind::no_letter, 0, no_syllable};
}

// The run of ideographs, and how it reads.

// Rule 1 of the rules in hanja.h: in a run of exactly this many ideographs the third starts a
// word too. The hold keeps more than this, so that a run is known to be of this length only once
// it has ended.
constexpr int words_of_two_in = 4;
constexpr int longest_held = words::longest_read;
static_assert(longest_held > words_of_two_in);

// What stands around the Hanja of a run, or of the part of a run read together, and how it is
// spelled: as the words see it too.
using surroundings = words::surroundings;

// The rules for Hanja i of the count of a run, given what stands around them and whether the run
// is exactly four ideographs, all of them here: the form of its reading that it takes. Most Hanja
// read as listed: only 렬 and 률, 不, and those that start a word do not; a word's start takes its
// form rather than 열 or 율, but 不 before ㄷ or ㅈ stays 부.
[[gnu::always_inline]] inline tables::form
form_in_run(const std::uint16_t *entries, int i, int count, const surroundings &around, bool four)
{
    const std::uint16_t entry = entries[i];
    if ((entry & tables::is_bu) != 0 &&
        (i + 1 < count ? (entries[i + 1] & tables::shortens_bul) != 0 : around.next_shortens))
        return tables::before_d_or_j;
    if (!around.spelled)
        return tables::as_listed;
    if ((i == 0 && around.starts_word) || (i == 2 && four))
        return tables::at_word_start;
    if ((entry & tables::is_ryeol) != 0 &&
        (i == 0 ? around.opens_ryeol : (entries[i - 1] & tables::opens_ryeol) != 0))
        return tables::after_open_syllable;
    return tables::as_listed;
}

// A run's readings as decided: by the rules, the form of each Hanja's reading, two bits each,
// Hanja i at bits 2i and 2i + 1, 0 being as listed; or, where words read the run, the syllable of
// each Hanja.
struct decision {
    std::uint64_t forms = 0;
    bool by_words = false;
    std::uint16_t syllables[longest_held];
};
static_assert(2 * longest_held <= 64);

tables::form form_decided(const decision &readings, int i)
{
    return static_cast<tables::form>(readings.forms >> (2 * i) & 3U);
}

// The forms of a run's readings by the rules, from its Hanja, each by its entry, and all of their
// entries or'ed together: without 렬, 률 or 不 among them, only the first and the third may read
// otherwise than as listed.
[[gnu::always_inline]] inline std::uint64_t forms_by_rules(const std::uint16_t *entries, int count,
                                                           std::uint16_t all_entries,
                                                           const surroundings &around, bool four)
{
    const auto form = [&](int i) {
        return static_cast<std::uint64_t>(form_in_run(entries, i, count, around, four)) << (2 * i);
    };
    if ((all_entries & (tables::is_ryeol | tables::is_bu)) != 0) {
        std::uint64_t forms = 0;
        for (int i = 0; i < count; ++i)
            forms |= form(i);
        return forms;
    }
    return (count > 0 ? form(0) : 0) | (count > 2 ? form(2) : 0);
}

// The most Hanja that one annotation holds: a longer run of them is annotated in parts.
constexpr int most_annotated = 256;

// What a conversion holds between pieces, in the caller's hanja_text.
struct conversion {
    unsigned options;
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
    std::uint16_t held_entries[longest_held];
    unsigned char held_sizes[longest_held];
    char held_bytes[longest_held][4];
    // Where words may read it, the characters of those held (words.h).
    char32_t held_characters[longest_held];
    // The caller's dictionary, or none.
    const hanja_dictionary *dictionary;
    // In EUC-KR, whether a byte that is no character of it has started one of UTF-8 beyond ASCII;
    // and such a character that the end of a piece cut short, its bytes so far, to be completed
    // by the next.
    bool looks_like_utf8;
    unsigned char utf8_pending_size;
    char utf8_pending[4];
    // A character that the last piece cut short: its bytes so far.
    unsigned char partial_size;
    char partial[3];
    // With HANJA_TEXT_ANNOTATE, the readings of the Hanja written since the annotation began, and
    // room for the byte past the last that a reading's store writes.
    unsigned short annotated;
    unsigned short annotation_size;
    char annotation[3 * most_annotated + 1];
};

static_assert(sizeof(conversion) <= sizeof(hanja_text{}.state.bytes));
static_assert(alignof(conversion) <= alignof(hanja_text));

conversion &conversion_of(hanja_text *text)
{
    return *std::launder(reinterpret_cast<conversion *>(text->state.bytes));
}

const conversion &conversion_of(const hanja_text *text)
{
    return *std::launder(reinterpret_cast<const conversion *>(text->state.bytes));
}

bool utf8(const conversion &c)
{
    return (c.options & HANJA_TEXT_UTF8) != 0;
}

bool annotating(const conversion &c)
{
    return (c.options & HANJA_TEXT_ANNOTATE) != 0;
}

// Notes, at a byte of EUC-KR text that is no character of EUC-KR, whether a character of UTF-8
// beyond ASCII starts there: a sign that the text is UTF-8. Once is enough.
[[gnu::noinline]] void note_lone_byte(conversion &c, const char *at, std::size_t available)
{
    if (c.looks_like_utf8)
        return;
    const auto length = static_cast<std::size_t>(unicode::sequence_length(byte_at(at, 0)));
    if (length < 2)
        return;
    if (length <= available) {
        c.looks_like_utf8 = unicode::decode_utf8(at, length) != unicode::no_character;
        return;
    }
    for (std::size_t i = 1; i < available; ++i)
        if (!unicode::is_continuation(byte_at(at, static_cast<std::ptrdiff_t>(i))))
            return;
    std::memcpy(c.utf8_pending, at, available);
    c.utf8_pending_size = static_cast<unsigned char>(available);
}

// Completes the character of UTF-8 that the last piece cut short, if any, with this one's bytes.
void complete_pending_utf8(conversion &c, const char *piece, std::size_t size)
{
    const auto length =
        static_cast<std::size_t>(unicode::sequence_length(byte_at(c.utf8_pending, 0)));
    std::size_t used = 0;
    while (c.utf8_pending_size < length && used < size)
        c.utf8_pending[c.utf8_pending_size++] = piece[used++];
    if (c.utf8_pending_size < length)
        return; // this piece too ends first
    c.looks_like_utf8 = unicode::decode_utf8(c.utf8_pending, length) != unicode::no_character;
    c.utf8_pending_size = 0;
}

// A character in either encoding, where no loop waits on it.
[[gnu::noinline]] character character_at(conversion &c, const char *at, std::size_t available)
{
    if (utf8(c))
        return utf8_character(at, available);
    const character ch = euc_kr_character(at, available);
    if (ch.size == 1 && byte_at(at, 0) >= 0x80)
        note_lone_byte(c, at, available);
    return ch;
}

void note_before(conversion &c, const character &ch)
{
    c.before_continues = ch.what != kind::no_letter;
    c.before_syllable = static_cast<short>(ch.syllable);
}

// What stands around the ideographs of the run that come next, the first of them of this entry,
// before a syllable whose initial is ㄷ or ㅈ or not.
[[gnu::always_inline]] inline surroundings surroundings_of(const conversion &c, std::uint16_t first,
                                                           bool next_shortens)
{
    surroundings around{};
    around.spelled = (c.options & HANJA_TEXT_AS_LISTED) == 0;
    if (c.run_part_written) {
        around.opens_ryeol = c.written_opens_ryeol;
    } else {
        around.starts_word = !c.before_continues;
        around.opens_ryeol = (first & tables::is_ryeol) != 0 && c.before_syllable != no_syllable &&
                             rules::opens_ryeol(c.before_syllable);
    }
    around.next_shortens = next_shortens;
    return around;
}

// The one place where the readings of a run, or of the part of a run read together, are decided:
// by words, where the run holds a word of the list or of the dictionary, else by the rules. The
// Hanja are given by their entries (0 for an ideograph without a reading), and, where words may
// need them, their characters; the whole run, or a part of one.
decision decide_run(const conversion &c, const std::uint16_t *entries, const char32_t *characters,
                    int count, std::uint16_t all_entries, const surroundings &around, bool whole)
{
    decision readings;
    if (words::words_may_matter(all_entries, count, c.dictionary)) {
        const words::run run{entries, characters, count, utf8(c), whole};
        readings.by_words = words::read_by_words(run, around, c.dictionary, readings.syllables);
        if (readings.by_words)
            return readings;
    }
    readings.forms =
        forms_by_rules(entries, count, all_entries, around, whole && count == words_of_two_in);
    return readings;
}

// Whether words need the characters of a run's Hanja: where a dictionary is read, or a Hanja may
// read otherwise than as its main reading.
bool characters_needed(const conversion &c, std::uint16_t all_entries)
{
    return c.dictionary != nullptr || (all_entries & tables::has_other_readings) != 0;
}

// The character that words match a Hanja of the text by: in UTF-8, the character itself; in
// EUC-KR, the unified ideograph of its code.
char32_t character_of(const conversion &c, const char *at, std::size_t size)
{
    if (utf8(c))
        return unicode::decode_utf8(at, size);
    return tables::entry(tables::unified_of_code, static_cast<std::size_t>(tables::hanja_position(
                                                      byte_at(at, 0), byte_at(at, 1))));
}

bool shortens(int syllable)
{
    return syllable != no_syllable && rules::shortens_bul(syllable);
}

// Writing.

struct writer {
    char *at;
};

void put(writer &w, const char *bytes, std::size_t size)
{
    std::memcpy(w.at, bytes, size);
    w.at += size;
}

// A Hanja's reading in the form it takes. Three bytes in UTF-8, written as four, the last of which
// is written over next: what is written into has room past its end.
[[gnu::always_inline]] inline void put_reading(writer &w, bool in_utf8, std::uint16_t entry,
                                               tables::form form)
{
    const std::size_t at = (entry & tables::reading_bits) * tables::form_count + form;
    if (in_utf8) {
        std::memcpy(w.at, tables::utf8_forms + tables::utf8_form_size * at, 4);
        w.at += 3;
    } else {
        std::memcpy(w.at, tables::euc_kr_forms + tables::euc_kr_form_size * at, 2);
        w.at += 2;
    }
}

// A syllable by its number: three bytes in UTF-8, its code of KS X 1001 in EUC-KR, which every
// syllable that words write is.
void put_syllable(writer &w, bool in_utf8, std::uint16_t syllable)
{
    if (in_utf8) {
        w.at += unicode::encode_utf8(unicode::first_syllable + syllable, w.at);
        return;
    }
    const int slot = tables::entry(tables::slot_of_syllable, syllable) - 1;
    w.at[0] = static_cast<char>(tables::first_syllable_lead + slot / tables::row_length);
    w.at[1] = static_cast<char>(tables::first_trail + slot % tables::row_length);
    w.at += 2;
}

// Hanja i of a run, of this entry, as decided.
[[gnu::always_inline]] inline void put_decided(writer &w, bool in_utf8, const decision &readings,
                                               std::uint16_t entry, int i)
{
    if (readings.by_words)
        put_syllable(w, in_utf8, readings.syllables[i]);
    else
        put_reading(w, in_utf8, entry, form_decided(readings, i));
}

void close_annotation(writer &w, conversion &c)
{
    if (c.annotated == 0)
        return;
    *w.at++ = '(';
    put(w, c.annotation, c.annotation_size);
    *w.at++ = ')';
    c.annotated = 0;
    c.annotation_size = 0;
}

// Where the bytes of the ideographs of a run are: those of a piece, all of one size, back to back;
// or those held, each of its own size.
struct run_bytes {
    const char *first;
    std::ptrdiff_t stride;
    const unsigned char *sizes; // or nullptr, for all of the one size
    unsigned char size;
};

// Writes count ideographs of a run, with what stands around them: each Hanja as its reading, or,
// annotating, as it is, with its reading in the annotation after it; an ideograph without a
// reading as it is, which ends an annotation. With the end of the run, its annotation ends too.
void write_run(writer &w, conversion &c, const std::uint16_t *entries, int count,
               const decision &readings, const run_bytes &bytes, bool ends)
{
    const bool in_utf8 = utf8(c);
    if (!annotating(c)) {
        for (int i = 0; i < count; ++i) {
            if (entries[i] != 0)
                put_decided(w, in_utf8, readings, entries[i], i);
            else // only where the bytes are held
                put(w, bytes.first + i * bytes.stride, bytes.sizes[i]);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (entries[i] == 0 || c.annotated == most_annotated)
            close_annotation(w, c);
        put(w, bytes.first + i * bytes.stride,
            bytes.sizes != nullptr ? bytes.sizes[i] : bytes.size);
        if (entries[i] == 0)
            continue;
        writer into{c.annotation + c.annotation_size};
        put_decided(into, in_utf8, readings, entries[i], i);
        c.annotation_size = static_cast<unsigned short>(into.at - c.annotation);
        ++c.annotated;
    }
    if (ends)
        close_annotation(w, c);
}

// Decides and writes what the run holds, the run ending after it or going on. Gives whether the
// syllable written last leaves 렬 and 률 after it as 열 and 율.
bool write_held(writer &w, conversion &c, bool ends, bool next_shortens)
{
    const int count = c.held_count;
    std::uint16_t all_entries = 0;
    for (int i = 0; i < count; ++i)
        all_entries |= c.held_entries[i];
    const decision readings = decide_run(c, c.held_entries, c.held_characters, count, all_entries,
                                         surroundings_of(c, c.held_entries[0], next_shortens),
                                         ends && !c.run_part_written);
    write_run(w, c, c.held_entries, count, readings, {c.held_bytes[0], 4, c.held_sizes, 0}, ends);
    c.held_count = 0;
    c.run_part_written = !ends;
    const int last = count - 1;
    if (readings.by_words)
        return readings.syllables[last] != words::no_syllable &&
               rules::opens_ryeol(readings.syllables[last]);
    return (c.held_entries[last] & tables::opens_ryeol) != 0;
}

// One more ideograph of the run, of the bytes at `at`. When the hold is full, the run is longer
// than four, and all that it holds is written, before this one.
void hold(writer &w, conversion &c, const character &ch, const char *at)
{
    if (c.held_count == longest_held)
        c.written_opens_ryeol = write_held(w, c, false, (ch.entry & tables::shortens_bul) != 0);
    const int i = c.held_count++;
    c.held_entries[i] = ch.entry;
    c.held_sizes[i] = ch.size;
    // Its bytes are written only where it is kept as it is, and its character only where words
    // need it.
    if (ch.entry == 0 || annotating(c))
        std::memcpy(c.held_bytes[i], at, ch.size);
    if (ch.entry != 0 && characters_needed(c, ch.entry))
        c.held_characters[i] = character_of(c, at, ch.size);
}

// Takes one character of the text, of the bytes at `at`.
void take(writer &w, conversion &c, const character &ch, const char *at)
{
    if (ch.what == kind::ideograph) {
        hold(w, c, ch, at);
        return;
    }
    if (c.held_count > 0)
        write_held(w, c, true, shortens(ch.syllable));
    put(w, at, ch.size);
    note_before(c, ch);
}

// Takes the characters of an open run from `at` on, up to and with the first that is no
// ideograph, or up to `stop`, where a character cut short by the end of the piece begins. Each is
// decided by the bytes up to the end: a character cut short at the end starts with a lead byte,
// which would end any character before it.
const char *take_run(writer &w, conversion &c, const char *at, const char *stop, const char *end)
{
    while (at < stop) {
        const character ch = character_at(c, at, static_cast<std::size_t>(end - at));
        if (ch.size == 0)
            return at;
        take(w, c, ch, at);
        at += ch.size;
        if (ch.what != kind::ideograph)
            return at;
    }
    return at;
}

// The bytes that may start an ideograph: E3 to E9, EF and F0 to F4; and F5 to FF, which start
// nothing and are taken one by one too. Hangul syllables start with EA to ED.
constexpr bool may_start_an_ideograph(unsigned char byte)
{
    return byte >= 0xE3 && (byte < 0xEA || byte > 0xEE);
}

// The syllable of the character at `at`, which is no ideograph, in UTF-8: only a Hangul syllable
// has one, and its lead byte is one that cannot start an ideograph.
[[gnu::noinline]] int syllable_at(const char *at, const char *end)
{
    const unsigned char lead = byte_at(at, 0);
    if (lead < 0xEA || lead > 0xED || end - at < 3)
        return no_syllable;
    return utf8_character(at, static_cast<std::size_t>(end - at)).syllable;
}

// Whether the character at `at` is an ideograph, in UTF-8.
[[gnu::noinline]] bool ideograph_at(const char *at, const char *end)
{
    return utf8_character(at, static_cast<std::size_t>(end - at)).what == kind::ideograph;
}

// The run of Hanja that starts at `at`, of three bytes each in UTF-8 and two in EUC-KR, up to
// `stop`: their entries, and how many there are, at most longest_held.
template <bool in_utf8>
[[gnu::always_inline]] inline int gather_run(const char *at, const char *stop,
                                             std::uint16_t *entries, std::uint16_t &all_entries)
{
    constexpr std::ptrdiff_t size = in_utf8 ? 3 : 2;
    const std::ptrdiff_t room = (stop - at) / size;
    const int most = room < longest_held ? static_cast<int>(room) : longest_held;
    int count = 0;
    for (; count < most; at += size, ++count) {
        entries[count] = in_utf8 ? utf8_hanja_entry(at) : euc_kr_hanja_entry(at);
        if (entries[count] == 0)
            break;
        all_entries |= entries[count];
    }
    return count;
}

// Writes a run of Hanja read at once, its bytes at `at`, before a character that is no ideograph,
// of this syllable.
template <bool in_utf8>
[[gnu::always_inline]] inline void write_whole_run(writer &w, conversion &c, const char *at,
                                                   const std::uint16_t *entries, int count,
                                                   std::uint16_t all_entries, int syllable_after)
{
    constexpr unsigned char size = in_utf8 ? 3 : 2;
    char32_t characters[longest_held];
    if (characters_needed(c, all_entries))
        for (int i = 0; i < count; ++i)
            characters[i] = character_of(c, at + static_cast<std::ptrdiff_t>(i) * size, size);
    const decision readings =
        decide_run(c, entries, characters, count, all_entries,
                   surroundings_of(c, entries[0], shortens(syllable_after)), true);
    // Writing through a local writer, which no byte written can be taken for. Annotated, the run
    // is written as it is, then its readings, fewer than an annotation's most.
    static_assert(longest_held <= most_annotated);
    writer out = w;
    if (annotating(c)) {
        put(out, at, static_cast<std::size_t>(count) * size);
        *out.at++ = '(';
    }
    for (int i = 0; i < count; ++i)
        put_decided(out, in_utf8, readings, entries[i], i);
    if (annotating(c))
        *out.at++ = ')';
    w = out;
}

// What comes at `next`, after count Hanja that start at `at`, taken as it comes, a character at a
// time: the Hanja are held, and the character at `next`, unless it is cut short by the end of the
// piece at `stop`, taken. Gives where it stopped.
[[gnu::noinline]] const char *take_as_it_comes(writer &w, conversion &c, const char *at,
                                               const std::uint16_t *entries, int count,
                                               const char *next, const char *stop, const char *end)
{
    const auto size = static_cast<unsigned char>(utf8(c) ? 3 : 2);
    for (int i = 0; i < count; ++i)
        hold(w, c, {size, kind::ideograph, entries[i], no_syllable},
             at + static_cast<std::ptrdiff_t>(i) * size);
    if (next == stop)
        return next;
    const character ch = character_at(c, next, static_cast<std::size_t>(end - next));
    if (ch.size == 0)
        return next;
    take(w, c, ch, next);
    return next + ch.size;
}

// Between runs, in UTF-8.

// Copies the bytes from `at` on up to the first that may start an ideograph, or to end, and gives
// where it stopped. Sixteen bytes at a time are looked at and copied in one store each: those past
// the stop are written over next.
using sixteen_bytes = unsigned char __attribute__((vector_size(16)));

// The place of the first of sixteen bytes that is not 0, or 16 when all are.
[[gnu::always_inline]] inline int first_of(sixteen_bytes bytes)
{
#if defined(__SSE2__)
    using signed_bytes = char __attribute__((vector_size(16)));
    const int mask = __builtin_ia32_pmovmskb128(reinterpret_cast<signed_bytes>(bytes));
    return mask != 0 ? __builtin_ctz(static_cast<unsigned>(mask)) : 16;
#else
    std::uint64_t halves[2];
    std::memcpy(halves, &bytes, sizeof halves);
    if (halves[0] != 0)
        return __builtin_ctzll(halves[0]) / 8;
    return halves[1] != 0 ? 8 + __builtin_ctzll(halves[1]) / 8 : 16;
#endif
}

[[gnu::always_inline]] inline const char *copy_to_stop(writer &w, const char *at, const char *end)
{
    while (end - at >= 16) {
        sixteen_bytes bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        std::memcpy(w.at, &bytes, sizeof bytes);
        const sixteen_bytes stops = (bytes >= 0xE3) & ((bytes < 0xEA) | (bytes > 0xEE));
        if (const int before = first_of(stops); before < 16) {
            w.at += before;
            return at + before;
        }
        at += 16;
        w.at += 16;
    }
    while (at < end && !may_start_an_ideograph(byte_at(at, 0)))
        *w.at++ = *at++;
    return at;
}

// The character before `at`, found looking back, where the bytes from `from` on were copied as
// they are and hold no ideograph: an ASCII byte, a Hangul syllable, or no letter. Before `from`,
// the character noted before stands.
[[gnu::always_inline]] inline void look_back(conversion &c, const char *from, const char *at)
{
    if (at == from)
        return;
    const unsigned char last = byte_at(at, -1);
    if (last < 0x80) {
        note_before(c, ascii(last));
        return;
    }
    int syllable = no_syllable;
    if (at - from >= 3) {
        const unsigned char lead = byte_at(at, -3);
        const unsigned char second = byte_at(at, -2);
        const char32_t s = (lead & 0x0FU) << 12 | (second & 0x3FU) << 6 | (last & 0x3FU);
        if (lead >= 0xEA && lead <= 0xED && unicode::is_continuation(second) &&
            unicode::is_continuation(last) && unicode::is_hangul_syllable(s))
            syllable = static_cast<int>(s - unicode::first_syllable);
    }
    c.before_continues = syllable != no_syllable;
    c.before_syllable = static_cast<short>(syllable);
}

// Copies the text between runs, and takes what comes at each byte that may start an ideograph,
// until a run is held, or to `whole_end`, where a character cut short begins. A run of Hanja that
// ends within the piece before a character that is no ideograph, as nearly all do, is read at
// once, and the character after it is left to be copied on. Gives where it stopped.
const char *skim_utf8(writer &w, conversion &c, const char *at, const char *whole_end,
                      const char *end)
{
    // Writing through a local writer, which no byte written can be taken for, and which is handed
    // back whenever the conversion takes over.
    writer out = w;
    while (at < whole_end) {
        const char *const stop = copy_to_stop(out, at, whole_end);
        look_back(c, at, stop);
        if (stop == whole_end) {
            at = stop;
            break;
        }
        std::uint16_t entries[longest_held];
        std::uint16_t all_entries = 0;
        const int count = gather_run<true>(stop, whole_end, entries, all_entries);
        const char *const next = stop + static_cast<std::ptrdiff_t>(3) * count;
        if (count > 0 && count < longest_held && next < whole_end) {
            // Only a byte that may start one may start an ideograph, and only a Hangul syllable
            // has a syllable, which only a 不 before it asks for.
            if (!may_start_an_ideograph(byte_at(next, 0))) {
                write_whole_run<true>(out, c, stop, entries, count, all_entries,
                                      (entries[count - 1] & tables::is_bu) != 0
                                          ? syllable_at(next, end)
                                          : no_syllable);
                at = next;
                continue;
            }
            if (!ideograph_at(next, end)) {
                write_whole_run<true>(out, c, stop, entries, count, all_entries, no_syllable);
                at = next;
                continue;
            }
        }
        w = out;
        at = take_as_it_comes(w, c, stop, entries, count, next, whole_end, end);
        out = w;
        if (c.held_count > 0 || at == stop)
            break;
    }
    w = out;
    return at;
}

// Between runs, in EUC-KR, where a character is found only from the one before it: ASCII sixteen
// bytes at a time where it can, and the rest a character at a time.
bool all_ascii(const char *at)
{
    std::uint64_t halves[2];
    std::memcpy(halves, at, sizeof halves);
    return ((halves[0] | halves[1]) & 0x8080808080808080U) == 0;
}

// Copies ASCII and the pairs that are no Hanja from `at` on, up to a Hanja or a character cut
// short by the end, and gives where it stopped; notes the character copied last, if any.
[[gnu::always_inline]] inline const char *copy_euc_kr_to_stop(writer &out, conversion &c,
                                                              const char *at, const char *end)
{
    const char *last = nullptr;
    while (at < end) {
        if (byte_at(at, 0) < 0x80) {
            if (end - at > 16 && all_ascii(at)) {
                std::memcpy(out.at, at, 16);
                out.at += 16;
                at += 16;
            } else {
                *out.at++ = *at++;
            }
            last = at - 1;
            continue;
        }
        const character ch = euc_kr_character(at, static_cast<std::size_t>(end - at));
        if (ch.size == 0 || ch.what == kind::ideograph)
            break;
        if (ch.size == 2) {
            std::memcpy(out.at, at, 2);
        } else {
            *out.at = *at;
            note_lone_byte(c, at, static_cast<std::size_t>(end - at));
        }
        out.at += ch.size;
        last = at;
        at += ch.size;
    }
    if (last != nullptr)
        note_before(c, character_at(c, last, static_cast<std::size_t>(end - last)));
    return at;
}

const char *skim_euc_kr(writer &w, conversion &c, const char *at, const char *end)
{
    // Writing through a local writer, which no byte written can be taken for, and which is handed
    // back whenever the conversion takes over.
    writer out = w;
    while (at < end) {
        at = copy_euc_kr_to_stop(out, c, at, end);
        if (at == end)
            break;
        std::uint16_t entries[longest_held];
        std::uint16_t all_entries = 0;
        const int count = gather_run<false>(at, end, entries, all_entries);
        const char *const next = at + static_cast<std::ptrdiff_t>(2) * count;
        if (count > 0 && count < longest_held && next < end) {
            const character after = euc_kr_character(next, static_cast<std::size_t>(end - next));
            if (after.size != 0 && after.what != kind::ideograph) {
                write_whole_run<false>(out, c, at, entries, count, all_entries, after.syllable);
                if (after.size == 2) {
                    std::memcpy(out.at, next, 2);
                } else {
                    *out.at = *next;
                    note_lone_byte(c, next, static_cast<std::size_t>(end - next));
                }
                out.at += after.size;
                note_before(c, after);
                at = next + after.size;
                continue;
            }
        }
        const char *const stop = at;
        w = out;
        at = take_as_it_comes(w, c, stop, entries, count, next, end, end);
        out = w;
        if (c.held_count > 0 || at == stop)
            break;
    }
    w = out;
    return at;
}

// The character that the last piece cut short, completed with the first bytes of this one; or,
// when the piece ends first, all of the piece held with it. Gives where the piece goes on, or
// nullptr when it is all held.
const char *complete_partial(writer &w, conversion &c, const char *at, const char *end)
{
    while (c.partial_size > 0 && at < end) {
        char joined[8];
        const std::size_t held = c.partial_size;
        const std::size_t added = end - at < 4 ? static_cast<std::size_t>(end - at) : 4;
        std::memcpy(joined, c.partial, held);
        std::memcpy(joined + held, at, added);
        const character ch = character_at(c, joined, held + added);
        if (ch.size == 0) { // still short: this piece is all of it so far
            std::memcpy(c.partial + held, at, added);
            c.partial_size = static_cast<unsigned char>(held + added);
            return nullptr;
        }
        take(w, c, ch, joined);
        if (ch.size >= held) {
            at += ch.size - held;
            c.partial_size = 0;
        } else { // the first of the held bytes alone was the character
            c.partial_size = static_cast<unsigned char>(held - ch.size);
            std::memmove(c.partial, c.partial + ch.size, c.partial_size);
        }
    }
    return at;
}

// How many bytes at the end of the piece are a character of UTF-8 cut short, to be held for the
// next. In EUC-KR, which bytes are lead bytes follows from the pairs before them: the decoder tells
// a lead byte at the end itself.
std::size_t cut_short_at_end(const conversion &c, const char *at, const char *end)
{
    if (!utf8(c))
        return 0;
    for (std::ptrdiff_t back = 1; back <= 3 && back <= end - at; ++back) {
        const unsigned char byte = byte_at(end, -back);
        if (!unicode::is_continuation(byte))
            return unicode::sequence_length(byte) > back ? static_cast<std::size_t>(back) : 0;
    }
    return 0;
}

// A conversion begun, in the caller's storage. The library calls this, not hanja_text_begin,
// which a shared library reaches only through the loader.
void begin(hanja_text *text, unsigned options, const hanja_dictionary *dictionary)
{
    conversion fresh{};
    fresh.options = options;
    fresh.before_syllable = no_syllable;
    fresh.dictionary = dictionary;
    new (text->state.bytes) conversion(fresh);
}

} // namespace

void hanja_text_begin(hanja_text *text, unsigned options)
{
    begin(text, options, nullptr);
}

void hanja_text_begin_with(hanja_text *text, unsigned options, const hanja_dictionary *dictionary)
{
    begin(text, options, dictionary);
}

size_t hanja_text_convert(hanja_text *text, const char *piece, size_t size, char *out)
{
    conversion &c = conversion_of(text);
    if (c.utf8_pending_size > 0)
        complete_pending_utf8(c, piece, size);
    writer w{out};
    const char *const end = piece + size;
    const char *at = complete_partial(w, c, piece, end);
    if (at == nullptr)
        return static_cast<size_t>(w.at - out);
    const char *const whole_end = end - cut_short_at_end(c, at, end);
    while (at < whole_end) {
        if (c.held_count > 0) {
            at = take_run(w, c, at, whole_end, end);
            if (c.held_count > 0)
                break; // the run goes on in the next piece
        }
        const char *const stop =
            utf8(c) ? skim_utf8(w, c, at, whole_end, end) : skim_euc_kr(w, c, at, end);
        if (stop == at)
            break; // a character cut short
        at = stop;
    }
    if (at < end) {
        c.partial_size = static_cast<unsigned char>(end - at);
        std::memcpy(c.partial, at, c.partial_size);
    }
    return static_cast<size_t>(w.at - out);
}

size_t hanja_text_end(hanja_text *text, char *out)
{
    conversion &c = conversion_of(text);
    writer w{out};
    // What is left of a character cut short is bytes that are not well-formed, each on its own.
    for (std::size_t i = 0; i < c.partial_size; ++i)
        take(w, c, lone_byte, c.partial + i);
    if (c.held_count > 0)
        write_held(w, c, true, false);
    const bool looks_like_utf8 = c.looks_like_utf8;
    begin(text, c.options, c.dictionary);
    conversion_of(text).looks_like_utf8 = looks_like_utf8;
    return static_cast<size_t>(w.at - out);
}

int hanja_text_looks_like_utf8(const hanja_text *text)
{
    return conversion_of(text).looks_like_utf8 ? 1 : 0;
}
