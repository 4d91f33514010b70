#ifndef HANJA_CONSOLE_OPERANDS_H
#define HANJA_CONSOLE_OPERANDS_H

// The questions given as operands, and their answers, one line each.

#include "output.h"
#include "question.h"

#include <cstdio>
#include <span>

// Looks up every operand, each of which must be exactly one character of the kind asked, and puts
// its answer in its place: the answers are looked up once, and nothing is allocated for them.
// Each operand that is not of the kind asked is named on err, by its place, by its text where a
// terminal of the encoding in use shows it as text and it is short, and by its bytes in
// hexadecimal, which may be anything; one that looks like an option is said to be one, unless the
// options were ended by "--". Gives whether every
// operand was answered.
bool look_up_operands(std::FILE *err, question_kind kind, std::span<const char *> operands,
                      bool options_ended = false);

// The answers, one line each, in order, on out, which is closed at the end.
outcome write_answers(std::FILE *out, std::span<const char *const> answers);

#endif
