#ifndef HANJA_CONSOLE_DIALOGUE_H
#define HANJA_CONSOLE_DIALOGUE_H

#include <cstdio>

// The whole conversation of one run: the prompt, two bytes read from in, their echo and, when the
// two bytes are a Hangul syllable, the line of its Hanja. Everything is flushed as it is written,
// and out is closed at the end. Returns the exit status: 0, or EOF when anything written to out did
// not get out in full or closing it failed.
int query_dialogue(std::FILE *in, std::FILE *out);

#endif
