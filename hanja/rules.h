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

// Numerals in Hanja. A numeral after a place value, or after 第, starts a word of its own, as the
// spelling writes the numbers of the decimal system (六千六百六十六 육천육백육십육, 第六 제육); one
// after a digit does not (五六十 오륙십).
inline constexpr char32_t hanja_digits[] = {U'一', U'二', U'三', U'四', U'五',
                                            U'六', U'七', U'八', U'九', U'零'};
inline constexpr char32_t place_values[] = {U'十', U'百', U'千', U'萬', U'億', U'兆'};
inline constexpr char32_t ordinal = U'第';

template <int count>
constexpr bool is_one_of(const char32_t (&characters)[count], char32_t c)
{
    for (const char32_t of : characters) // NOLINT(readability-use-anyofallof)
        // cppcheck-suppress useStlAlgorithm
        if (of == c)
            return true;
    return false;
}

constexpr bool is_hanja_digit(char32_t c)
{
    return is_one_of(hanja_digits, c);
}

constexpr bool is_place_value(char32_t c)
{
    return is_one_of(place_values, c);
}

constexpr bool is_numeral(char32_t c)
{
    return is_hanja_digit(c) || is_place_value(c);
}

// The surname's own: a Hanja that reads otherwise as a surname does so before 氏.
inline constexpr char32_t surname_title = U'氏';

} // namespace hanja::rules

#endif
