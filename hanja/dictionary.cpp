// The dictionaries of the library's callers (hanja.h, dictionary.h): their lines read into words,
// the words put in order, and the words that a run of Hanja spells found; the same of the tool's
// own, and its surnames.

#include "dictionary.h"

#include "tables.h"
#include "unicode.h"

#include <algorithm>
#include <cstring>

namespace hanja::dictionary
{

namespace
{

// The character of UTF-8 at `at`, which holds whole characters, and the place after it.
char32_t next_character(const char *&at)
{
    const auto length =
        static_cast<std::size_t>(unicode::sequence_length(static_cast<unsigned char>(*at)));
    const char32_t c = unicode::decode_utf8(at, length);
    at += length;
    return c;
}

// The next ideograph of a word, by its unified form, and the place after it: its characters were
// checked when it was added, so they are decoded as they stand, and only a compatibility
// ideograph asks for its unified form.
[[gnu::always_inline]] inline char32_t next_ideograph(const char *&at)
{
    const auto *const bytes = reinterpret_cast<const unsigned char *>(at);
    if (bytes[0] < 0xF0) {
        at += 3;
        const char32_t c = (bytes[0] & 0x0FU) << 12 | (bytes[1] & 0x3FU) << 6 | (bytes[2] & 0x3FU);
        return c < 0xF900 ? c : unified_form(c);
    }
    at += 4;
    return unified_form((bytes[0] & 0x07U) << 18 | (bytes[1] & 0x3FU) << 12 |
                        (bytes[2] & 0x3FU) << 6 | (bytes[3] & 0x3FU));
}

// The place after the first k ideographs of a word at `at`.
const char *after_ideographs(const char *at, int k)
{
    for (int i = 0; i < k; ++i)
        at += static_cast<unsigned char>(*at) < 0xF0 ? 3 : 4;
    return at;
}

// Ideograph k of a word, by its unified form; 0, which sorts before every ideograph, past its end.
// The first two are kept with the word, so that looking for a word of two or less touches nothing
// else.
[[gnu::always_inline]] inline char32_t ideograph_of(const hanja_word &word, int k)
{
    if (k >= word.length)
        return 0;
    if (k < 2)
        return k == 0 ? word.first : word.second;
    const char *at = after_ideographs(word.hanja, k);
    return next_ideograph(at);
}

// The order of two words by their Hanja, a word before those that it starts: below 0 where a
// comes first, 0 where they spell the same Hanja, above 0 where b comes first.
int order_of_hanja(const hanja_word &a, const hanja_word &b)
{
    if (a.first != b.first)
        return a.first < b.first ? -1 : 1;
    if (a.second != b.second)
        return a.second < b.second ? -1 : 1;
    // Alike so far, both are of one Hanja or both of two or more.
    const int known = a.length < 2 ? a.length : 2;
    const char *at_a = after_ideographs(a.hanja, known);
    const char *at_b = after_ideographs(b.hanja, known);
    for (int k = 2; k < a.length && k < b.length; ++k) {
        const char32_t of_a = next_ideograph(at_a);
        const char32_t of_b = next_ideograph(at_b);
        if (of_a != of_b)
            return of_a < of_b ? -1 : 1;
    }
    return a.length - b.length;
}

// The order of the words: by their Hanja, then as added.
bool comes_before(const hanja_word &a, const hanja_word &b)
{
    const int order = order_of_hanja(a, b);
    return order < 0 || (order == 0 && a.number < b.number);
}

// Reading lines.

// The characters of UTF-8 from at to end, strictly decoded, into one of the kinds asked: how
// many, or -1 where one is not of the kind, or is not UTF-8.
template <class Kind>
int read_characters(const char *at, const char *end, Kind is_of_the_kind)
{
    int count = 0;
    while (at < end) {
        const auto length =
            static_cast<std::size_t>(unicode::sequence_length(static_cast<unsigned char>(*at)));
        if (length > static_cast<std::size_t>(end - at))
            return -1;
        const char32_t c = unicode::decode_utf8(at, length);
        if (c == unicode::no_character || !is_of_the_kind(c))
            return -1;
        at += length;
        ++count;
    }
    return count;
}

// Reads one line of a dictionary, from at to end, without its line end; gives why it is not a word
// and its reading, or nullptr, with the word in `word`, unless the line is nothing.
const char *read_line(const char *at, const char *end, bool in_euc_kr, hanja_word &word,
                      bool &nothing)
{
    nothing = at == end || *at == '#';
    if (nothing)
        return nullptr;
    const auto *tab =
        static_cast<const char *>(std::memchr(at, '\t', static_cast<std::size_t>(end - at)));
    if (tab == nullptr || tab == at)
        return "not a word in Hanja, a tab and its reading";
    const int hanja = read_characters(at, tab, unicode::is_ideograph);
    if (hanja < 0)
        return "the word is not CJK ideographs in UTF-8";
    if (hanja > HANJA_WORD_LONGEST)
        return "the word is longer than a word may be, 32 Hanja";
    const int syllables = read_characters(tab + 1, end, unicode::is_hangul_syllable);
    if (syllables < 0)
        return "the reading is not Hangul syllables in UTF-8";
    if (syllables != hanja)
        return "the reading is not one syllable for each Hanja";
    if (in_euc_kr) {
        const char *s = tab + 1;
        for (int k = 0; k < syllables; ++k)
            if (tables::entry(tables::slot_of_syllable,
                              next_character(s) - unicode::first_syllable) == 0)
                return "the reading holds a syllable that KS X 1001 lacks, which EUC-KR cannot "
                       "hold";
    }
    const char *ideographs = at;
    word.hanja = at;
    word.first = next_ideograph(ideographs);
    word.second = hanja > 1 ? next_ideograph(ideographs) : 0;
    word.length = static_cast<unsigned char>(hanja);
    word.in_euc_kr = in_euc_kr ? 1 : 0;
    return nullptr;
}

} // namespace

char32_t unified_form(char32_t c)
{
    const int index = unicode::hanja_block_index(c);
    const int compatibility = index - unicode::size_of(unicode::hanja_blocks[0]);
    if (compatibility < 0)
        return c;
    const char32_t u =
        tables::entry32(tables::unified_of_compatibility, static_cast<std::size_t>(compatibility));
    return u != 0 ? u : c;
}

namespace
{

// The first two ideographs of a word as one key, in the words' order: 0 for the second of a word
// of one, which comes before the words of two that start alike.
[[gnu::always_inline]] inline std::uint64_t first_two(char32_t first, char32_t second)
{
    return std::uint64_t{first} << 32 | second;
}

// The end of the words from low on whose key is that of low's, before high: few share one, so
// it is looked for from low, in steps that double.
template <class KeyAt>
std::size_t end_of_alike(std::size_t low, std::size_t high, KeyAt key_at)
{
    const auto key = key_at(low);
    std::size_t step = 1;
    while (low + step < high && key_at(low + step) == key)
        step *= 2;
    return tables::first_not_below(low + step / 2 + 1, low + step < high ? low + step : high,
                                   key + 1, key_at);
}

// The first word from low on, before high, of the length, that the text's encoding can hold:
// words that end there come before those that go on.
const hanja_word *ending_word(const hanja_dictionary &d, std::size_t low, std::size_t high,
                              int length, bool in_utf8)
{
    for (std::size_t w = low; w < high && d.words[w].length == length; ++w)
        if (in_utf8 || d.words[w].in_euc_kr != 0)
            return &d.words[w];
    return nullptr;
}

} // namespace

const hanja_word *longest_word(const hanja_dictionary &d, const char32_t *unified, int count,
                               bool in_utf8)
{
    // The words of the place's first ideograph alone, and then those of its first two, each found
    // by the words' first two ideographs over the whole dictionary: a search of each ideograph in
    // turn would go over the words of the first, which may be nearly all, again for the second.
    const auto two_at = [&d](std::size_t w) {
        return first_two(d.words[w].first, d.words[w].second);
    };
    std::size_t low =
        tables::first_not_below(std::size_t{0}, d.count, first_two(unified[0], 0), two_at);
    if (low == d.count || d.words[low].first != unified[0])
        return nullptr;
    const hanja_word *longest = ending_word(d, low, d.count, 1, in_utf8);
    if (count < 2)
        return longest;
    low = tables::first_not_below(low, d.count, first_two(unified[0], unified[1]), two_at);
    if (low == d.count || two_at(low) != first_two(unified[0], unified[1]))
        return longest;
    std::size_t high = end_of_alike(low, d.count, two_at);
    if (const hanja_word *word = ending_word(d, low, high, 2, in_utf8))
        longest = word;
    // The words from low to high all spell the first k ideographs: those that spell the next one
    // too follow those that end there.
    for (int k = 2; k < count && low < high; ++k) {
        const auto ideograph = [&d, k](std::size_t w) { return ideograph_of(d.words[w], k); };
        low = tables::first_not_below(low, high, unified[k], ideograph);
        if (low == high || ideograph(low) != unified[k])
            break;
        high = end_of_alike(low, high, ideograph);
        if (const hanja_word *word = ending_word(d, low, high, k + 1, in_utf8))
            longest = word;
    }
    return longest;
}

void reading_of(const hanja_word &word, std::uint16_t *syllables)
{
    // The reading follows the word's Hanja and a tab.
    const char *at = after_ideographs(word.hanja, word.length) + 1;
    for (int k = 0; k < word.length; ++k)
        syllables[k] = static_cast<std::uint16_t>(next_character(at) - unicode::first_syllable);
}

// A word of the tool's: its length, whether EUC-KR holds its reading, its Hanja, its syllables.
namespace
{

int tool_word_at(int i)
{
    return tables::entry(tables::tool_word_at, static_cast<std::size_t>(i));
}

char32_t tool_hanja(int at, int k)
{
    return tables::entry32(tables::tool_words + at + 2, static_cast<std::size_t>(k));
}

} // namespace

int longest_tool_word(const char32_t *unified, int count, bool in_utf8, int &length)
{
    // The words that start with the first Hanja, then the longest of them that the run spells.
    int w = tables::first_not_below(0, tables::tool_word_count, unified[0],
                                    [](int i) { return tool_hanja(tool_word_at(i), 0); });
    int longest = -1;
    length = 0;
    for (; w < tables::tool_word_count && tool_hanja(tool_word_at(w), 0) == unified[0]; ++w) {
        const int at = tool_word_at(w);
        const int of = tables::tool_words[at];
        if (of > count || of <= length || (!in_utf8 && tables::tool_words[at + 1] == 0))
            continue;
        int k = 1;
        while (k < of && tool_hanja(at, k) == unified[k])
            ++k;
        if (k == of) {
            longest = at;
            length = of;
        }
    }
    return longest;
}

void reading_of_tool_word(int at, std::uint16_t *syllables)
{
    const int length = tables::tool_words[at];
    const unsigned char *const reading = tables::tool_words + at + 2 + std::ptrdiff_t{4} * length;
    for (int k = 0; k < length; ++k)
        syllables[k] = tables::entry(reading, static_cast<std::size_t>(k));
}

int surname_reading(char32_t c)
{
    const int index = unicode::hanja_block_index(unified_form(c));
    const auto hanja_at = [](int i) {
        return static_cast<int>(tables::entry(tables::surnames, 2 * static_cast<std::size_t>(i)));
    };
    const int i = tables::first_not_below(0, tables::surname_count, index, hanja_at);
    return i < tables::surname_count && hanja_at(i) == index
               ? tables::entry(tables::surnames, 2 * static_cast<std::size_t>(i) + 1)
               : 0;
}

} // namespace hanja::dictionary

size_t hanja_dictionary_add(hanja_dictionary *dictionary, const char *lines, size_t size,
                            unsigned options, const char **why)
{
    using namespace hanja::dictionary;
    const std::size_t before = dictionary->count;
    const char *at = lines;
    const char *const end = lines + size;
    // A byte order mark, as some editors write at the start of a file of UTF-8, says nothing.
    if (size >= 3 && static_cast<unsigned char>(lines[0]) == 0xEF &&
        static_cast<unsigned char>(lines[1]) == 0xBB &&
        static_cast<unsigned char>(lines[2]) == 0xBF)
        at += 3;
    for (std::size_t line = 1; at < end; ++line) {
        const auto *line_end =
            static_cast<const char *>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char *const next = line_end != nullptr ? line_end + 1 : end;
        if (line_end == nullptr)
            line_end = end;
        if (line_end > at && line_end[-1] == '\r')
            --line_end;
        hanja_word word{};
        bool nothing = false;
        const char *wrong =
            read_line(at, line_end, (options & HANJA_TEXT_UTF8) == 0, word, nothing);
        if (wrong == nullptr && !nothing && dictionary->count == dictionary->room)
            wrong = "more words than there is room for";
        if (wrong != nullptr) {
            dictionary->count = before;
            *why = wrong;
            return line;
        }
        if (!nothing) {
            word.number = static_cast<uint_least32_t>(dictionary->count);
            dictionary->words[dictionary->count++] = word;
        }
        at = next;
    }
    return 0;
}

namespace
{

// Whether two words of a dictionary spell the same Hanja, and whether they read alike.
bool same_hanja(const hanja_word &a, const hanja_word &b)
{
    return hanja::dictionary::order_of_hanja(a, b) == 0;
}

bool same_reading(const hanja_word &a, const hanja_word &b)
{
    // Of the same Hanja, the two are as long.
    std::uint16_t of_a[HANJA_WORD_LONGEST] = {};
    std::uint16_t of_b[HANJA_WORD_LONGEST] = {};
    hanja::dictionary::reading_of(a, of_a);
    hanja::dictionary::reading_of(b, of_b);
    for (int k = 0; k < a.length; ++k)
        if (of_a[k] != of_b[k])
            return false;
    return true;
}

} // namespace

int hanja_dictionary_twice(const hanja_dictionary *dictionary, size_t *next, const char **read,
                           const char **unread)
{
    // The words of a word are together, the one added first first.
    const hanja_word *const words = dictionary->words;
    for (std::size_t i = *next; i < dictionary->count; ++i) {
        if (i == 0 || !same_hanja(words[i - 1], words[i]))
            continue;
        std::size_t first = i - 1;
        while (first > 0 && same_hanja(words[first - 1], words[i]))
            --first;
        if (same_reading(words[first], words[i]))
            continue;
        *read = words[first].hanja;
        *unread = words[i].hanja;
        *next = i + 1;
        return 1;
    }
    *next = dictionary->count;
    return 0;
}

void hanja_dictionary_ready(hanja_dictionary *dictionary)
{
    // Sorted where the words lie, which takes no memory: the library allocates none. By a lambda,
    // whose type has no linkage, so that the sort's functions are the library's own and hidden,
    // rather than functions of std that a static library would show beside its own.
    std::sort(dictionary->words, dictionary->words + dictionary->count,
              [](const hanja_word &a, const hanja_word &b) {
                  return hanja::dictionary::comes_before(a, b);
              });
}
