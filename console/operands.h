#ifndef HANJA_CONSOLE_OPERANDS_H
#define HANJA_CONSOLE_OPERANDS_H

#include "question.h"

#include <cstdio>
#include <span>

// Whether every operand is exactly one character of the kind asked. Each one that is not is named
// on err, by its place and its bytes in hexadecimal: they may be anything, and are not written
// to a terminal as they are.
bool check_operands(std::FILE *err, question_kind kind, std::span<char *const> operands);

// The answer to each operand, one line each, in order, on out, which is closed at the end. Gives
// exit_success, or exit_failure when anything failed to get out.
int answer_operands(std::FILE *out, question_kind kind, std::span<char *const> operands);

#endif
