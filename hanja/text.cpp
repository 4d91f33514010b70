// The text conversion's kernel (hanja.h, text.h): what most of a text costs. Between runs of
// Hanja the bytes are copied as they come, sixteen at a time where they can be; a run that ends
// within the piece, before a character that is no ideograph, is read at once: written as listed as
// it is gathered, in its reading alone or beside the run, where the rules read it so, as nearly all
// are; by the rules alone, where only they change it; or, where words may change it or the style
// is ruby or marks guesses, by the general path's decide and write_run. Whatever else comes, the
// general path (held.cpp) takes a character at a time, until it has a character after a run again.

#include "text.h"

using namespace hanja;
using namespace hanja::text;

namespace
{

// Reads a run of count Hanja whose bytes are at `at`, which ends before a character that is no
// ideograph, of a syllable whose initial is ㄷ or ㅈ or not. Its entries are given, and those
// after the first or'ed together.
template <bool in_utf8>
[[gnu::always_inline]] inline void read_whole_run(writer &w, conversion &c, const char *at,
                                                  const std::uint16_t *entries, int count,
                                                  std::uint16_t after_first, bool next_shortens)
{
    constexpr std::ptrdiff_t size = in_utf8 ? 3 : 2;
    const around a = around_of(c, next_shortens);
    if (c.m.written != style::hangul || words_may_matter(c, entries, count, true, after_first)) {
        std::uint16_t written[longest_read];
        const run r{entries, count, true, at, size, nullptr};
        const bool guessed = decide(c, r, a, written);
        write_run(w, c, r, written, guessed, true);
        return;
    }
    // The rules alone, as decide would apply them to a run that no word changes.
    writer out = w;
    const bool spelled = c.m.spelled;
    bool after_open = a.opens_ryeol;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t entry = entries[i];
        const bool before_shortening =
            i + 1 < count ? (entries[i + 1] & tables::shortens_bul) != 0 : a.next_shortens;
        const bool starts = i == 0 ? a.starts_word : i == 2 && count == words_of_two_in;
        const tables::form form = form_of(entry, starts, after_open, before_shortening, spelled);
        put_form(out, in_utf8,
                 static_cast<std::size_t>(entry & tables::reading_bits) * tables::form_count +
                     form);
        after_open = (entry & tables::opens_ryeol) != 0;
    }
    w = out;
}

// Between runs, in UTF-8.

// The place of the first of sixteen bytes that is not 0, or 16 when all are.
using sixteen_bytes = unsigned char __attribute__((vector_size(16)));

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

// Copies the bytes from `at` on up to the first that may start an ideograph, or to end, and gives
// where it stopped. Sixteen bytes at a time are looked at and copied in one store each: those past
// the stop are written over next.
[[gnu::always_inline]] inline const char *copy_to_stop(writer &w, const char *at, const char *end)
{
    while (end - at >= 16) {
        sixteen_bytes bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        std::memcpy(w.at, &bytes, sizeof bytes);
        // As signed bytes, E3 to E9 are -29 to -23, EA to EE -22 to -18, and EF to FF -17 to -1.
        using signed_bytes = signed char __attribute__((vector_size(16)));
        const auto as_signed = reinterpret_cast<signed_bytes>(bytes);
        const auto stops = reinterpret_cast<sixteen_bytes>(((as_signed > -30) & (as_signed < -22)) |
                                                           ((as_signed > -18) & (as_signed < 0)));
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

// The syllable of the character at `at`, which is no ideograph: only a Hangul syllable has one,
// and its lead byte is one that cannot start an ideograph.
[[gnu::noinline]] int syllable_at(const char *at, const char *end)
{
    const unsigned char lead = byte_at(at, 0);
    if (lead < 0xEA || lead > 0xED || end - at < 3)
        return no_syllable;
    return utf8_character(at, static_cast<std::size_t>(end - at)).syllable;
}

// Whether the character at `at` is an ideograph.
[[gnu::noinline]] bool ideograph_at(const char *at, const char *end)
{
    return utf8_character(at, static_cast<std::size_t>(end - at)).what == kind::ideograph;
}

// Whether a run that ends within the piece, before a character that is no ideograph, is read as
// listed but for a word's start at its first Hanja, and written here: where no dictionary is read
// and the style is plain or writes the run beside its reading in parentheses, and no Hanja of it is
// one that the rules of 렬, 률 and 不 look at, or that words may read otherwise, as rule 1's third
// of four does not but where a word's start changes it; nor a pair of them one that asks that the
// run be read by its characters.
template <class AfterFirst>
[[gnu::always_inline]] inline bool
as_listed_but_first(const conversion &c, const std::uint16_t *entries, std::uint16_t all, int count,
                    AfterFirst after_first)
{
    constexpr std::uint16_t looked_at =
        tables::is_ryeol | tables::is_bu | tables::has_other_readings;
    return c.writes_as_gathered && (all & looked_at) == 0 &&
           (count < 3 || (all & tables::starts_otherwise) == 0 ||
            (after_first() & tables::starts_otherwise) == 0) &&
           ((all & tables::by_character) == 0 || !may_read_by_characters(entries, count));
}

// Writes a run of Hanja, of the bytes from `from` to `to`, beside its readings, of size bytes at
// `readings`, in the style: the run, then the readings in parentheses, or the other way round.
// The readings are copied sixteen bytes at a time, from room that has them, into room that has
// more; the run's bytes a Hanja at a time.
template <bool in_utf8>
[[gnu::always_inline]] inline void write_beside(writer &w, style written, const char *from,
                                                const char *to, const char *readings,
                                                std::size_t size)
{
    const auto put_run = [&w, from, to] {
        constexpr std::ptrdiff_t hanja_size = in_utf8 ? 3 : 2;
        for (const char *at = from; at < to; at += hanja_size) {
            std::memcpy(w.at, at, hanja_size);
            w.at += hanja_size;
        }
    };
    const auto put_readings = [&w, readings, size] {
        for (std::size_t at = 0; at < size; at += 16)
            std::memcpy(w.at + at, readings + at, 16);
        w.at += size;
    };
    if (written == style::annotated) {
        put_run();
        *w.at++ = '(';
        put_readings();
    } else {
        put_readings();
        *w.at++ = '(';
        put_run();
    }
    *w.at++ = ')';
}

// Writes a run of Hanja found whole in the piece, from `stop` to `next`, of these entries, whose
// readings were written as listed as the run was gathered, by as_listed, at out or at `readings`:
// as they are but for a word's start at the first, where that is all that the run asks, else
// read again as the general path reads it, before a syllable whose initial is ㄷ or ㅈ or not.
template <bool in_utf8, class NextShortens>
[[gnu::always_inline]] inline void write_found_run(writer &out, conversion &c, const char *stop,
                                                   const char *next, const std::uint16_t *entries,
                                                   int count, std::uint16_t all, char *readings,
                                                   writer as_listed, NextShortens next_shortens)
{
    // Those after the first, or'ed together, only where they are asked about.
    const auto after_first = [entries, count] {
        std::uint16_t after = 0;
        for (int i = 1; i < count; ++i)
            after |= entries[i];
        return after;
    };
    if (!as_listed_but_first(c, entries, all, count, after_first)) {
        read_whole_run<in_utf8>(out, c, stop, entries, count, after_first(), next_shortens());
        return;
    }
    const bool beside = c.m.written != style::hangul;
    char *const first = beside ? readings : out.at;
    if (c.m.spelled && !c.before_continues && (entries[0] & tables::starts_otherwise) != 0) {
        const std::size_t form =
            (entries[0] & tables::reading_bits) * tables::form_count + tables::at_word_start;
        if (in_utf8)
            std::memcpy(first, tables::utf8_forms + tables::utf8_form_size * form, 3);
        else
            std::memcpy(first, tables::euc_kr_forms + tables::euc_kr_form_size * form, 2);
    }
    if (beside)
        write_beside<in_utf8>(out, c.m.written, stop, next, readings,
                              static_cast<std::size_t>(as_listed.at - readings));
    else
        out = as_listed;
}

// Gathers a run of Hanja from `at` on, at most longest_read, into their entries, those of all
// or'ed together, writing each as listed as it goes, where its readings are written or beside the
// run; gives how many, with `at` moved to where the run stops. Each Hanja is read by its bytes
// and, in UTF-8, the byte after them, which the four bytes read at once make: a run that the piece
// ends, or the byte after its last Hanja, is the general path's.
template <bool in_utf8>
[[gnu::always_inline]] inline int gather(writer &as_listed, std::uint16_t *entries,
                                         std::uint16_t &all, const char *&at, const char *end)
{
    constexpr std::ptrdiff_t size = in_utf8 ? 3 : 2;
    const char *const last =
        end - at > size * longest_read + size ? at + size * longest_read : end - size;
    std::uint16_t *entry_at = entries;
    for (; at < last; at += size) {
        const std::uint16_t entry = in_utf8 ? utf8_hanja_entry(at) : euc_kr_hanja_entry(at);
        if (entry == 0)
            break;
        all |= entry;
        *entry_at++ = entry;
        put_form(as_listed, in_utf8,
                 static_cast<std::size_t>(entry & tables::reading_bits) * tables::form_count);
    }
    return static_cast<int>(entry_at - entries);
}

// Copies the text between runs, and reads each run that ends within the piece before a character
// that is no ideograph, up to `whole_end`, where a character cut short begins; gives where it
// stopped, which is where the general path takes over, or whole_end. A run is written as listed
// as its Hanja are gathered, and written again where it reads otherwise, as few do.
const char *skim_utf8(writer &w, conversion &c, const char *at, const char *whole_end,
                      const char *end)
{
    writer out = w;
    for (;;) {
        const char *const stop = copy_to_stop(out, at, whole_end);
        look_back(c, at, stop);
        if (stop == whole_end) {
            w = out;
            return stop;
        }
        std::uint16_t entries[longest_read];
        std::uint16_t all = 0;
        char readings[3 * longest_read + 16];
        writer as_listed = c.m.written != style::hangul ? writer{readings} : out;
        const char *next = stop;
        const int count = gather<true>(as_listed, entries, all, next, whole_end);
        // Only a byte that may start one may start an ideograph.
        if (count == 0 || count == longest_read || next == whole_end ||
            (may_start_an_ideograph(byte_at(next, 0)) && ideograph_at(next, end))) {
            w = out;
            return stop;
        }
        // Only a Hangul syllable has a syllable, which only a 不 before it asks for.
        write_found_run<true>(out, c, stop, next, entries, count, all, readings, as_listed, [&] {
            return (entries[count - 1] & tables::is_bu) != 0 && shortens(syllable_at(next, end));
        });
        at = next;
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

// Whether the two bytes at `at` are a pair of KS X 1001 that is no Hanja: a syllable, a symbol
// or a letter, which is copied as it is.
[[gnu::always_inline]] inline bool is_pair_but_hanja(const char *at)
{
    const unsigned lead = byte_at(at, 0);
    const unsigned trail = byte_at(at, 1);
    return lead - tables::first_trail <= tables::last_trail - tables::first_trail &&
           lead - tables::first_hanja_lead > tables::last_hanja_lead - tables::first_hanja_lead &&
           trail - tables::first_trail <= tables::last_trail - tables::first_trail;
}

// Copies ASCII and the characters that are no Hanja from `at` on, up to a Hanja or a character
// cut short by the end, and gives where it stopped; notes the character copied last, if any.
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
        if (end - at >= 2 && is_pair_but_hanja(at)) {
            std::memcpy(out.at, at, 2);
            out.at += 2;
            last = at;
            at += 2;
            continue;
        }
        const character ch = next_euc_kr(c, at, static_cast<std::size_t>(end - at));
        if (ch.size == 0 || ch.what == kind::ideograph)
            break;
        if (ch.size == 2)
            std::memcpy(out.at, at, 2);
        else
            *out.at = *at;
        out.at += ch.size;
        last = at;
        at += ch.size;
    }
    if (last != nullptr)
        note_before(c, euc_kr_character(last, static_cast<std::size_t>(end - last)));
    return at;
}

const char *skim_euc_kr(writer &w, conversion &c, const char *at, const char *end)
{
    writer out = w;
    for (;;) {
        at = copy_euc_kr_to_stop(out, c, at, end);
        if (at == end)
            break;
        std::uint16_t entries[longest_read];
        std::uint16_t all = 0;
        char readings[2 * longest_read + 16];
        writer as_listed = c.m.written != style::hangul ? writer{readings} : out;
        const char *next = at;
        const int count = gather<false>(as_listed, entries, all, next, end);
        if (count == 0 || count == longest_read || next == end)
            break;
        const character after = next_euc_kr(c, next, static_cast<std::size_t>(end - next));
        if (after.size == 0 || after.what == kind::ideograph)
            break;
        write_found_run<false>(out, c, at, next, entries, count, all, readings, as_listed,
                               [&after] { return shortens(after.syllable); });
        if (after.size == 2)
            std::memcpy(out.at, next, 2);
        else
            *out.at = *next;
        out.at += after.size;
        note_before(c, after);
        at = next + after.size;
    }
    w = out;
    return at;
}

// How many bytes at the end of the piece are a character of UTF-8 cut short, to be held for the
// next. In EUC-KR, which bytes are lead bytes follows from the pairs before them: the decoder tells
// a lead byte at the end itself.
std::size_t cut_short_at_end(const conversion &c, const char *at, const char *end)
{
    if (!c.m.utf8)
        return 0;
    for (std::ptrdiff_t back = 1; back <= 3 && back <= end - at; ++back) {
        const unsigned char byte = byte_at(end, -back);
        if (!unicode::is_continuation(byte))
            return unicode::sequence_length(byte) > back ? static_cast<std::size_t>(back) : 0;
    }
    return 0;
}

} // namespace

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
    // Tags, which ruby leaves as they are, are found a character at a time.
    const bool skims = c.m.written != style::ruby;
    while (at < whole_end) {
        if (skims && c.held_count == 0) {
            at = c.m.utf8 ? skim_utf8(w, c, at, whole_end, end) : skim_euc_kr(w, c, at, end);
            if (at == whole_end)
                break;
        }
        const char *const taken = take_characters(w, c, at, whole_end, end);
        if (taken == at)
            break; // a character cut short
        at = taken;
    }
    if (at < end) {
        c.partial_size = static_cast<unsigned char>(end - at);
        std::memcpy(c.partial, at, c.partial_size);
    }
    return static_cast<size_t>(w.at - out);
}
