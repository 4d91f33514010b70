#ifndef HANJA_WORDS_H
#define HANJA_WORDS_H

// The cut of a run of Hanja into words: those of the word list, which choose where the words of
// the run start and, where the whole run is one, which of its readings a Hanja takes; and those
// of the caller's dictionary, which win over the list and the rules. The cut says only that: the
// rules then read every Hanja of the run (text.h).

#include <hanja/hanja.h>

#include "text.h"

#include <cstdint>

namespace hanja::words
{

// A run of ideographs, or the part of one read together.
struct run_words {
    const std::uint16_t *entries; // each one's entry in a table of readings in text, 0 for none
    const char32_t *characters;   // each one's character, where a dictionary is read, a Hanja
                                  // may take another of its readings or reads by which character
                                  // it is; in EUC-KR, its code's
    int count;
    bool chooses_readings; // a Hanja may read otherwise than as listed: UTF-8, not EUC-KR codes
    bool whole;            // the whole run, not a part of one longer than longest_read
    bool spelled;          // by Korean spelling, not as listed
};

// Cuts the run into words, from the cut that the rules alone make of it, which `into` holds, and
// which stays where neither the list nor the dictionary has a word in it that may change how it
// reads, nor its characters say otherwise.
void cut_by_words(const run_words &r, const text::around &a, const hanja_dictionary *dictionary,
                  text::cut &into);

} // namespace hanja::words

#endif
