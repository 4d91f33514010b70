#ifndef HANJA_CONSOLE_QUESTION_H
#define HANJA_CONSOLE_QUESTION_H

// One question of the dialogue or of the operands: a character of the kind asked, and its answer.

#include <cstddef>
#include <string_view>

// What the tool is asked, as the options choose it.
struct question_kind {
    bool readings = false; // -r: the readings of a Hanja, not the Hanja of a syllable
    bool utf8 = false;     // -u: UTF-8, not EUC-KR
    bool wide = false;     // -x: every ideograph that Unihan reads, not KS X 1001's Hanja alone
};

// The answer to one character of the encoding in use: the Hanja of a Hangul syllable, or the
// readings of a Hanja, as one string; or a null pointer when the bytes are not exactly one
// character of the kind asked.
const char *answer_to(question_kind kind, std::string_view character);

// The length of an answer. Counted by a loop of its own: the first call to strlen would cost a run
// of the program more, to bind it, than the loop does.
constexpr std::size_t answer_length(const char *answer)
{
    const char *end = answer;
    while (*end != '\0')
        ++end;
    return static_cast<std::size_t>(end - answer);
}

// What the tool calls the kind of character it is asked about, for its messages.
const char *character_asked(question_kind kind);

#endif
