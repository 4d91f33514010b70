#ifndef HANJA_DICTIONARY_H
#define HANJA_DICTIONARY_H

// The dictionaries of the library's callers (hanja.h), searched by the words of a run of Hanja,
// and the one that the tool holds, searched alike; and the readings of Hanja as surnames. A
// dictionary's words are kept in the order of their Hanja, by unified ideograph, the shorter of
// two that start alike first and of two alike the one added first: the words that a run spells
// from one of its places are then found by a binary search of its first two Hanja, then by
// narrowing that range one Hanja at a time, at a cost that grows with the logarithm of the
// dictionary and not with its size.

#include <hanja/hanja.h>

#include <cstdint>

namespace hanja::dictionary
{

// The unified ideograph of a character of the blocks that hold the Hanja, or the character
// itself: words and texts are matched by them, as a text would be once normalised.
char32_t unified_form(char32_t c);

// The longest word of the dictionary that the count ideographs at `unified`, by their unified
// forms, spell from their first on, of those that a text of this encoding reads by; of two alike,
// the one added first; or nullptr.
const hanja_word *longest_word(const hanja_dictionary &d, const char32_t *unified, int count,
                               bool in_utf8);

// The syllables of a word's reading, by their numbers in Unicode, one for each of its Hanja.
void reading_of(const hanja_word &word, std::uint16_t *syllables);

// The same of the dictionary that the tool holds (tables.h), which is searched as a caller's:
// where the longest word is in tables::tool_words, or -1, and its length; and its reading.
int longest_tool_word(const char32_t *unified, int count, bool in_utf8, int &length);
void reading_of_tool_word(int at, std::uint16_t *syllables);

// The reading of a Hanja as a surname, by number, where it differs from its main one; else 0.
int surname_reading(char32_t c);

} // namespace hanja::dictionary

#endif
