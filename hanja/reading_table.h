#ifndef HANJA_READING_TABLE_H
#define HANJA_READING_TABLE_H

// Everything the lookups need, derived from the reading lines while the library is compiled, and
// the lines checked, so that a slip in the data fails the build and the message names its line.

#include "compatibility.h"
#include "readings.h"
#include "unicode.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string_view>

namespace readings
{

// The Hangul syllable block: 25 rows of 94, B0A1 to C8FE.
inline constexpr unsigned char first_lead = 0xB0;
inline constexpr unsigned char last_lead = 0xC8;
inline constexpr unsigned char first_trail = 0xA1;
inline constexpr unsigned char last_trail = 0xFE;
inline constexpr int row_length = last_trail - first_trail + 1;
inline constexpr int syllable_count = (last_lead - first_lead + 1) * row_length;

constexpr bool is_syllable(unsigned char lead, unsigned char trail)
{
    return lead >= first_lead && lead <= last_lead && trail >= first_trail && trail <= last_trail;
}

constexpr int syllable_slot(unsigned char lead, unsigned char trail)
{
    return (lead - first_lead) * row_length + (trail - first_trail);
}

// The Hanja block: 52 rows of 94, CAA1 to FDFE, numbered in code order from 0.
inline constexpr unsigned char first_hanja_lead = 0xCA;
inline constexpr unsigned char last_hanja_lead = 0xFD;
inline constexpr int hanja_count = (last_hanja_lead - first_hanja_lead + 1) * row_length;

constexpr bool is_hanja(unsigned char lead, unsigned char trail)
{
    return lead >= first_hanja_lead && lead <= last_hanja_lead && trail >= first_trail &&
           trail <= last_trail;
}

constexpr int hanja_position(unsigned char lead, unsigned char trail)
{
    return (lead - first_hanja_lead) * row_length + (trail - first_trail);
}

constexpr std::uint16_t hanja_code(int position)
{
    return static_cast<std::uint16_t>((first_hanja_lead + position / row_length) << 8 |
                                      (first_trail + position % row_length));
}

inline constexpr int line_count = static_cast<int>(std::size(reading_lines));

// Reading the lines. A line that cannot be read is not an error here: its runs stop where the
// text stops making sense, and the check for malformed text below names the line.

// One syllable's run of Hanja, as a reading line states it.
struct run {
    int line; // index into reading_lines
    unsigned char lead;
    unsigned char trail;
    char32_t syllable; // as written in the line
    int first;         // position in the Hanja block of the run's first Hanja
    int length;        // as stated
    int written;       // how many Hanja are written
    const char *hanja; // the first of them, in the line's text
};

struct cursor {
    const char *at;
    bool failed = false;
};

constexpr bool at_end(const cursor &text)
{
    return text.failed || *text.at == '\0';
}

constexpr void expect(cursor &text, char c)
{
    if (text.failed || *text.at != c)
        text.failed = true;
    else
        ++text.at;
}

constexpr int hex_digit(cursor &text)
{
    const char c = text.failed ? '\0' : *text.at;
    if (c >= '0' && c <= '9') {
        ++text.at;
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        ++text.at;
        return c - 'A' + 10;
    }
    text.failed = true;
    return 0;
}

constexpr unsigned char hex_byte(cursor &text)
{
    const int high = hex_digit(text);
    return static_cast<unsigned char>(high << 4 | hex_digit(text));
}

constexpr int decimal(cursor &text)
{
    if (text.failed || *text.at < '0' || *text.at > '9') {
        text.failed = true;
        return 0;
    }
    int value = 0;
    while (*text.at >= '0' && *text.at <= '9' && value < 10000)
        value = value * 10 + (*text.at++ - '0');
    return value;
}

// One character in strict UTF-8; the text is left where the character ends.
constexpr char32_t character(cursor &text)
{
    if (at_end(text)) {
        text.failed = true;
        return unicode::no_character;
    }
    const int length = unicode::sequence_length(static_cast<unsigned char>(*text.at));
    int taken = 1;
    while (taken < length && unicode::is_continuation(static_cast<unsigned char>(text.at[taken])))
        ++taken;
    const char32_t c = unicode::decode_utf8(std::string_view(text.at, taken));
    text.at += taken;
    if (c == unicode::no_character)
        text.failed = true;
    return c;
}

// Calls visit(run) for every run of the line that reads, the first placed at position; gives
// whether the whole line reads.
template <class Visit>
constexpr bool read_line(int line, int position, Visit visit)
{
    cursor text{reading_lines[line].runs};
    while (!at_end(text)) {
        run r{line, reading_lines[line].lead, 0, 0, position, 0, 0, nullptr};
        r.trail = hex_byte(text);
        expect(text, ' ');
        r.syllable = character(text);
        if (!unicode::is_hangul_syllable(r.syllable))
            text.failed = true;
        expect(text, ' ');
        r.length = decimal(text);
        expect(text, ' ');
        r.hanja = text.at;
        while (!at_end(text) && *text.at != ',') {
            character(text);
            ++r.written;
        }
        if (!at_end(text)) {
            expect(text, ',');
            expect(text, ' ');
            if (*text.at == '\0')
                text.failed = true;
        }
        if (text.failed)
            return false;
        visit(r);
        position += r.written;
    }
    return !text.failed;
}

// Calls visit(run) for every run of every line, in order, the runs placed one after another
// from the start of the Hanja block.
template <class Visit>
constexpr void for_each_run(Visit visit)
{
    int position = 0;
    for (int line = 0; line < line_count; ++line)
        read_line(line, position, [&](const run &r) {
            visit(r);
            position += r.written;
        });
}

constexpr int count_runs()
{
    int count = 0;
    for_each_run([&](const run &) { ++count; });
    return count;
}

inline constexpr int run_count = count_runs();

constexpr std::array<run, run_count> parse_runs()
{
    std::array<run, run_count> parsed{};
    int next = 0;
    for_each_run([&](const run &r) { parsed[next++] = r; });
    return parsed;
}

inline constexpr std::array<run, run_count> runs = parse_runs();

// The Unicode character of every Hanja, by position; 0 where no line gives one.
constexpr std::array<char32_t, hanja_count> derive_characters()
{
    std::array<char32_t, hanja_count> written{};
    for (const run &r : runs) {
        cursor text{r.hanja};
        for (int i = 0; i < r.written; ++i) {
            const char32_t c = character(text);
            if (r.first + i < hanja_count)
                written[r.first + i] = c;
        }
    }
    return written;
}

inline constexpr std::array<char32_t, hanja_count> characters = derive_characters();

// The place of c in the table of compatibility ideographs, found by halving; the table's size
// when it has no entry for c. A place rather than a pointer: compiled for the sanitizers, g++
// cannot compare a pointer into the table with null while it compiles.
inline constexpr std::size_t compatibility_count = std::size(unicode::compatibility_ideographs);

constexpr std::size_t compatibility_entry(char32_t c)
{
    std::size_t low = 0;
    std::size_t high = compatibility_count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (unicode::compatibility_ideographs[middle].compatibility < c)
            low = middle + 1;
        else
            high = middle;
    }
    return low < compatibility_count && unicode::compatibility_ideographs[low].compatibility == c
               ? low
               : compatibility_count;
}

// The unified ideograph that c is canonically equivalent to: c itself unless it is one of the
// compatibility ideographs that stand for another.
constexpr char32_t unified_form(char32_t c)
{
    if (!unicode::is_compatibility_ideograph(c))
        return c;
    const std::size_t entry = compatibility_entry(c);
    return entry < compatibility_count ? unicode::compatibility_ideographs[entry].unified : c;
}

constexpr std::array<char32_t, hanja_count> derive_unified_forms()
{
    std::array<char32_t, hanja_count> unified{};
    for (int p = 0; p < hanja_count; ++p)
        unified[p] = unified_form(characters[p]);
    return unified;
}

inline constexpr std::array<char32_t, hanja_count> unified_forms = derive_unified_forms();

// The Hanja indexed by a key of theirs, a character of the Basic Multilingual Plane, where all of
// them are: for each key the first position that has it, and for each position the next one that
// has the same key. Positions count from 1 here, so that 0 is none.
inline constexpr char32_t plane_size = 0x10000;

struct hanja_index {
    std::array<std::uint16_t, plane_size> first;
    std::array<std::uint16_t, hanja_count> next;
};

constexpr hanja_index index_by(const std::array<char32_t, hanja_count> &key)
{
    hanja_index index{};
    for (int p = hanja_count - 1; p >= 0; --p)
        if (key[p] < plane_size) {
            index.next[p] = index.first[key[p]];
            index.first[key[p]] = static_cast<std::uint16_t>(p + 1);
        }
    return index;
}

inline constexpr hanja_index by_character = index_by(characters);

constexpr bool repeats_an_earlier_hanja(int position)
{
    const char32_t c = characters[position];
    return c < plane_size && by_character.first[c] != position + 1;
}

// The checks of each reading line. A line at fault fails the build with a message that names the
// fault and the line's lead byte.

// The lead bytes of the reading lines, named so that the compiler's messages show them as written.
// clang-format off
enum class lead_byte : unsigned char {
    none,
    B0 = first_lead, B1, B2, B3, B4, B5, B6, B7, B8, B9, BA, BB, BC, BD, BE, BF,
    C0, C1, C2, C3, C4, C5, C6, C7, C8,
};
// clang-format on
static_assert(static_cast<unsigned char>(lead_byte::C8) == last_lead);

enum class line_fault {
    malformed_text,
    syllable_outside_the_block,
    syllables_out_of_code_order,
    syllable_without_hanja,
    run_length_not_that_of_its_hanja,
    hanja_not_an_ideograph_of_the_basic_plane,
    hanja_written_twice,
    compatibility_ideograph_without_its_unified_form,
    syllable_count_not_that_of_its_runs,
    hanja_total_not_that_of_its_runs,
    compatibility_count_not_that_of_its_hanja,
    first_hanja_not_where_the_runs_before_it_end, // the runs of the lines before it may be at fault
};

struct line_figures {
    int syllables = 0;
    int hanja = 0;
    int compatibility_ideographs = 0;
    int first = -1;
};

constexpr bool any_hanja_of_line(int line, auto at_fault)
{
    for (const run &r : runs)
        if (r.line == line)
            for (int p = r.first; p < r.first + r.written && p < hanja_count; ++p)
                if (at_fault(p))
                    return true;
    return false;
}

// The figures of every line, counted from its runs.
constexpr std::array<line_figures, line_count> count_figures()
{
    std::array<line_figures, line_count> counted{};
    for (const run &r : runs) {
        line_figures &figures = counted[r.line];
        if (figures.first < 0)
            figures.first = r.first;
        ++figures.syllables;
        figures.hanja += r.written;
        for (int p = r.first; p < r.first + r.written && p < hanja_count; ++p)
            figures.compatibility_ideographs +=
                unicode::is_compatibility_ideograph(characters[p]) ? 1 : 0;
    }
    return counted;
}

inline constexpr std::array<line_figures, line_count> counted_figures = count_figures();

// Whether run i, which follows run i - 1, is out of order. KS X 1001 orders its syllables as
// Unicode does, so the syllables as written must rise along with their codes.
constexpr bool out_of_order(std::size_t i)
{
    return i > 0 && (syllable_slot(runs[i - 1].lead, runs[i - 1].trail) >=
                         syllable_slot(runs[i].lead, runs[i].trail) ||
                     runs[i - 1].syllable >= runs[i].syllable);
}

constexpr bool any_run_of_line(int line, auto at_fault)
{
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].line == line && at_fault(i))
            return true;
    return false;
}

constexpr bool line_has(line_fault fault, int line)
{
    const reading_line &stated = reading_lines[line];
    switch (fault) {
    case line_fault::malformed_text:
        return !read_line(line, 0, [](const run &) {});
    case line_fault::syllable_outside_the_block:
        return any_run_of_line(
            line, [](std::size_t i) { return !is_syllable(runs[i].lead, runs[i].trail); });
    case line_fault::syllables_out_of_code_order:
        return any_run_of_line(line, out_of_order);
    case line_fault::syllable_without_hanja:
        return any_run_of_line(line, [](std::size_t i) { return runs[i].written < 1; });
    case line_fault::run_length_not_that_of_its_hanja:
        return any_run_of_line(line,
                               [](std::size_t i) { return runs[i].length != runs[i].written; });
    case line_fault::hanja_not_an_ideograph_of_the_basic_plane:
        return any_hanja_of_line(line, [](int p) {
            return !unicode::is_ideograph(characters[p]) || characters[p] >= plane_size;
        });
    case line_fault::hanja_written_twice:
        return any_hanja_of_line(line, repeats_an_earlier_hanja);
    case line_fault::compatibility_ideograph_without_its_unified_form:
        return any_hanja_of_line(line, [](int p) {
            return unicode::is_compatibility_ideograph(characters[p]) &&
                   compatibility_entry(characters[p]) == compatibility_count;
        });
    case line_fault::syllable_count_not_that_of_its_runs:
        return stated.syllables != counted_figures[line].syllables;
    case line_fault::hanja_total_not_that_of_its_runs:
        return stated.hanja != counted_figures[line].hanja;
    case line_fault::compatibility_count_not_that_of_its_hanja:
        return stated.compatibility_ideographs != counted_figures[line].compatibility_ideographs;
    case line_fault::first_hanja_not_where_the_runs_before_it_end:
        return counted_figures[line].first < 0 ||
               stated.first_hanja != hanja_code(counted_figures[line].first);
    }
    return true;
}

constexpr lead_byte first_line_with(line_fault fault)
{
    for (int line = 0; line < line_count; ++line)
        if (line_has(fault, line))
            return lead_byte{reading_lines[line].lead};
    return lead_byte::none;
}

// Instantiated with the first line at fault, so that the compiler names the fault and the line:
// "no_line_at_fault<line_fault::hanja_total_not_that_of_its_runs, lead_byte::B3>".
template <line_fault fault, lead_byte line = first_line_with(fault)>
constexpr bool no_line_at_fault()
{
    static_assert(line == lead_byte::none,
                  "a reading line is at fault: the template arguments name the fault and the line");
    return true;
}

static_assert(no_line_at_fault<line_fault::malformed_text>());
static_assert(no_line_at_fault<line_fault::syllable_outside_the_block>());
static_assert(no_line_at_fault<line_fault::syllables_out_of_code_order>());
static_assert(no_line_at_fault<line_fault::syllable_without_hanja>());
static_assert(no_line_at_fault<line_fault::run_length_not_that_of_its_hanja>());
static_assert(no_line_at_fault<line_fault::hanja_not_an_ideograph_of_the_basic_plane>());
static_assert(no_line_at_fault<line_fault::hanja_written_twice>());
static_assert(no_line_at_fault<line_fault::compatibility_ideograph_without_its_unified_form>());
static_assert(no_line_at_fault<line_fault::syllable_count_not_that_of_its_runs>());
static_assert(no_line_at_fault<line_fault::hanja_total_not_that_of_its_runs>());
static_assert(no_line_at_fault<line_fault::compatibility_count_not_that_of_its_hanja>());
static_assert(no_line_at_fault<line_fault::first_hanja_not_where_the_runs_before_it_end>());

// The checks of the table of compatibility ideographs. An entry at fault fails the build with a
// message that names the fault and the entry's compatibility ideograph.

enum class entry_fault {
    out_of_code_order,
    not_a_compatibility_ideograph,
    not_equivalent_to_a_unified_ideograph,
};

// An entry's compatibility ideograph as Unicode writes it, "U+F900", so that the compiler's
// messages show it so; empty for none.
struct entry_name {
    char code[8];
};

constexpr entry_name name_of(char32_t c)
{
    entry_name name{"U+"};
    const int digits = c > 0xFFFF ? 5 : 4;
    for (int i = 0; i < digits; ++i)
        name.code[2 + i] = "0123456789ABCDEF"[(c >> (4 * (digits - 1 - i))) & 0xF];
    return name;
}

constexpr entry_name first_entry_with(entry_fault fault)
{
    const auto &pairs = unicode::compatibility_ideographs;
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        const unicode::compatibility_pair &p = pairs[i];
        const bool at_fault =
            fault == entry_fault::out_of_code_order
                ? i > 0 && pairs[i - 1].compatibility >= p.compatibility
            : fault == entry_fault::not_a_compatibility_ideograph
                ? !unicode::is_compatibility_ideograph(p.compatibility)
                : !unicode::in_blocks(unicode::unified_ideograph_blocks, p.unified);
        if (at_fault)
            return name_of(p.compatibility);
    }
    return {};
}

// g++ names the entry as "entry_name{"U+F900"}"; clang gives the bytes of that.
template <entry_fault fault, entry_name entry = first_entry_with(fault)>
constexpr bool no_entry_at_fault()
{
    static_assert(entry.code[0] == '\0',
                  "an entry of compatibility_ideographs is at fault: the template arguments name "
                  "the fault and the entry");
    return true;
}

static_assert(no_entry_at_fault<entry_fault::out_of_code_order>());
static_assert(no_entry_at_fault<entry_fault::not_a_compatibility_ideograph>());
static_assert(no_entry_at_fault<entry_fault::not_equivalent_to_a_unified_ideograph>());

// The checks of the whole table.

constexpr int hanja_total()
{
    return std::accumulate(runs.begin(), runs.end(), 0,
                           [](int total, const run &r) { return total + r.written; });
}

constexpr int compatibility_total()
{
    return static_cast<int>(
        std::count_if(characters.begin(), characters.end(), unicode::is_compatibility_ideograph));
}

constexpr const run &largest_run()
{
    return *std::ranges::max_element(runs, {}, &run::written);
}

static_assert(run_count == 473, "473 syllables have Hanja");
static_assert(hanja_total() == 4888 && hanja_total() == hanja_count,
              "the runs must cover the 4888 Hanja exactly");
static_assert(runs.back().first + runs.back().written == hanja_count &&
                  hanja_code(hanja_count - 1) == 0xFDFE,
              "the last run must end with FDFE");
static_assert(largest_run().written == 64 && largest_run().lead == 0xB1 &&
                  largest_run().trail == 0xE2,
              "the largest run is the 64 Hanja of B1E2");
static_assert(compatibility_total() == 268, "268 Hanja are compatibility ideographs");

// The lookup tables. Strings are stored back to back in byte arrays and found by 16-bit offsets
// rather than pointers, which leave the loader nothing to patch at start-up.

// Every syllable's list in EUC-KR, the shared empty list first, and per syllable slot the offset
// of its list.
inline constexpr std::size_t list_bytes = 1 + 2 * hanja_count + run_count;
static_assert(list_bytes <= UINT16_MAX + 1, "every list must start at a 16-bit offset");

struct hanja_table_data {
    std::array<char, list_bytes> lists;
    std::array<std::uint16_t, syllable_count> slots;
};

constexpr hanja_table_data derive_hanja_table()
{
    hanja_table_data table{}; // every slot at offset 0, the empty list
    std::size_t end = 1;
    for (const run &r : runs) {
        table.slots[syllable_slot(r.lead, r.trail)] = static_cast<std::uint16_t>(end);
        for (int position = r.first; position < r.first + r.written; ++position) {
            table.lists[end++] = static_cast<char>(hanja_code(position) >> 8);
            table.lists[end++] = static_cast<char>(hanja_code(position) & 0xFF);
        }
        table.lists[end++] = '\0';
    }
    return table;
}

// The same lists in UTF-8, per Unicode syllable: all 11172, most of them at the empty list.
inline constexpr std::size_t utf8_list_bytes = 1 + 3 * hanja_count + run_count;
static_assert(utf8_list_bytes <= UINT16_MAX + 1, "every list must start at a 16-bit offset");

struct utf8_hanja_table_data {
    std::array<char, utf8_list_bytes> lists;
    std::array<std::uint16_t, unicode::hangul_syllable_count> slots;
};

constexpr utf8_hanja_table_data derive_utf8_hanja_table()
{
    utf8_hanja_table_data table{};
    std::size_t end = 1;
    for (const run &r : runs) {
        table.slots[r.syllable - unicode::first_hangul_syllable] = static_cast<std::uint16_t>(end);
        for (int position = r.first; position < r.first + r.written; ++position)
            end += unicode::encode_utf8(characters[position], table.lists.begin() + end);
        table.lists[end++] = '\0';
    }
    return table;
}

// The readings of each Hanja. A Hanja that KS X 1001 holds more than once, once per reading, is
// one class of codes: those whose characters share a unified form. Its readings are the
// syllables of its codes in code order, the same for every code of the class. Classes of one
// reading, nearly all, use that syllable's own string; the others get one of their own.

inline constexpr hanja_index by_unified_form = index_by(unified_forms);

// The number of the run that holds each Hanja.
constexpr std::array<std::uint16_t, hanja_count> derive_run_of_hanja()
{
    std::array<std::uint16_t, hanja_count> run_of{};
    for (std::size_t i = 0; i < runs.size(); ++i)
        for (int position = runs[i].first; position < runs[i].first + runs[i].written; ++position)
            run_of[position] = static_cast<std::uint16_t>(i);
    return run_of;
}

inline constexpr std::array<std::uint16_t, hanja_count> run_of_hanja = derive_run_of_hanja();

// Calls visit(unified form, first position) for each class, in code order of the unified form.
template <class Visit>
constexpr void for_each_class(Visit visit)
{
    for (char32_t unified = 0; unified < plane_size; ++unified)
        if (const int first = by_unified_form.first[unified]; first != 0)
            visit(unified, first - 1);
}

// Calls visit(run number) for each reading of the class, once each, in code order: its Hanja
// are chained in code order, so their runs rise.
template <class Visit>
constexpr void for_each_reading(int first, Visit visit)
{
    int previous = -1;
    for (int p = first; p >= 0; p = by_unified_form.next[p] - 1)
        if (const int run = run_of_hanja[p]; run != previous) {
            visit(run);
            previous = run;
        }
}

// Figures of the classes, for the sizes of the tables.
struct class_figures {
    int classes = 0;
    int with_more_readings = 0;
    int more_readings = 0; // readings of those, in all
};

constexpr int readings_of_class(int first)
{
    int readings = 0;
    for_each_reading(first, [&](int) { ++readings; });
    return readings;
}

constexpr class_figures count_classes()
{
    class_figures figures;
    for_each_class([&](char32_t, int first) {
        ++figures.classes;
        if (const int readings = readings_of_class(first); readings > 1) {
            ++figures.with_more_readings;
            figures.more_readings += readings;
        }
    });
    return figures;
}

inline constexpr class_figures class_counts = count_classes();

// A set of readings is a string in each encoding: the first run_count sets are the syllables of
// the runs, one each, and the others follow. Offset 0 of each string array is the empty string.
inline constexpr int reading_set_count = run_count + class_counts.with_more_readings;
inline constexpr std::size_t euc_kr_reading_bytes =
    1 + 3 * run_count + 2 * class_counts.more_readings + class_counts.with_more_readings;
inline constexpr std::size_t utf8_reading_bytes =
    1 + 4 * run_count + 3 * class_counts.more_readings + class_counts.with_more_readings;
static_assert(utf8_reading_bytes <= UINT16_MAX + 1, "every string must start at a 16-bit offset");

struct readings_table_data {
    std::array<char, euc_kr_reading_bytes> euc_kr;
    std::array<char, utf8_reading_bytes> utf8;
    std::array<std::uint16_t, reading_set_count> euc_kr_start;
    std::array<std::uint16_t, reading_set_count> utf8_start;
    std::array<std::uint16_t, hanja_count> set_of_hanja; // by position
    // The unified form of each class, in code order, and the set of each.
    std::array<char32_t, class_counts.classes> class_forms;
    std::array<std::uint16_t, class_counts.classes> set_of_class;
};

constexpr readings_table_data derive_readings_table()
{
    readings_table_data table{};
    std::size_t euc_kr_end = 1;
    std::size_t utf8_end = 1;
    const auto add_syllable = [&](const run &r) {
        table.euc_kr[euc_kr_end++] = static_cast<char>(r.lead);
        table.euc_kr[euc_kr_end++] = static_cast<char>(r.trail);
        utf8_end += unicode::encode_utf8(r.syllable, table.utf8.begin() + utf8_end);
    };
    const auto start_set = [&](std::size_t set) {
        table.euc_kr_start[set] = static_cast<std::uint16_t>(euc_kr_end);
        table.utf8_start[set] = static_cast<std::uint16_t>(utf8_end);
    };
    const auto end_set = [&] {
        table.euc_kr[euc_kr_end++] = '\0';
        table.utf8[utf8_end++] = '\0';
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        start_set(i);
        add_syllable(runs[i]);
        end_set();
    }

    std::size_t next_set = runs.size();
    std::size_t next_class = 0;
    for_each_class([&](char32_t unified, int first) {
        std::size_t set = run_of_hanja[first];
        if (readings_of_class(first) > 1) {
            set = next_set++;
            start_set(set);
            for_each_reading(first, [&](int run) { add_syllable(runs[run]); });
            end_set();
        }
        for (int p = first; p >= 0; p = by_unified_form.next[p] - 1)
            table.set_of_hanja[p] = static_cast<std::uint16_t>(set);
        table.class_forms[next_class] = unified;
        table.set_of_class[next_class++] = static_cast<std::uint16_t>(set);
    });
    return table;
}

} // namespace readings

#endif
