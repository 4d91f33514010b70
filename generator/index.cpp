// The table generator's phase of indexing (generator.h): the Hanja by character, with their
// readings and first codes, and the readings of text by number.

#include "generator.h"

namespace hanja::generator
{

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
    // A Hanja's entry in text keeps its reading in the bits that tables::reading_bits names.
    if (d.reading_count > tables::reading_bits)
        fault("unihan_readings.txt", 0, "%d readings in text, more than an entry holds",
              d.reading_count);
}

} // namespace hanja::generator
