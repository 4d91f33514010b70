#ifndef HANJA_RULES_H
#define HANJA_RULES_H

// The rules of Korean spelling by which a Hanja of running text reads, on syllables by their
// numbers in Unicode (unicode.h). The table generator makes each reading's forms with them and
// checks that every syllable they make is one of KS X 1001; the text conversion asks which of
// those forms a Hanja takes.

#include "unicode.h"

namespace hanja::rules
{

using namespace unicode::letter;

// The initial-sound rule, at the start of a word: a reading whose initial is ㄹ or ㄴ before ㅑ ㅒ
// ㅕ ㅖ ㅛ ㅠ or ㅣ takes ㅇ instead (李 이, 女子 여자), one whose initial is ㄹ before any other
// vowel ㄴ (樂園 낙원).
constexpr int at_word_start(int syllable)
{
    const int initial = unicode::initial_of(syllable);
    if (initial != initial_r && initial != initial_n)
        return syllable;
    const int vowel = unicode::vowel_of(syllable);
    const bool y_or_i = vowel == vowel_ya || vowel == vowel_yae || vowel == vowel_yeo ||
                        vowel == vowel_ye || vowel == vowel_yo || vowel == vowel_yu ||
                        vowel == vowel_i;
    return unicode::syllable_of(y_or_i ? initial_none : initial_n, vowel,
                                unicode::final_of(syllable));
}

// Inside a word, 렬 and 률 become 열 and 율 after a syllable with no final consonant or with ㄴ
// (羅列 나열, 比率 비율).
inline constexpr int ryeol = unicode::syllable_of(initial_r, vowel_yeo, final_l); // 렬
inline constexpr int ryul = unicode::syllable_of(initial_r, vowel_yu, final_l);   // 률

constexpr bool is_ryeol_or_ryul(int syllable)
{
    return syllable == ryeol || syllable == ryul;
}

constexpr bool opens_ryeol(int previous)
{
    return unicode::final_of(previous) == final_none || unicode::final_of(previous) == final_n;
}

constexpr int after_open_syllable(int syllable)
{
    return is_ryeol_or_ryul(syllable)
               ? unicode::syllable_of(initial_none, unicode::vowel_of(syllable), final_l)
               : syllable;
}

// 不 read 불 becomes 부 before a syllable whose initial is ㄷ or ㅈ (不動産 부동산, 不正 부정).
inline constexpr int bul = unicode::syllable_of(initial_b, vowel_u, final_l);   // 불
inline constexpr int bu = unicode::syllable_of(initial_b, vowel_u, final_none); // 부

constexpr bool shortens_bul(int next)
{
    return unicode::initial_of(next) == initial_d || unicode::initial_of(next) == initial_j;
}

constexpr int before_d_or_j(int syllable)
{
    return syllable == bul ? bu : syllable;
}

} // namespace hanja::rules

#endif
