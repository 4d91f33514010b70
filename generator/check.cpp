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

} // namespace hanja::generator
