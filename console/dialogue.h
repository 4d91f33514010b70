#ifndef HANJA_CONSOLE_DIALOGUE_H
#define HANJA_CONSOLE_DIALOGUE_H

#include "question.h"

#include <cstdio>

struct dialogue_outcome {
    int status;     // exit_success, or exit_failure when a write or a read failed
    int read_error; // the errno of the read that failed, or 0
};

// The whole conversation of one run: the prompt, one character read from in, its echo and, when
// it is a character of the kind asked, the line of its answer. Everything is flushed as it is
// written, and out is closed at the end. Nothing is read from in beyond the character and, where
// a byte cut it short, that byte; in is left unbuffered for that.
dialogue_outcome query_dialogue(std::FILE *in, std::FILE *out, question_kind kind = {});

#endif
