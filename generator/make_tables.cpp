// Derives the tables of the library (tables.h) from its data files and writes them as C++ source.
// The data is stated once, in the form a person checks it against KS X 1001's charts and Unicode's
// own files; everything else follows from it here, in four phases that hand on what they read and
// derive in one struct: read the files, check what they state together, index the Hanja by
// character and by reading, and write the tables. A slip in the data fails the build with a
// message that names the file, the line and the syllable or Hanja at fault, as a compiler names a
// line of code; nothing is written then.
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
#include <new>

namespace
{

using namespace hanja;
using tables::hanja_codes;
using tables::row_length;
using tables::syllable_codes;
using unicode::hanja_block_size;

// Faults, each on a line of its own: "readings.txt:12: 가 B0A1: ...". Only the count outlives the
// message.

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

int number_of(char32_t syllable)
{
    return static_cast<int>(syllable - unicode::first_syllable);
}

// A run of the reading lines: a syllable and the Hanja listed under it.
struct run {
    int line;
    unsigned code; // the syllable's
    char32_t syllable;
    int first; // position of its first Hanja
    int length;
};

// The readings of a Hanja or of a character, as the runs they are in, in code order.
constexpr int most_readings = 8;

struct readings {
    int count = 0;
    int run[most_readings];
};

void add_reading(readings &r, int run)
{
    if (r.count > 0 && r.run[r.count - 1] == run)
        return; // codes in code order: a run's codes follow one another
    if (r.count < most_readings)
        r.run[r.count++] = run;
}

// A node of the trie of words: its syllable, whether a word ends there, its children and its next
// sibling, by number, 0 for none.
constexpr int most_trie_nodes = 1 << 17;

struct trie_node {
    int syllable;
    bool ends_word;
    int first_child;
    int last_child;
    int next_sibling;
};

// An ideograph that KS X 1001 lacks and Unihan reads: its readings, by syllable number, in
// Unihan's order; which of them it reads as in text; its line.
constexpr int most_unihan_ideographs = 4096;

struct unihan_ideograph {
    char32_t c;
    int line;
    int count;
    int syllables[most_readings];
    int in_text;
};

// Everything the phases read and derive. Characters of the blocks that hold the Hanja are indexed
// by unicode::hanja_block_index, Hanja by position, syllables of KS X 1001 by slot; "+ 1" marks a
// number of which 0 means none.
struct data {
    const char *directory;

    // syllables.txt: the syllable of each slot, and the slot + 1 of each syllable by number.
    char32_t syllable_of_slot[syllable_codes];
    std::uint16_t slot_of_syllable[unicode::syllable_count];

    // compatibility.txt: the unified ideograph each compatibility ideograph stands for.
    char32_t decomposition_of[hanja_block_size];

    // readings.txt: the runs; for every Hanja the character that converters make of its code, as
    // the reading lines write it, the one that Unicode's source data gives it, and its run; where
    // each character was first written (position + 1).
    run runs[syllable_codes];
    int run_count;
    char32_t converted[hanja_codes];
    char32_t source[hanja_codes];
    int run_of[hanja_codes];
    int position_of_character[hanja_block_size];

    // Indexed. A Hanja that KS X 1001 holds more than once, once per reading, is the codes whose
    // characters, as Unicode's source data gives them, have one unified form; its readings are the
    // syllables of those codes, in code order. A character, unified or compatibility ideograph,
    // reads as every code whose character, as either mapping gives it, has the same unified form:
    // 郎 U+90CE as D2AB only, 郞 U+90DE as D2AB and D5CD. Both by unified form, with the first code
    // (position + 1) of each Hanja and of each character, and the code that a compatibility
    // ideograph stands for (position + 1).
    readings readings_of_hanja[hanja_block_size];
    readings readings_of_character[hanja_block_size];
    int first_code_of_hanja[hanja_block_size];
    int first_code_of_character[hanja_block_size];
    int code_of_compatibility_ideograph[hanja_block_size];

    // main_readings.txt: the run + 1 of the main reading of each Hanja, by unified form.
    int main_reading_of[hanja_block_size];

    // The readings of Hanja in text, numbered: the runs' syllables, reading r + 1 that of run r,
    // then those that only ideographs beyond KS X 1001 read as; the reading of each syllable, or 0.
    int reading_count;
    int syllable_of_reading[syllable_codes + 1];
    int reading_of_syllable[unicode::syllable_count];

    // unihan_readings.txt: the ideographs beyond KS X 1001, in code point order; and the place + 1
    // among them of each character of the blocks that hold the Hanja.
    unihan_ideograph unihan[most_unihan_ideographs];
    int unihan_count;
    int unihan_of_character[hanja_block_size];

    // words.txt: the words that the text conversion reads by, as a trie of their syllables, made
    // as they are read, node 0 its root; and how many words it holds. Words that the dictionary
    // only has as verbs or adjectives are checked, not kept.
    trie_node nodes[most_trie_nodes];
    int node_count;
    int word_count;
};

// The unified ideograph that c is canonically equivalent to: c itself unless it is a
// compatibility ideograph that stands for another.
char32_t unified_form(const data &d, char32_t c)
{
    const int index = unicode::hanja_block_index(c);
    return index >= 0 && d.decomposition_of[index] != 0 ? d.decomposition_of[index] : c;
}

int form_index(const data &d, char32_t c)
{
    return unicode::hanja_block_index(unified_form(d, c));
}

// A character as messages show it: itself, in UTF-8; and the names of a run and of a Hanja in
// messages: "가 B0A1", "樂 E4C5".
struct character_text {
    char bytes[5];
};

character_text text_of(char32_t c)
{
    character_text text{};
    unicode::encode_utf8(c, text.bytes);
    return text;
}

struct name {
    char text[16];
};

name name_of_run(const run &r)
{
    name n{};
    (void)std::snprintf(n.text, sizeof n.text, "%s %04X", text_of(r.syllable).bytes, r.code);
    return n;
}

name name_of_hanja(const data &d, int position)
{
    name n{};
    (void)std::snprintf(n.text, sizeof n.text, "%s %04X", text_of(d.converted[position]).bytes,
                        code_of_position(position));
    return n;
}

// Reading.

// The data files, read a line at a time. Lines that start with '#' and empty lines are comments.
struct data_file {
    char path[4096];
    std::FILE *file;
    int number = 0; // of the line last read
    char line[1024];
};

void open_data(data_file &file, const data &d, const char *name)
{
    (void)std::snprintf(file.path, sizeof file.path, "%s/%s", d.directory, name);
    file.file = std::fopen(file.path, "r");
    if (file.file == nullptr)
        fail("cannot open", file.path);
}

bool next_line(data_file &file)
{
    while (std::fgets(file.line, sizeof file.line, file.file) != nullptr) {
        ++file.number;
        const std::size_t length = std::strlen(file.line);
        if (length > 0 && file.line[length - 1] == '\n')
            file.line[length - 1] = '\0';
        else if (std::feof(file.file) == 0)
            fault(file.path, file.number, "the line is longer than %zu bytes", sizeof file.line);
        if (file.line[0] != '\0' && file.line[0] != '#')
            return true;
    }
    if (std::ferror(file.file) != 0)
        fail("cannot read", file.path);
    (void)std::fclose(file.file);
    return false;
}

// Each of these takes what it reads from the text at `at` and moves past it, or leaves `at` as it
// was and gives false.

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

// syllables.txt: the syllable of a slot, which must follow the one before it.
void add_syllable(data &d, const data_file &file, int slot, char32_t c, char32_t previous)
{
    if (!unicode::is_hangul_syllable(c) || c <= previous)
        fault(file.path, file.number, "%s %04X: %s", text_of(c).bytes, code_of_slot(slot),
              unicode::is_hangul_syllable(c) ? "out of order: syllables rise with codes"
                                             : "not a Hangul syllable");
    if (unicode::is_hangul_syllable(c))
        d.slot_of_syllable[number_of(c)] = static_cast<std::uint16_t>(slot + 1);
    d.syllable_of_slot[slot] = c;
}

void read_syllables(data &d)
{
    data_file file{};
    open_data(file, d, "syllables.txt");
    int next_slot = 0;
    char32_t previous = 0;
    while (next_line(file)) {
        const char *at = file.line;
        unsigned code = 0;
        if (!take_hex(at, 4, code) || !take(at, " ")) {
            fault(file.path, file.number, "a line starts with the code of its first syllable");
            continue;
        }
        if (next_slot >= syllable_codes || code != code_of_slot(next_slot)) {
            fault(file.path, file.number, "%04X is not where the line before it ends", code);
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
                fault(file.path, file.number, "%02X%02X: no syllable, or one that is not UTF-8",
                      code >> 8, t);
                break;
            }
            add_syllable(d, file, next_slot++, c, previous);
            previous = c;
        }
        if (*at != '\0')
            fault(file.path, file.number, "more than the syllables of %02X%02X to %02X%02X",
                  code >> 8, trail, code >> 8, last);
    }
    if (next_slot != syllable_codes)
        fault(file.path, 0, "%d syllables, where KS X 1001 has %d", next_slot, syllable_codes);
}

// compatibility.txt: "F900 8C48", a compatibility ideograph and the unified one it stands for.
void read_compatibility(data &d)
{
    data_file file{};
    open_data(file, d, "compatibility.txt");
    unsigned previous = 0;
    while (next_line(file)) {
        const char *at = file.line;
        unsigned compatibility = 0;
        unsigned unified = 0;
        const bool read = (take_hex(at, 5, compatibility) || take_hex(at, 4, compatibility)) &&
                          take(at, " ") && (take_hex(at, 5, unified) || take_hex(at, 4, unified)) &&
                          *at == '\0';
        if (!read) {
            fault(file.path, file.number, "a line is a code point and its unified ideograph");
            continue;
        }
        if (compatibility <= previous)
            fault(file.path, file.number, "U+%04X: out of code order", compatibility);
        else if (!unicode::is_compatibility_ideograph(compatibility))
            fault(file.path, file.number, "U+%04X: not a compatibility ideograph", compatibility);
        else if (!unicode::in_ranges(unicode::unified_ideographs, unified))
            fault(file.path, file.number, "U+%04X: U+%04X is not a unified ideograph",
                  compatibility, unified);
        else
            d.decomposition_of[unicode::hanja_block_index(compatibility)] = unified;
        previous = compatibility;
    }
}

// readings.txt. A paragraph's figures, as stated in its first line and as its runs add up.
struct figures {
    int line = 0;
    unsigned lead = 0;
    unsigned first_hanja = 0;
    int syllables = 0;
    int hanja = 0;
    int compatibility_ideographs = 0;
};

void check_paragraph(const char *path, const figures &stated, const figures &counted,
                     bool &start_told)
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
    if (stated.syllables > 0 && counted.syllables > 0 &&
        stated.first_hanja != counted.first_hanja && !start_told) {
        start_told = true;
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

// "A1 가 29 伽佳…": a trail byte, the syllable, the length of its run and its Hanja.
bool read_run(data &d, const data_file &file, const figures &paragraph, int &position)
{
    const char *at = file.line;
    unsigned trail = 0;
    run r{file.number, 0, 0, position, 0};
    if (!take_hex(at, 2, trail) || !take(at, " ") || !take_character(at, r.syllable) ||
        !take(at, " ") || !take_decimal(at, r.length) || (*at != '\0' && !take(at, " "))) {
        fault(file.path, file.number, "a run is a trail byte, a syllable, a length and its Hanja");
        return false;
    }
    r.code = paragraph.lead << 8 | trail;
    const name run_name = name_of_run(r);
    if (!tables::is_syllable_code(paragraph.lead, trail)) {
        fault(file.path, file.number, "%s: not the code of a Hangul syllable", run_name.text);
        return false;
    }
    const int slot = tables::syllable_slot(paragraph.lead, trail);
    if (d.syllable_of_slot[slot] != r.syllable)
        fault(file.path, file.number, "%s: the syllable of %04X is %s", run_name.text, r.code,
              text_of(d.syllable_of_slot[slot]).bytes);
    if (d.run_count > 0 && d.runs[d.run_count - 1].code >= r.code)
        fault(file.path, file.number, "%s: out of order: the runs follow their syllables' codes",
              run_name.text);

    int written = 0;
    for (char32_t c = 0; *at != '\0'; ++written, ++position) {
        if (!take_character(at, c)) {
            fault(file.path, file.number, "%s: Hanja %d is not UTF-8", run_name.text, written + 1);
            return false;
        }
        if (position >= hanja_codes)
            continue; // too many, which the totals tell
        d.converted[position] = d.source[position] = c;
        d.run_of[position] = d.run_count;
        const name hanja_name = name_of_hanja(d, position);
        const int index = unicode::hanja_block_index(c);
        if (!can_be_hanja(c)) {
            fault(file.path, file.number, "%s: %s is not a CJK ideograph of a block of Hanja",
                  run_name.text, hanja_name.text);
            continue;
        }
        if (unicode::is_compatibility_ideograph(c) && unified_form(d, c) == c)
            fault(file.path, file.number,
                  "%s: %s is a compatibility ideograph that compatibility.txt does not give",
                  run_name.text, hanja_name.text);
        if (d.position_of_character[index] != 0)
            fault(file.path, file.number, "%s: %s is written at %04X too", run_name.text,
                  hanja_name.text, code_of_position(d.position_of_character[index] - 1));
        else
            d.position_of_character[index] = position + 1;
    }
    if (written == 0)
        fault(file.path, file.number, "%s: a run without Hanja", run_name.text);
    else if (written != r.length)
        fault(file.path, file.number, "%s: the run has %d Hanja, not %d", run_name.text, written,
              r.length);
    if (d.run_count < syllable_codes)
        d.runs[d.run_count++] = r;
    return true;
}

// "D2AB U+FA2E": where Unicode's source data puts a code elsewhere than the converters.
void read_source_mapping(data &d, const data_file &file)
{
    const char *at = file.line;
    unsigned code = 0;
    unsigned c = 0;
    if (!take_hex(at, 4, code) || !take(at, " U+") || !take_hex(at, 4, c) || *at != '\0') {
        fault(file.path, file.number, "a source mapping is a Hanja code and a code point");
        return;
    }
    if (!tables::is_hanja_code(code >> 8, code & 0xFF)) {
        fault(file.path, file.number, "%04X is not the code of a Hanja", code);
        return;
    }
    const int position = tables::hanja_position(code >> 8, code & 0xFF);
    const char32_t written = d.converted[position];
    if (!unicode::is_compatibility_ideograph(c) || unified_form(d, c) == c ||
        !unicode::is_compatibility_ideograph(written) || c == written)
        fault(file.path, file.number,
              "%s: U+%04X and the character written for it must be two compatibility "
              "ideographs that stand for unified ones",
              name_of_hanja(d, position).text, c);
    else
        d.source[position] = c;
}

// The first line of a paragraph: "B0 (first Hanja CAA1; 33 syllables, 409 Hanja, 6
// compatibility ideographs)", or "B2 (no syllable with Hanja)". Gives whether it is one.
bool read_paragraph_line(const data_file &file, figures &stated)
{
    const char *at = file.line;
    figures f{file.number};
    if (!take_hex(at, 2, f.lead) || !take(at, " ("))
        return false;
    const bool read =
        take(at, "no syllable with Hanja)") ||
        (take(at, "first Hanja ") && take_hex(at, 4, f.first_hanja) && take(at, "; ") &&
         take_decimal(at, f.syllables) && take(at, " syllables, ") && take_decimal(at, f.hanja) &&
         take(at, " Hanja, ") && take_decimal(at, f.compatibility_ideographs) &&
         take(at, " compatibility ideographs)"));
    if (!read || *at != '\0')
        fault(file.path, file.number,
              "%02X: the figures are \"(first Hanja XXXX; N syllables, N Hanja, N "
              "compatibility ideographs)\" or \"(no syllable with Hanja)\"",
              f.lead);
    if (f.lead != stated.lead + 1 && !(stated.line == 0 && f.lead == tables::first_syllable_lead))
        fault(file.path, file.number, "%02X: the paragraph of %02X is next", f.lead,
              stated.line == 0 ? tables::first_syllable_lead : stated.lead + 1);
    stated = f;
    return true;
}

void count_run(const data &d, figures &counted, int first, int end)
{
    if (counted.syllables++ == 0)
        counted.first_hanja = code_of_position(first);
    counted.hanja += end - first;
    for (int p = first; p < end && p < hanja_codes; ++p)
        counted.compatibility_ideographs +=
            unicode::is_compatibility_ideograph(d.converted[p]) ? 1 : 0;
}

void read_readings(data &d)
{
    data_file file{};
    open_data(file, d, "readings.txt");
    figures stated;
    figures counted;
    bool start_told = false;
    int position = 0;
    unsigned code = 0;
    while (next_line(file)) {
        const figures before = stated;
        if (read_paragraph_line(file, stated)) {
            check_paragraph(file.path, before, counted, start_told);
            counted = figures{0, stated.lead};
        } else if (const char *at = file.line; take_hex(at, 4, code) && take(at, " U+")) {
            read_source_mapping(d, file);
        } else if (stated.line == 0) {
            fault(file.path, file.number, "a run before the first paragraph");
        } else if (const int first = position; read_run(d, file, stated, position)) {
            count_run(d, counted, first, position);
        }
    }
    check_paragraph(file.path, stated, counted, start_told);
    if (stated.lead != tables::last_syllable_lead)
        fault(file.path, 0, "the paragraphs end before %02X", tables::last_syllable_lead);
    if (position != hanja_codes)
        fault(file.path, 0, "the runs hold %d Hanja, where KS X 1001 has %d, CAA1 to FDFE",
              position, hanja_codes);
}

// main_readings.txt: "樂 낙 [락] 악 요", a Hanja of more than one reading, then its readings, the
// main one in brackets. Read once the Hanja are indexed, which tells each one's readings.
void read_main_line(data &d, const data_file &file, int &previous_first)
{
    const char *at = file.line;
    char32_t hanja = 0;
    if (!take_character(at, hanja) || unicode::hanja_block_index(hanja) < 0) {
        fault(file.path, file.number, "a line starts with a Hanja");
        return;
    }
    const int index = unicode::hanja_block_index(hanja);
    const readings &r = d.readings_of_hanja[index];
    const character_text written = text_of(hanja);
    if (unified_form(d, hanja) != hanja || r.count < 2) {
        fault(file.path, file.number,
              "%s: not the unified form of a Hanja that KS X 1001 lists under more than one "
              "syllable",
              written.bytes);
        return;
    }
    if (d.first_code_of_hanja[index] <= previous_first)
        fault(file.path, file.number, "%s: out of order: the lines follow the Hanja's codes",
              written.bytes);
    previous_first = d.first_code_of_hanja[index];

    int listed = 0;
    int main_run = -1;
    bool as_they_are = true;
    while (as_they_are && take(at, " ")) {
        const bool bracketed = take(at, "[");
        char32_t syllable = 0;
        as_they_are = take_character(at, syllable) && (!bracketed || take(at, "]")) &&
                      listed < r.count && d.runs[r.run[listed]].syllable == syllable;
        if (as_they_are && bracketed)
            main_run = main_run < 0 ? r.run[listed] : -2;
        ++listed;
    }
    if (!as_they_are || listed != r.count || *at != '\0') {
        char all[64] = "";
        for (int i = 0; i < r.count; ++i)
            (void)std::snprintf(all + std::strlen(all), sizeof all - std::strlen(all), " %s",
                                text_of(d.runs[r.run[i]].syllable).bytes);
        fault(file.path, file.number, "%s: its readings are%s, in that order", written.bytes, all);
    } else if (main_run < 0) {
        fault(file.path, file.number, "%s: one reading, and only one, is in brackets",
              written.bytes);
    } else if (d.main_reading_of[index] != 0) {
        fault(file.path, file.number, "%s: a second line", written.bytes);
    } else {
        d.main_reading_of[index] = main_run + 1;
    }
}

void read_main_readings(data &d)
{
    data_file file{};
    open_data(file, d, "main_readings.txt");
    int previous_first = 0;
    while (next_line(file))
        read_main_line(d, file, previous_first);
    for (int i = 0; i < hanja_block_size; ++i)
        if (d.readings_of_hanja[i].count > 1 && d.main_reading_of[i] == 0)
            fault(file.path, 0, "%s has no main reading",
                  name_of_hanja(d, d.first_code_of_hanja[i] - 1).text);
}

// unihan_readings.txt: "U+617C 慜 민:N", a code point, its ideograph and its readings, each with
// the marks of its sources. Read once the Hanja are indexed, which tells those of KS X 1001.

constexpr const char *unihan_marks = "1ENX";

// A code point of four to six hexadecimal digits, in upper case.
bool take_code_point(const char *&at, unsigned &value)
{
    for (int digits = 6; digits >= 4; --digits)
        if (take_hex(at, digits, value))
            return true;
    return false;
}

// " 민:N": a reading and its marks, some of unihan_marks in that order; gives whether the line
// has one there, and says why where it is not well made.
bool take_unihan_reading(const data_file &file, const char *&at, int &syllable)
{
    char32_t c = 0;
    if (!take(at, " ") || !take_character(at, c) || !unicode::is_hangul_syllable(c) ||
        !take(at, ":")) {
        fault(file.path, file.number, "a reading is a Hangul syllable, a colon and its marks");
        return false;
    }
    const char *expected = unihan_marks;
    const char *const first = at;
    for (; *at != ' ' && *at != '\0'; ++at) {
        while (*expected != '\0' && *expected != *at)
            ++expected;
        if (*expected == '\0') {
            fault(file.path, file.number, "%s: the marks are some of \"%s\", in that order",
                  text_of(c).bytes, unihan_marks);
            return false;
        }
        ++expected;
    }
    if (at == first) {
        fault(file.path, file.number, "%s: a reading without marks", text_of(c).bytes);
        return false;
    }
    syllable = number_of(c);
    return true;
}

// Whether the reading at `at` of a line is marked as KS X 1002's.
bool of_ks_x_1002(const char *reading)
{
    const char *const marks = std::strchr(reading, ':') + 1;
    for (const char *m = marks; *m != ' ' && *m != '\0'; ++m)
        if (*m == '1')
            return true;
    return false;
}

void read_unihan_line(data &d, const data_file &file, unsigned &previous)
{
    const char *at = file.line;
    unsigned code_point = 0;
    char32_t c = 0;
    if (!take(at, "U+") || !take_code_point(at, code_point) || !take(at, " ") ||
        !take_character(at, c)) {
        fault(file.path, file.number, "a line is a code point, its ideograph and its readings");
        return;
    }
    if (c != code_point) {
        fault(file.path, file.number, "U+%04X: %s is U+%04X", code_point, text_of(c).bytes,
              static_cast<unsigned>(c));
        return;
    }
    if (code_point <= previous) {
        fault(file.path, file.number, "U+%04X: out of code point order", code_point);
        return;
    }
    previous = code_point;
    const int index = unicode::hanja_block_index(c);
    const int form = form_index(d, c);
    if (!unicode::is_ideograph(c)) {
        fault(file.path, file.number, "U+%04X: not a CJK ideograph", code_point);
        return;
    }
    if (form >= 0 && d.readings_of_character[form].count > 0) {
        fault(file.path, file.number, "U+%04X %s: a Hanja of KS X 1001, which reads it", code_point,
              text_of(c).bytes);
        return;
    }
    if (d.unihan_count == most_unihan_ideographs) {
        fault(file.path, file.number, "more than %d ideographs", most_unihan_ideographs);
        return;
    }
    unihan_ideograph &u = d.unihan[d.unihan_count];
    u = {c, file.number, 0, {}, 0};
    int marked_1 = 0;
    for (const char *reading = at; *at != '\0'; reading = at) {
        if (u.count == most_readings) {
            fault(file.path, file.number, "U+%04X: more than %d readings", code_point,
                  most_readings);
            return;
        }
        if (!take_unihan_reading(file, at, u.syllables[u.count]))
            return;
        if (of_ks_x_1002(reading)) {
            u.in_text = marked_1 == 0 ? u.count : 0;
            ++marked_1;
        }
        ++u.count;
    }
    if (u.count == 0) {
        fault(file.path, file.number, "U+%04X: no reading", code_point);
        return;
    }
    if (marked_1 != 1)
        u.in_text = 0;
    if (index >= 0)
        d.unihan_of_character[index] = d.unihan_count + 1;
    ++d.unihan_count;
}

void read_unihan(data &d)
{
    data_file file{};
    open_data(file, d, "unihan_readings.txt");
    unsigned previous = 0;
    while (next_line(file))
        read_unihan_line(d, file, previous);
}

// The readings of Hanja in text: those of the runs, then those that only ideographs beyond
// KS X 1001 read as.
void number_readings(data &d)
{
    for (int i = 0; i < d.run_count; ++i) {
        const int syllable = number_of(d.runs[i].syllable);
        d.syllable_of_reading[i + 1] = syllable;
        d.reading_of_syllable[syllable] = i + 1;
    }
    d.reading_count = d.run_count;
    for (int k = 0; k < d.unihan_count; ++k) {
        const int syllable = d.unihan[k].syllables[d.unihan[k].in_text];
        if (d.reading_of_syllable[syllable] != 0)
            continue;
        d.syllable_of_reading[++d.reading_count] = syllable;
        d.reading_of_syllable[syllable] = d.reading_count;
    }
}

// The characters of a code, as converters make it and as Unicode's source data gives it.
struct mappings {
    char32_t character[2];
    [[nodiscard]] const char32_t *begin() const
    {
        return character;
    }
    [[nodiscard]] const char32_t *end() const
    {
        return character + 2;
    }
};

mappings both_mappings(const data &d, int position)
{
    return {{d.converted[position], d.source[position]}};
}

// words.txt: "가감 n", a word and the marks of what the dictionary says it is. Read once the
// readings are known, which tell what syllables a word may hold: Hanja write the first as a
// reading at a word's start, and each other as a reading inside a word.

struct syllable_sets {
    bool at_start[unicode::syllable_count];
    bool inside[unicode::syllable_count];
};

void gather_syllables(const data &d, syllable_sets &sets)
{
    for (int i = 0; i < d.run_count; ++i) {
        const int listed = number_of(d.runs[i].syllable);
        sets.at_start[rules::at_word_start(listed)] = true;
        sets.inside[listed] = true;
        sets.inside[rules::after_open_syllable(listed)] = true;
    }
}

// The words the text conversion reads by are those that the dictionary has as anything but a verb
// or an adjective alone: nouns, roots of verbs and adjectives, and words that take no endings.
constexpr const char *marks_in_order = "nvra-";

bool is_read_by(const char *marks)
{
    return std::strpbrk(marks, "nra-") != nullptr;
}

void add_word(data &d, const int *syllables, int length)
{
    int node = 0;
    for (int i = 0; i < length; ++i) {
        trie_node &parent = d.nodes[node];
        if (parent.last_child != 0 && d.nodes[parent.last_child].syllable == syllables[i]) {
            node = parent.last_child;
            continue;
        }
        if (d.node_count == most_trie_nodes) {
            fault("words.txt", 0, "more than %d syllables in the trie of words", most_trie_nodes);
            return;
        }
        const int child = d.node_count++;
        d.nodes[child].syllable = syllables[i];
        if (parent.last_child != 0)
            d.nodes[parent.last_child].next_sibling = child;
        else
            parent.first_child = child;
        parent.last_child = child;
        node = child;
    }
    d.nodes[node].ends_word = true;
    ++d.word_count;
}

constexpr int longest_word = 32;

// The syllables of a word, by number, into syllables: how many, or 0 where it is not Hangul
// syllables alone, at most longest_word of them.
int word_syllables(const char *word, int *syllables)
{
    int length = 0;
    for (const char *at = word; *at != '\0'; ++length) {
        char32_t c = 0;
        if (length == longest_word || !take_character(at, c) || !unicode::is_hangul_syllable(c))
            return 0;
        syllables[length] = number_of(c);
    }
    return length;
}

bool marks_in_their_order(const char *marks)
{
    const char *mark = marks;
    for (const char *expected = marks_in_order; *mark != '\0' && *expected != '\0'; ++expected)
        if (*mark == *expected)
            ++mark;
    return *marks != '\0' && *mark == '\0';
}

void read_words(data &d)
{
    auto *const sets = static_cast<syllable_sets *>(std::calloc(1, sizeof(syllable_sets)));
    if (sets == nullptr)
        fail("cannot allocate for", "words.txt");
    gather_syllables(d, *sets);
    data_file file{};
    open_data(file, d, "words.txt");
    d.node_count = 1;
    char previous[sizeof file.line] = "";
    while (next_line(file)) {
        char *const space = std::strchr(file.line, ' ');
        if (space == nullptr) {
            fault(file.path, file.number, "a line is a word, a space and its marks");
            continue;
        }
        *space = '\0'; // the word, then its marks
        const char *const word = file.line;
        const char *const marks = space + 1;
        int syllables[longest_word];
        const int length = word_syllables(word, syllables);
        if (length < 2) {
            fault(file.path, file.number, "%s: not a word of two Hangul syllables or more", word);
            continue;
        }
        if (!marks_in_their_order(marks))
            fault(file.path, file.number, "%s: the marks are some of \"%s\", in that order", word,
                  marks_in_order);
        for (int i = 0; i < length; ++i)
            if (!(i == 0 ? sets->at_start : sets->inside)[syllables[i]])
                fault(file.path, file.number, "%s: no Hanja is written %s %s", word,
                      text_of(unicode::first_syllable + static_cast<char32_t>(syllables[i])).bytes,
                      i == 0 ? "at the start of a word" : "inside a word");
        if (std::strcmp(previous, word) >= 0)
            fault(file.path, file.number, "%s: out of order: the words follow their code points",
                  word);
        (void)std::snprintf(previous, sizeof previous, "%s", word);
        if (is_read_by(marks))
            add_word(d, syllables, length);
    }
    std::free(sets);
}

// Indexing: the Hanja and the characters by unified form, with their readings and first codes.
void index_hanja(data &d)
{
    for (int p = 0; p < hanja_codes; ++p) {
        const int hanja = form_index(d, d.source[p]);
        const int as_converted = form_index(d, d.converted[p]);
        add_reading(d.readings_of_hanja[hanja], d.run_of[p]);
        if (d.first_code_of_hanja[hanja] == 0)
            d.first_code_of_hanja[hanja] = p + 1;
        add_reading(d.readings_of_character[hanja], d.run_of[p]);
        if (as_converted != hanja)
            add_reading(d.readings_of_character[as_converted], d.run_of[p]);
        for (const char32_t c : both_mappings(d, p)) {
            if (unified_form(d, c) != c)
                d.code_of_compatibility_ideograph[unicode::hanja_block_index(c)] = p + 1;
            if (const int form = form_index(d, c); d.first_code_of_character[form] == 0)
                d.first_code_of_character[form] = p + 1;
        }
    }
}

// Checking what the files state together, once each has been read and the Hanja indexed.

// Each repeat of a Hanja under a further reading is written as a compatibility ideograph, and only
// a repeat is: so every Hanja has exactly one code written as its unified ideograph, and the
// paragraphs' figures of compatibility ideographs count the further readings.
void check_repeats(const data &d)
{
    int unified_codes[hanja_block_size] = {};
    for (int p = 0; p < hanja_codes; ++p)
        if (unified_form(d, d.converted[p]) == d.converted[p])
            ++unified_codes[form_index(d, d.source[p])];
    for (int i = 0; i < hanja_block_size; ++i)
        if (d.first_code_of_hanja[i] != 0 && unified_codes[i] != 1)
            fault("readings.txt", d.runs[d.run_of[d.first_code_of_hanja[i] - 1]].line,
                  "%s: %d of the codes of this Hanja are written as its unified ideograph, not "
                  "one",
                  name_of_hanja(d, d.first_code_of_hanja[i] - 1).text, unified_codes[i]);
}

// A character stands for one Hanja: its codes, by either mapping, are all codes of it.
void check_characters(const data &d)
{
    for (int p = 0; p < hanja_codes; ++p)
        for (const char32_t c : both_mappings(d, p)) {
            const int index = unicode::hanja_block_index(c);
            const int code = d.code_of_compatibility_ideograph[index];
            if (unified_form(d, c) != c && code != p + 1)
                fault("readings.txt", d.runs[d.run_of[p]].line, "U+%04X stands for %04X and %04X",
                      static_cast<unsigned>(c), code_of_position(p), code_of_position(code - 1));
            const int first = d.first_code_of_character[form_index(d, c)] - 1;
            if (form_index(d, d.source[first]) != form_index(d, d.source[p]))
                fault("readings.txt", d.runs[d.run_of[p]].line,
                      "U+%04X stands for two Hanja, at %04X and %04X",
                      static_cast<unsigned>(unified_form(d, c)), code_of_position(first),
                      code_of_position(p));
        }
}

// Every syllable that the rules make of a reading must be one of KS X 1001, to be written in
// EUC-KR too.
void check_rule_syllables(const data &d)
{
    for (int i = 0; i < d.run_count; ++i) {
        const int listed = number_of(d.runs[i].syllable);
        const int made[] = {rules::at_word_start(listed), rules::after_open_syllable(listed),
                            rules::before_d_or_j(listed)};
        for (const int syllable : made)
            if (d.slot_of_syllable[syllable] == 0)
                fault("readings.txt", d.runs[i].line,
                      "%s: the rules make it %s, which KS X 1001 lacks",
                      name_of_run(d.runs[i]).text,
                      text_of(unicode::first_syllable + static_cast<char32_t>(syllable)).bytes);
    }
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

// A table of 16-bit numbers, in a byte string.
struct entries {
    unsigned char bytes[2 * 0x8000] = {}; // an entry that none sets is 0, as none
    int count = 0;
};

void set_entry(entries &table, int i, std::uint16_t value)
{
    const auto at = 2 * static_cast<std::size_t>(i);
    table.bytes[at] = static_cast<unsigned char>(value & 0xFF);
    table.bytes[at + 1] = static_cast<unsigned char>(value >> 8);
    if (i >= table.count)
        table.count = i + 1;
}

void write_entries(output &out, const char *name, const entries &table)
{
    write_bytes(out, "unsigned char", name, table.bytes, 2 * table.count);
}

// Strings back to back, the empty one first, each ended by a zero byte; the same string is
// stored once. The strings written fit by far: a Hanja list holds at most 64 Hanja.
struct string_pool {
    unsigned char bytes[0x10000] = {0}; // the empty string, at tables::empty_string
    int size = 1;
    int starts[0x1000] = {tables::empty_string};
    int count = 1;
};

std::uint16_t add_string(string_pool &pool, const char *string, std::size_t length)
{
    if (pool.size + length + 1 > sizeof pool.bytes ||
        pool.count == static_cast<int>(sizeof pool.starts / sizeof pool.starts[0])) {
        (void)std::fputs("make_tables: more strings than a table of them holds\n", stderr);
        std::exit(EXIT_FAILURE);
    }
    for (int i = 0; i < pool.count; ++i)
        if (std::memcmp(pool.bytes + pool.starts[i], string, length + 1) == 0)
            return static_cast<std::uint16_t>(pool.starts[i]);
    const int at = pool.size;
    std::memcpy(pool.bytes + at, string, length + 1);
    pool.size += static_cast<int>(length) + 1;
    pool.starts[pool.count++] = at;
    return static_cast<std::uint16_t>(at);
}

void write_pool(output &out, const char *name, const string_pool &pool)
{
    write_bytes(out, "char", name, pool.bytes, pool.size);
}

// A string of syllables, in EUC-KR or in UTF-8.
struct syllables_text {
    char bytes[4 * most_readings + 1];
    std::size_t length = 0;
};

syllables_text euc_kr_text(const data &d, const readings &r)
{
    syllables_text text;
    for (int i = 0; i < r.count; ++i) {
        text.bytes[text.length++] = static_cast<char>(d.runs[r.run[i]].code >> 8);
        text.bytes[text.length++] = static_cast<char>(d.runs[r.run[i]].code & 0xFF);
    }
    text.bytes[text.length] = '\0';
    return text;
}

syllables_text utf8_text(const data &d, const readings &r)
{
    syllables_text text;
    for (int i = 0; i < r.count; ++i)
        text.length += static_cast<std::size_t>(
            unicode::encode_utf8(d.runs[r.run[i]].syllable, text.bytes + text.length));
    text.bytes[text.length] = '\0';
    return text;
}

// The Hanja of each syllable, for lookup_hanja and lookup_hanja_utf8.
void write_lists(output &out, const data &d)
{
    entries euc_kr_at;
    entries utf8_at;
    entries slot_of_syllable;
    string_pool euc_kr;
    string_pool utf8;
    for (int slot = 0; slot < syllable_codes; ++slot) {
        set_entry(euc_kr_at, slot, tables::empty_string);
        set_entry(utf8_at, slot, tables::empty_string);
    }
    for (int i = 0; i < d.run_count; ++i) {
        const run &r = d.runs[i];
        char list[4 * 64 + 1];
        std::size_t length = 0;
        for (int p = r.first; p < r.first + r.length; ++p) {
            list[length++] = static_cast<char>(code_of_position(p) >> 8);
            list[length++] = static_cast<char>(code_of_position(p) & 0xFF);
        }
        list[length] = '\0';
        const int slot = tables::syllable_slot(r.code >> 8, r.code & 0xFF);
        set_entry(euc_kr_at, slot, add_string(euc_kr, list, length));
        length = 0;
        for (int p = r.first; p < r.first + r.length; ++p)
            length += static_cast<std::size_t>(unicode::encode_utf8(d.converted[p], list + length));
        list[length] = '\0';
        set_entry(utf8_at, slot, add_string(utf8, list, length));
    }
    for (int syllable = 0; syllable < unicode::syllable_count; ++syllable)
        set_entry(slot_of_syllable, syllable, d.slot_of_syllable[syllable]);
    write_pool(out, "euc_kr_lists", euc_kr);
    write_entries(out, "euc_kr_list_at", euc_kr_at);
    write_pool(out, "utf8_lists", utf8);
    write_entries(out, "utf8_list_at", utf8_at);
    write_entries(out, "slot_of_syllable", slot_of_syllable);
}

// The readings of each Hanja, for lookup_reading, lookup_readings and lookup_readings_utf8.
void write_readings(output &out, const data &d)
{
    entries reading_at;
    entries readings_at;
    entries utf8_at;
    string_pool euc_kr;
    string_pool utf8;
    for (int p = 0; p < hanja_codes; ++p) {
        readings own;
        add_reading(own, d.run_of[p]);
        syllables_text text = euc_kr_text(d, own);
        set_entry(reading_at, p, add_string(euc_kr, text.bytes, text.length));
        text = euc_kr_text(d, d.readings_of_hanja[form_index(d, d.source[p])]);
        set_entry(readings_at, p, add_string(euc_kr, text.bytes, text.length));
    }
    for (int i = 0; i < hanja_block_size; ++i) {
        const char32_t c = unicode::hanja_block_character(i);
        std::uint16_t at =
            unicode::is_ideograph(c) ? tables::empty_string : tables::not_an_ideograph;
        // Most characters of the blocks are no Hanja of KS X 1001, and read as the empty string.
        const int form = form_index(d, c);
        if (unicode::is_ideograph(c) && form >= 0 && d.readings_of_character[form].count > 0) {
            const syllables_text text = utf8_text(d, d.readings_of_character[form]);
            at = add_string(utf8, text.bytes, text.length);
        }
        set_entry(utf8_at, i, at);
    }
    write_pool(out, "euc_kr_readings", euc_kr);
    write_entries(out, "euc_kr_reading_at", reading_at);
    write_entries(out, "euc_kr_readings_at", readings_at);
    write_pool(out, "utf8_readings", utf8);
    write_entries(out, "utf8_readings_at", utf8_at);
}

// Hanja in running text. Each Hanja of a text reads as one syllable: a code of KS X 1001, and a
// compatibility ideograph that stands for one, as the syllable it is listed under; a unified
// ideograph as the main reading of the Hanja it is, or stands for. Each of those syllables has a
// record of its forms, by the number of its run, and each Hanja an entry that gives the record
// with what the rules ask of it.

constexpr char32_t bu_hanja = 0x4E0D; // 不

// The entry of a Hanja read as a reading, by number.
std::uint16_t entry_of_reading(const data &d, int reading, bool bu)
{
    const int listed = d.syllable_of_reading[reading];
    return static_cast<std::uint16_t>(
        reading | (bu ? tables::is_bu : 0) |
        (rules::is_ryeol_or_ryul(listed) ? tables::is_ryeol : 0) |
        (rules::opens_ryeol(listed) ? tables::opens_ryeol : 0) |
        (rules::shortens_bul(listed) ? tables::shortens_bul : 0) |
        (rules::at_word_start(listed) != listed ? tables::starts_otherwise : 0));
}

// The entry of the Hanja at a position, read as the syllable of a run.
std::uint16_t text_entry(const data &d, int position, int run)
{
    const bool bu = form_index(d, d.source[position]) == unicode::hanja_block_index(bu_hanja);
    return entry_of_reading(d, run + 1, bu);
}

// The entry of an ideograph beyond KS X 1001, read as the reading it takes in text.
std::uint16_t unihan_entry(const data &d, const unihan_ideograph &u)
{
    return entry_of_reading(d, d.reading_of_syllable[u.syllables[u.in_text]], false);
}

// The Hanja that a unified ideograph of a text stands for, whose main reading it reads as, where
// KS X 1001 lists it under more than one syllable; -1 for any other character.
int hanja_of_more_readings(const data &d, char32_t c)
{
    const int index = unicode::hanja_block_index(c);
    if (!unicode::is_ideograph(c) || d.code_of_compatibility_ideograph[index] != 0)
        return -1;
    const int form = form_index(d, c);
    if (form < 0 || d.first_code_of_character[form] == 0)
        return -1;
    const int hanja = form_index(d, d.source[d.first_code_of_character[form] - 1]);
    return d.readings_of_hanja[hanja].count > 1 ? hanja : -1;
}

std::uint16_t text_entry_of_character(const data &d, char32_t c)
{
    const int index = unicode::hanja_block_index(c);
    if (!unicode::is_ideograph(c))
        return 0;
    if (const int code = d.code_of_compatibility_ideograph[index]; code != 0)
        return text_entry(d, code - 1, d.run_of[code - 1]);
    const int form = form_index(d, c);
    if (form < 0 || d.first_code_of_character[form] == 0) {
        // An ideograph that KS X 1001 lacks: Unihan's reading, where it gives one.
        const int unihan = d.unihan_of_character[index];
        return unihan != 0 ? unihan_entry(d, d.unihan[unihan - 1]) : 0;
    }
    const int position = d.first_code_of_character[form] - 1;
    const int hanja = form_index(d, d.source[position]);
    const readings &r = d.readings_of_hanja[hanja];
    if (r.count == 1)
        return text_entry(d, position, r.run[0]);
    return static_cast<std::uint16_t>(text_entry(d, position, d.main_reading_of[hanja] - 1) |
                                      tables::has_other_readings);
}

// A syllable's forms, as the rules make them of its reading, in both encodings; in EUC-KR 0 for
// one that KS X 1001 lacks, which only the readings of ideographs beyond it may be made.
void write_forms(const data &d, int reading, int listed, unsigned char *utf8, unsigned char *euc_kr)
{
    const int forms[tables::form_count] = {listed, rules::at_word_start(listed),
                                           rules::after_open_syllable(listed),
                                           rules::before_d_or_j(listed)};
    for (int f = 0; f < tables::form_count; ++f) {
        const std::size_t at =
            static_cast<std::size_t>(reading) * tables::form_count + static_cast<std::size_t>(f);
        const char32_t c = unicode::first_syllable + static_cast<char32_t>(forms[f]);
        unicode::encode_utf8(c, reinterpret_cast<char *>(utf8 + tables::utf8_form_size * at));
        const int slot = d.slot_of_syllable[forms[f]];
        const unsigned code = slot != 0 ? code_of_slot(slot - 1) : 0;
        euc_kr[tables::euc_kr_form_size * at] = static_cast<unsigned char>(code >> 8);
        euc_kr[tables::euc_kr_form_size * at + 1] = static_cast<unsigned char>(code & 0xFF);
    }
}

// The syllables of Hangul in EUC-KR text: those of KS X 1001, by slot, and those that CP949 adds,
// all the others, in the order of their numbers, at its further codes in their order.
void write_text_tables(output &out, const data &d)
{
    constexpr int readings = syllable_codes + 1;
    unsigned char utf8_forms[tables::utf8_form_size * tables::form_count * readings] = {};
    unsigned char euc_kr_forms[tables::euc_kr_form_size * tables::form_count * readings] = {};
    entries euc_kr_reading;
    entries utf8_reading;
    entries syllable_of_slot;
    entries syllable_of_extension;
    for (int r = 1; r <= d.reading_count; ++r)
        write_forms(d, r, d.syllable_of_reading[r], utf8_forms, euc_kr_forms);
    for (int p = 0; p < hanja_codes; ++p)
        set_entry(euc_kr_reading, p, text_entry(d, p, d.run_of[p]));
    for (int i = 0; i < hanja_block_size; ++i)
        set_entry(utf8_reading, i, text_entry_of_character(d, unicode::hanja_block_character(i)));
    for (int slot = 0; slot < syllable_codes; ++slot)
        set_entry(syllable_of_slot, slot,
                  static_cast<std::uint16_t>(number_of(d.syllable_of_slot[slot])));
    int extension = 0;
    for (int syllable = 0; syllable < unicode::syllable_count; ++syllable)
        if (d.slot_of_syllable[syllable] == 0)
            set_entry(syllable_of_extension, extension++, static_cast<std::uint16_t>(syllable));
    const int written = d.reading_count + 1;
    write_bytes(out, "char", "utf8_forms", utf8_forms,
                static_cast<int>(tables::utf8_form_size) * tables::form_count * written);
    write_bytes(out, "char", "euc_kr_forms", euc_kr_forms,
                static_cast<int>(tables::euc_kr_form_size) * tables::form_count * written);
    write_entries(out, "euc_kr_reading", euc_kr_reading);
    write_entries(out, "utf8_reading", utf8_reading);
    write_entries(out, "syllable_of_slot", syllable_of_slot);
    write_entries(out, "syllable_of_extension", syllable_of_extension);
}

// The trie of words, its nodes numbered as a breadth-first walk meets them, so that the children of
// each node follow one another and those of the next node follow them: a node gives its syllable,
// whether a word ends there and its first child, and the one after it where its children end. A
// last node gives where the children of the others end.
void write_words(output &out, const data &d)
{
    auto *const order = static_cast<int *>(std::calloc(most_trie_nodes, sizeof(int)));
    auto *const trie = static_cast<unsigned char *>(std::calloc(most_trie_nodes + 1, 4));
    if (order == nullptr || trie == nullptr)
        fail("cannot allocate for", "words.txt");
    int count = 1; // order[0] is the root
    int next_child = 1;
    for (int walked = 0; walked < count; ++walked) {
        const trie_node &node = d.nodes[order[walked]];
        const auto packed = static_cast<std::uint32_t>(node.syllable) |
                            (node.ends_word ? tables::ends_word : 0U) |
                            static_cast<std::uint32_t>(next_child) << tables::first_child_shift;
        for (int i = 0; i < 4; ++i)
            trie[4 * walked + i] = static_cast<unsigned char>(packed >> (8 * i));
        for (int child = node.first_child; child != 0; child = d.nodes[child].next_sibling) {
            order[count++] = child;
            ++next_child;
        }
    }
    const auto last = static_cast<std::uint32_t>(next_child) << tables::first_child_shift;
    for (int i = 0; i < 4; ++i)
        trie[4 * count + i] = static_cast<unsigned char>(last >> (8 * i));
    write_bytes(out, "unsigned char", "word_trie", trie, 4 * (count + 1));
    // The root's children, the first syllables of words, come first after it, in order.
    entries roots;
    for (int syllable = 0; syllable < unicode::syllable_count; ++syllable)
        set_entry(roots, syllable, 0);
    int node = 1;
    for (int child = d.nodes[0].first_child; child != 0; child = d.nodes[child].next_sibling)
        set_entry(roots, d.nodes[child].syllable, static_cast<std::uint16_t>(node++));
    write_entries(out, "word_roots", roots);
    std::free(trie);
    std::free(order);
}

// The syllables that the list has as prefixes: those that start many of its words of three
// syllables or more that are made of them and another of its words, as 신 starts 신세대. By
// syllable, a bit each.

int child_in_trie(const data &d, int node, int syllable)
{
    for (int child = d.nodes[node].first_child; child != 0; child = d.nodes[child].next_sibling)
        if (d.nodes[child].syllable == syllable)
            return child;
    return 0;
}

// Counts, for each word from the node on, its path so far being `path`, whether its tail after
// the first syllable is a word too. Recursion as deep as the longest word.
void count_prefixes( // NOLINT(misc-no-recursion)
    const data &d, int node, int *path, int length, int *made)
{
    if (d.nodes[node].ends_word && length >= 3) {
        int tail = 0;
        for (int i = 1; i < length && (i == 1 || tail != 0); ++i)
            tail = child_in_trie(d, tail, path[i]);
        if (tail != 0 && d.nodes[tail].ends_word)
            ++made[path[0]];
    }
    for (int child = d.nodes[node].first_child; child != 0 && length < longest_word;
         child = d.nodes[child].next_sibling) {
        path[length] = d.nodes[child].syllable;
        count_prefixes(d, child, path, length + 1, made);
    }
}

void write_prefixes(output &out, const data &d)
{
    auto *const made = static_cast<int *>(std::calloc(unicode::syllable_count, sizeof(int)));
    if (made == nullptr)
        fail("cannot allocate for", "words.txt");
    int path[longest_word];
    count_prefixes(d, 0, path, 0, made);
    unsigned char bits[(unicode::syllable_count + 7) / 8] = {};
    for (int syllable = 0; syllable < unicode::syllable_count; ++syllable)
        if (made[syllable] >= tables::words_after_a_prefix)
            bits[syllable / 8] =
                static_cast<unsigned char>(bits[syllable / 8] | 1U << (syllable % 8));
    write_bytes(out, "unsigned char", "prefixes", bits, static_cast<int>(sizeof bits));
    std::free(made);
}

// The readings of each unified ideograph that reads as the main reading of a Hanja of more: its
// readings, the main one first, then the others in code order, but for those that a rule makes of
// another, as 율 of 률 and 부 of 불, which the rules decide. With each, the reading that is written
// for it as listed: itself, or, for one that the initial-sound rule makes of another, as 연 of 련
// for 聯, that other. By the character's place in the blocks, in order.
void write_other_readings(output &out, const data &d)
{
    entries at;
    entries places;
    entries lists;
    int count = 0;
    const auto add = [&lists](int reading, int listed) {
        set_entry(lists, lists.count, static_cast<std::uint16_t>(reading));
        set_entry(lists, lists.count, static_cast<std::uint16_t>(listed));
    };
    for (int i = 0; i < hanja_block_size; ++i) {
        const int hanja = hanja_of_more_readings(d, unicode::hanja_block_character(i));
        if (hanja < 0)
            continue;
        const readings &r = d.readings_of_hanja[hanja];
        const int main_run = d.main_reading_of[hanja] - 1;
        set_entry(places, count, static_cast<std::uint16_t>(i));
        set_entry(at, count++, static_cast<std::uint16_t>(lists.count));
        add(main_run + 1, main_run + 1);
        for (int k = 0; k < r.count; ++k) {
            const int syllable = number_of(d.runs[r.run[k]].syllable);
            bool made_by_a_rule = false;
            int listed = r.run[k];
            for (int other = 0; other < r.count; ++other) {
                const int of = number_of(d.runs[r.run[other]].syllable);
                made_by_a_rule |= of != syllable && (rules::after_open_syllable(of) == syllable ||
                                                     rules::before_d_or_j(of) == syllable);
                if (of != syllable && rules::at_word_start(of) == syllable)
                    listed = r.run[other];
            }
            if (r.run[k] != main_run && !made_by_a_rule)
                add(r.run[k] + 1, listed + 1);
        }
        set_entry(lists, lists.count, 0);
    }
    write_entries(out, "other_readings_of", places);
    write_entries(out, "other_readings_at", at);
    write_entries(out, "other_readings", lists);
    (void)std::fprintf(out.file, "const int other_readings_count = %d;\n\n", count);
}

// For a dictionary of words in Hanja: the syllables of each reading's forms; the unified
// ideograph of each code, as Unicode's source data gives it; and that of each compatibility
// ideograph, by its place among them, four bytes each, 0 for a code point unassigned.
void write_for_words(output &out, const data &d)
{
    entries syllables;
    for (int r = 1; r <= d.reading_count; ++r) {
        const int listed = d.syllable_of_reading[r];
        const int forms[tables::form_count] = {listed, rules::at_word_start(listed),
                                               rules::after_open_syllable(listed),
                                               rules::before_d_or_j(listed)};
        for (int f = 0; f < tables::form_count; ++f)
            set_entry(syllables, r * tables::form_count + f, static_cast<std::uint16_t>(forms[f]));
    }
    entries unified_of_code;
    for (int p = 0; p < hanja_codes; ++p)
        set_entry(unified_of_code, p, static_cast<std::uint16_t>(unified_form(d, d.source[p])));
    constexpr int compatibility_size =
        unicode::size_of(unicode::hanja_blocks[1]) + unicode::size_of(unicode::hanja_blocks[2]);
    unsigned char unified_of_compatibility[4 * compatibility_size] = {};
    for (int i = 0; i < compatibility_size; ++i) {
        const char32_t c =
            unicode::hanja_block_character(unicode::size_of(unicode::hanja_blocks[0]) + i);
        const char32_t unified = unicode::is_ideograph(c) ? unified_form(d, c) : 0;
        for (int b = 0; b < 4; ++b)
            unified_of_compatibility[4 * i + b] = static_cast<unsigned char>(unified >> (8 * b));
    }
    write_entries(out, "reading_syllables", syllables);
    write_entries(out, "unified_of_code", unified_of_code);
    write_bytes(out, "unsigned char", "unified_of_compatibility", unified_of_compatibility,
                4 * compatibility_size);
}

// The ideographs beyond KS X 1001, for -x and for text: each one's code point, four bytes, low
// byte first, in order, with its entry in text and its readings in UTF-8.
void write_unihan_readings(output &out, const data &d)
{
    unsigned char ideographs[4 * most_unihan_ideographs] = {};
    entries in_text;
    entries readings_at;
    string_pool readings;
    for (int k = 0; k < d.unihan_count; ++k) {
        const unihan_ideograph &u = d.unihan[k];
        for (int b = 0; b < 4; ++b)
            ideographs[4 * k + b] = static_cast<unsigned char>(u.c >> (8 * b));
        set_entry(in_text, k, unihan_entry(d, u));
        char text[4 * most_readings + 1];
        std::size_t length = 0;
        for (int r = 0; r < u.count; ++r)
            length += static_cast<std::size_t>(unicode::encode_utf8(
                unicode::first_syllable + static_cast<char32_t>(u.syllables[r]), text + length));
        text[length] = '\0';
        set_entry(readings_at, k, add_string(readings, text, length));
    }
    write_bytes(out, "unsigned char", "unihan_ideographs", ideographs, 4 * d.unihan_count);
    write_entries(out, "unihan_entries", in_text);
    write_pool(out, "unihan_readings", readings);
    write_entries(out, "unihan_readings_at", readings_at);
    (void)std::fprintf(out.file, "const int unihan_count = %d;\n\n", d.unihan_count);
}

// The ideographs beyond KS X 1001 of each syllable, in order, as chains through their readings:
// the first and the last of each syllable, and after each the next, by number + 1, 0 for none.
struct unihan_chains {
    static constexpr int most = most_unihan_ideographs * most_readings;
    int first[unicode::syllable_count];
    int last[unicode::syllable_count];
    int next[most];
    int ideograph[most];
};

void chain_unihan(const data &d, unihan_chains &chains)
{
    int count = 0;
    for (int k = 0; k < d.unihan_count; ++k)
        for (int r = 0; r < d.unihan[k].count; ++r) {
            const int syllable = d.unihan[k].syllables[r];
            const int last = chains.last[syllable];
            if (last != 0 && chains.ideograph[last - 1] == k)
                continue; // two readings alike
            chains.ideograph[count++] = k;
            (last != 0 ? chains.next[last - 1] : chains.first[syllable]) = count;
            chains.last[syllable] = count;
        }
}

// For each syllable that an ideograph beyond KS X 1001 reads as, in order, its Hanja: those that
// KS X 1001 lists, then those ideographs, in code point order, in UTF-8.
void write_unihan_lists(output &out, const data &d)
{
    auto *const chains = static_cast<unihan_chains *>(std::calloc(1, sizeof(unihan_chains)));
    if (chains == nullptr)
        fail("cannot allocate for", "unihan_readings.txt");
    chain_unihan(d, *chains);
    entries syllables;
    entries lists_at;
    string_pool lists;
    int count = 0;
    for (int syllable = 0; syllable < unicode::syllable_count; ++syllable) {
        if (chains->first[syllable] == 0)
            continue;
        char list[4 * 64 + 4 * most_unihan_ideographs];
        std::size_t length = 0;
        const int reading = d.reading_of_syllable[syllable];
        if (reading != 0 && reading <= d.run_count) {
            const run &r = d.runs[reading - 1];
            for (int p = r.first; p < r.first + r.length; ++p)
                length +=
                    static_cast<std::size_t>(unicode::encode_utf8(d.converted[p], list + length));
        }
        for (int link = chains->first[syllable]; link != 0; link = chains->next[link - 1])
            length += static_cast<std::size_t>(
                unicode::encode_utf8(d.unihan[chains->ideograph[link - 1]].c, list + length));
        list[length] = '\0';
        set_entry(syllables, count, static_cast<std::uint16_t>(syllable));
        set_entry(lists_at, count++, add_string(lists, list, length));
    }
    write_entries(out, "unihan_list_syllables", syllables);
    write_pool(out, "unihan_lists", lists);
    write_entries(out, "unihan_list_at", lists_at);
    (void)std::fprintf(out.file, "const int unihan_list_count = %d;\n\n", count);
    std::free(chains);
}

void write_tables(const data &d, const char *path)
{
    output out{path, std::fopen(path, "w")};
    if (out.file == nullptr)
        fail("cannot write", out.path);
    // The trie of words is a string longer than the 65536 bytes that the standard asks compilers to
    // take, which GCC and Clang take as fast as a shorter one.
    (void)std::fputs("// Written by make_tables from the data files: change those, not this.\n\n"
                     "#include \"tables.h\"\n\n"
                     "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n\n"
                     "namespace hanja::tables\n{\n\n",
                     out.file);
    write_lists(out, d);
    write_readings(out, d);
    write_text_tables(out, d);
    write_words(out, d);
    write_prefixes(out, d);
    write_other_readings(out, d);
    write_for_words(out, d);
    write_unihan_readings(out, d);
    write_unihan_lists(out, d);
    (void)std::fputs("} // namespace hanja::tables\n", out.file);
    if (std::ferror(out.file) != 0 || std::fclose(out.file) != 0)
        fail("cannot write", out.path);
}

// Each phase goes on only from data that the phase before it found sound.
bool sound()
{
    if (faults == 0)
        return true;
    if (faults > most_faults_told)
        (void)std::fprintf(stderr, "make_tables: %d faults in all\n", faults);
    return false;
}

} // namespace

// The phases, in their order.
int make_tables(data &d, const char *output_path)
{
    read_syllables(d);
    read_compatibility(d);
    read_readings(d);
    if (!sound())
        return EXIT_FAILURE;
    index_hanja(d);
    check_repeats(d);
    check_characters(d);
    read_main_readings(d);
    check_rule_syllables(d);
    if (!sound())
        return EXIT_FAILURE;
    read_words(d);
    read_unihan(d);
    if (!sound())
        return EXIT_FAILURE;
    number_readings(d);
    write_tables(d, output_path);
    return EXIT_SUCCESS;
}

int main(int argc, char *argv[])
{
    if (argc != 3) {
        (void)std::fputs("usage: make_tables DATA_DIRECTORY OUTPUT_FILE\n", stderr);
        return EXIT_FAILURE;
    }
    // Too large for the stack, and allocated by the C library, so that the generator needs no C++
    // library to link against or to load: it is built and run at every build.
    void *const memory = std::calloc(1, sizeof(data));
    if (memory == nullptr)
        fail("cannot allocate for", argv[1]);
    data *const d = new (memory) data();
    d->directory = argv[1];
    const int status = make_tables(*d, argv[2]);
    std::free(memory);
    return status;
}
