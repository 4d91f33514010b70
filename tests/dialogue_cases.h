#ifndef HANJA_TESTS_DIALOGUE_CASES_H
#define HANJA_TESTS_DIALOGUE_CASES_H

// The questions put both to the dialogue in-process and to the built program.

#include "dialogue_bytes.h"

#include <string>
#include <vector>

// One question to the tool and the bytes it must write after its prompt.
struct dialogue_case {
    const char *what;
    std::string input;
    std::string output_after_prompt;
};

inline const std::string gad = "\xB0\xA4"; // 갇, the reading of no Hanja
inline const std::string na = "\xB3\xAA";  // 나

inline const std::vector<dialogue_case> dialogue_cases = {
    {"syllable and line end", ga + "\n", echo(ga) + ga_answer},
    {"syllable at end of input", ga, echo(ga) + ga_answer},
    {"syllable without Hanja", gad + "\n", echo(gad) + "\n"},
    {"ASCII", "ab", echo("ab")},
    {"one letter and a line end", "a\n", echo("a\n")},
    {"empty input", "", echo("\xFF\xFF")},
    {"one byte then end of input", "\xB0", echo("\xB0\xFF")},
    {"NUL bytes are echoed as they are", std::string(2, '\0'), echo(std::string(2, '\0'))},
    {"a Hanja is not looked up", "\xCA\xA1", echo("\xCA\xA1")},
    {"only the first of two syllables", ga + na + "\n", echo(ga) + ga_answer},
    {"last syllable with Hanja", "\xC8\xFA\n", echo("\xC8\xFA") + "\xFD\xFE\n"},
    {"long input", ga + std::string(1 << 20, 'x'), echo(ga) + ga_answer},
};

#endif
