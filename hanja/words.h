#ifndef HANJA_WORDS_H
#define HANJA_WORDS_H

// Reading a run of Hanja by words: those of the word list, which choose where the words of the run
// start and, where the whole run is one, which of its readings a Hanja takes; and those of the
// caller's dictionary, which win over the list and the rules.

#include <hanja/hanja.h>

#include "tables.h"

#include <cstddef>
#include <cstdint>

namespace hanja::words
{

// The most Hanja of a run that are read together: a longer run is read this many at a time.
inline constexpr int longest_read = 32;

// The syllable written for an ideograph without a reading, which is written as it is.
inline constexpr std::uint16_t no_syllable = 0xFFFF;

// A run of ideographs, or the part of one read together.
struct run {
    const std::uint16_t *entries; // each one's entry in a table of readings in text, 0 for none
    const char32_t *characters;   // each one's unified ideograph, where a dictionary is read
    int count;
    bool chooses_readings; // a Hanja may read otherwise than as listed: UTF-8, not EUC-KR codes
    bool whole;            // the whole run, not a part of one longer than longest_read
};

// What stands around it, as the rules see it.
struct surroundings {
    bool spelled;       // by Korean spelling, not as listed
    bool starts_word;   // the first Hanja starts a word
    bool opens_ryeol;   // the syllable before it leaves 렬 and 률 after it as 열 and 율
    bool next_shortens; // the syllable after the run has initial ㄷ or ㅈ
};

// Whether a run whose entries together have these bits may be read otherwise by words than by
// the rules: so that most runs are not looked at again.
inline bool words_may_matter(std::uint16_t all_entries, int count,
                             const hanja_dictionary *dictionary)
{
    return dictionary != nullptr ||
           (count >= 2 &&
            (all_entries & (tables::starts_otherwise | tables::has_other_readings)) != 0);
}

// Reads the run by words. Gives false when neither the list nor the dictionary has a word in it,
// and the rules alone decide it; else the syllable of each Hanja, or no_syllable for an ideograph
// without a reading, in syllables.
bool read_by_words(const run &r, const surroundings &around, const hanja_dictionary *dictionary,
                   std::uint16_t *syllables);

} // namespace hanja::words

#endif
