#ifndef HANJA_CONSOLE_FILTER_H
#define HANJA_CONSOLE_FILTER_H

// The text filter: files, or standard input, copied with their Hanja written as readings.

#include "output.h"

#include <hanja/hanja.h>

#include <cstdio>
#include <span>

// Copies the text of the files, one after another as if they were one, to out, every Hanja
// written as its reading or annotated with it, as the options of hanja_text_begin say. With no
// file, and for "-", the text is read from in, a file descriptor. Text is read as it comes and
// what it decides is written at once, so that a line typed at a terminal is out as soon as it is
// typed. A file that cannot be opened or read is named on err, with the reason, and the others
// are still converted; so is a file that is out itself, which the text would never end reading,
// as what is written to it would be read again. out is closed at the end.
// Words of the dictionary, where one is given, are read as it says. A text in EUC-KR that looks
// like UTF-8 is converted as it is, and said once on err, with the name of the file it was seen in.
outcome convert_files(std::span<const char *const> files, unsigned options, int in, std::FILE *out,
                      std::FILE *err, const hanja_dictionary *dictionary = nullptr);

#endif
