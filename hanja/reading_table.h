#ifndef HANJA_READING_TABLE_H
#define HANJA_READING_TABLE_H

// Everything the lookup needs, derived from the reading lines while the library is compiled, and
// the lines' own figures checked, so that a slip in the data fails the build.

#include "readings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>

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

// One syllable's run of Hanja, as a reading line states it.
struct run {
    int line; // index into reading_lines
    unsigned char lead;
    unsigned char trail;
    char32_t syllable; // as written in the line
    int first;         // position in the Hanja block of the run's first Hanja
    int length;
};

// Never defined: the parser calls it on text it cannot read, which stops the compilation there.
void malformed_reading_line();

constexpr unsigned char take_byte(const char *&text)
{
    return static_cast<unsigned char>(*text++);
}

constexpr void expect(const char *&text, char c)
{
    if (*text++ != c)
        malformed_reading_line();
}

constexpr int hex_digit(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    malformed_reading_line();
    return 0;
}

constexpr unsigned char hex_byte(const char *&text)
{
    const int high = hex_digit(take_byte(text));
    return static_cast<unsigned char>(high << 4 | hex_digit(take_byte(text)));
}

constexpr int decimal(const char *&text)
{
    if (*text < '0' || *text > '9')
        malformed_reading_line();
    int value = 0;
    while (*text >= '0' && *text <= '9')
        value = value * 10 + (take_byte(text) - '0');
    return value;
}

// A precomposed Hangul syllable, U+AC00 to U+D7A3, is three bytes in UTF-8.
constexpr char32_t hangul_syllable(const char *&text)
{
    const unsigned char lead = take_byte(text);
    if (lead < 0xE0 || lead > 0xEF)
        malformed_reading_line();
    char32_t c = lead & 0x0F;
    for (int i = 0; i < 2; ++i) {
        const unsigned char continuation = take_byte(text);
        if ((continuation & 0xC0) != 0x80)
            malformed_reading_line();
        c = c << 6 | (continuation & 0x3F);
    }
    if (c < 0xAC00 || c > 0xD7A3)
        malformed_reading_line();
    return c;
}

// Calls visit(run) for every run of every line, in order, the runs placed one after another
// from the start of the Hanja block.
template <class Visit>
constexpr void for_each_run(Visit visit)
{
    int position = 0;
    for (int line = 0; line < static_cast<int>(std::size(reading_lines)); ++line) {
        const char *text = reading_lines[line].runs;
        while (*text != '\0') {
            run r{line, reading_lines[line].lead, 0, 0, position, 0};
            r.trail = hex_byte(text);
            expect(text, ' ');
            r.syllable = hangul_syllable(text);
            expect(text, ' ');
            r.length = decimal(text);
            if (*text != '\0') {
                expect(text, ',');
                expect(text, ' ');
            }
            visit(r);
            position += r.length;
        }
    }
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
    syllable_outside_the_block,
    syllables_out_of_code_order,
    syllable_count_not_that_of_its_runs,
    hanja_total_not_that_of_its_runs,
    syllable_without_hanja,
    first_hanja_not_where_the_runs_before_it_end, // the runs of the lines before it may be at fault
};

struct line_figures {
    int syllables = 0;
    int hanja = 0;
    int first = -1;
};

constexpr line_figures figures_of(int line)
{
    line_figures figures;
    for (const run &r : runs)
        if (r.line == line) {
            if (figures.first < 0)
                figures.first = r.first;
            ++figures.syllables;
            figures.hanja += r.length;
        }
    return figures;
}

// Whether run i, which follows run i - 1, is out of order. KS X 1001 orders its syllables as
// Unicode does, so the syllables as written must rise along with their codes.
constexpr bool out_of_order(std::size_t i)
{
    return i > 0 && (syllable_slot(runs[i - 1].lead, runs[i - 1].trail) >=
                         syllable_slot(runs[i].lead, runs[i].trail) ||
                     runs[i - 1].syllable >= runs[i].syllable);
}

constexpr bool line_has(line_fault fault, int line)
{
    const reading_line &stated = reading_lines[line];
    const line_figures counted = figures_of(line);
    switch (fault) {
    case line_fault::syllable_outside_the_block:
        return std::ranges::any_of(
            runs, [&](const run &r) { return r.line == line && !is_syllable(r.lead, r.trail); });
    case line_fault::syllables_out_of_code_order:
        for (std::size_t i = 0; i < runs.size(); ++i)
            if (runs[i].line == line && out_of_order(i))
                return true;
        return false;
    case line_fault::syllable_count_not_that_of_its_runs:
        return stated.syllables != counted.syllables;
    case line_fault::hanja_total_not_that_of_its_runs:
        return stated.hanja != counted.hanja;
    case line_fault::syllable_without_hanja:
        return std::ranges::any_of(runs,
                                   [&](const run &r) { return r.line == line && r.length < 1; });
    case line_fault::first_hanja_not_where_the_runs_before_it_end:
        return stated.first_hanja != hanja_code(counted.first);
    }
    return true;
}

constexpr lead_byte first_line_with(line_fault fault)
{
    for (int line = 0; line < static_cast<int>(std::size(reading_lines)); ++line)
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

static_assert(no_line_at_fault<line_fault::syllable_outside_the_block>());
static_assert(no_line_at_fault<line_fault::syllables_out_of_code_order>());
static_assert(no_line_at_fault<line_fault::syllable_count_not_that_of_its_runs>());
static_assert(no_line_at_fault<line_fault::hanja_total_not_that_of_its_runs>());
static_assert(no_line_at_fault<line_fault::syllable_without_hanja>());
static_assert(no_line_at_fault<line_fault::first_hanja_not_where_the_runs_before_it_end>());

// The checks of the whole table.

constexpr int hanja_total()
{
    return std::accumulate(runs.begin(), runs.end(), 0,
                           [](int total, const run &r) { return total + r.length; });
}

constexpr const run &largest_run()
{
    return *std::ranges::max_element(runs, {}, &run::length);
}

static_assert(run_count == 473, "473 syllables have Hanja");
static_assert(hanja_total() == 4888 && hanja_total() == hanja_count,
              "the runs must cover the 4888 Hanja exactly");
static_assert(runs.back().first + runs.back().length == hanja_count &&
                  hanja_code(hanja_count - 1) == 0xFDFE,
              "the last run must end with FDFE");
static_assert(largest_run().length == 64 && largest_run().lead == 0xB1 &&
                  largest_run().trail == 0xE2,
              "the largest run is the 64 Hanja of B1E2");

// The lookup table: every list back to back in one byte array, the shared empty list first,
// and per syllable slot the offset of its list. Offsets rather than pointers leave the loader
// nothing to patch at start-up.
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
        for (int position = r.first; position < r.first + r.length; ++position) {
            table.lists[end++] = static_cast<char>(hanja_code(position) >> 8);
            table.lists[end++] = static_cast<char>(hanja_code(position) & 0xFF);
        }
        table.lists[end++] = '\0';
    }
    return table;
}

// The reverse table: the syllable of every Hanja, numbered in code order. Each of the 473
// syllables is stored once, as its two bytes and a zero byte; each Hanja holds the number of its
// syllable's run. An index rather than a pointer, again, for the loader's sake.
struct reading_table_data {
    std::array<std::array<char, 3>, run_count> syllables;
    std::array<std::uint16_t, hanja_count> run_of_hanja;
};

constexpr reading_table_data derive_reading_table()
{
    reading_table_data table{};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        table.syllables[i] = {static_cast<char>(runs[i].lead), static_cast<char>(runs[i].trail),
                              '\0'};
        for (int position = runs[i].first; position < runs[i].first + runs[i].length; ++position)
            table.run_of_hanja[position] = static_cast<std::uint16_t>(i);
    }
    return table;
}

} // namespace readings

#endif
