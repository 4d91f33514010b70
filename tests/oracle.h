#ifndef HANJA_TESTS_ORACLE_H
#define HANJA_TESTS_ORACLE_H

// What the dialogue must write for any input: what is a Hangul syllable or a Hanja is decided by
// the C library's iconv and by Unicode's UnicodeData.txt rather than by the dialogue's code, and
// the answer is the library's, which its own tests check. For the unit tests and the fuzz target
// alike, which need Debian's package unicode-data for it.

#include "cases.h"
#include "euc_kr.h"
#include "unicode_data.h"

#include <hanja/hanja.h>

#include <question.h>

#include <string>

// The bytes that the dialogue takes as the character: two in EUC-KR, 0xFF for each one missing;
// in UTF-8 as many as the lead byte says, up to the first byte that continues no sequence.
inline std::string character_taken(question_kind kind, const std::string &input)
{
    if (!kind.utf8)
        return {!input.empty() ? input[0] : '\xFF', input.size() > 1 ? input[1] : '\xFF'};
    if (input.empty())
        return {};
    const auto lead = static_cast<unsigned char>(input[0]);
    const std::size_t length = lead >= 0xF0 && lead < 0xF8   ? 4
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xC0 && lead < 0xE0 ? 2
                                                             : 1;
    std::size_t taken = 1;
    while (taken < length && taken < input.size() &&
           (static_cast<unsigned char>(input[taken]) & 0xC0) == 0x80)
        ++taken;
    return input.substr(0, taken);
}

// The answer to one character of the kind asked, or a null pointer when it is none.
inline const char *expected_answer(question_kind kind, const std::string &character)
{
    // In EUC-KR, a KS X 1001 code converts to one character; ASCII or anything else does not.
    const char32_t c = code_point(character, kind.utf8 ? "UTF-8" : "EUC-KR");
    const bool syllable = c >= 0xAC00 && c <= 0xD7A3;
    const bool ideograph = unicode_data().is_ideograph(c);
    if (!kind.utf8) {
        const auto lead = static_cast<unsigned char>(character[0]);
        const auto trail = static_cast<unsigned char>(character[1]);
        if (kind.readings)
            return ideograph ? lookup_readings(lead, trail) : nullptr;
        return syllable ? lookup_hanja(lead, trail) : nullptr;
    }
    if (kind.readings)
        return ideograph ? lookup_readings_utf8(c) : nullptr;
    return syllable ? lookup_hanja_utf8(c) : nullptr;
}

inline std::string expected_dialogue(question_kind kind, const std::string &input)
{
    const std::string character = character_taken(kind, input);
    std::string expected = prompt_of(kind) + echo(character);
    if (const char *answer = expected_answer(kind, character))
        expected += std::string(answer) + "\n";
    return expected;
}

#endif
