// The text conversion's general path (text.h): the text a character at a time where the kernel
// of text.cpp cannot take it, a run held until the character after it ends it, how a run is
// decided and how each style writes it; the conversion's start and end. Built for size: most
// text never comes here.

#include "text.h"

#include "words.h"

#include <new>

namespace hanja::text
{

mode mode_of(unsigned options)
{
    mode m{(options & HANJA_TEXT_UTF8) != 0, (options & HANJA_TEXT_AS_LISTED) == 0, style::hangul};
    if ((options & HANJA_TEXT_ANNOTATE) != 0)
        m.written = style::annotated;
    else if ((options & HANJA_TEXT_HANGUL_FIRST) != 0)
        m.written = style::hangul_first;
    else if ((options & HANJA_TEXT_RUBY) != 0)
        m.written = style::ruby;
    else if ((options & HANJA_TEXT_MARK_GUESSES) != 0)
        m.written = style::guesses_marked;
    return m;
}

conversion &conversion_of(hanja_text *text)
{
    return *std::launder(reinterpret_cast<conversion *>(text->state.bytes));
}

const conversion &conversion_of(const hanja_text *text)
{
    return *std::launder(reinterpret_cast<const conversion *>(text->state.bytes));
}

// The decoders.

namespace
{

// 〇, the ideographic zero, which numbers in Hanja are written with (一九八〇年), is a digit that
// continues a word, as an ASCII digit does.
constexpr char32_t ideographic_zero = 0x3007;

// A character by its code point, of size bytes.
character classify(char32_t c, unsigned char size)
{
    if (c == ideographic_zero)
        return {size, kind::letter, 0, no_syllable};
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

} // namespace

character utf8_character(const char *at, std::size_t available)
{
    const unsigned char lead = byte_at(at, 0);
    if (lead < 0x80)
        return ascii(lead);
    const auto length = static_cast<std::size_t>(unicode::sequence_length(lead));
    for (std::size_t i = 1; i < length; ++i) {
        if (i == available)
            return cut_short;
        if (!unicode::is_continuation(byte_at(at, static_cast<std::ptrdiff_t>(i))))
            return lone_byte;
    }
    const char32_t c = unicode::decode_utf8(at, length);
    return c == unicode::no_character ? lone_byte : classify(c, static_cast<unsigned char>(length));
}

void put_syllable(writer &w, bool utf8, int syllable)
{
    if (utf8) {
        w.at +=
            unicode::encode_utf8(unicode::first_syllable + static_cast<char32_t>(syllable), w.at);
        return;
    }
    const int slot =
        tables::entry(tables::slot_of_syllable, static_cast<std::size_t>(syllable)) - 1;
    w.at[0] = static_cast<char>(tables::first_syllable_lead + slot / tables::row_length);
    w.at[1] = static_cast<char>(tables::first_trail + slot % tables::row_length);
    w.at += 2;
}

// UTF-8 in EUC-KR.

void note_lone_byte(conversion &c, const char *at, std::size_t available)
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

// Deciding a run.

namespace
{

// The character that words match a Hanja of the text by: in UTF-8, the character itself; in
// EUC-KR, the unified ideograph of its code.
char32_t character_of(bool utf8, const char *at, std::size_t size)
{
    if (utf8)
        return unicode::decode_utf8(at, size);
    return tables::entry(tables::unified_of_code, static_cast<std::size_t>(tables::hanja_position(
                                                      byte_at(at, 0), byte_at(at, 1))));
}

// The entry of a Hanja that takes this reading, for the rules: what its listed syllable asks of
// them, and 不 as it was.
std::uint16_t entry_of_reading(int reading, std::uint16_t entry)
{
    const int listed = tables::entry(tables::reading_syllables,
                                     static_cast<std::size_t>(reading) * tables::form_count);
    return static_cast<std::uint16_t>(reading | (entry & tables::is_bu) |
                                      (rules::is_ryeol_or_ryul(listed) ? tables::is_ryeol : 0) |
                                      (rules::opens_ryeol(listed) ? tables::opens_ryeol : 0) |
                                      (rules::shortens_bul(listed) ? tables::shortens_bul : 0));
}

// The rules, applied to every Hanja of a run as its cut has it: what each writes.
void apply_rules(const run &r, const around &a, const cut &k, bool spelled, std::uint16_t *written)
{
    std::uint16_t entries[longest_read];
    for (int i = 0; i < r.count; ++i) {
        const std::uint16_t entry = r.entries[i];
        if ((k.fixed >> i & 1U) != 0) {
            const int syllable = k.readings[i];
            entries[i] = static_cast<std::uint16_t>(
                (rules::opens_ryeol(syllable) ? tables::opens_ryeol : 0) |
                (rules::shortens_bul(syllable) ? tables::shortens_bul : 0));
        } else if ((k.chosen >> i & 1U) != 0) {
            entries[i] = entry_of_reading(k.readings[i], entry);
        } else {
            entries[i] = entry;
        }
    }
    bool after_open = a.opens_ryeol;
    for (int i = 0; i < r.count; ++i) {
        const std::uint16_t entry = entries[i];
        if ((k.fixed >> i & 1U) != 0) {
            written[i] = static_cast<std::uint16_t>(fixed_syllable | k.readings[i]);
        } else if (r.entries[i] == 0) {
            written[i] = as_it_is;
        } else {
            const bool next_shortens =
                ((i + 1 < r.count ? (entries[i + 1] & tables::shortens_bul) != 0
                                  : a.next_shortens)) &&
                (k.word_ends >> i & 1U) == 0;
            const tables::form form =
                form_of(entry, (k.starts >> i & 1U) != 0, after_open, next_shortens, spelled);
            written[i] = static_cast<std::uint16_t>(
                (entry & tables::reading_bits) * tables::form_count + form);
        }
        after_open = (entry & tables::opens_ryeol) != 0;
    }
}

} // namespace

bool decide(const conversion &c, const run &r, const around &a, std::uint16_t *written)
{
    cut k = cut_by_the_rules(r.count, r.whole, a);
    std::uint16_t after_first = 0;
    for (int i = 1; i < r.count; ++i)
        after_first |= r.entries[i];
    if (words_may_matter(c, r.entries, r.count, r.whole, after_first)) {
        // Words need the Hanja themselves where a dictionary is read, a Hanja may take another of
        // its readings, or one reads by which character it is.
        char32_t characters[longest_read];
        if (c.dictionary != nullptr || ((after_first | r.entries[0]) &
                                        (tables::has_other_readings | tables::by_character)) != 0)
            for (int i = 0; i < r.count; ++i)
                characters[i] = r.entries[i] != 0
                                    ? character_of(c.m.utf8, r.bytes + i * r.stride, size_in(r, i))
                                    : 0;
        const words::run_words run{r.entries, characters, r.count, c.m.utf8, r.whole, c.m.spelled};
        words::cut_by_words(run, a, c.dictionary, k);
    }
    apply_rules(r, a, k, c.m.spelled, written);
    return k.guessed;
}

// Writing a run in its style.

namespace
{

void put_written(writer &w, bool utf8, std::uint16_t written)
{
    if ((written & fixed_syllable) != 0)
        put_syllable(w, utf8, written & ~fixed_syllable);
    else
        put_form(w, utf8, written);
}

constexpr char ruby_open[] = "<ruby>";
constexpr char ruby_between[] = "<rp>(</rp><rt>";
constexpr char ruby_close[] = "</rt><rp>)</rp></ruby>";

void put_literal(writer &w, const char *text, std::size_t size_with_zero)
{
    put(w, text, size_with_zero - 1);
}

// Ends the annotation, if one is begun: what it kept, in its style's marks.
void close_annotation(writer &w, conversion &c)
{
    if (c.annotated == 0)
        return;
    if (c.m.written == style::ruby) {
        put_literal(w, ruby_between, sizeof ruby_between);
        put(w, c.annotation, c.annotation_size);
        put_literal(w, ruby_close, sizeof ruby_close);
    } else {
        *w.at++ = '(';
        put(w, c.annotation, c.annotation_size);
        *w.at++ = ')';
    }
    c.annotated = 0;
    c.annotation_size = 0;
}

// Keeps what a Hanja adds to the annotation: its reading, or, Hangul first, its bytes.
void keep_in_annotation(conversion &c, const run &r, int i, std::uint16_t written)
{
    writer into{c.annotation + c.annotation_size};
    if (c.m.written == style::hangul_first || c.m.written == style::guesses_marked)
        put(into, r.bytes + i * r.stride, size_in(r, i));
    else
        put_written(into, c.m.utf8, written);
    c.annotation_size = static_cast<unsigned short>(into.at - c.annotation);
    ++c.annotated;
}

} // namespace

void write_run(writer &w, conversion &c, const run &r, const std::uint16_t *written, bool guessed,
               bool ends)
{
    const bool utf8 = c.m.utf8;
    const style s = c.m.written;
    if (s == style::hangul || (s == style::guesses_marked && !guessed)) {
        for (int i = 0; i < r.count; ++i) {
            if (written[i] != as_it_is)
                put_written(w, utf8, written[i]);
            else
                put(w, r.bytes + i * r.stride, size_in(r, i));
        }
        return;
    }
    // The run beside its reading: an ideograph without a reading ends an annotation, and so does
    // the most that one holds.
    for (int i = 0; i < r.count; ++i) {
        if (written[i] == as_it_is || c.annotated == most_annotated)
            close_annotation(w, c);
        if (written[i] == as_it_is) {
            put(w, r.bytes + i * r.stride, size_in(r, i));
            continue;
        }
        if (s == style::hangul_first || s == style::guesses_marked) {
            put_written(w, utf8, written[i]);
        } else {
            if (s == style::ruby && c.annotated == 0)
                put_literal(w, ruby_open, sizeof ruby_open);
            put(w, r.bytes + i * r.stride, size_in(r, i));
        }
        keep_in_annotation(c, r, i, written[i]);
    }
    // A guess is marked a part at a time: the next part may not be one.
    if (ends || s == style::guesses_marked)
        close_annotation(w, c);
}

// The general path.

namespace
{

// A character in either encoding, where no loop waits on it.
character character_at(conversion &c, const char *at, std::size_t available)
{
    return c.m.utf8 ? utf8_character(at, available) : next_euc_kr(c, at, available);
}

// Decides and writes what the run holds, the run ending after it or going on, before a syllable
// whose initial is ㄷ or ㅈ or not.
void write_held(writer &w, conversion &c, bool ends, bool next_shortens)
{
    const int count = c.held_count;
    const run r{c.held_entries,  count, ends && !c.run_part_written,
                c.held_bytes[0], 4,     c.held_sizes};
    std::uint16_t written[longest_read];
    const bool guessed = decide(c, r, around_of(c, next_shortens), written);
    write_run(w, c, r, written, guessed, ends);
    c.held_count = 0;
    c.run_part_written = !ends;
    const std::uint16_t last = written[count - 1];
    c.written_opens_ryeol = last != as_it_is && rules::opens_ryeol(syllable_written(last));
}

// One more ideograph of the run, of the bytes at `at`. When the hold is full, the run is longer
// than four, and all that it holds is written, before this one.
void hold(writer &w, conversion &c, const character &ch, const char *at)
{
    if (c.held_count == longest_read)
        write_held(w, c, false, (ch.entry & tables::shortens_bul) != 0);
    const int i = c.held_count++;
    c.held_entries[i] = ch.entry;
    c.held_sizes[i] = ch.size;
    std::memcpy(c.held_bytes[i], at, ch.size);
}

// Takes one character of the text, of the bytes at `at`. With HANJA_TEXT_RUBY, a tag is copied
// as it is, ideographs and all, and what follows it is after no letter.
void take(writer &w, conversion &c, const character &ch, const char *at)
{
    const bool tag = c.m.written == style::ruby && (c.in_tag || (ch.size == 1 && *at == '<'));
    if (ch.what == kind::ideograph && !tag) {
        hold(w, c, ch, at);
        return;
    }
    if (c.held_count > 0)
        write_held(w, c, true, shortens(ch.syllable));
    put(w, at, ch.size);
    if (tag) {
        c.in_tag = !(ch.size == 1 && *at == '>');
        note_before(c, lone_byte);
        return;
    }
    note_before(c, ch);
}

} // namespace

const char *take_characters(writer &w, conversion &c, const char *at, const char *stop,
                            const char *end)
{
    // Each character is decided by the bytes up to the end: a character cut short at the end
    // starts with a lead byte, which would end any character before it.
    while (at < stop) {
        const character ch = character_at(c, at, static_cast<std::size_t>(end - at));
        if (ch.size == 0)
            return at;
        take(w, c, ch, at);
        at += ch.size;
        if (ch.what != kind::ideograph && c.held_count == 0 && !c.in_tag)
            return at;
    }
    return at;
}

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

namespace
{

// A conversion begun, in the caller's storage, in a mode. The library calls this, not
// hanja_text_begin, which a shared library reaches only through the loader.
void begin(hanja_text *text, mode m, const hanja_dictionary *dictionary)
{
    conversion fresh{};
    fresh.m = m;
    fresh.before_syllable = no_syllable;
    fresh.dictionary = dictionary != nullptr && dictionary->count > 0 ? dictionary : nullptr;
    fresh.writes_as_gathered = fresh.dictionary == nullptr && fresh.m.written != style::ruby &&
                               fresh.m.written != style::guesses_marked;
    new (text->state.bytes) conversion(fresh);
}

} // namespace

} // namespace hanja::text

using namespace hanja::text;

static_assert(sizeof(conversion) <= sizeof(hanja_text{}.state.bytes));
static_assert(alignof(conversion) <= alignof(hanja_text));

void hanja_text_begin(hanja_text *text, unsigned options)
{
    begin(text, mode_of(options), nullptr);
}

void hanja_text_begin_with(hanja_text *text, unsigned options, const hanja_dictionary *dictionary)
{
    begin(text, mode_of(options), dictionary);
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
    begin(text, c.m, c.dictionary);
    conversion_of(text).looks_like_utf8 = looks_like_utf8;
    return static_cast<size_t>(w.at - out);
}

int hanja_text_looks_like_utf8(const hanja_text *text)
{
    return conversion_of(text).looks_like_utf8 ? 1 : 0;
}
