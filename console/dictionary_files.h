#ifndef HANJA_CONSOLE_DICTIONARY_FILES_H
#define HANJA_CONSOLE_DICTIONARY_FILES_H

// The files of the dictionaries that -d names, read into one dictionary of the library.

#include <hanja/hanja.h>

#include <cstddef>
#include <cstdio>
#include <span>

// The dictionaries of -d, read whole from their files, in their order, into one that the text is
// read by. Their lines and words are the program's until free_dictionaries.
struct dictionaries {
    static constexpr std::size_t most = 16;
    // The largest file a dictionary may be, some million words: a larger one is refused, rather
    // than read until memory runs out, as a device that never ends would be.
    static constexpr std::size_t largest = std::size_t{32} << 20;
    char *lines[most] = {};
    std::size_t sizes[most] = {};
    std::size_t files = 0;
    hanja_dictionary words{};
};

// Reads the files into the dictionaries, for a text of the options. A file that cannot be read is
// named on err with the reason, and a line that is not a word and its reading with its file and
// its number, "names.txt:3: why"; gives whether all was read, and holds nothing where not. A word
// given twice with two readings is said on err too, with both lines: the first is read.
bool read_dictionaries(std::span<const char *const> files, unsigned options, dictionaries &into,
                       std::FILE *err);

void free_dictionaries(dictionaries &d);

#endif
