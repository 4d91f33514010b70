// Text with each Hanja written as its reading (hanja.h). The text is taken a character at a time,
// and a run of ideographs is held until what follows decides its readings: whether the run is
// exactly four long, and what syllable comes after it. Between runs, the bytes that cannot start
// an ideograph are skipped many at a time and copied as they are; and a run that ends within the
// piece it starts in, as nearly all do, is read there at once.

#include <hanja/hanja.h>

#include "rules.h"
#include "tables.h"
#include "unicode.h"

#include <cstddef>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

using namespace hanja;

namespace
{

// What a character of the text is, as the rules see it.
enum class kind : unsigned char {
    no_letter, // a space, a mark, another script, a byte that is not well-formed
    letter,    // an ASCII letter or digit
    syllable,  // a Hangul syllable
    ideograph, // a CJK ideograph that KS X 1001 lacks
    hanja,     // a Hanja of KS X 1001
};

// A Hanja after these continues the word they are in.
constexpr bool continues_a_word(kind k)
{
    return k != kind::no_letter;
}

constexpr bool is_ideograph(kind k)
{
    return k == kind::ideograph || k == kind::hanja;
}

// A syllable by its number in Unicode, or none: no syllable, or one whose letters are not known.
constexpr int no_syllable = -1;

// One character of the text, as the conversion holds it.
struct unit {
    char bytes[4];
    unsigned char size;
    kind what;
    short syllable;      // of a syllable, or the reading of a Hanja as listed; or no_syllable
    std::uint16_t entry; // of a Hanja, in a table of readings in text
};

// The reading of a Hanja as listed, by its entry in a table of readings in text.
int listed_syllable(std::uint16_t entry)
{
    return (entry & tables::syllable_bits) - 1;
}

// A Hanja by its entry.
void set_hanja(unit &u, std::uint16_t entry)
{
    u.what = kind::hanja;
    u.entry = entry;
    u.syllable = static_cast<short>(listed_syllable(entry));
}

// The rules: the syllable written for a Hanja, given whether it starts a word, the syllable
// written before it, and the syllable after it, no_syllable for none. The Hanja is given by its
// entry in a table of readings in text.
[[gnu::always_inline]] inline int reading(unsigned options, std::uint16_t entry, bool starts_a_word,
                                          int previous, int next)
{
    int syllable = listed_syllable(entry);
    if ((options & HANJA_TEXT_AS_LISTED) == 0) {
        if (starts_a_word)
            syllable = rules::at_word_start(syllable);
        else if (rules::is_ryeol_or_ryul(syllable) && previous != no_syllable &&
                 rules::opens_ryeol(previous))
            syllable = rules::after_open_syllable(syllable);
    }
    if ((entry & tables::is_bu) != 0 && syllable == rules::bul && next != no_syllable &&
        rules::shortens_bul(next))
        syllable = rules::bu;
    return syllable;
}

// Rule 1 inside a run of ideographs, for the one at a place counted from 1: the first starts a
// word unless the character before the run continues one; in a run of exactly four, the third
// starts one too.
constexpr bool starts_a_word(int place, bool continues, int run_length)
{
    return place == 1 ? !continues : place == 3 && run_length == 4;
}

// The most Hanja that one annotation holds: a longer run of them is annotated in parts.
constexpr int most_annotated = 256;

// What a conversion holds between pieces, in the caller's hanja_text.
struct conversion {
    unsigned options;
    // A character that the last piece cut short: its bytes so far.
    unsigned char partial_size;
    char partial[3];
    // Of the character before the run of ideographs, or before where the text has got to: whether
    // a Hanja after it continues its word, and its syllable.
    bool before_continues = false;
    short before_syllable = no_syllable;
    // The run of ideographs, while one is open: its length so far, counted up to five, when it is
    // no longer four; how many of it are written, counted up to four; and those not written yet.
    unsigned char run_length;
    unsigned char written;
    unsigned char held_count;
    unit held[5];
    // The syllable written for the ideograph before the first one held, no_syllable for none.
    short previous = no_syllable;
    // With HANJA_TEXT_ANNOTATE, the readings of the Hanja written since the annotation began.
    unsigned short annotated;
    unsigned short annotation_size;
    char annotation[3 * most_annotated];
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

// Writing.

struct writer {
    char *at;
};

void put(writer &w, const char *bytes, std::size_t size)
{
    std::memcpy(w.at, bytes, size);
    w.at += size;
}

// The bytes of a character: all four go, in one store, and those past its end are written over
// next. The room that out must have leaves more than enough past the end of what is written.
void put_character(writer &w, const char (&bytes)[4], std::size_t size)
{
    std::memcpy(w.at, bytes, sizeof bytes);
    w.at += size;
}

// Bytes copied as they are, from start to stop; a few, as between the words of a text full of
// Hanja, in one store, when the piece has sixteen from start.
void put_span(writer &w, const char *start, const char *stop, const char *end)
{
    const auto size = static_cast<std::size_t>(stop - start);
    if (size <= 16 && end - start >= 16)
        std::memcpy(w.at, start, 16);
    else
        std::memcpy(w.at, start, size);
    w.at += size;
}

[[gnu::always_inline]] inline void put_syllable(writer &w, const conversion &c, int syllable)
{
    if (utf8(c)) {
        // Three bytes, as every Hangul syllable takes in UTF-8.
        const char32_t s = unicode::first_syllable + static_cast<char32_t>(syllable);
        w.at[0] = static_cast<char>(0xE0 | s >> 12);
        w.at[1] = static_cast<char>(0x80 | (s >> 6 & 0x3F));
        w.at[2] = static_cast<char>(0x80 | (s & 0x3F));
        w.at += 3;
        return;
    }
    // Every syllable that the readings and the rules make is one of KS X 1001: the table
    // generator checks it.
    const int slot =
        tables::entry(tables::slot_of_syllable, static_cast<std::size_t>(syllable)) - 1;
    w.at[0] = static_cast<char>(tables::first_syllable_lead + slot / tables::row_length);
    w.at[1] = static_cast<char>(tables::first_trail + slot % tables::row_length);
    w.at += 2;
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

void annotate(conversion &c, int syllable)
{
    writer into{c.annotation + c.annotation_size};
    put_syllable(into, c, syllable);
    c.annotation_size = static_cast<unsigned short>(into.at - c.annotation);
    ++c.annotated;
}

// Writes a Hanja of a run, given its bytes and the syllable it reads: the syllable in its place,
// or, with HANJA_TEXT_ANNOTATE, the Hanja and the syllable in the annotation after the run.
[[gnu::always_inline]] inline void write_hanja(writer &w, conversion &c, const char (&bytes)[4],
                                               std::size_t size, int syllable)
{
    if (!annotating(c)) {
        put_syllable(w, c, syllable);
        return;
    }
    if (c.annotated == most_annotated)
        close_annotation(w, c);
    put_character(w, bytes, size);
    annotate(c, syllable);
}

// An ideograph that KS X 1001 lacks, in a run: as it is; it ends an annotation.
void write_other_ideograph(writer &w, conversion &c, const unit &u)
{
    if (annotating(c))
        close_annotation(w, c);
    put_character(w, u.bytes, u.size);
}

// The run held.

// Writes the first count ideographs held, the last of them followed by after, or by nothing.
void write_held(writer &w, conversion &c, int count, const unit *after)
{
    for (int i = 0; i < count; ++i) {
        const unit &u = c.held[i];
        int syllable = no_syllable;
        if (u.what == kind::hanja) {
            const unit *next = i + 1 < c.held_count ? &c.held[i + 1] : after;
            const int place = c.written + 1; // 5 for any after the fourth
            syllable =
                reading(c.options, u.entry, starts_a_word(place, c.before_continues, c.run_length),
                        c.previous, next != nullptr ? next->syllable : no_syllable);
            write_hanja(w, c, u.bytes, u.size, syllable);
        } else {
            write_other_ideograph(w, c, u);
        }
        c.previous = static_cast<short>(syllable);
        if (c.written < 4)
            ++c.written;
    }
    c.held_count = static_cast<unsigned char>(c.held_count - count);
    for (int i = 0; i < c.held_count; ++i)
        c.held[i] = c.held[count + i];
}

bool run_open(const conversion &c)
{
    return c.held_count > 0;
}

// One more ideograph of the run: once the run is longer than four, all that is held before it can
// be written.
void add_to_run(writer &w, conversion &c, const unit &u)
{
    if (!run_open(c)) {
        c.run_length = 0;
        c.written = 0;
        c.previous = c.before_syllable;
    }
    c.held[c.held_count++] = u;
    if (c.run_length < 5)
        ++c.run_length;
    if (c.run_length == 5)
        write_held(w, c, c.held_count - 1, nullptr);
}

// The run ends before after, the character that follows it, or at the end of the text.
void close_run(writer &w, conversion &c, const unit *after)
{
    write_held(w, c, c.held_count, after);
    if (annotating(c))
        close_annotation(w, c);
}

void note_before(conversion &c, kind what, int syllable)
{
    c.before_continues = continues_a_word(what);
    c.before_syllable = static_cast<short>(what == kind::syllable ? syllable : no_syllable);
}

// Takes one character of the text.
void take(writer &w, conversion &c, const unit &u)
{
    if (is_ideograph(u.what)) {
        add_to_run(w, c, u);
        return;
    }
    if (run_open(c))
        close_run(w, c, &u);
    put_character(w, u.bytes, u.size);
    note_before(c, u.what, u.syllable);
}

// Characters.

kind ascii_kind(unsigned char byte)
{
    const bool letter = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                        (byte >= 'a' && byte <= 'z');
    return letter ? kind::letter : kind::no_letter;
}

// What a character of UTF-8 is.
void classify(unit &u, char32_t c)
{
    if (unicode::is_hangul_syllable(c)) {
        u.what = kind::syllable;
        u.syllable = static_cast<short>(c - unicode::first_syllable);
    } else if (const int index = unicode::hanja_block_index(c); index >= 0) {
        if (const std::uint16_t entry = tables::entry(tables::utf8_reading, index); entry != 0)
            set_hanja(u, entry);
        else if (unicode::is_ideograph(c))
            u.what = kind::ideograph;
    } else if (unicode::is_ideograph(c)) {
        u.what = kind::ideograph;
    }
}

// The character at the start of bytes, in UTF-8, of which size are there: its unit, with how many
// bytes it takes, or a size of 0 when the bytes end before it does.
unit utf8_unit(const char *bytes, std::size_t size)
{
    unit u{{bytes[0]}, 1, kind::no_letter, no_syllable, 0};
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        u.what = ascii_kind(lead);
        return u;
    }
    const auto length = static_cast<std::size_t>(unicode::sequence_length(lead));
    for (std::size_t i = 1; i < length; ++i) {
        if (i == size) {
            u.size = 0;
            return u;
        }
        if (!unicode::is_continuation(static_cast<unsigned char>(bytes[i])))
            return u; // the lead byte alone, which is no character
    }
    const char32_t c = unicode::decode_utf8(bytes, length);
    if (c == unicode::no_character)
        return u; // the lead byte alone again: what follows it is taken on its own
    std::memcpy(u.bytes, bytes, length);
    u.size = static_cast<unsigned char>(length);
    classify(u, c);
    return u;
}

// The place of a CP949 code among the further codes it gives Hangul syllables: lead 81 to A0 with
// trail 41 to 5A, 61 to 7A or 81 to FE, then lead A1 to C6 with trail 41 to 5A, 61 to 7A or 81 to
// A0. The last of them, C652, is the 8822nd.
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

// The same in EUC-KR, with the further codes that CP949 gives Hangul syllables.
unit euc_kr_unit(const char *bytes, std::size_t size)
{
    unit u{{bytes[0]}, 1, kind::no_letter, no_syllable, 0};
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        u.what = ascii_kind(lead);
        return u;
    }
    if (lead == 0x80 || lead == 0xFF)
        return u;
    if (size < 2) {
        u.size = 0;
        return u;
    }
    const auto trail = static_cast<unsigned char>(bytes[1]);
    if (lead >= tables::first_trail && trail >= tables::first_trail &&
        trail <= tables::last_trail) {
        u.bytes[1] = bytes[1];
        u.size = 2;
        if (tables::is_syllable_code(lead, trail)) {
            u.what = kind::syllable;
            u.syllable = static_cast<short>(
                tables::entry(tables::syllable_of_slot, tables::syllable_slot(lead, trail)));
        } else if (tables::is_hanja_code(lead, trail)) {
            set_hanja(u,
                      tables::entry(tables::euc_kr_reading, tables::hanja_position(lead, trail)));
        }
        return u;
    }
    const bool extension_trail = (trail >= 0x41 && trail <= 0x5A) ||
                                 (trail >= 0x61 && trail <= 0x7A) ||
                                 (trail >= 0x81 && trail <= 0xFE);
    if (lead <= 0xC6 && extension_trail) {
        u.bytes[1] = bytes[1];
        u.size = 2;
        u.what = kind::syllable;
        if (const int place = extension_place(lead, trail); place < extension_codes)
            u.syllable = static_cast<short>(tables::entry(tables::syllable_of_extension, place));
    }
    return u;
}

unit unit_at(const conversion &c, const char *bytes, std::size_t size)
{
    return utf8(c) ? utf8_unit(bytes, size) : euc_kr_unit(bytes, size);
}

// A Hanja that a run read at once is made of: in UTF-8, three bytes of the unified ideographs; in
// EUC-KR, two of the Hanja of KS X 1001. Gives its entry in the table of readings in text, or 0
// when the bytes at `at` are no such Hanja.
[[gnu::always_inline]] inline std::uint16_t utf8_hanja_at(const char *at)
{
    // Where a run ends is known only from the character after it: the tests are made without
    // branches, so that the one on the entry is the only one to guess. In unsigned arithmetic, a
    // lead byte below E0 or past EF makes a number past every block.
    const unsigned lead = static_cast<unsigned char>(at[0]);
    const unsigned second = static_cast<unsigned char>(at[1]) ^ 0x80U;
    const unsigned third = static_cast<unsigned char>(at[2]) ^ 0x80U;
    const unsigned c = (lead - 0xE0) << 12 | second << 6 | third;
    const unicode::range &unified = unicode::hanja_blocks[0];
    const unicode::range &compatibility = unicode::hanja_blocks[1];
    const bool is_unified = c - unified.first <= unified.last - unified.first;
    const bool is_compatibility =
        c - compatibility.first <= compatibility.last - compatibility.first;
    const unsigned found =
        static_cast<unsigned>((second | third) < 0x40) &
        (static_cast<unsigned>(is_unified) | static_cast<unsigned>(is_compatibility));
    const std::size_t index =
        is_unified ? c - unified.first : c - compatibility.first + unicode::size_of(unified);
    const std::uint16_t entry = tables::entry(tables::utf8_reading, found != 0 ? index : 0);
    return found != 0 ? entry : 0;
}

std::uint16_t euc_kr_hanja_at(const char *at)
{
    const auto lead = static_cast<unsigned char>(at[0]);
    const auto trail = static_cast<unsigned char>(at[1]);
    return tables::is_hanja_code(lead, trail)
               ? tables::entry(tables::euc_kr_reading, tables::hanja_position(lead, trail))
               : 0;
}

// In UTF-8, the bytes that may start an ideograph: E3 to E9, EF and F0 to F4, and F5 to FF, which
// start nothing and are taken one by one too. Hangul syllables start with EA to ED.
constexpr bool may_start_an_ideograph(unsigned char byte)
{
    return byte >= 0xE3 && (byte < 0xEA || byte > 0xEE);
}

// The longest run that is read at once; a longer one is held as any other.
constexpr int longest_run_at_once = 16;

// Writes a whole run of Hanja, given by their entries, its bytes at `at`: the syllable after it
// is known.
template <int size>
[[gnu::always_inline]] inline void write_run(writer &w, conversion &c, const char *at,
                                             const std::uint16_t *run, int length,
                                             int syllable_after)
{
    // Most Hanja read as listed, for which the rules need not be asked: all but those that start a
    // word, 렬 and 률, and 不.
    const bool rules = (c.options & HANJA_TEXT_AS_LISTED) == 0;
    int previous = c.before_syllable;
    for (int i = 0; i < length; ++i) {
        const std::uint16_t entry = run[i];
        const bool starts = starts_a_word(i + 1, c.before_continues, length);
        int syllable = listed_syllable(entry);
        if ((rules && (starts || rules::is_ryeol_or_ryul(syllable))) ||
            (entry & tables::is_bu) != 0)
            syllable = reading(c.options, entry, starts, previous,
                               i + 1 < length ? listed_syllable(run[i + 1]) : syllable_after);
        if (annotating(c)) {
            char bytes[4];
            std::memcpy(bytes, at + static_cast<std::ptrdiff_t>(i) * size, size);
            write_hanja(w, c, bytes, size, syllable);
        } else {
            put_syllable(w, c, syllable);
        }
        previous = syllable;
    }
    if (annotating(c))
        close_annotation(w, c);
}

// A run of Hanja that ends within the piece, before a character that is no ideograph, is read at
// once, none of it held. Gives where the run ends, or nullptr when the run at `at` is not such a
// one, or is not all Hanja of the kind that hanja_at finds. The character after it is left to be
// taken on, unless it is one that may start an ideograph, and is taken here to know.
template <int size, std::uint16_t (*hanja_at)(const char *)>
[[gnu::always_inline]] inline const char *take_whole_run(writer &w, conversion &c, const char *at,
                                                         const char *end)
{
    // The run's Hanja, each by its entry.
    std::uint16_t run[longest_run_at_once];
    int length = 0;
    const char *next = at;
    while (end - next >= size) {
        const std::uint16_t entry = hanja_at(next);
        if (entry == 0)
            break;
        if (length == longest_run_at_once)
            return nullptr;
        run[length++] = entry;
        next += size;
    }
    if (length == 0 || next == end)
        return nullptr;
    // In UTF-8, a character after the run whose lead byte cannot start an ideograph is none, and
    // its letters matter only to a 不 before it; in EUC-KR every character is looked at.
    const bool maybe_ideograph =
        size == 2 || may_start_an_ideograph(static_cast<unsigned char>(*next));
    unit after{};
    after.syllable = no_syllable;
    if (maybe_ideograph || (run[length - 1] & tables::is_bu) != 0) {
        after = unit_at(c, next, static_cast<std::size_t>(end - next));
        if (after.size == 0 || is_ideograph(after.what))
            return nullptr;
    }

    write_run<size>(w, c, at, run, length, after.syllable);
    if (!maybe_ideograph)
        return next;
    put_character(w, after.bytes, after.size);
    note_before(c, after.what, after.syllable);
    return next + after.size;
}

// Skipping.

// Copies the bytes from at on up to the first that may start an ideograph, or to end, and gives
// where it stopped. Sixteen bytes at a time are looked at and copied in one store each: those past
// the stop are written over next.
const char *copy_to_stop(writer &w, const char *at, const char *end)
{
#if defined(__SSE2__)
    const __m128i e3 = _mm_set1_epi8(static_cast<char>(0xE3));
    const __m128i ea = _mm_set1_epi8(static_cast<char>(0xEA));
    const __m128i ee = _mm_set1_epi8(static_cast<char>(0xEE));
    for (; end - at >= 16; at += 16, w.at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(w.at), bytes);
        const __m128i from_e3 = _mm_cmpeq_epi8(_mm_max_epu8(bytes, e3), bytes);
        const __m128i hangul = _mm_cmpeq_epi8(_mm_min_epu8(_mm_max_epu8(bytes, ea), ee), bytes);
        if (const int stops = _mm_movemask_epi8(_mm_andnot_si128(hangul, from_e3)); stops != 0) {
            const int before = __builtin_ctz(static_cast<unsigned>(stops));
            w.at += before;
            return at + before;
        }
    }
#elif defined(__ARM_NEON)
    for (; end - at >= 16; at += 16, w.at += 16) {
        const uint8x16_t bytes = vld1q_u8(reinterpret_cast<const std::uint8_t *>(at));
        vst1q_u8(reinterpret_cast<std::uint8_t *>(w.at), bytes);
        const uint8x16_t stops = vandq_u8(
            vcgeq_u8(bytes, vdupq_n_u8(0xE3)),
            vorrq_u8(vcltq_u8(bytes, vdupq_n_u8(0xEA)), vcgtq_u8(bytes, vdupq_n_u8(0xEE))));
        // Four bits a byte, in order, from the narrowing shift.
        const std::uint64_t mask =
            vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(stops), 4)), 0);
        if (mask != 0) {
            const int before = static_cast<int>(__builtin_ctzll(mask) / 4);
            w.at += before;
            return at + before;
        }
    }
#endif
    while (at < end && !may_start_an_ideograph(static_cast<unsigned char>(*at)))
        *w.at++ = *at++;
    return at;
}

// Notes the last character of bytes skipped in UTF-8, from start to end, as the character before
// what follows: none of them starts an ideograph.
void note_skipped(conversion &c, const char *start, const char *end)
{
    // Most often a space, or a Hangul syllable.
    const auto byte = static_cast<unsigned char>(end[-1]);
    if (byte < 0x80) {
        note_before(c, ascii_kind(byte), no_syllable);
        return;
    }
    if (end - start >= 3) {
        const auto lead = static_cast<unsigned char>(end[-3]);
        const auto second = static_cast<unsigned char>(end[-2]);
        if (lead >= 0xEA && lead <= 0xED && unicode::is_continuation(second) &&
            unicode::is_continuation(byte)) {
            const char32_t c3 = (lead & 0x0FU) << 12 | (second & 0x3FU) << 6 | (byte & 0x3FU);
            if (unicode::is_hangul_syllable(c3)) {
                note_before(c, kind::syllable, static_cast<int>(c3 - unicode::first_syllable));
                return;
            }
        }
    }
    const char *last = end - 1;
    while (last > start && end - last < 4 &&
           unicode::is_continuation(static_cast<unsigned char>(*last)))
        --last;
    const unit u = utf8_unit(last, static_cast<std::size_t>(end - last));
    note_before(c, u.size == end - last ? u.what : kind::no_letter, u.syllable);
}

// How many bytes at the end of the piece are a character of UTF-8 cut short, to be held for the
// next. In EUC-KR, which bytes are lead bytes follows from the pairs before them: the loop holds
// back a lead byte at the end itself.
std::size_t cut_short(const conversion &c, const char *piece, std::size_t size)
{
    if (!utf8(c))
        return 0;
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(piece[size - back]);
        if (!unicode::is_continuation(byte))
            return static_cast<std::size_t>(unicode::sequence_length(byte)) > back ? back : 0;
    }
    return 0;
}

// Between runs, in UTF-8: copies the bytes up to each that may start an ideograph, and reads the
// run there at once when it can. Gives where it stops: at whole_end, or where what is there has to
// be taken the general way.
const char *skim_utf8(writer &w, conversion &c, const char *at, const char *whole_end,
                      const char *end)
{
    for (;;) {
        const char *const stop = copy_to_stop(w, at, whole_end);
        if (stop != at)
            note_skipped(c, at, stop);
        if (stop == whole_end)
            return stop;
        const char *const after = take_whole_run<3, utf8_hanja_at>(w, c, stop, end);
        if (after == nullptr)
            return stop;
        at = after;
    }
}

// Whether the sixteen bytes at `at` are all ASCII, eight at a time.
bool all_ascii(const char *at)
{
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, at, sizeof first);
    std::memcpy(&second, at + 8, sizeof second);
    return ((first | second) & 0x8080808080808080U) == 0;
}

// The same in EUC-KR, where a character is found only from the one before it: copies ASCII and
// the pairs of KS X 1001 that are no Hanja, noting the last of them for the run after.
const char *skim_euc_kr(writer &w, conversion &c, const char *at, const char *end)
{
    for (;;) {
        const char *last = nullptr;
        const char *next = at;
        while (end - next >= 2) {
            const auto lead = static_cast<unsigned char>(next[0]);
            const auto trail = static_cast<unsigned char>(next[1]);
            if ((lead | trail) < 0x80 && end - next > 16 && all_ascii(next)) {
                last = next + 15;
                next += 16;
                continue;
            }
            // An ASCII byte, or a pair of KS X 1001 that is no Hanja, most often a syllable.
            const bool ascii = lead < 0x80;
            const bool pair = lead >= tables::first_trail && lead <= tables::last_trail &&
                              trail >= tables::first_trail && trail <= tables::last_trail;
            if (!ascii && (!pair || tables::is_hanja_code(lead, trail)))
                break;
            last = next;
            next += ascii ? 1 : 2;
        }
        if (next != at) {
            put_span(w, at, next, end);
            const unit u = euc_kr_unit(last, static_cast<std::size_t>(end - last));
            note_before(c, u.what, u.syllable);
        }
        if (end - next < 2)
            return next;
        const char *const after = take_whole_run<2, euc_kr_hanja_at>(w, c, next, end);
        if (after == nullptr)
            return next;
        at = after;
    }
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
        const unit u = unit_at(c, joined, held + added);
        if (u.size == 0) { // still short: this piece is all of it so far
            std::memcpy(c.partial + held, at, added);
            c.partial_size = static_cast<unsigned char>(held + added);
            return nullptr;
        }
        take(w, c, u);
        if (u.size >= held) {
            at += u.size - held;
            c.partial_size = 0;
        } else { // the first of the held bytes alone was the character
            c.partial_size = static_cast<unsigned char>(held - u.size);
            std::memmove(c.partial, c.partial + u.size, c.partial_size);
        }
    }
    return at;
}

// A conversion begun, in the caller's storage. The library calls this, not hanja_text_begin,
// which a shared library reaches only through the loader.
void begin(hanja_text *text, unsigned options)
{
    conversion fresh{};
    fresh.options = options;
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
    const char *const whole_end = end - cut_short(c, at, static_cast<std::size_t>(end - at));
    while (at < whole_end) {
        if (!run_open(c)) {
            at = utf8(c) ? skim_utf8(w, c, at, whole_end, end) : skim_euc_kr(w, c, at, end);
            if (at == whole_end)
                break;
        }
        // Decided by the bytes up to the end: a character cut short at the end starts with a
        // lead byte, which would end any character before it.
        const unit u = unit_at(c, at, static_cast<std::size_t>(end - at));
        if (u.size == 0) // in EUC-KR, a lead byte at the end
            break;
        take(w, c, u);
        at += u.size;
    }
    if (at < end) { // a character cut short, the partial one of before being taken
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
        take(w, c, unit{{c.partial[i]}, 1, kind::no_letter, no_syllable, 0});
    c.partial_size = 0;
    if (run_open(c))
        close_run(w, c, nullptr);
    begin(text, c.options);
    return static_cast<size_t>(w.at - out);
}
