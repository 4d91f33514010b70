// The cut of a run of Hanja into words (words.h).
//
// The words of the list that a run holds are found in the trie of their syllables, a Hanja at a
// time, by the forms its readings take: the first of a word at a word's start, the others inside
// one. A reading other than a Hanja's main one is taken only where one word spells the whole run:
// a word of the list that only spells a part of a run may well be another word that happens to be
// spelled so, as 不如 would be 부여. Then the run is cut into words and the Hanja between them:
// those of the dictionary first, the longest at each place from the start; then the cut in which
// the words of the list hold the most, a word of n Hanja counting n * n, with the fewest readings
// other than the main ones, and, where two cuts are as good, the one whose words come first. Of
// the Hanja between words, one alone after a word ends that word, as 令 of 大統領令; at the start
// of the run, or two or more after a word, the first starts one.

#include "words.h"

#include "dictionary.h"
#include "rules.h"
#include "tables.h"
#include "unicode.h"

#include <cstring>

namespace hanja::words
{

using text::longest_read;

// The bit of Hanja i of a run, in the masks of a cut.
constexpr std::uint32_t bit(int i)
{
    return std::uint32_t{1} << (static_cast<unsigned>(i) & 31U);
}

namespace
{

// The trie of words.

std::uint32_t trie_node(int n)
{
    return tables::entry32(tables::word_trie, static_cast<std::size_t>(n));
}

int syllable_of(std::uint32_t node)
{
    return static_cast<int>(node & tables::syllable_mask);
}

int first_child(std::uint32_t node)
{
    return static_cast<int>(node >> tables::first_child_shift);
}

// The child of a node whose syllable is this one, or 0.
[[gnu::always_inline]] inline int child(int parent, int syllable)
{
    if (parent == 0)
        return tables::entry(tables::word_roots, static_cast<std::size_t>(syllable));
    const auto syllable_at = [](int n) { return syllable_of(trie_node(n)); };
    const int end = first_child(trie_node(parent + 1));
    const int n =
        tables::first_not_below(first_child(trie_node(parent)), end, syllable, syllable_at);
    return n < end && syllable_at(n) == syllable ? n : 0;
}

// Readings, by their numbers in the tables of readings in text.

int form_syllable(int reading, tables::form form)
{
    return tables::entry(tables::reading_syllables,
                         static_cast<std::size_t>(reading) * tables::form_count + form);
}

constexpr int most_readings = 8;

// A Hanja's readings, and the one written for each as listed.
struct readings {
    int count;
    std::uint16_t of[most_readings];
    std::uint16_t listed[most_readings];
};

// The readings Hanja i of a run may take: its main one first.
readings readings_of(const run_words &r, int i)
{
    readings found; // NOLINT(cppcoreguidelines-pro-type-member-init): filled as far as counted
    const std::uint16_t entry = r.entries[i];
    found.of[0] = found.listed[0] = entry & tables::reading_bits;
    found.count = 1;
    // Other readings are taken only by a word of the whole run.
    if (!r.chooses_readings || !r.whole || (entry & tables::has_other_readings) == 0)
        return found;
    const int place = tables::first_not_below(
        0, tables::other_readings_count, unicode::hanja_block_index(r.characters[i]), [](int p) {
            return static_cast<int>(
                tables::entry(tables::other_readings_of, static_cast<std::size_t>(p)));
        });
    std::size_t at = tables::entry(tables::other_readings_at, static_cast<std::size_t>(place));
    for (at += 2; found.count < most_readings; at += 2) {
        const std::uint16_t reading = tables::entry(tables::other_readings, at);
        if (reading == 0)
            break;
        // A reading taken only in the tool's own words, which the dictionaries find.
        if ((reading & tables::only_in_the_tools_words) != 0)
            continue;
        found.of[found.count] = reading;
        found.listed[found.count++] = tables::entry(tables::other_readings, at + 1);
    }
    return found;
}

// The words of the list in a run.

// What words of the list may change in a run, where the rules decide it otherwise: the form of
// a Hanja after the first, where a word starts there and the initial-sound rule changes its
// reading; and, where one word spells the whole run, which reading a Hanja takes. Where neither
// can be, the words of the list read the run as the rules do, and need not be looked for.
enum class at_stake { nothing, whole_run, every_word };

at_stake what_words_may_change(const run_words &r)
{
    std::uint16_t after_first = 0;
    for (int i = 1; i < r.count; ++i)
        after_first |= r.entries[i];
    if (r.count >= 3 && (after_first & tables::starts_otherwise) != 0)
        return at_stake::every_word;
    if (r.whole && ((after_first | r.entries[0]) & tables::has_other_readings) != 0)
        return at_stake::whole_run;
    return at_stake::nothing;
}

// A word found: where it starts, its length, how many readings in it are not the main ones, and
// where in the pool the reading and the form of each of its Hanja are.
struct found_word {
    unsigned char start;
    unsigned char length;
    unsigned char other_readings;
    unsigned short at;
};

constexpr int most_found = 256;
constexpr int pool_size = most_found * 8;

// The search of a run for words, and what it found; its arrays are filled as it goes.
struct search {
    const run_words *r;
    const text::around *around;
    bool whole_run_only;
    int start;
    int found_count;
    int pool_used;
    readings of[longest_read];
    std::uint16_t path[longest_read]; // which reading << 2 | form, of each Hanja of the word so far
    found_word found[most_found];
    std::uint16_t pool[pool_size];
};

void keep(search &s, int length, int other_readings)
{
    const run_words &r = *s.r;
    // A reading other than the main one, only in a word of the whole run; and in a run of four,
    // the words of two are the first two and the last two, as the rule of four has them.
    const bool whole_run = r.whole && s.start == 0 && length == r.count;
    if ((other_readings > 0 || s.whole_run_only) && !whole_run)
        return;
    if (r.whole && r.count == 4 && s.start == 1 && length == 2)
        return;
    if (s.found_count == most_found || s.pool_used + length > pool_size)
        return; // bounded: the run is long and full of words, and those found first are kept
    found_word &w = s.found[s.found_count++];
    w.start = static_cast<unsigned char>(s.start);
    w.length = static_cast<unsigned char>(length);
    w.other_readings = static_cast<unsigned char>(other_readings);
    w.at = static_cast<unsigned short>(s.pool_used);
    std::memcpy(s.pool + s.pool_used, s.path, sizeof s.path[0] * static_cast<std::size_t>(length));
    s.pool_used += length;
}

// The form a reading takes in a word, of its syllable as listed: at the word's start, or after an
// open syllable, as the rules have it.
tables::form form_in_word(int listed, bool starts, bool after_open)
{
    if (starts)
        return tables::at_word_start;
    if (rules::is_ryeol_or_ryul(listed) && after_open)
        return tables::after_open_syllable;
    return tables::as_listed;
}

// The forms reading k of Hanja j may take in the word from s.start, given the syllable written
// before it in the word: into forms, how many.
int forms_of(const search &s, int j, int k, int previous, tables::form *forms)
{
    const int length = j - s.start;
    const int listed = form_syllable(s.of[j].of[k], tables::as_listed);
    // The first Hanja of the run starts a word only where the rules have it start one.
    const bool starts = length == 0 && (j > 0 || s.around->starts_word);
    const bool opens = length == 0 ? s.around->opens_ryeol : rules::opens_ryeol(previous);
    forms[0] = form_in_word(listed, starts, opens);
    if ((s.r->entries[j] & tables::is_bu) == 0 || listed != rules::bul)
        return 1;
    forms[1] = tables::before_d_or_j;
    return 2;
}

// Where a word is, as it is being found: from s.start to before Hanja j, at a node of the trie,
// after the syllable written last, and, where that was 不's, the syllable: 부 only before ㄷ or ㅈ,
// and 불 only before any other; with so many readings other than the main ones.
struct word_so_far {
    int j;
    int node;
    int previous;
    int previous_bu;
    int other_readings;
};

void extend(search &s, const word_so_far &w);

// Extends the word by reading k of Hanja j, in each form that it may take there.
void extend_by_reading( // NOLINT(misc-no-recursion)
    search &s, const word_so_far &w, int k)
{
    const int j = w.j;
    const int length = j - s.start;
    const bool is_bu = (s.r->entries[j] & tables::is_bu) != 0;
    tables::form forms[2];
    const int form_count = forms_of(s, j, k, w.previous, forms);
    for (int f = 0; f < form_count; ++f) {
        const int syllable = form_syllable(s.of[j].of[k], forms[f]);
        if (w.previous_bu != 0 && (w.previous_bu == rules::bu) != rules::shortens_bul(syllable))
            continue;
        const int next = child(w.node, syllable);
        if (next == 0)
            continue;
        s.path[length] = static_cast<std::uint16_t>(k << 2 | forms[f]);
        const bool bu = is_bu && form_syllable(s.of[j].of[k], tables::as_listed) == rules::bul;
        extend(s, {j + 1, next, syllable, bu ? syllable : 0, w.other_readings + (k > 0 ? 1 : 0)});
    }
}

// Keeps the word so far, where it is one, and extends it by the Hanja after it. Recursion as deep
// as a run is long, at most longest_read.
void extend( // NOLINT(misc-no-recursion)
    search &s, const word_so_far &w)
{
    const run_words &r = *s.r;
    const int j = w.j;
    const int length = j - s.start;
    if (length >= 2 && (trie_node(w.node) & tables::ends_word) != 0 && w.previous_bu != rules::bu)
        keep(s, length, w.other_readings);
    if (j == r.count || r.entries[j] == 0)
        return;
    // A word that does not start the run is not the whole run: its Hanja take their main readings.
    const int choices = s.start == 0 ? s.of[j].count : 1;
    // A reading that is another's form at a word's start, as 연 is 년's, reads only there.
    const bool starts = length == 0 && (j > 0 || s.around->starts_word);
    for (int k = 0; k < choices; ++k)
        if (starts || s.of[j].listed[k] == s.of[j].of[k])
            extend_by_reading(s, w, k);
}

// Cutting the run into words.

struct score {
    int by_dictionary; // Hanja read by the dictionary
    int by_list;       // the words of the list, n * n each
    int other_readings;

    [[nodiscard]] bool better_than(const score &s) const
    {
        if (by_dictionary != s.by_dictionary)
            return by_dictionary > s.by_dictionary;
        if (by_list != s.by_list)
            return by_list > s.by_list;
        return other_readings < s.other_readings;
    }
};

// What the best cut takes at each place: a word of the caller's dictionary, one of the tool's,
// one of the list, or the one Hanja alone.
struct step {
    const hanja_word *dictionary_word;
    int tool_word; // where in tables::tool_words, -1 for none
    int list_word; // -1 for none
    int length;

    [[nodiscard]] bool by_a_dictionary() const
    {
        return dictionary_word != nullptr || tool_word >= 0;
    }
};

// The cut of a run into words as it is chosen: what the best cut takes at each place, and the
// first place from each on that the dictionary reads.
struct choice {
    step taken[longest_read + 1];
    int next_forced[longest_read + 1];
};

// Starts the cut with the words of the dictionaries, the longest at each place from the start:
// the caller's, where one is given, and else the tool's, where a Hanja of the run may start one of
// its words; whether there are any.
bool take_dictionary_words(const hanja_dictionary *d, bool of_the_tool, const run_words &r,
                           choice &c)
{
    for (int i = 0; i < r.count; ++i)
        c.taken[i] = {nullptr, -1, -1, 1};
    if (d == nullptr && !of_the_tool)
        return false;
    // The ideographs by their unified forms, those without a reading as no ideograph, which ends
    // every word.
    char32_t unified[longest_read];
    for (int i = 0; i < r.count; ++i)
        unified[i] = r.entries[i] != 0 ? dictionary::unified_form(r.characters[i]) : 0;
    bool any_word = false;
    for (int i = 0; i < r.count;) {
        step &taken = c.taken[i];
        if (d != nullptr)
            taken.dictionary_word =
                dictionary::longest_word(*d, unified + i, r.count - i, r.chooses_readings);
        if (taken.dictionary_word != nullptr) {
            taken.length = taken.dictionary_word->length;
        } else if (of_the_tool && (r.entries[i] & tables::by_character) != 0) {
            int length = 0;
            taken.tool_word =
                dictionary::longest_tool_word(unified + i, r.count - i, r.chooses_readings, length);
            taken.length = taken.tool_word >= 0 ? length : 1;
        }
        any_word |= taken.by_a_dictionary();
        i += taken.length;
    }
    return any_word;
}

// A word the second Hanja starts, and whose first syllable the initial-sound rule changes, may
// follow the first Hanja alone only where the list has that one's syllable for a prefix: a word
// of two Hanja within a run is too often another word spelled so, as 林部 would be 임부 in 農林部.
void drop_words_after_a_lone_hanja(search &s)
{
    const run_words &r = *s.r;
    if (r.count < 3 || r.entries[0] == 0 || !r.spelled)
        return;
    const int first = form_syllable(r.entries[0] & tables::reading_bits, tables::at_word_start);
    if ((tables::prefixes[first / 8] >> (first % 8) & 1U) != 0)
        return;
    int kept = 0;
    for (int k = 0; k < s.found_count; ++k) {
        const found_word &w = s.found[k];
        const auto form = static_cast<tables::form>(s.pool[w.at] & 3U);
        const int reading = s.of[w.start].of[s.pool[w.at] >> 2];
        const bool changed =
            form_syllable(reading, form) != form_syllable(reading, tables::as_listed);
        if (w.start != 1 || !changed)
            s.found[kept++] = w;
    }
    s.found_count = kept;
}

void find_list_words(search &s)
{
    const run_words &r = *s.r;
    for (int i = 0; i < r.count; ++i)
        s.of[i] = r.entries[i] != 0 ? readings_of(r, i) : readings{0, {}, {}};
    for (int i = 0; i + 1 < r.count && (i == 0 || !s.whole_run_only); ++i) {
        if (!text::may_begin_a_word(r.entries[i], r.entries[i + 1]))
            continue;
        s.start = i;
        extend(s, {i, 0, unicode::syllable_count, 0, 0});
    }
    drop_words_after_a_lone_hanja(s);
}

// Chooses the best cut, from the end; false where it holds no word.
bool choose_cut(const search &s, choice &c)
{
    const run_words &r = *s.r;
    c.next_forced[r.count] = r.count;
    for (int i = r.count - 1; i >= 0; --i)
        c.next_forced[i] = c.taken[i].by_a_dictionary() ? i : c.next_forced[i + 1];
    score best[longest_read + 1];
    best[r.count] = {0, 0, 0};
    for (int i = r.count - 1; i >= 0; --i) {
        step &taken = c.taken[i];
        if (taken.by_a_dictionary()) {
            best[i] = best[i + taken.length];
            best[i].by_dictionary += taken.length;
            continue;
        }
        best[i] = best[i + 1];
        for (int k = 0; k < s.found_count; ++k) {
            const found_word &w = s.found[k];
            if (w.start != i || c.next_forced[i] < i + w.length)
                continue;
            score with = best[i + w.length];
            with.by_list += w.length * w.length;
            with.other_readings += w.other_readings;
            const bool longer = taken.list_word >= 0 && w.length > s.found[taken.list_word].length;
            if (with.better_than(best[i]) ||
                (!best[i].better_than(with) && (taken.list_word < 0 || longer))) {
                best[i] = with;
                taken.list_word = k;
                taken.length = w.length;
            }
        }
    }
    return best[0].by_dictionary > 0 || best[0].by_list > 0;
}

bool in_a_word(const step &taken)
{
    return taken.by_a_dictionary() || taken.list_word >= 0;
}

// A word of the list in the cut: where it starts, the readings it chooses, and where it ends.
void take_list_word(const search &s, const found_word &w, text::cut &into)
{
    const int i = w.start;
    // The first Hanja of the run starts a word only where the rules have it start one.
    if (i > 0 || s.around->starts_word)
        into.starts |= bit(i);
    for (int k = 0; k < w.length; ++k) {
        if (k == w.length - 1)
            into.word_ends |= bit(i + k);
        const readings &choices = s.of[i + k];
        const int which = s.pool[w.at + k] >> 2;
        if (which == 0)
            continue;
        into.chosen |= bit(i + k);
        into.readings[i + k] = s.r->spelled ? choices.of[which] : choices.listed[which];
    }
}

// The cut chosen, as the rules read it: where words start, which readings words choose and which
// syllables a dictionary says.
void cut_chosen(const search &s, const choice &c, text::cut &into)
{
    const run_words &r = *s.r;
    into = {};
    for (int i = 0; i < r.count;) {
        const step &taken = c.taken[i];
        if (taken.by_a_dictionary()) {
            if (taken.dictionary_word != nullptr)
                dictionary::reading_of(*taken.dictionary_word, into.readings + i);
            else
                dictionary::reading_of_tool_word(taken.tool_word, into.readings + i);
            into.fixed |= (bit(taken.length) - 1) << (static_cast<unsigned>(i) & 31U);
            i += taken.length;
            continue;
        }
        if (taken.list_word >= 0) {
            take_list_word(s, s.found[taken.list_word], into);
            i += taken.length;
            continue;
        }
        int end = i + 1;
        while (end < r.count && !in_a_word(c.taken[end]))
            ++end;
        // After a word, one Hanja alone ends it, and two or more start another.
        if (i == 0 ? s.around->starts_word : end - i >= 2)
            into.starts |= bit(i);
        i = end;
    }
}

// Whether the list holds a word that the run's first Hanja starts, of two or more of its Hanja in
// their main readings, as 金融 금융 of 金融危機, whether the search kept it or not.
bool list_holds_a_word_from_the_first(const search &s)
{
    const run_words &r = *s.r;
    int node = 0;
    bool after_open = s.around->opens_ryeol;
    for (int j = 0; j < r.count && r.entries[j] != 0; ++j) {
        const int reading = r.entries[j] & tables::reading_bits;
        const int listed = form_syllable(reading, tables::as_listed);
        const int syllable = form_syllable(
            reading, form_in_word(listed, j == 0 && s.around->starts_word, after_open));
        node = child(node, syllable);
        if (node == 0)
            return false;
        if (j >= 1 && (trie_node(node) & tables::ends_word) != 0)
            return true;
        after_open = rules::opens_ryeol(syllable);
    }
    return false;
}

// The syllable of the list's word w at its Hanja h, as the list spells it.
int spelled_syllable(const search &s, const found_word &w, int h)
{
    const std::uint16_t path = s.pool[w.at + h];
    return form_syllable(s.of[w.start + h].of[path >> 2], static_cast<tables::form>(path & 3U));
}

// Whether the cut reads a Hanja of more than one reading by a guess: where the list holds another
// word in the Hanja of the one that the cut takes, as it holds both 행렬 and 항렬 for 行列, and no
// dictionary tells which. Two readings that spell one word are no guess: 羅列 is 나열 as 羅 read
// 나, and as 라 at a word's start.
bool is_a_guess(const search &s, const choice &c)
{
    const run_words &r = *s.r;
    for (int i = 0; i < r.count; i += c.taken[i].length) {
        const int chosen = c.taken[i].list_word;
        if (chosen < 0)
            continue;
        const found_word &w = s.found[chosen];
        for (int k = 0; k < s.found_count; ++k) {
            const found_word &other = s.found[k];
            if (k == chosen || other.start != w.start || other.length != w.length)
                continue;
            for (int h = 0; h < w.length; ++h)
                if (spelled_syllable(s, w, h) != spelled_syllable(s, other, h))
                    return true;
        }
    }
    return false;
}

// What the characters of a run say of it, beyond the words that it holds: a numeral after a place
// value or 第 starts a word, one after a digit does not; and a surname reads as one at the start
// of a whole run of two to four that no word of the list covers from there, or before 氏.
void read_by_characters(const search &s, text::cut &into)
{
    const run_words &r = *s.r;
    for (int i = 1; i < r.count; ++i) {
        if ((r.entries[i] & tables::by_character) == 0)
            continue;
        const char32_t c = dictionary::unified_form(r.characters[i]);
        const char32_t previous =
            r.entries[i - 1] != 0 ? dictionary::unified_form(r.characters[i - 1]) : 0;
        if (!rules::is_numeral(c) || (into.fixed >> i & 1U) != 0)
            continue;
        if (rules::is_place_value(previous) || previous == rules::ordinal)
            into.starts |= bit(i);
        else if (rules::is_hanja_digit(previous))
            into.starts &= ~(bit(i));
    }
    if (!r.chooses_readings)
        return;
    const bool list_word_at_first = list_holds_a_word_from_the_first(s);
    for (int i = 0; i < r.count; ++i) {
        if ((r.entries[i] & tables::by_character) == 0 || (into.fixed >> i & 1U) != 0)
            continue;
        const int reading = dictionary::surname_reading(r.characters[i]);
        const bool at_start =
            i == 0 && r.whole && r.count >= 2 && r.count <= 4 && !list_word_at_first;
        const bool before_title =
            i + 1 < r.count && r.entries[i + 1] != 0 &&
            dictionary::unified_form(r.characters[i + 1]) == rules::surname_title;
        if (reading == 0 || (!at_start && !before_title))
            continue;
        into.chosen |= bit(i);
        into.readings[i] = static_cast<std::uint16_t>(reading);
    }
}

} // namespace

void cut_by_words(const run_words &r, const text::around &a, const hanja_dictionary *dictionary,
                  text::cut &into)
{
    const bool with_dictionary = dictionary != nullptr;
    std::uint16_t all = 0;
    for (int i = 0; i < r.count; ++i)
        all |= r.entries[i];
    const bool by_characters = (all & tables::by_character) != 0;
    const at_stake stake = what_words_may_change(r);
    if (!with_dictionary && !by_characters && stake == at_stake::nothing)
        return;
    choice c; // NOLINT(cppcoreguidelines-pro-type-member-init): filled for the run's Hanja
    // The tool's own words are spelled as the spelling of today has them, which -n leaves out.
    const bool any_word = take_dictionary_words(dictionary, by_characters && r.spelled, r, c);
    search s; // NOLINT(cppcoreguidelines-pro-type-member-init): its arrays are filled as it goes
    s.r = &r;
    s.around = &a;
    s.whole_run_only = stake == at_stake::whole_run && !with_dictionary;
    s.found_count = 0;
    s.pool_used = 0;
    if (r.count >= 2 && stake != at_stake::nothing)
        find_list_words(s);
    if ((any_word || s.found_count > 0) && choose_cut(s, c)) {
        cut_chosen(s, c, into);
        into.guessed = is_a_guess(s, c);
    }
    if (by_characters)
        read_by_characters(s, into);
}

} // namespace hanja::words
