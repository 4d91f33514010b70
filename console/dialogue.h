#ifndef HANJA_CONSOLE_DIALOGUE_H
#define HANJA_CONSOLE_DIALOGUE_H

// The dialogue of the program without operands: one question asked at a prompt.

#include "output.h"
#include "question.h"

#include <cstdio>

// The whole conversation of one run: the prompt, one character read from in, its echo and, when
// it is a character of the kind asked, the line of its answer. Everything is flushed as it is
// written, and out is closed at the end. Nothing is read from in beyond the character and, where
// a byte cut it short, that byte; in is left unbuffered for that. At a terminal that reads whole
// lines, the rest of the line typed is read too, and dropped: it was typed as part of the answer,
// and would otherwise go to whoever reads next, the shell, as a command.
outcome query_dialogue(std::FILE *in, std::FILE *out, question_kind kind = {});

#endif
