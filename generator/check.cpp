// The table generator's phase of checking (generator.h): what the data files state together,
// once each has been read and the Hanja indexed.

#include "generator.h"

namespace hanja::generator
{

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

namespace
{

bool same_hanja(const tool_word &a, const tool_word &b)
{
    if (a.length != b.length)
        return false;
    for (int k = 0; k < a.length; ++k)
        if (a.hanja[k] != b.hanja[k])
            return false;
    return true;
}

// Whether syllable is a form, by the rules, of a reading; or of a reading of Hanja c in KS X 1001.
bool is_form_of(int listed, int syllable)
{
    const forms made = forms_of(listed);
    static_assert(tables::form_count == 4);
    return syllable == made.of[0] || syllable == made.of[1] || syllable == made.of[2] ||
           syllable == made.of[3];
}

bool is_form_of_a_reading(const data &d, char32_t c, int syllable)
{
    const int form = form_index(d, c);
    if (form < 0)
        return false;
    const readings &r = d.readings_of_character[form];
    for (int k = 0; k < r.count; ++k)
        if (is_form_of(number_of(d.runs[r.run[k]].syllable), syllable))
            return true;
    return false;
}

} // namespace

// The words of the dictionary that the tool holds: none twice; and those that read a Hanja by
// another of its readings, read so by readings of their Hanja in KS X 1001, one of them at least
// other than the main one, for which they are there. Many of them are what the list of words does
// not hold, which is why they are.
void check_tool_words(const data &d)
{
    for (int i = 0; i < d.tool_word_count; ++i) {
        const tool_word &w = d.tool_words[i];
        for (int k = 0; k < i; ++k)
            if (same_hanja(w, d.tool_words[k]))
                fault(w.file, w.line, "the word is written at %s:%d too", d.tool_words[k].file,
                      d.tool_words[k].line);
        if (!w.of_other_readings)
            continue;
        bool otherwise = false;
        for (int k = 0; k < w.length; ++k) {
            if (!is_form_of_a_reading(d, w.hanja[k], w.syllables[k]))
                fault(
                    w.file, w.line, "%s: %s is no reading of it in KS X 1001",
                    text_of(w.hanja[k]).bytes,
                    text_of(unicode::first_syllable + static_cast<char32_t>(w.syllables[k])).bytes);
            const int form = form_index(d, w.hanja[k]);
            otherwise |= form >= 0 && d.main_reading_of[form] != 0 &&
                         !is_form_of(number_of(d.runs[d.main_reading_of[form] - 1].syllable),
                                     w.syllables[k]);
        }
        if (!otherwise)
            fault(w.file, w.line, "the word reads each Hanja by its main reading");
    }
}

} // namespace hanja::generator
