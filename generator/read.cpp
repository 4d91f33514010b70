// The table generator's first phase (generator.h): reading the data files, a slip of each named
// with its file and line.

#include "generator.h"

#include <cstdlib>
#include <cstring>

namespace hanja::generator
{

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
    auto *const sets =
        static_cast<syllable_sets *>(allocated(1, sizeof(syllable_sets), "words.txt"));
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

// sound_readings.txt and other_readings.txt: "十月<tab>시월", a word in Hanja, a tab and its
// reading, one Hangul syllable for each Hanja; and, in other_readings.txt, "only 北 배", a reading
// that a Hanja takes only in its words. Read once the Hanja and Unihan's ideographs are known.

// Whether an ideograph has a reading in text: a Hanja of KS X 1001, or one that Unihan reads.
bool read_in_text(const data &d, char32_t c)
{
    const int index = unicode::hanja_block_index(c);
    const int form = form_index(d, c);
    if (form >= 0 && d.first_code_of_character[form] != 0)
        return true;
    return index >= 0 && d.unihan_of_character[index] != 0;
}

// The run of a reading of Hanja c, as a syllable, or -1 where it is none of its readings.
int run_of_reading(const data &d, char32_t c, char32_t syllable)
{
    const int form = form_index(d, c);
    if (form < 0)
        return -1;
    const readings &r = d.readings_of_character[form];
    for (int k = 0; k < r.count; ++k)
        if (d.runs[r.run[k]].syllable == syllable)
            return r.run[k];
    return -1;
}

// Whether what is at `at` is a Hanja, a space and a syllable, and nothing more.
bool take_hanja_and_reading(const char *at, char32_t &hanja, char32_t &syllable)
{
    return take_character(at, hanja) && take(at, " ") && take_character(at, syllable) &&
           *at == '\0';
}

// The run of a reading of a Hanja other than its main one, or -1 where it is none, or is the
// main one.
int run_of_other_reading(const data &d, char32_t hanja, char32_t syllable)
{
    const int form = form_index(d, hanja);
    const int run = run_of_reading(d, hanja, syllable);
    if (form < 0 || run < 0 || d.main_reading_of[form] == 0 || d.main_reading_of[form] == run + 1)
        return -1;
    return run;
}

// "only 北 배": a reading other than the main one of a Hanja of more.
void read_rare_reading(data &d, const data_file &file, const char *at)
{
    char32_t hanja = 0;
    char32_t syllable = 0;
    if (!take_hanja_and_reading(at, hanja, syllable)) {
        fault(file.path, file.number, "\"only\" is followed by a Hanja, a space and a reading");
        return;
    }
    const int run = run_of_other_reading(d, hanja, syllable);
    if (run < 0) {
        fault(file.path, file.number, "%s %s: not a reading of the Hanja other than its main one",
              text_of(hanja).bytes, text_of(syllable).bytes);
        return;
    }
    if (d.rare_count == most_rare_readings)
        fail("too many readings taken only in words in", file.path);
    d.rare[d.rare_count++] = {form_index(d, hanja), run};
}

void read_tool_word(data &d, const data_file &file, bool of_other_readings)
{
    if (d.tool_word_count == most_tool_words)
        fail("too many words in", file.path);
    tool_word &w = d.tool_words[d.tool_word_count];
    w = {};
    const char *at = file.line;
    char32_t c = 0;
    while (*at != '\t' && *at != '\0' && w.length < longest_word && take_character(at, c) &&
           unicode::is_ideograph(c) && read_in_text(d, c))
        w.hanja[w.length++] = unified_form(d, c);
    if (*at != '\t' || w.length == 0) {
        fault(file.path, file.number,
              "a line is a word of ideographs that text reads, a tab and its reading");
        return;
    }
    ++at;
    int syllables = 0;
    while (*at != '\0' && syllables < longest_word && take_character(at, c) &&
           unicode::is_hangul_syllable(c))
        w.syllables[syllables++] = number_of(c);
    if (*at != '\0' || syllables != w.length) {
        fault(file.path, file.number, "the reading is not one Hangul syllable for each Hanja");
        return;
    }
    w.file = of_other_readings ? d.tool_word_paths[1] : d.tool_word_paths[0];
    w.line = file.number;
    w.of_other_readings = of_other_readings;
    ++d.tool_word_count;
}

void read_tool_words(data &d)
{
    const char *const names[] = {"sound_readings.txt", "other_readings.txt"};
    for (int f = 0; f < 2; ++f) {
        const bool of_other_readings = f == 1;
        data_file file{};
        open_data(file, d, names[f]);
        // The words keep the file's path for the checks that come later.
        (void)std::snprintf(d.tool_word_paths[f], sizeof d.tool_word_paths[f], "%s", file.path);
        while (next_line(file)) {
            const char *at = file.line;
            if (of_other_readings && take(at, "only "))
                read_rare_reading(d, file, at);
            else
                read_tool_word(d, file, of_other_readings);
        }
    }
}

// surnames.txt: "金 김", a Hanja and its reading as a surname, other than its main one.
void read_surnames(data &d)
{
    data_file file{};
    open_data(file, d, "surnames.txt");
    while (next_line(file)) {
        char32_t hanja = 0;
        char32_t syllable = 0;
        if (!take_hanja_and_reading(file.line, hanja, syllable)) {
            fault(file.path, file.number, "a line is a Hanja, a space and its reading");
            continue;
        }
        const int run = run_of_other_reading(d, hanja, syllable);
        if (unified_form(d, hanja) != hanja || run < 0) {
            fault(file.path, file.number,
                  "%s %s: not a unified Hanja and a reading of it other than its main one",
                  text_of(hanja).bytes, text_of(syllable).bytes);
            continue;
        }
        d.surname_run_of[form_index(d, hanja)] = run + 1;
    }
}

} // namespace hanja::generator
