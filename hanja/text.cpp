// Text with each Hanja written as its reading (hanja.h). The text is taken a character at a time,
// and a run of ideographs is held until what follows decides its readings: whether the run is
// exactly four long, and what syllable comes after it. Between runs, the bytes that cannot start
// an ideograph are skipped many at a time and copied as they are.

#include <hanja/hanja.h>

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

// The syllables that the rules make and look for.
using namespace unicode::letter;
constexpr int ryeol = unicode::syllable_of(initial_r, vowel_yeo, final_l); // 렬
constexpr int ryul = unicode::syllable_of(initial_r, vowel_yu, final_l);   // 률
constexpr int bul = unicode::syllable_of(initial_b, vowel_u, final_l);     // 불
constexpr int bu = unicode::syllable_of(initial_b, vowel_u, final_none);   // 부

// One character of the text, as the conversion holds it.
struct unit {
    char bytes[4];
    unsigned char size;
    kind what;
    bool is_bu;         // the Hanja 不
    short syllable;     // of a syllable, or the reading of a Hanja as listed; or no_syllable
    unsigned short run; // of a Hanja: the run of its reading
};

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
    bool before_continues;
    short before_syllable;
    // The run of ideographs, while one is open: its length so far, counted up to five, when it is
    // no longer four; how many of it are written; and those not written yet.
    unsigned char run_length;
    unsigned char written;
    unsigned char held_count;
    unit held[5];
    // The syllable written for the ideograph before the first one held, no_syllable for none.
    short previous;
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

// Writing.

struct writer {
    char *at;
};

void put(writer &w, const char *bytes, std::size_t size)
{
    std::memcpy(w.at, bytes, size);
    w.at += size;
}

void put_syllable(writer &w, const conversion &c, int syllable)
{
    if (utf8(c)) {
        w.at +=
            unicode::encode_utf8(unicode::first_syllable + static_cast<char32_t>(syllable), w.at);
        return;
    }
    // Every syllable that the readings and the rules make is one of KS X 1001: the table
    // generator checks it.
    const int slot =
        tables::entry(tables::slot_of_syllable, static_cast<std::size_t>(syllable)) - 1;
    *w.at++ = static_cast<char>(tables::first_syllable_lead + slot / tables::row_length);
    *w.at++ = static_cast<char>(tables::first_trail + slot % tables::row_length);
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

// The readings of a run of ideographs.

// The reading of a Hanja at a place in its run, after the rules; next is what comes after it, the
// next of the run or the character after the run, or nothing.
int reading(const conversion &c, const unit &u, int place, const unit *next)
{
    int syllable = u.syllable;
    if ((c.options & HANJA_TEXT_AS_LISTED) == 0) {
        const bool starts_a_word =
            (place == 1 && !c.before_continues) || (place == 3 && c.run_length == 4);
        if (starts_a_word) {
            syllable = tables::entry(tables::run_start_syllable, u.run);
        } else if ((syllable == ryeol || syllable == ryul) && c.previous != no_syllable &&
                   (unicode::final_of(c.previous) == final_none ||
                    unicode::final_of(c.previous) == final_n)) {
            syllable = unicode::syllable_of(initial_none, unicode::vowel_of(syllable), final_l);
        }
    }
    if (u.is_bu && syllable == bul && next != nullptr && next->syllable != no_syllable &&
        (unicode::initial_of(next->syllable) == initial_d ||
         unicode::initial_of(next->syllable) == initial_j))
        syllable = bu;
    return syllable;
}

// Writes the first count ideographs held, the last of them followed by after.
void write_held(writer &w, conversion &c, int count, const unit *after)
{
    for (int i = 0; i < count; ++i) {
        const unit &u = c.held[i];
        const unit *next = i + 1 < c.held_count ? &c.held[i + 1] : after;
        if (u.what != kind::hanja) {
            if ((c.options & HANJA_TEXT_ANNOTATE) != 0)
                close_annotation(w, c);
            put(w, u.bytes, u.size);
            c.previous = no_syllable;
        } else {
            const int syllable = reading(c, u, c.written + 1, next);
            if ((c.options & HANJA_TEXT_ANNOTATE) != 0) {
                if (c.annotated == most_annotated)
                    close_annotation(w, c);
                put(w, u.bytes, u.size);
                annotate(c, syllable);
            } else {
                put_syllable(w, c, syllable);
            }
            c.previous = static_cast<short>(syllable);
        }
        if (c.written < 4)
            ++c.written;
    }
    c.held_count = static_cast<unsigned char>(c.held_count - count);
    std::memmove(c.held, c.held + count, c.held_count * sizeof(unit));
}

void open_run(conversion &c)
{
    c.run_length = 0;
    c.written = 0;
    c.previous = c.before_syllable;
}

// One more ideograph of the run: once the run is longer than four, all that is held before it can
// be written.
void add_to_run(writer &w, conversion &c, const unit &u)
{
    if (c.held_count == 0 && c.run_length == 0)
        open_run(c);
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
    c.run_length = 0;
    if ((c.options & HANJA_TEXT_ANNOTATE) != 0)
        close_annotation(w, c);
}

bool run_open(const conversion &c)
{
    return c.held_count > 0;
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
    put(w, u.bytes, u.size);
    note_before(c, u.what, u.syllable);
}

// Characters.

kind ascii_kind(unsigned char byte)
{
    const bool letter = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                        (byte >= 'a' && byte <= 'z');
    return letter ? kind::letter : kind::no_letter;
}

void set_hanja(unit &u, std::uint16_t entry)
{
    u.what = kind::hanja;
    u.is_bu = (entry & tables::is_bu) != 0;
    u.run = static_cast<unsigned short>((entry & ~tables::is_bu) - 1);
    u.syllable = static_cast<short>(tables::entry(tables::run_syllable, u.run));
}

// The character at the start of bytes, in UTF-8, of which size are there: its unit, with how many
// bytes it takes, or a size of 0 when the bytes end before it does.
unit utf8_unit(const char *bytes, std::size_t size)
{
    unit u{{bytes[0]}, 1, kind::no_letter, false, no_syllable, 0};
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

// The same in EUC-KR, and CP949's further codes of Hangul syllables.
unit euc_kr_unit(const char *bytes, std::size_t size)
{
    unit u{{bytes[0]}, 1, kind::no_letter, false, no_syllable, 0};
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

// Skipping.

// In UTF-8, the bytes that may start an ideograph: E3 to E9, EF and F0 to F4, and F5 to FF, which
// start nothing and are taken one by one too. Hangul syllables start with EA to ED.
constexpr bool may_start_an_ideograph(unsigned char byte)
{
    return byte >= 0xE3 && (byte < 0xEA || byte > 0xEE);
}

// The first byte from at on that may start an ideograph, or end.
const char *next_stop(const char *at, const char *end)
{
#if defined(__SSE2__)
    const __m128i e3 = _mm_set1_epi8(static_cast<char>(0xE3));
    const __m128i ea = _mm_set1_epi8(static_cast<char>(0xEA));
    const __m128i ee = _mm_set1_epi8(static_cast<char>(0xEE));
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const __m128i from_e3 = _mm_cmpeq_epi8(_mm_max_epu8(bytes, e3), bytes);
        const __m128i hangul = _mm_cmpeq_epi8(_mm_min_epu8(_mm_max_epu8(bytes, ea), ee), bytes);
        if (const int stops = _mm_movemask_epi8(_mm_andnot_si128(hangul, from_e3)); stops != 0)
            return at + __builtin_ctz(static_cast<unsigned>(stops));
    }
#elif defined(__ARM_NEON)
    for (; end - at >= 16; at += 16) {
        const uint8x16_t bytes = vld1q_u8(reinterpret_cast<const std::uint8_t *>(at));
        const uint8x16_t stops = vandq_u8(
            vcgeq_u8(bytes, vdupq_n_u8(0xE3)),
            vorrq_u8(vcltq_u8(bytes, vdupq_n_u8(0xEA)), vcgtq_u8(bytes, vdupq_n_u8(0xEE))));
        // Four bits a byte, in order, from the narrowing shift.
        const std::uint64_t mask =
            vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(stops), 4)), 0);
        if (mask != 0)
            return at + __builtin_ctzll(mask) / 4;
    }
#endif
    while (at < end && !may_start_an_ideograph(static_cast<unsigned char>(*at)))
        ++at;
    return at;
}

// Notes the last character of bytes skipped in UTF-8, from start to end, as the character
// before what follows: none of them starts an ideograph.
void note_skipped(conversion &c, const char *start, const char *end)
{
    const char *last = end - 1;
    while (last > start && end - last < 4 &&
           unicode::is_continuation(static_cast<unsigned char>(*last)))
        --last;
    const unit u = utf8_unit(last, static_cast<std::size_t>(end - last));
    note_before(c, u.size == end - last ? u.what : kind::no_letter, u.syllable);
}

// How many bytes at the end of the piece are a character cut short, to be held for the next.
std::size_t cut_short(const conversion &c, const char *piece, std::size_t size)
{
    if (!utf8(c)) {
        // A lead byte alone at the end: it may be half of a pair. Which bytes are leads follows
        // from the pairs before them, which are not known here; the loop holds it back itself.
        return 0;
    }
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(piece[size - back]);
        if (!unicode::is_continuation(byte))
            return static_cast<std::size_t>(unicode::sequence_length(byte)) > back ? back : 0;
    }
    return 0;
}

} // namespace

void hanja_text_begin(hanja_text *text, unsigned options)
{
    conversion &c = *new (text->state.bytes) conversion{};
    c.options = options;
    c.before_continues = false;
    c.before_syllable = no_syllable;
    c.previous = no_syllable;
}

size_t hanja_text_convert(hanja_text *text, const char *piece, size_t size, char *out)
{
    conversion &c = conversion_of(text);
    writer w{out};
    const char *at = piece;
    const char *const end = piece + size;

    // The character that the last piece cut short, completed with the first bytes of this one.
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
            return static_cast<size_t>(w.at - out);
        }
        take(w, c, u);
        if (u.size >= held) {
            at += u.size - held;
            c.partial_size = 0;
        } else { // the character was the first of the held bytes alone
            c.partial_size = static_cast<unsigned char>(held - u.size);
            std::memmove(c.partial, c.partial + u.size, c.partial_size);
        }
    }

    const char *const whole_end = end - cut_short(c, at, static_cast<std::size_t>(end - at));
    while (at < whole_end) {
        if (utf8(c) && !run_open(c)) {
            const char *const stop = next_stop(at, whole_end);
            if (stop != at) {
                put(w, at, static_cast<std::size_t>(stop - at));
                note_skipped(c, at, stop);
                at = stop;
                continue;
            }
        }
        // Decided by the bytes up to the end: a character cut short at the end starts with a
        // lead byte, which would end any character before it.
        const unit u = unit_at(c, at, static_cast<std::size_t>(end - at));
        if (u.size == 0) // in EUC-KR, a lead byte at the end
            break;
        take(w, c, u);
        at += u.size;
    }
    c.partial_size = static_cast<unsigned char>(end - at);
    std::memcpy(c.partial, at, c.partial_size);
    return static_cast<size_t>(w.at - out);
}

size_t hanja_text_end(hanja_text *text, char *out)
{
    conversion &c = conversion_of(text);
    writer w{out};
    // What is left of a character cut short is bytes that are not well-formed, taken one by one.
    for (std::size_t i = 0; i < c.partial_size; ++i) {
        unit u{{c.partial[i]}, 1, kind::no_letter, false, no_syllable, 0};
        take(w, c, u);
    }
    c.partial_size = 0;
    if (run_open(c))
        close_run(w, c, nullptr);
    const unsigned options = c.options;
    hanja_text_begin(text, options);
    return static_cast<size_t>(w.at - out);
}
