// Text with each Hanja written as its reading (hanja.h).
//
// The text is a sequence of characters, each decoded in one place for its encoding. Between runs
// of ideographs the bytes are copied as they come, many at a time; a run of ideographs is held
// until the character after it ends it, and then read in one place, decide_run, from what stands
// around it: which of its Hanja start a word, which follow an open syllable, and which 不 comes
// before ㄷ or ㅈ. A run longer than the hold is read a hold at a time. What a piece leaves open, a
// run or a character cut short, is held in the caller's hanja_text for the next piece.

#include <hanja/hanja.h>

#include "rules.h"
#include "tables.h"
#include "unicode.h"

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

constexpr character ascii(unsigned char byte)
{
    const bool letter = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                        (byte >= 'a' && byte <= 'z');
    return {1, letter ? kind::letter : kind::no_letter, 0, no_syllable};
}

constexpr unsigned char byte_at(const char *at, std::ptrdiff_t i)
{
    return static_cast<unsigned char>(at[i]);
}

// UTF-8, decoded strictly: a lead byte that no whole character follows is a character of its own,
// which is no letter, and what follows it is taken on its own.

// A character by its code point, of size bytes.
character classify(char32_t c, unsigned char size)
{
    if (unicode::is_hangul_syllable(c))
        return {size, kind::syllable, 0, static_cast<int>(c - unicode::first_syllable)};
    if (const int index = unicode::hanja_block_index(c); index >= 0) {
        if (const std::uint16_t entry = tables::entry(tables::utf8_reading, index); entry != 0)
            return {size, kind::ideograph, entry, no_syllable};
    }
    return {size, unicode::is_ideograph(c) ? kind::ideograph : kind::no_letter, 0, no_syllable};
}

// Anything but ASCII and a whole character of three bytes: two and four bytes, bytes cut short by
// the end, bytes that are not well-formed.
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
    return c == unicode::no_character ? lone_byte
                                      : classify(c, static_cast<unsigned char>(length));
}

[[gnu::always_inline]] inline character utf8_character(const char *at, std::size_t available)
{
    const unsigned char lead = byte_at(at, 0);
    if (lead < 0x80)
        return ascii(lead);
    // Three bytes, as every Hanja of the basic plane and every Hangul syllable.
    if ((lead & 0xF0) == 0xE0 && available >= 3 && unicode::is_continuation(byte_at(at, 1)) &&
        unicode::is_continuation(byte_at(at, 2))) {
        const char32_t c = (lead & 0x0FU) << 12 | (byte_at(at, 1) & 0x3FU) << 6 |
                           (byte_at(at, 2) & 0x3FU);
        const unicode::range &unified = unicode::hanja_blocks[0];
        if (c >= unified.first && c <= unified.last) // every one of them an ideograph
            return {3, kind::ideograph, tables::entry(tables::utf8_reading, c - unified.first),
                    no_syllable};
        if (unicode::is_hangul_syllable(c))
            return {3, kind::syllable, 0, static_cast<int>(c - unicode::first_syllable)};
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
            return lone_byte;
        return classify(c, 3);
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
        if (tables::is_hanja_code(lead, trail))
            return {2, kind::ideograph,
                    tables::entry(tables::euc_kr_reading, tables::hanja_position(lead, trail)),
                    no_syllable};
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
constexpr int longest_held = 32;
static_assert(longest_held > words_of_two_in);

struct held_ideograph {
    std::uint16_t entry;
    unsigned char size;
    char bytes[4];
};

// What stands around the Hanja of a run, or of the part of a run held.
struct surroundings {
    bool starts_word;      // the first starts a word
    bool opens_ryeol;      // the syllable before the first leaves 렬 and 률 after it as 열 and 율
    bool four;             // the run is exactly four ideographs, all of them here
    bool next_shortens;    // the syllable after the last has initial ㄷ or ㅈ
};

// The one place where the readings of a run are decided: the form of its reading that each Hanja
// of the run takes, given what stands around it.
[[gnu::always_inline]] inline void decide_run(unsigned options, const held_ideograph *run,
                                              int count, const surroundings &around,
                                              tables::form *forms)
{
    const bool spelled = (options & HANJA_TEXT_AS_LISTED) == 0;
    bool opens = around.opens_ryeol;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t entry = run[i].entry;
        const bool starts = i == 0 ? around.starts_word : i == 2 && around.four;
        tables::form form = tables::as_listed;
        if (spelled && starts)
            form = tables::at_word_start;
        else if (spelled && opens && (entry & tables::is_ryeol) != 0)
            form = tables::after_open_syllable;
        if ((entry & tables::is_bu) != 0 &&
            (i + 1 < count ? (run[i + 1].entry & tables::shortens_bul) != 0 : around.next_shortens))
            form = tables::before_d_or_j;
        forms[i] = form;
        opens = (entry & tables::opens_ryeol) != 0;
    }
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
    // The run, while one is open: the ideographs held; and, once a part of it has been written,
    // whether the syllable written last leaves 렬 after it as 열.
    bool run_part_written;
    bool written_opens_ryeol;
    unsigned char held_count;
    held_ideograph held[longest_held];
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

bool utf8(const conversion &c)
{
    return (c.options & HANJA_TEXT_UTF8) != 0;
}

bool annotating(const conversion &c)
{
    return (c.options & HANJA_TEXT_ANNOTATE) != 0;
}

character character_at(const conversion &c, const char *at, std::size_t available)
{
    return utf8(c) ? utf8_character(at, available) : euc_kr_character(at, available);
}

void note_before(conversion &c, const character &ch)
{
    c.before_continues = ch.what != kind::no_letter;
    c.before_syllable = static_cast<short>(ch.syllable);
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
    const char *const reading = tables::readings_in_text +
                                tables::reading_size * ((entry & tables::reading_bits) - 1U);
    if (in_utf8) {
        std::memcpy(w.at, reading + 3 * form, 4);
        w.at += 3;
    } else {
        std::memcpy(w.at, reading + tables::euc_kr_forms + 2 * form, 2);
        w.at += 2;
    }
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

// Writes the Hanja held, the first count of them, in the forms decided: each as its reading, or,
// annotating, as it is, with its reading in the annotation after it; an ideograph without a
// reading as it is, which ends an annotation.
void write_held(writer &w, conversion &c, int count, const tables::form *forms)
{
    const bool in_utf8 = utf8(c);
    if (!annotating(c)) {
        for (int i = 0; i < count; ++i) {
            const held_ideograph &h = c.held[i];
            if (h.entry != 0)
                put_reading(w, in_utf8, h.entry, forms[i]);
            else
                put(w, h.bytes, h.size);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const held_ideograph &h = c.held[i];
        if (h.entry == 0 || c.annotated == most_annotated)
            close_annotation(w, c);
        put(w, h.bytes, h.size);
        if (h.entry == 0)
            continue;
        writer into{c.annotation + c.annotation_size};
        put_reading(into, in_utf8, h.entry, forms[i]);
        c.annotation_size = static_cast<unsigned short>(into.at - c.annotation);
        ++c.annotated;
    }
}

// The run ends before a character that is no ideograph, of this syllable, or at the end of the
// text.
void close_run(writer &w, conversion &c, int syllable_after)
{
    surroundings around{};
    if (c.run_part_written) {
        around.opens_ryeol = c.written_opens_ryeol;
    } else {
        around.starts_word = !c.before_continues;
        around.opens_ryeol = c.before_syllable != no_syllable && rules::opens_ryeol(c.before_syllable);
        around.four = c.held_count == words_of_two_in;
    }
    around.next_shortens = syllable_after != no_syllable && rules::shortens_bul(syllable_after);
    tables::form forms[longest_held];
    decide_run(c.options, c.held, c.held_count, around, forms);
    write_held(w, c, c.held_count, forms);
    if (annotating(c))
        close_annotation(w, c);
    c.held_count = 0;
    c.run_part_written = false;
}

// One more ideograph of the run, of the bytes at `at`. When the hold is full, the run is longer
// than four, and all that it holds is written, before this one.
void hold(writer &w, conversion &c, const character &ch, const char *at)
{
    if (c.held_count == longest_held) {
        surroundings around{};
        if (c.run_part_written) {
            around.opens_ryeol = c.written_opens_ryeol;
        } else {
            around.starts_word = !c.before_continues;
            around.opens_ryeol =
                c.before_syllable != no_syllable && rules::opens_ryeol(c.before_syllable);
        }
        around.next_shortens = (ch.entry & tables::shortens_bul) != 0;
        tables::form forms[longest_held];
        decide_run(c.options, c.held, c.held_count, around, forms);
        write_held(w, c, c.held_count, forms);
        c.written_opens_ryeol = (c.held[longest_held - 1].entry & tables::opens_ryeol) != 0;
        c.run_part_written = true;
        c.held_count = 0;
    }
    held_ideograph &h = c.held[c.held_count++];
    h.entry = ch.entry;
    h.size = ch.size;
    // Its bytes are written only where it is kept as it is.
    if (h.entry == 0 || annotating(c))
        std::memcpy(h.bytes, at, ch.size);
}

// Takes one character of the text, of the bytes at `at`.
void take(writer &w, conversion &c, const character &ch, const char *at)
{
    if (ch.what == kind::ideograph) {
        hold(w, c, ch, at);
        return;
    }
    if (c.held_count > 0)
        close_run(w, c, ch.syllable);
    put(w, at, ch.size);
    note_before(c, ch);
}

// Takes the characters of an open run from `at` on, up to and with the first that is no
// ideograph, or up to a character cut short by the end. Gives where it stopped.
const char *take_run(writer &w, conversion &c, const char *at, const char *end)
{
    while (at < end) {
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

// Between runs, in UTF-8.

// The bytes that may start an ideograph: E3 to E9, EF and F0 to F4; and F5 to FF, which start
// nothing and are taken one by one too. Hangul syllables start with EA to ED.
constexpr bool may_start_an_ideograph(unsigned byte)
{
    return byte >= 0xE3 && (byte < 0xEA || byte > 0xEE);
}

// Copies the bytes from `at` on up to the first that may start an ideograph, or to end, and gives
// where it stopped. Sixteen bytes at a time are looked at and copied in one store each: those past
// the stop are written over next.
using sixteen_bytes = unsigned char __attribute__((vector_size(16)));

const char *copy_to_stop(writer &w, const char *at, const char *end)
{
    while (end - at >= 16) {
        sixteen_bytes bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        std::memcpy(w.at, &bytes, sizeof bytes);
        const sixteen_bytes stops = (bytes >= 0xE3) & ((bytes < 0xEA) | (bytes > 0xEE));
        std::uint64_t halves[2];
        std::memcpy(halves, &stops, sizeof halves);
        if ((halves[0] | halves[1]) != 0) {
            const int before = halves[0] != 0 ? __builtin_ctzll(halves[0]) / 8
                                              : 8 + __builtin_ctzll(halves[1]) / 8;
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
void look_back(conversion &c, const char *from, const char *at)
{
    if (at == from)
        return;
    const unsigned char last = byte_at(at, -1);
    if (last < 0x80) {
        note_before(c, ascii(last));
        return;
    }
    if (at - from >= 3 && unicode::is_continuation(last)) {
        const unsigned char lead = byte_at(at, -3);
        const unsigned char second = byte_at(at, -2);
        if (lead >= 0xEA && lead <= 0xED && unicode::is_continuation(second)) {
            const char32_t s = (lead & 0x0FU) << 12 | (second & 0x3FU) << 6 | (last & 0x3FU);
            if (unicode::is_hangul_syllable(s)) {
                note_before(c, {3, kind::syllable, 0, static_cast<int>(s - unicode::first_syllable)});
                return;
            }
        }
    }
    note_before(c, lone_byte);
}

// Copies the text between runs, up to the first ideograph, which it holds, or to a character cut
// short, or to the end. Gives where it stopped.
const char *skim_utf8(writer &w, conversion &c, const char *at, const char *end)
{
    const char *from = at;
    for (;;) {
        const char *const stop = copy_to_stop(w, at, end);
        if (stop == end) {
            look_back(c, from, stop);
            return stop;
        }
        const character ch = utf8_character(stop, static_cast<std::size_t>(end - stop));
        if (ch.size == 0 || ch.what == kind::ideograph) {
            look_back(c, from, stop);
            if (ch.size == 0)
                return stop;
            hold(w, c, ch, stop);
            return stop + ch.size;
        }
        put(w, stop, ch.size);
        at = stop + ch.size;
    }
}

// Between runs, in EUC-KR, where a character is found only from the one before it: ASCII sixteen
// bytes at a time where it can, and the rest a character at a time.
bool all_ascii(const char *at)
{
    std::uint64_t halves[2];
    std::memcpy(halves, at, sizeof halves);
    return ((halves[0] | halves[1]) & 0x8080808080808080U) == 0;
}

const char *skim_euc_kr(writer &w, conversion &c, const char *at, const char *end)
{
    character last{};
    bool any = false;
    while (at < end) {
        if (end - at > 16 && all_ascii(at)) {
            std::memcpy(w.at, at, 16);
            w.at += 16;
            at += 16;
            last = ascii(byte_at(at, -1));
            any = true;
            continue;
        }
        const character ch = euc_kr_character(at, static_cast<std::size_t>(end - at));
        if (ch.size == 0 || ch.what == kind::ideograph) {
            if (any)
                note_before(c, last);
            if (ch.size == 0)
                return at;
            hold(w, c, ch, at);
            return at + ch.size;
        }
        put(w, at, ch.size);
        at += ch.size;
        last = ch;
        any = true;
    }
    if (any)
        note_before(c, last);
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
            return unicode::sequence_length(byte) > back
                       ? static_cast<std::size_t>(back)
                       : 0;
    }
    return 0;
}

// A conversion begun, in the caller's storage. The library calls this, not hanja_text_begin,
// which a shared library reaches only through the loader.
void begin(hanja_text *text, unsigned options)
{
    conversion fresh{};
    fresh.options = options;
    fresh.before_syllable = no_syllable;
    new (text->state.bytes) conversion(fresh);
}

} // namespace

void hanja_text_begin(hanja_text *text, unsigned options)
{
    begin(text, options);
}

size_t hanja_text_convert(hanja_text *text, const char *piece, size_t size, char *out)
{
    conversion &c = conversion_of(text);
    writer w{out};
    const char *const end = piece + size;
    const char *at = complete_partial(w, c, piece, end);
    if (at == nullptr)
        return static_cast<size_t>(w.at - out);
    const char *const whole_end = end - cut_short_at_end(c, at, end);
    while (at < whole_end) {
        if (c.held_count > 0) {
            at = take_run(w, c, at, whole_end);
            if (c.held_count > 0)
                break; // the run goes on in the next piece
        }
        const char *const stop =
            utf8(c) ? skim_utf8(w, c, at, whole_end) : skim_euc_kr(w, c, at, whole_end);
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
        close_run(w, c, no_syllable);
    begin(text, c.options);
    return static_cast<size_t>(w.at - out);
}
