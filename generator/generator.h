#ifndef HANJA_GENERATOR_H
#define HANJA_GENERATOR_H

// The table generator's one struct of what it read and derived, which its phases hand on, and
// what they share: the faults they tell, KS X 1001's codes, and the names of runs and Hanja in
// messages. The phases are a file each: read.cpp reads the data files, index.cpp indexes the Hanja
// by character and by reading, check.cpp checks what the files state together, and write.cpp
// writes the tables; make_tables.cpp runs them in their order.

#include "rules.h"
#include "tables.h"
#include "unicode.h"

#include <cstdint>
#include <cstdio>

namespace hanja::generator
{

using tables::hanja_codes;
using tables::row_length;
using tables::syllable_codes;
using unicode::hanja_block_size;

// Faults, each on a line of its own: "readings.txt:12: 가 B0A1: ...". Only the count outlives the
// message.
extern int faults;
inline constexpr int most_faults_told = 20;

[[gnu::format(printf, 3, 4)]] void fault(const char *path, int line, const char *format, ...);

// A failure of the system, not of the data: it ends the generator.
[[noreturn]] void fail(const char *what, const char *path);

// Room for count items of a size, zeroed, from the C library, which the generator fails without;
// `what` is what it is for, as a failure names it.
void *allocated(std::size_t count, std::size_t size, const char *what);

// The syllables that the rules make of a reading, by tables::form: as listed, at a word's start,
// after an open syllable and before ㄷ or ㅈ.
struct forms {
    int of[tables::form_count];
};

inline forms forms_of(int listed)
{
    return {{listed, rules::at_word_start(listed), rules::after_open_syllable(listed),
             rules::before_d_or_j(listed)}};
}

// KS X 1001.

inline constexpr unsigned code_of_slot(int slot)
{
    return (tables::first_syllable_lead + slot / row_length) << 8 |
           (tables::first_trail + slot % row_length);
}

inline constexpr unsigned code_of_position(int position)
{
    return (tables::first_hanja_lead + position / row_length) << 8 |
           (tables::first_trail + position % row_length);
}

inline int number_of(char32_t syllable)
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
inline constexpr int most_readings = 8;

struct readings {
    int count = 0;
    int run[most_readings];
};

void add_reading(readings &r, int run);

// A node of the trie of words: its syllable, whether a word ends there, its children and its next
// sibling, by number, 0 for none.
inline constexpr int most_trie_nodes = 1 << 17;

struct trie_node {
    int syllable;
    bool ends_word;
    int first_child;
    int last_child;
    int next_sibling;
};

// An ideograph that KS X 1001 lacks and Unihan reads: its readings, by syllable number, in
// Unihan's order; which of them it reads as in text; its line.
inline constexpr int most_unihan_ideographs = 4096;

struct unihan_ideograph {
    char32_t c;
    int line;
    int count;
    int syllables[most_readings];
    int in_text;
};

// The longest word of the word list and of the dictionary the tool holds, in syllables.
inline constexpr int longest_word = 32;

// A word of the dictionary that the tool holds: its Hanja, by unified form, its reading, by
// syllable number, and where it is written; whether it is of other_readings.txt, whose words read
// a Hanja by another of its readings.
inline constexpr int most_tool_words = 512;

struct tool_word {
    char32_t hanja[longest_word];
    int syllables[longest_word];
    int length;
    const char *file;
    int line;
    bool of_other_readings;
};

// A reading that a Hanja takes only in the words of other_readings.txt: the Hanja by unified form,
// the reading by run.
inline constexpr int most_rare_readings = 32;

struct rare_reading {
    int hanja;
    int run;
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

    // sound_readings.txt and other_readings.txt: the words of the dictionary that the tool holds;
    // and of other_readings.txt, the readings that a Hanja takes only in its words.
    tool_word tool_words[most_tool_words];
    int tool_word_count;
    char tool_word_paths[2][4096];
    rare_reading rare[most_rare_readings];
    int rare_count;

    // surnames.txt: the run + 1 of the reading of each Hanja as a surname, by unified form.
    int surname_run_of[hanja_block_size];
};

// The unified ideograph that c is canonically equivalent to: c itself unless it is a
// compatibility ideograph that stands for another; and its place in the blocks that hold Hanja.
char32_t unified_form(const data &d, char32_t c);
int form_index(const data &d, char32_t c);

// A character as messages show it: itself, in UTF-8; and the names of a run and of a Hanja in
// messages: "가 B0A1", "樂 E4C5".
struct character_text {
    char bytes[5];
};

character_text text_of(char32_t c);

struct name {
    char text[16];
};

name name_of_run(const run &r);
name name_of_hanja(const data &d, int position);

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

inline mappings both_mappings(const data &d, int position)
{
    return {{d.converted[position], d.source[position]}};
}

// The child of a node of the trie of words whose syllable is this one, or 0.
int child_in_trie(const data &d, int node, int syllable);

// The phases.
void read_syllables(data &d);
void read_compatibility(data &d);
void read_readings(data &d);
void read_main_readings(data &d);
void read_words(data &d);
void read_unihan(data &d);
void read_tool_words(data &d);
void read_surnames(data &d);
void index_hanja(data &d);
void number_readings(data &d);
void check_repeats(const data &d);
void check_characters(const data &d);
void check_rule_syllables(const data &d);
void check_tool_words(const data &d);
void write_tables(const data &d, const char *path);

} // namespace hanja::generator

#endif
