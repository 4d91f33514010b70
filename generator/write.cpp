// The table generator's last phase (generator.h): writing the tables of tables.h as C++ source.

#include "generator.h"

#include <cstdlib>
#include <cstring>

namespace hanja::generator
{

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

// Whether a numeral of a unified form, by its place in the blocks that hold the Hanja, reads
// otherwise at a word's start, as 六 륙 does: by its main reading, or its one reading.
bool numeral_starts_otherwise(const data &d, int form)
{
    const int main = d.main_reading_of[form];
    const int listed =
        number_of(d.runs[main != 0 ? main - 1 : d.readings_of_character[form].run[0]].syllable);
    return rules::at_word_start(listed) != listed;
}

// Whether the Hanja of a unified form, by its place in the blocks that hold the Hanja, reads by
// what character it is as well as by its reading: a numeral whose reading a word's start changes,
// as 六 륙, a surname, or the first Hanja of a word of the dictionary that the tool holds.
bool reads_by_character(const data &d, int form)
{
    const char32_t c = unicode::hanja_block_character(form);
    if (d.surname_run_of[form] != 0)
        return true;
    if (rules::is_hanja_digit(c) && numeral_starts_otherwise(d, form))
        return true;
    for (int w = 0; w < d.tool_word_count; ++w)
        if (d.tool_words[w].hanja[0] == c)
            return true;
    return false;
}

// The entry of the Hanja at a position, read as the syllable of a run.
std::uint16_t text_entry(const data &d, int position, int run)
{
    const int form = form_index(d, d.source[position]);
    const bool bu = form == unicode::hanja_block_index(bu_hanja);
    return static_cast<std::uint16_t>(entry_of_reading(d, run + 1, bu) |
                                      (reads_by_character(d, form) ? tables::by_character : 0));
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
    const forms made = forms_of(listed);
    for (int f = 0; f < tables::form_count; ++f) {
        const std::size_t at =
            static_cast<std::size_t>(reading) * tables::form_count + static_cast<std::size_t>(f);
        const char32_t c = unicode::first_syllable + static_cast<char32_t>(made.of[f]);
        unicode::encode_utf8(c, reinterpret_cast<char *>(utf8 + tables::utf8_form_size * at));
        const int slot = d.slot_of_syllable[made.of[f]];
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
    // And a block of 64 entries of no reading after them, for the blocks of code points of three
    // bytes of UTF-8 that hold no Hanja; where each block of them is, by its first 64th.
    constexpr int block = 64;
    set_entry(utf8_reading, hanja_block_size + block - 1, 0);
    entries utf8_block_at;
    for (int b = 0; b < 0x10000 / block; ++b) {
        const int index = unicode::hanja_block_index(static_cast<char32_t>(b * block));
        set_entry(utf8_block_at, b,
                  static_cast<std::uint16_t>(index >= 0 ? index : hanja_block_size));
    }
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
    write_entries(out, "utf8_block_at", utf8_block_at);
    write_entries(out, "syllable_of_slot", syllable_of_slot);
    write_entries(out, "syllable_of_extension", syllable_of_extension);
}

// The trie of words, its nodes numbered as a breadth-first walk meets them, so that the children of
// each node follow one another and those of the next node follow them: a node gives its syllable,
// whether a word ends there and its first child, and the one after it where its children end. A
// last node gives where the children of the others end.
void write_words(output &out, const data &d)
{
    auto *const order = static_cast<int *>(allocated(most_trie_nodes, sizeof(int), "words.txt"));
    auto *const trie = static_cast<unsigned char *>(allocated(most_trie_nodes + 1, 4, "words.txt"));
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
    auto *const made =
        static_cast<int *>(allocated(unicode::syllable_count, sizeof(int), "words.txt"));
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

// The readings that words may read a Hanja of more than one by: the main one first, then the
// others in code order, but for those that a rule makes of another, as 율 of 률 and 부 of 불, which
// the rules decide. With each, the reading that is written for it as listed: itself, or, for one
// that the initial-sound rule makes of another, as 연 of 련 for 聯, that other. How many.
int readings_in_words(const data &d, int hanja, int *reading, int *listed_as)
{
    const readings &r = d.readings_of_hanja[hanja];
    const int main_run = d.main_reading_of[hanja] - 1;
    int count = 0;
    reading[count] = listed_as[count] = main_run + 1;
    ++count;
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
        if (r.run[k] != main_run && !made_by_a_rule) {
            reading[count] = r.run[k] + 1;
            listed_as[count++] = listed + 1;
        }
    }
    return count;
}

// The readings of each unified ideograph that reads as the main reading of a Hanja of more, as
// words may read it, each list ended by 0. By the character's place in the blocks, in order.
void write_other_readings(output &out, const data &d)
{
    entries at;
    entries places;
    entries lists;
    int count = 0;
    for (int i = 0; i < hanja_block_size; ++i) {
        const int hanja = hanja_of_more_readings(d, unicode::hanja_block_character(i));
        if (hanja < 0)
            continue;
        set_entry(places, count, static_cast<std::uint16_t>(i));
        set_entry(at, count++, static_cast<std::uint16_t>(lists.count));
        int reading[most_readings];
        int listed[most_readings];
        const int readings = readings_in_words(d, hanja, reading, listed);
        for (int k = 0; k < readings; ++k) {
            bool only_in_the_tools_words = false;
            for (int r = 0; r < d.rare_count; ++r)
                only_in_the_tools_words |=
                    d.rare[r].hanja == hanja && d.rare[r].run + 1 == reading[k];
            set_entry(
                lists, lists.count,
                static_cast<std::uint16_t>(
                    reading[k] | (only_in_the_tools_words ? tables::only_in_the_tools_words : 0)));
            set_entry(lists, lists.count, static_cast<std::uint16_t>(listed[k]));
        }
        set_entry(lists, lists.count, 0);
    }
    write_entries(out, "other_readings_of", places);
    write_entries(out, "other_readings_at", at);
    write_entries(out, "other_readings", lists);
    (void)std::fprintf(out.file, "const int other_readings_count = %d;\n\n", count);
}

// The pairs of readings that may begin a word of the list, which most runs of Hanja hold none of:
// a bit for each pair of keys, set where a word's first syllable is a form of a reading of the
// first and its second a form of a reading of the second. A Hanja's key is its reading; but one of
// more readings, whose unified ideograph words may read by any, has the key of its main reading
// among those, which stands for all of their readings together; and another, which stands for
// those of them but the main ones, which words that change how a run of two reads have.
struct pair_keys {
    static constexpr int most_syllable_keys = 16;
    int readings;
    int count;
    int *union_key;     // by main reading, 0 for none
    int *others_key;    // by main reading, 0 for none
    bool *in_key;       // of each key, whether a reading is one of it, key * readings + reading
    int *syllable_keys; // of each syllable, the keys it is a form of a reading of
    int *syllable_key_count;
};

std::size_t at_most(int many)
{
    return static_cast<std::size_t>(many);
}

// The keys: each reading's own, and the two of those of more readings whose main reading it is.
void make_keys(const data &d, pair_keys &k)
{
    for (int r = 1; r < k.readings; ++r)
        k.in_key[at_most(r) * at_most(k.readings) + at_most(r)] = true;
    for (int i = 0; i < hanja_block_size; ++i) {
        const int hanja = hanja_of_more_readings(d, unicode::hanja_block_character(i));
        if (hanja < 0)
            continue;
        int reading[most_readings];
        int listed[most_readings];
        const int count = readings_in_words(d, hanja, reading, listed);
        const int main = reading[0];
        if (k.union_key[main] == 0) {
            k.union_key[main] = k.count++;
            k.others_key[main] = k.count++;
        }
        for (int r = 0; r < count; ++r) {
            k.in_key[at_most(k.union_key[main]) * at_most(k.readings) + at_most(reading[r])] = true;
            if (r > 0)
                k.in_key[at_most(k.others_key[main]) * at_most(k.readings) + at_most(reading[r])] =
                    true;
        }
    }
}

void add_syllable_key(pair_keys &k, int syllable, int key)
{
    int *const of = k.syllable_keys + at_most(syllable) * pair_keys::most_syllable_keys;
    int &count = k.syllable_key_count[syllable];
    for (int i = 0; i < count; ++i)
        if (of[i] == key)
            return;
    if (count == pair_keys::most_syllable_keys)
        fail("too many keys of a syllable for", "the pairs of words");
    of[count++] = key;
}

// The keys of each syllable: those of the readings it is a form of.
void key_syllables(const data &d, pair_keys &k)
{
    for (int key = 1; key < k.count; ++key)
        for (int r = 1; r < k.readings; ++r) {
            if (!k.in_key[at_most(key) * at_most(k.readings) + at_most(r)])
                continue;
            for (const int syllable : forms_of(d.syllable_of_reading[r]).of)
                add_syllable_key(k, syllable, key);
        }
}

// Sets the bit of a pair of keys.
void set_pair(unsigned char *pairs, const pair_keys &k, int first, int second)
{
    const std::size_t bit = at_most(first) * at_most(k.count) + at_most(second);
    pairs[bit / 8] = static_cast<unsigned char>(pairs[bit / 8] | 1U << (bit % 8));
}

// Sets the bits of the keys of every first two syllables of a word.
void set_pairs(const data &d, const pair_keys &k, unsigned char *pairs)
{
    const auto keys_of = [&k](int syllable) {
        return k.syllable_keys + at_most(syllable) * pair_keys::most_syllable_keys;
    };
    for (int first = d.nodes[0].first_child; first != 0; first = d.nodes[first].next_sibling) {
        const int s1 = d.nodes[first].syllable;
        for (int second = d.nodes[first].first_child; second != 0;
             second = d.nodes[second].next_sibling) {
            const int s2 = d.nodes[second].syllable;
            for (int a = 0; a < k.syllable_key_count[s1]; ++a)
                for (int b = 0; b < k.syllable_key_count[s2]; ++b)
                    set_pair(pairs, k, keys_of(s1)[a], keys_of(s2)[b]);
        }
    }
}

// The keys that a Hanja, by unified form, has in either encoding: the reading of each of its codes,
// and, where words may read it by any of more, the key of all of them.
int keys_of_hanja(const data &d, const pair_keys &k, char32_t c, int *keys)
{
    int count = 0;
    const int form = form_index(d, c);
    if (form < 0)
        return 0;
    const readings &r = d.readings_of_character[form];
    for (int i = 0; i < r.count; ++i)
        keys[count++] = r.run[i] + 1;
    if (r.count > 1 && d.main_reading_of[form] != 0 && k.union_key[d.main_reading_of[form]] != 0)
        keys[count++] = k.union_key[d.main_reading_of[form]];
    return count;
}

// The pairs of Hanja that may ask for a run to be read by what characters they are: the first two
// of a word of the tool's own dictionary; a place value, 第 or a digit before a numeral that a
// word's start changes, as 六 륙; and a surname before anything.
void set_pairs_of_characters(const data &d, const pair_keys &k, unsigned char *pairs)
{
    int firsts[most_readings + 1];
    int seconds[most_readings + 1];
    const auto set = [&](char32_t a, char32_t b) {
        const int first_count = keys_of_hanja(d, k, a, firsts);
        const int second_count = keys_of_hanja(d, k, b, seconds);
        for (int i = 0; i < first_count; ++i)
            for (int j = 0; j < second_count; ++j)
                set_pair(pairs, k, firsts[i], seconds[j]);
    };
    for (int w = 0; w < d.tool_word_count; ++w)
        set(d.tool_words[w].hanja[0], d.tool_words[w].hanja[1]);
    for (const char32_t numeral : rules::hanja_digits) {
        if (!numeral_starts_otherwise(d, form_index(d, numeral)))
            continue;
        for (const char32_t before : rules::place_values)
            set(before, numeral);
        for (const char32_t before : rules::hanja_digits)
            set(before, numeral);
        set(rules::ordinal, numeral);
    }
    for (int form = 0; form < hanja_block_size; ++form) {
        if (d.surname_run_of[form] == 0)
            continue;
        const int count = keys_of_hanja(d, k, unicode::hanja_block_character(form), firsts);
        for (int i = 0; i < count; ++i)
            for (int second = 1; second < k.count; ++second)
                set_pair(pairs, k, firsts[i], second);
    }
}

void write_word_pairs(output &out, const data &d)
{
    const int readings = d.reading_count + 1;
    const char *const what = "the pairs of words";
    pair_keys k{
        readings,
        readings,
        static_cast<int *>(allocated(at_most(readings), sizeof(int), what)),
        static_cast<int *>(allocated(at_most(readings), sizeof(int), what)),
        static_cast<bool *>(allocated(3 * at_most(readings) * at_most(readings), 1, what)),
        static_cast<int *>(allocated(
            at_most(unicode::syllable_count) * pair_keys::most_syllable_keys, sizeof(int), what)),
        static_cast<int *>(allocated(at_most(unicode::syllable_count), sizeof(int), what))};
    make_keys(d, k);
    key_syllables(d, k);
    const std::size_t bits = at_most(k.count) * at_most(k.count);
    auto *const pairs = static_cast<unsigned char *>(allocated((bits + 7) / 8, 1, what));
    set_pairs(d, k, pairs);
    entries union_of_reading;
    entries others_of_reading;
    for (int r = 0; r < readings; ++r) {
        set_entry(union_of_reading, r, static_cast<std::uint16_t>(k.union_key[r]));
        set_entry(others_of_reading, r, static_cast<std::uint16_t>(k.others_key[r]));
    }
    write_entries(out, "union_key_of_reading", union_of_reading);
    write_entries(out, "others_key_of_reading", others_of_reading);
    write_bytes(out, "unsigned char", "word_pairs", pairs, static_cast<int>((bits + 7) / 8));
    std::memset(pairs, 0, (bits + 7) / 8);
    set_pairs_of_characters(d, k, pairs);
    write_bytes(out, "unsigned char", "character_pairs", pairs, static_cast<int>((bits + 7) / 8));
    (void)std::fprintf(out.file, "const int pair_keys = %d;\n\n", k.count);
    std::free(pairs);
    std::free(k.syllable_key_count);
    std::free(k.syllable_keys);
    std::free(k.in_key);
    std::free(k.others_key);
    std::free(k.union_key);
}

// For a dictionary of words in Hanja: the syllables of each reading's forms; the unified
// ideograph of each code, as Unicode's source data gives it; and that of each compatibility
// ideograph, by its place among them, four bytes each, 0 for a code point unassigned.
void write_for_words(output &out, const data &d)
{
    entries syllables;
    for (int r = 1; r <= d.reading_count; ++r) {
        const forms made = forms_of(d.syllable_of_reading[r]);
        for (int f = 0; f < tables::form_count; ++f)
            set_entry(syllables, r * tables::form_count + f,
                      static_cast<std::uint16_t>(made.of[f]));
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
    auto *const chains =
        static_cast<unihan_chains *>(allocated(1, sizeof(unihan_chains), "unihan_readings.txt"));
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

// The dictionary that the tool holds, in the order of its words' Hanja, the shorter of two that
// start alike first.
bool tool_word_before(const tool_word &a, const tool_word &b)
{
    for (int k = 0; k < a.length && k < b.length; ++k)
        if (a.hanja[k] != b.hanja[k])
            return a.hanja[k] < b.hanja[k];
    return a.length < b.length;
}

void write_tool_words(output &out, const data &d)
{
    int order[most_tool_words];
    for (int w = 0; w < d.tool_word_count; ++w) {
        int at = w;
        for (; at > 0 && tool_word_before(d.tool_words[w], d.tool_words[order[at - 1]]); --at)
            order[at] = order[at - 1];
        order[at] = w;
    }
    static unsigned char bytes[most_tool_words * (2 + 6 * longest_word)];
    int size = 0;
    entries at;
    for (int i = 0; i < d.tool_word_count; ++i) {
        const tool_word &w = d.tool_words[order[i]];
        set_entry(at, i, static_cast<std::uint16_t>(size));
        bool in_euc_kr = true;
        for (int k = 0; k < w.length; ++k)
            in_euc_kr &= d.slot_of_syllable[w.syllables[k]] != 0;
        bytes[size++] = static_cast<unsigned char>(w.length);
        bytes[size++] = in_euc_kr ? 1 : 0;
        for (int k = 0; k < w.length; ++k)
            for (int b = 0; b < 4; ++b)
                bytes[size++] = static_cast<unsigned char>(w.hanja[k] >> (8 * b));
        for (int k = 0; k < w.length; ++k)
            for (int b = 0; b < 2; ++b)
                bytes[size++] = static_cast<unsigned char>(w.syllables[k] >> (8 * b));
    }
    write_bytes(out, "unsigned char", "tool_words", bytes, size);
    write_entries(out, "tool_word_at", at);
    (void)std::fprintf(out.file, "const int tool_word_count = %d;\n\n", d.tool_word_count);
    entries surnames;
    int count = 0;
    for (int form = 0; form < hanja_block_size; ++form) {
        if (d.surname_run_of[form] == 0)
            continue;
        set_entry(surnames, surnames.count, static_cast<std::uint16_t>(form));
        set_entry(surnames, surnames.count, static_cast<std::uint16_t>(d.surname_run_of[form]));
        ++count;
    }
    write_entries(out, "surnames", surnames);
    (void)std::fprintf(out.file, "const int surname_count = %d;\n\n", count);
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
    write_word_pairs(out, d);
    write_tool_words(out, d);
    write_for_words(out, d);
    write_unihan_readings(out, d);
    write_unihan_lists(out, d);
    (void)std::fputs("} // namespace hanja::tables\n", out.file);
    if (std::ferror(out.file) != 0 || std::fclose(out.file) != 0)
        fail("cannot write", out.path);
}

} // namespace hanja::generator
