// Derives the tables of the library (tables.h) from its data files, checks the data on the way,
// and writes the tables as C++ source. The data is stated once, in the form a person checks it
// against KS X 1001's charts and Unicode's own files; everything else follows from it here. A slip
// in the data fails the build with a message that names the file, the line and the syllable or
// Hanja at fault, as a compiler names a line of code.
//
// usage: make_tables DATA_DIRECTORY OUTPUT_FILE

#include "rules.h"
#include "tables.h"
#include "unicode.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

using namespace hanja;
using tables::hanja_codes;
using tables::row_length;
using tables::syllable_codes;

// Faults, each on a line of its own: "readings.txt:12: 가 B0A1: ...".

int faults = 0;
constexpr int most_faults_told = 20;

// NOLINTNEXTLINE(cert-dcl50-cpp): printf's own way, which the format attribute checks
[[gnu::format(printf, 3, 4)]] void fault(const char *path, int line, const char *format, ...)
{
    if (++faults > most_faults_told)
        return;
    if (line > 0)
        (void)std::fprintf(stderr, "%s:%d: ", path, line);
    else
        (void)std::fprintf(stderr, "%s: ", path);
    std::va_list arguments;
    va_start(arguments, format);
    (void)std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    (void)std::fputc('\n', stderr);
}

[[noreturn]] void fail(const char *what, const char *path)
{
    (void)std::fprintf(stderr, "make_tables: %s %s: %s\n", what, path, std::strerror(errno));
    std::exit(EXIT_FAILURE);
}

// The data files, read a line at a time. Lines that start with '#' and empty lines are
// comments.

struct data_file {
    char path[4096];
    std::FILE *file;
    int number = 0; // of the line last read
    char line[1024];
};

void open_data(data_file &data, const char *directory, const char *name)
{
    (void)std::snprintf(data.path, sizeof data.path, "%s/%s", directory, name);
    data.file = std::fopen(data.path, "r");
    if (data.file == nullptr)
        fail("cannot open", data.path);
}

bool next_line(data_file &data)
{
    while (std::fgets(data.line, sizeof data.line, data.file) != nullptr) {
        ++data.number;
        const std::size_t length = std::strlen(data.line);
        if (length > 0 && data.line[length - 1] == '\n')
            data.line[length - 1] = '\0';
        else if (std::feof(data.file) == 0)
            fault(data.path, data.number, "the line is longer than %zu bytes", sizeof data.line);
        if (data.line[0] != '\0' && data.line[0] != '#')
            return true;
    }
    if (std::ferror(data.file) != 0)
        fail("cannot read", data.path);
    (void)std::fclose(data.file);
    return false;
}

// Reading a line: each of these takes what it reads from the text at `at` and moves past it, or
// leaves `at` as it was and gives false.

bool take(const char *&at, const char *text)
{
    const std::size_t length = std::strlen(text);
    if (std::strncmp(at, text, length) != 0)
        return false;
    at += length;
    return true;
}

// Exactly `digits` hexadecimal digits, in upper case.
bool take_hex(const char *&at, int digits, unsigned &value)
{
    unsigned read = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = at[i];
        if (c >= '0' && c <= '9')
            read = read << 4 | static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            read = read << 4 | static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
    }
    at += digits;
    value = read;
    return true;
}

bool take_decimal(const char *&at, int &value)
{
    if (*at < '0' || *at > '9')
        return false;
    int read = 0;
    while (*at >= '0' && *at <= '9' && read < 100000)
        read = read * 10 + (*at++ - '0');
    value = read;
    return true;
}

// One character in strict UTF-8.
bool take_character(const char *&at, char32_t &c)
{
    const int length = unicode::sequence_length(static_cast<unsigned char>(*at));
    if (std::strlen(at) < static_cast<std::size_t>(length))
        return false;
    const char32_t decoded = unicode::decode_utf8(at, static_cast<std::size_t>(length));
    if (decoded == unicode::no_character || decoded == 0)
        return false;
    at += length;
    c = decoded;
    return true;
}

// A character as messages show it: itself, in UTF-8.
struct character_text {
    char bytes[5];
};

character_text text_of(char32_t c)
{
    character_text text{};
    unicode::encode_utf8(c, text.bytes);
    return text;
}

// KS X 1001.

constexpr unsigned code_of_slot(int slot)
{
    return (tables::first_syllable_lead + slot / row_length) << 8 |
           (tables::first_trail + slot % row_length);
}

constexpr unsigned code_of_position(int position)
{
    return (tables::first_hanja_lead + position / row_length) << 8 |
           (tables::first_trail + position % row_length);
}

// The syllables of KS X 1001, from syllables.txt, and the slot of each by its number in Unicode,
// one more, 0 for the syllables that KS X 1001 lacks.

char32_t syllable_of_slot[syllable_codes];
std::uint16_t slot_of_syllable[unicode::syllable_count];

// The syllable of a slot, which must follow the one before it.
void add_syllable(const data_file &data, int slot, char32_t c, char32_t previous)
{
    if (!unicode::is_hangul_syllable(c) || c <= previous)
        fault(data.path, data.number, "%s %04X: %s", text_of(c).bytes, code_of_slot(slot),
              unicode::is_hangul_syllable(c) ? "out of order: syllables rise with codes"
                                             : "not a Hangul syllable");
    if (unicode::is_hangul_syllable(c))
        slot_of_syllable[c - unicode::first_syllable] = static_cast<std::uint16_t>(slot + 1);
    syllable_of_slot[slot] = c;
}

void read_syllables(const char *directory)
{
    data_file data{};
    open_data(data, directory, "syllables.txt");
    int next_slot = 0;
    char32_t previous = 0;
    while (next_line(data)) {
        const char *at = data.line;
        unsigned code = 0;
        if (!take_hex(at, 4, code) || !take(at, " ")) {
            fault(data.path, data.number, "a line starts with the code of its first syllable");
            continue;
        }
        if (next_slot >= syllable_codes || code != code_of_slot(next_slot)) {
            fault(data.path, data.number, "%04X is not where the line before it ends", code);
            continue;
        }
        // The line goes on to the end of its sixteen, the first and the last lines of a row
        // holding fifteen.
        const unsigned trail = code & 0xFF;
        const unsigned last =
            (trail | 0x0F) > tables::last_trail ? tables::last_trail : trail | 0x0F;
        for (unsigned t = trail; t <= last; ++t) {
            char32_t c = 0;
            if (!take_character(at, c)) {
                fault(data.path, data.number, "%02X%02X: no syllable, or one that is not UTF-8",
                      code >> 8, t);
                break;
            }
            add_syllable(data, next_slot++, c, previous);
            previous = c;
        }
        if (*at != '\0')
            fault(data.path, data.number, "more than the syllables of %02X%02X to %02X%02X",
                  code >> 8, trail, code >> 8, last);
    }
    if (next_slot != syllable_codes)
        fault(data.path, 0, "%d syllables, where KS X 1001 has %d", next_slot, syllable_codes);
}

// The compatibility ideographs, from compatibility.txt: the unified ideograph each stands for.

// By place in the blocks that hold the Hanja, which hold every compatibility ideograph too.
char32_t decomposition_of[unicode::hanja_block_size];

// The unified ideograph that c is canonically equivalent to: c itself unless it is a
// compatibility ideograph that stands for another.
char32_t unified_form(char32_t c)
{
    const int index = unicode::hanja_block_index(c);
    return index >= 0 && decomposition_of[index] != 0 ? decomposition_of[index] : c;
}

void read_compatibility(const char *directory)
{
    data_file data{};
    open_data(data, directory, "compatibility.txt");
    char32_t previous = 0;
    while (next_line(data)) {
        const char *at = data.line;
        unsigned compatibility = 0;
        unsigned unified = 0;
        const bool read = (take_hex(at, 5, compatibility) || take_hex(at, 4, compatibility)) &&
                          take(at, " ") && (take_hex(at, 5, unified) || take_hex(at, 4, unified)) &&
                          *at == '\0';
        if (!read) {
            fault(data.path, data.number, "a line is a code point and its unified ideograph");
            continue;
        }
        if (compatibility <= previous)
            fault(data.path, data.number, "U+%04X: out of code order", compatibility);
        else if (!unicode::is_compatibility_ideograph(compatibility))
            fault(data.path, data.number, "U+%04X: not a compatibility ideograph", compatibility);
        else if (!unicode::in_ranges(unicode::unified_ideographs, unified))
            fault(data.path, data.number, "U+%04X: U+%04X is not a unified ideograph",
                  compatibility, unified);
        else
            decomposition_of[unicode::hanja_block_index(compatibility)] = unified;
        previous = compatibility;
    }
}

// The reading lines, from readings.txt.

struct run {
    int line;
    unsigned code; // the syllable's
    char32_t syllable;
    int first; // position of its first Hanja
    int length;
};

constexpr int most_runs = syllable_codes;
run runs[most_runs];
int run_count = 0;

// Every Hanja, by position: the character that converters make of its code, as the reading lines
// write it; the one that Unicode's source data gives it; and the run it is in.
char32_t converted[hanja_codes];
char32_t source[hanja_codes];
int run_of[hanja_codes];

// The names of a run and of a Hanja in messages: "가 B0A1", "樂 E4C5".
struct name {
    char text[16];
};

name name_of_run(const run &r)
{
    name n{};
    (void)std::snprintf(n.text, sizeof n.text, "%s %04X", text_of(r.syllable).bytes, r.code);
    return n;
}

name name_of_hanja(int position)
{
    name n{};
    (void)std::snprintf(n.text, sizeof n.text, "%s %04X", text_of(converted[position]).bytes,
                        code_of_position(position));
    return n;
}

// A paragraph's figures, as stated in its first line and as its runs add up.
struct figures {
    int line = 0;
    unsigned lead = 0;
    unsigned first_hanja = 0;
    int syllables = 0;
    int hanja = 0;
    int compatibility_ideographs = 0;
};

void check_paragraph(const char *path, const figures &stated, const figures &counted)
{
    if (stated.line == 0)
        return;
    const auto differs = [&](const char *what, int says, int is) {
        if (says != is)
            fault(path, stated.line, "%02X: %d %s, where the paragraph says %d", stated.lead, is,
                  what, says);
    };
    differs("syllables with Hanja", stated.syllables, counted.syllables);
    differs("Hanja", stated.hanja, counted.hanja);
    differs("compatibility ideographs", stated.compatibility_ideographs,
            counted.compatibility_ideographs);
    // The runs after a paragraph whose runs miscount all start elsewhere: only the first of them
    // is told.
    static bool told = false;
    if (stated.syllables > 0 && counted.syllables > 0 &&
        stated.first_hanja != counted.first_hanja && !told) {
        told = true;
        fault(path, stated.line,
              "%02X: the first run starts at %04X, where the paragraph says %04X; the runs "
              "before it may be at fault",
              stated.lead, counted.first_hanja, stated.first_hanja);
    }
}

// Every Hanja is an ideograph of the CJK Unified Ideographs or of the first block of the
// compatibility ideographs.
bool can_be_hanja(char32_t c)
{
    const auto in = [c](const unicode::range &r) { return c >= r.first && c <= r.last; };
    return (in(unicode::hanja_blocks[0]) || in(unicode::hanja_blocks[1])) &&
           unicode::is_ideograph(c);
}

// Where a Hanja was first written, by character, to find one written twice.
int position_of_character[unicode::hanja_block_size];

bool read_run(const data_file &data, const figures &paragraph, int &position)
{
    const char *at = data.line;
    unsigned trail = 0;
    run r{data.number, 0, 0, position, 0};
    if (!take_hex(at, 2, trail) || !take(at, " ") || !take_character(at, r.syllable) ||
        !take(at, " ") || !take_decimal(at, r.length) || (*at != '\0' && !take(at, " "))) {
        fault(data.path, data.number, "a run is a trail byte, a syllable, a length and its Hanja");
        return false;
    }
    r.code = paragraph.lead << 8 | trail;
    const name run_name = name_of_run(r);
    if (!tables::is_syllable_code(paragraph.lead, trail)) {
        fault(data.path, data.number, "%s: not the code of a Hangul syllable", run_name.text);
        return false;
    }
    const int slot = tables::syllable_slot(paragraph.lead, trail);
    if (syllable_of_slot[slot] != r.syllable)
        fault(data.path, data.number, "%s: the syllable of %04X is %s", run_name.text, r.code,
              text_of(syllable_of_slot[slot]).bytes);
    if (run_count > 0 && runs[run_count - 1].code >= r.code)
        fault(data.path, data.number, "%s: out of order: the runs follow their syllables' codes",
              run_name.text);

    int written = 0;
    for (char32_t c = 0; *at != '\0'; ++written, ++position) {
        if (!take_character(at, c)) {
            fault(data.path, data.number, "%s: Hanja %d is not UTF-8", run_name.text, written + 1);
            return false;
        }
        if (position >= hanja_codes)
            continue; // too many, which the totals tell
        converted[position] = source[position] = c;
        run_of[position] = run_count;
        const name hanja_name = name_of_hanja(position);
        const int index = unicode::hanja_block_index(c);
        if (!can_be_hanja(c)) {
            fault(data.path, data.number, "%s: %s is not a CJK ideograph of a block of Hanja",
                  run_name.text, hanja_name.text);
            continue;
        }
        if (unicode::is_compatibility_ideograph(c) && unified_form(c) == c)
            fault(data.path, data.number,
                  "%s: %s is a compatibility ideograph that compatibility.txt does not give",
                  run_name.text, hanja_name.text);
        if (position_of_character[index] != 0)
            fault(data.path, data.number, "%s: %s is written at %04X too", run_name.text,
                  hanja_name.text, code_of_position(position_of_character[index] - 1));
        else
            position_of_character[index] = position + 1;
    }
    if (written == 0)
        fault(data.path, data.number, "%s: a run without Hanja", run_name.text);
    else if (written != r.length)
        fault(data.path, data.number, "%s: the run has %d Hanja, not %d", run_name.text, written,
              r.length);
    if (run_count < most_runs)
        runs[run_count++] = r;
    return true;
}

// "D2AB U+FA2E": where Unicode's source data puts a code elsewhere than the converters.
void read_source_mapping(const data_file &data)
{
    const char *at = data.line;
    unsigned code = 0;
    unsigned c = 0;
    if (!take_hex(at, 4, code) || !take(at, " U+") || !take_hex(at, 4, c) || *at != '\0') {
        fault(data.path, data.number, "a source mapping is a Hanja code and a code point");
        return;
    }
    if (!tables::is_hanja_code(code >> 8, code & 0xFF)) {
        fault(data.path, data.number, "%04X is not the code of a Hanja", code);
        return;
    }
    const int position = tables::hanja_position(code >> 8, code & 0xFF);
    if (!unicode::is_compatibility_ideograph(c) || unified_form(c) == c ||
        !unicode::is_compatibility_ideograph(converted[position]) || c == converted[position])
        fault(data.path, data.number,
              "%s: U+%04X and the character written for it must be two compatibility "
              "ideographs that stand for unified ones",
              name_of_hanja(position).text, c);
    else
        source[position] = c;
}

// The first line of a paragraph: "B0 (first Hanja CAA1; 33 syllables, 409 Hanja, 6
// compatibility ideographs)", or "B2 (no syllable with Hanja)". Gives whether it is one.
bool read_paragraph_line(const data_file &data, figures &stated)
{
    const char *at = data.line;
    figures f{data.number};
    if (!take_hex(at, 2, f.lead) || !take(at, " ("))
        return false;
    const bool read =
        take(at, "no syllable with Hanja)") ||
        (take(at, "first Hanja ") && take_hex(at, 4, f.first_hanja) && take(at, "; ") &&
         take_decimal(at, f.syllables) && take(at, " syllables, ") && take_decimal(at, f.hanja) &&
         take(at, " Hanja, ") && take_decimal(at, f.compatibility_ideographs) &&
         take(at, " compatibility ideographs)"));
    if (!read || *at != '\0')
        fault(data.path, data.number,
              "%02X: the figures are \"(first Hanja XXXX; N syllables, N Hanja, N "
              "compatibility ideographs)\" or \"(no syllable with Hanja)\"",
              f.lead);
    if (f.lead != stated.lead + 1 && !(stated.line == 0 && f.lead == tables::first_syllable_lead))
        fault(data.path, data.number, "%02X: the paragraph of %02X is next", f.lead,
              stated.line == 0 ? tables::first_syllable_lead : stated.lead + 1);
    stated = f;
    return true;
}

void count_run(figures &counted, int first, int end)
{
    if (counted.syllables++ == 0)
        counted.first_hanja = code_of_position(first);
    counted.hanja += end - first;
    for (int p = first; p < end && p < hanja_codes; ++p)
        counted.compatibility_ideographs +=
            unicode::is_compatibility_ideograph(converted[p]) ? 1 : 0;
}

void read_readings(const char *directory)
{
    data_file data{};
    open_data(data, directory, "readings.txt");
    figures stated;
    figures counted;
    int position = 0;
    unsigned code = 0;
    while (next_line(data)) {
        const figures before = stated;
        if (read_paragraph_line(data, stated)) {
            check_paragraph(data.path, before, counted);
            counted = figures{0, stated.lead};
        } else if (const char *at = data.line; take_hex(at, 4, code) && take(at, " U+")) {
            read_source_mapping(data);
        } else if (stated.line == 0) {
            fault(data.path, data.number, "a run before the first paragraph");
        } else if (const int first = position; read_run(data, stated, position)) {
            count_run(counted, first, position);
        }
    }
    check_paragraph(data.path, stated, counted);
    if (stated.lead != tables::last_syllable_lead)
        fault(data.path, 0, "the paragraphs end before %02X", tables::last_syllable_lead);
    if (position != hanja_codes)
        fault(data.path, 0, "the runs hold %d Hanja, where KS X 1001 has %d, CAA1 to FDFE",
              position, hanja_codes);
}

// Hanja and their readings. A Hanja that KS X 1001 holds more than once, once per reading, is
// the codes whose characters, as Unicode's source data gives them, have one unified form; its
// readings are the syllables of those codes, in code order. A character, unified or
// compatibility ideograph, reads as every code whose character, as either mapping gives it,
// has the same unified form: 郎 U+90CE as D2AB only, 郞 U+90DE as D2AB and D5CD.

constexpr int most_readings = 8;

struct readings {
    int count = 0;
    int run[most_readings]; // in code order
};

void add_reading(readings &r, int run)
{
    if (r.count > 0 && r.run[r.count - 1] == run)
        return; // codes in code order: a run's codes follow one another
    if (r.count < most_readings)
        r.run[r.count++] = run;
}

readings readings_of_hanja[unicode::hanja_block_size];     // by unified form of the source
readings readings_of_character[unicode::hanja_block_size]; // by unified form of either
int first_code_of_hanja[unicode::hanja_block_size];        // position + 1

int form_index(char32_t c)
{
    return unicode::hanja_block_index(unified_form(c));
}

void gather_readings()
{
    for (int p = 0; p < hanja_codes; ++p) {
        const int hanja = form_index(source[p]);
        const int as_converted = form_index(converted[p]);
        if (hanja < 0 || as_converted < 0)
            continue; // told where it was read
        add_reading(readings_of_hanja[hanja], run_of[p]);
        if (first_code_of_hanja[hanja] == 0)
            first_code_of_hanja[hanja] = p + 1;
        add_reading(readings_of_character[hanja], run_of[p]);
        if (as_converted != hanja)
            add_reading(readings_of_character[as_converted], run_of[p]);
    }
}

// Checks the figures that the character set itself gives.
void check_totals()
{
    int further_codes = 0;
    int with_more_readings = 0;
    int compatibility = 0;
    for (const char32_t c : converted)
        compatibility += unicode::is_compatibility_ideograph(c) ? 1 : 0;
    for (const readings &r : readings_of_hanja)
        if (r.count > 1) {
            ++with_more_readings;
            further_codes += r.count - 1;
        }
    const auto expect = [](const char *what, int is, int should_be) {
        if (is != should_be)
            fault("readings.txt", 0, "%d %s, where KS X 1001 has %d", is, what, should_be);
    };
    expect("syllables with Hanja", run_count, 473);
    expect("compatibility ideographs", compatibility, 268);
    expect("Hanja with further readings", with_more_readings, 262);
    expect("further readings", further_codes, 268);
}

// The main readings, from main_readings.txt: a run for each Hanja of more than one reading.

int main_reading_of[unicode::hanja_block_size]; // run + 1

// "樂 낙 [락] 악 요": the Hanja, then its readings, the main one in brackets.
void read_main_line(const data_file &data, int &previous_first)
{
    const char *at = data.line;
    char32_t hanja = 0;
    if (!take_character(at, hanja) || unicode::hanja_block_index(hanja) < 0) {
        fault(data.path, data.number, "a line starts with a Hanja");
        return;
    }
    const int index = unicode::hanja_block_index(hanja);
    const readings &r = readings_of_hanja[index];
    const character_text written = text_of(hanja);
    if (unified_form(hanja) != hanja || r.count < 2) {
        fault(data.path, data.number,
              "%s: not the unified form of a Hanja that KS X 1001 lists under more than one "
              "syllable",
              written.bytes);
        return;
    }
    if (first_code_of_hanja[index] <= previous_first)
        fault(data.path, data.number, "%s: out of order: the lines follow the Hanja's codes",
              written.bytes);
    previous_first = first_code_of_hanja[index];

    int listed = 0;
    int main_run = -1;
    bool as_they_are = true;
    while (as_they_are && take(at, " ")) {
        const bool bracketed = take(at, "[");
        char32_t syllable = 0;
        as_they_are = take_character(at, syllable) && (!bracketed || take(at, "]")) &&
                      listed < r.count && runs[r.run[listed]].syllable == syllable;
        if (as_they_are && bracketed)
            main_run = main_run < 0 ? r.run[listed] : -2;
        ++listed;
    }
    if (!as_they_are || listed != r.count || *at != '\0') {
        char all[64] = "";
        for (int i = 0; i < r.count; ++i)
            (void)std::snprintf(all + std::strlen(all), sizeof all - std::strlen(all), " %s",
                                text_of(runs[r.run[i]].syllable).bytes);
        fault(data.path, data.number, "%s: its readings are%s, in that order", written.bytes, all);
    } else if (main_run < 0) {
        fault(data.path, data.number, "%s: one reading, and only one, is in brackets",
              written.bytes);
    } else if (main_reading_of[index] != 0) {
        fault(data.path, data.number, "%s: a second line", written.bytes);
    } else {
        main_reading_of[index] = main_run + 1;
    }
}

void read_main_readings(const char *directory)
{
    data_file data{};
    open_data(data, directory, "main_readings.txt");
    int previous_first = 0;
    while (next_line(data))
        read_main_line(data, previous_first);
    for (int i = 0; i < unicode::hanja_block_size; ++i)
        if (readings_of_hanja[i].count > 1 && main_reading_of[i] == 0)
            fault(data.path, 0, "%s has no main reading",
                  name_of_hanja(first_code_of_hanja[i] - 1).text);
}

// Writing the tables.

struct output {
    const char *path;
    std::FILE *file;
};

// A byte string, written as escapes, which any byte can be.
void write_bytes(output &out, const char *type, const char *table, const unsigned char *bytes,
                 int size)
{
    (void)std::fprintf(out.file, "const %s %s[] =", type, table);
    for (int i = 0; i < size; ++i)
        (void)std::fprintf(out.file, "%s\\x%02X",
                           i % 32 != 0 ? ""
                           : i == 0    ? "\n    \""
                                       : "\"\n    \"",
                           bytes[i]);
    (void)std::fprintf(out.file, "%s;\nstatic_assert(sizeof %s == %d);\n\n",
                       size > 0 ? "\"" : " \"\"", table, size + 1);
}

void write_entries(output &out, const char *table, const std::uint16_t *entries, int count)
{
    static unsigned char bytes[2 * 0x8000];
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        bytes[2 * i] = static_cast<unsigned char>(entries[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(entries[i] >> 8);
    }
    write_bytes(out, "unsigned char", table, bytes, 2 * count);
}

// Strings back to back, the empty one first, each after a byte of its length; the same string is
// stored once.
struct string_pool {
    unsigned char bytes[0x10000] = {0, 0}; // the empty string, at tables::empty_string
    int size = 2;
    int starts[0x1000] = {tables::empty_string};
    int count = 1;
};

std::uint16_t add_string(string_pool &pool, const char *string, std::size_t length)
{
    for (int i = 0; i < pool.count; ++i)
        if (std::memcmp(pool.bytes + pool.starts[i], string, length + 1) == 0)
            return static_cast<std::uint16_t>(pool.starts[i]);
    if (length > tables::longest_string ||
        pool.size + static_cast<int>(length) + 2 > static_cast<int>(sizeof pool.bytes) ||
        pool.count == static_cast<int>(sizeof pool.starts / sizeof pool.starts[0])) {
        (void)std::fprintf(stderr, "make_tables: a string or all of them are too long\n");
        std::exit(EXIT_FAILURE);
    }
    pool.bytes[pool.size] = static_cast<unsigned char>(length);
    const int at = pool.size + 1;
    std::memcpy(pool.bytes + at, string, length + 1);
    pool.size += static_cast<int>(length) + 2;
    pool.starts[pool.count++] = at;
    return static_cast<std::uint16_t>(at);
}

void write_pool(output &out, const char *table, const string_pool &pool)
{
    write_bytes(out, "char", table, pool.bytes, pool.size);
}

// A string of syllables, in EUC-KR or in UTF-8.
struct syllables_text {
    char bytes[4 * most_readings + 1];
    std::size_t length = 0;
};

syllables_text euc_kr_text(const readings &r)
{
    syllables_text text;
    for (int i = 0; i < r.count; ++i) {
        text.bytes[text.length++] = static_cast<char>(runs[r.run[i]].code >> 8);
        text.bytes[text.length++] = static_cast<char>(runs[r.run[i]].code & 0xFF);
    }
    text.bytes[text.length] = '\0';
    return text;
}

syllables_text utf8_text(const readings &r)
{
    syllables_text text;
    for (int i = 0; i < r.count; ++i)
        text.length += static_cast<std::size_t>(
            unicode::encode_utf8(runs[r.run[i]].syllable, text.bytes + text.length));
    text.bytes[text.length] = '\0';
    return text;
}

void write_lists(output &out)
{
    static std::uint16_t euc_kr_at[syllable_codes];
    static std::uint16_t utf8_at[syllable_codes];
    static string_pool euc_kr;
    static string_pool utf8;
    for (int slot = 0; slot < syllable_codes; ++slot)
        euc_kr_at[slot] = utf8_at[slot] = tables::empty_string;
    for (int i = 0; i < run_count; ++i) {
        const run &r = runs[i];
        static char list[4 * 64 + 1];
        std::size_t length = 0;
        for (int p = r.first; p < r.first + r.length; ++p) {
            list[length++] = static_cast<char>(code_of_position(p) >> 8);
            list[length++] = static_cast<char>(code_of_position(p) & 0xFF);
        }
        list[length] = '\0';
        const int slot = tables::syllable_slot(r.code >> 8, r.code & 0xFF);
        euc_kr_at[slot] = add_string(euc_kr, list, length);
        length = 0;
        for (int p = r.first; p < r.first + r.length; ++p)
            length += static_cast<std::size_t>(unicode::encode_utf8(converted[p], list + length));
        list[length] = '\0';
        utf8_at[slot] = add_string(utf8, list, length);
    }
    write_pool(out, "euc_kr_lists", euc_kr);
    write_entries(out, "euc_kr_list_at", euc_kr_at, syllable_codes);
    write_pool(out, "utf8_lists", utf8);
    write_entries(out, "utf8_list_at", utf8_at, syllable_codes);
    write_entries(out, "slot_of_syllable", slot_of_syllable, unicode::syllable_count);
}

void write_readings(output &out)
{
    static std::uint16_t reading_at[hanja_codes];
    static std::uint16_t readings_at[hanja_codes];
    static std::uint16_t utf8_at[unicode::hanja_block_size];
    static string_pool euc_kr;
    static string_pool utf8;
    for (int p = 0; p < hanja_codes; ++p) {
        readings own;
        add_reading(own, run_of[p]);
        syllables_text text = euc_kr_text(own);
        reading_at[p] = add_string(euc_kr, text.bytes, text.length);
        text = euc_kr_text(readings_of_hanja[form_index(source[p])]);
        readings_at[p] = add_string(euc_kr, text.bytes, text.length);
    }
    for (int i = 0; i < unicode::hanja_block_size; ++i) {
        const char32_t c = unicode::hanja_block_character(i);
        utf8_at[i] = unicode::is_ideograph(c) ? tables::empty_string : tables::not_an_ideograph;
        // Most characters of the blocks are no Hanja of KS X 1001, and read as the empty string.
        const int form = form_index(c);
        if (unicode::is_ideograph(c) && form >= 0 && readings_of_character[form].count > 0) {
            const syllables_text text = utf8_text(readings_of_character[form]);
            utf8_at[i] = add_string(utf8, text.bytes, text.length);
        }
    }
    write_pool(out, "euc_kr_readings", euc_kr);
    write_entries(out, "euc_kr_reading_at", reading_at, hanja_codes);
    write_entries(out, "euc_kr_readings_at", readings_at, hanja_codes);
    write_pool(out, "utf8_readings", utf8);
    write_entries(out, "utf8_readings_at", utf8_at, unicode::hanja_block_size);
}

// The readings of Hanja in running text. Each Hanja of a text reads as one syllable: a code of
// KS X 1001, and a compatibility ideograph that stands for one, as the syllable it is listed
// under; a unified ideograph as the main reading of the Hanja it is, or stands for. The tables
// give the run of that syllable, and 不, whose reading 불 becomes 부 before ㄷ and ㅈ, is marked.

constexpr char32_t bu_hanja = 0x4E0D; // 不

int code_of_compatibility_ideograph[unicode::hanja_block_size]; // position + 1
int first_code_of_character[unicode::hanja_block_size];         // position + 1, by unified form

void gather_characters()
{
    for (int p = 0; p < hanja_codes; ++p)
        for (int mapping = 0; mapping < 2; ++mapping) {
            const char32_t c = mapping == 0 ? converted[p] : source[p];
            const int index = unicode::hanja_block_index(c);
            if (unified_form(c) != c) {
                if (code_of_compatibility_ideograph[index] != 0 &&
                    code_of_compatibility_ideograph[index] != p + 1)
                    fault("readings.txt", 0, "U+%04X stands for %04X and %04X",
                          static_cast<unsigned>(c), code_of_position(p),
                          code_of_position(code_of_compatibility_ideograph[index] - 1));
                code_of_compatibility_ideograph[index] = p + 1;
            }
            const int form = form_index(c);
            if (first_code_of_character[form] == 0)
                first_code_of_character[form] = p + 1;
            else if (form_index(source[first_code_of_character[form] - 1]) != form_index(source[p]))
                fault("readings.txt", 0, "U+%04X stands for two Hanja, at %04X and %04X",
                      static_cast<unsigned>(unified_form(c)),
                      code_of_position(first_code_of_character[form] - 1), code_of_position(p));
        }
}

int number_of(char32_t syllable)
{
    return static_cast<int>(syllable - unicode::first_syllable);
}

// The entry of the Hanja at a position: its reading, one more, and whether it is 不.
std::uint16_t text_entry(int position, int run)
{
    const bool bu_itself = form_index(source[position]) == unicode::hanja_block_index(bu_hanja);
    return static_cast<std::uint16_t>((number_of(runs[run].syllable) + 1) |
                                      (bu_itself ? tables::is_bu : 0));
}

std::uint16_t text_entry_of_character(char32_t c)
{
    const int index = unicode::hanja_block_index(c);
    if (!unicode::is_ideograph(c))
        return 0;
    if (const int code = code_of_compatibility_ideograph[index]; code != 0)
        return text_entry(code - 1, run_of[code - 1]);
    const int form = form_index(c);
    if (form < 0 || first_code_of_character[form] == 0)
        return 0; // an ideograph that KS X 1001 lacks
    const int position = first_code_of_character[form] - 1;
    const int hanja = form_index(source[position]);
    const readings &r = readings_of_hanja[hanja];
    return text_entry(position, r.count == 1 ? r.run[0] : main_reading_of[hanja] - 1);
}

// Every syllable the rules can write must be one of KS X 1001, to be written in EUC-KR too.
void check_rule_syllables()
{
    const int made[] = {rules::after_open_syllable(rules::ryeol),
                        rules::after_open_syllable(rules::ryul), rules::bu};
    for (const int syllable : made)
        if (slot_of_syllable[syllable] == 0)
            fault("syllables.txt", 0, "%s is not a syllable of KS X 1001",
                  text_of(unicode::first_syllable + static_cast<char32_t>(syllable)).bytes);
    for (int i = 0; i < run_count; ++i)
        if (slot_of_syllable[rules::at_word_start(number_of(runs[i].syllable))] == 0)
            fault("readings.txt", runs[i].line,
                  "%s: at the start of a word it reads %s, which "
                  "KS X 1001 lacks",
                  name_of_run(runs[i]).text,
                  text_of(unicode::first_syllable +
                          static_cast<char32_t>(rules::at_word_start(number_of(runs[i].syllable))))
                      .bytes);
}

// The syllables of Hangul in EUC-KR text: those of KS X 1001, by slot, and those that CP949 adds,
// all the others, in the order of their numbers, at its further codes in their order.
constexpr int extension_syllables = unicode::syllable_count - syllable_codes;

void write_text_tables(output &out)
{
    static std::uint16_t euc_kr_reading[hanja_codes];
    static std::uint16_t utf8_reading[unicode::hanja_block_size];
    static std::uint16_t syllable_of_slot_numbers[syllable_codes];
    static std::uint16_t syllable_of_extension[extension_syllables];
    for (int p = 0; p < hanja_codes; ++p)
        euc_kr_reading[p] = text_entry(p, run_of[p]);
    for (int i = 0; i < unicode::hanja_block_size; ++i)
        utf8_reading[i] = text_entry_of_character(unicode::hanja_block_character(i));
    for (int slot = 0; slot < syllable_codes; ++slot)
        syllable_of_slot_numbers[slot] =
            static_cast<std::uint16_t>(number_of(syllable_of_slot[slot]));
    int extension = 0;
    for (int syllable = 0; syllable < unicode::syllable_count; ++syllable)
        if (slot_of_syllable[syllable] == 0)
            syllable_of_extension[extension++] = static_cast<std::uint16_t>(syllable);
    write_entries(out, "euc_kr_reading", euc_kr_reading, hanja_codes);
    write_entries(out, "utf8_reading", utf8_reading, unicode::hanja_block_size);
    write_entries(out, "syllable_of_slot", syllable_of_slot_numbers, syllable_codes);
    write_entries(out, "syllable_of_extension", syllable_of_extension, extension_syllables);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        (void)std::fputs("usage: make_tables DATA_DIRECTORY OUTPUT_FILE\n", stderr);
        return EXIT_FAILURE;
    }
    const char *directory = argv[1];
    read_syllables(directory);
    read_compatibility(directory);
    read_readings(directory);
    if (faults == 0) {
        gather_readings();
        check_totals();
        read_main_readings(directory);
        gather_characters();
        check_rule_syllables();
    }
    if (faults > 0) {
        if (faults > most_faults_told)
            (void)std::fprintf(stderr, "make_tables: %d faults in all\n", faults);
        return EXIT_FAILURE;
    }

    output out{argv[2], std::fopen(argv[2], "w")};
    if (out.file == nullptr)
        fail("cannot write", out.path);
    (void)std::fputs("// Written by make_tables from the data files: change those, not this.\n\n"
                     "#include \"tables.h\"\n\nnamespace hanja::tables\n{\n\n",
                     out.file);
    write_lists(out);
    write_readings(out);
    write_text_tables(out);
    (void)std::fputs("} // namespace hanja::tables\n", out.file);
    if (std::ferror(out.file) != 0 || std::fclose(out.file) != 0)
        fail("cannot write", out.path);
    return EXIT_SUCCESS;
}
