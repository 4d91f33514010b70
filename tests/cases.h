#ifndef HANJA_TESTS_CASES_H
#define HANJA_TESTS_CASES_H

// What the tool must write, stated byte by byte, independently of its source: the prompts, the
// answers that the tests name, and the questions put both to the dialogue in-process and to the
// built program.

#include <question.h>

#include <cstdint>
#include <string>
#include <vector>

// The bytes of count Hanja codes in a row from first: after trail byte FE comes trail A1 of the
// next lead byte.
inline std::string hanja_run(std::uint16_t first, int count)
{
    std::string bytes;
    int lead = first >> 8;
    int trail = first & 0xFF;
    for (int i = 0; i < count; ++i) {
        bytes += static_cast<char>(lead);
        bytes += static_cast<char>(trail);
        if (++trail > 0xFE) {
            trail = 0xA1;
            ++lead;
        }
    }
    return bytes;
}

// "KS 완성형 한글 = " and "KS 완성형 한자 = ", which ask for a syllable and for a Hanja, in
// EUC-KR and in UTF-8, with no line end.
inline const std::string prompt =
    "\x4B\x53\x20\xBF\xCF\xBC\xBA\xC7\xFC\x20\xC7\xD1\xB1\xDB\x20\x3D\x20";
inline const std::string hanja_prompt =
    "\x4B\x53\x20\xBF\xCF\xBC\xBA\xC7\xFC\x20\xC7\xD1\xC0\xDA\x20\x3D\x20";
inline const std::string utf8_prompt = "\x4B\x53\x20\xEC\x99\x84\xEC\x84\xB1\xED\x98\x95\x20"
                                       "\xED\x95\x9C\xEA\xB8\x80\x20\x3D\x20";
inline const std::string utf8_hanja_prompt = "\x4B\x53\x20\xEC\x99\x84\xEC\x84\xB1\xED\x98\x95"
                                             "\x20\xED\x95\x9C\xEC\x9E\x90\x20\x3D\x20";

inline const std::string &prompt_of(question_kind kind)
{
    if (kind.readings)
        return kind.utf8 ? utf8_hanja_prompt : hanja_prompt;
    return kind.utf8 ? utf8_prompt : prompt;
}

inline constexpr question_kind syllable_in_euc_kr{};
inline constexpr question_kind hanja_in_euc_kr{.readings = true};
inline constexpr question_kind syllable_in_utf8{.utf8 = true};
inline constexpr question_kind hanja_in_utf8{.readings = true, .utf8 = true};
inline constexpr question_kind every_kind[] = {syllable_in_euc_kr, hanja_in_euc_kr,
                                               syllable_in_utf8, hanja_in_utf8};

// 가 (B0A1), the first syllable, and its answer line: its 29 Hanja, CAA1 to CABD.
inline const std::string ga = "\xB0\xA1";
inline const std::string ga_answer = hanja_run(0xCAA1, 29) + "\n";
inline const std::string gad = "\xB0\xA4"; // 갇, the reading of no Hanja
inline const std::string na = "\xB3\xAA";  // 나

// The same in UTF-8.
inline const std::string utf8_ga = "가";
inline const std::string utf8_ga_answer =
    "伽佳假價加可呵哥嘉嫁家暇架枷柯歌珂痂稼苛茄街袈訶賈跏軻迦駕\n";

// 樂, which KS X 1001 holds four times, at D1E2, D5A5, E4C5 and E8F9, one for each reading.
inline const std::string rak = "\xE4\xC5";
inline const std::string rak_answer = "\xB3\xAB\xB6\xF4\xBE\xC7\xBF\xE4\n"; // 낙락악요
inline const std::string utf8_rak = "樂";                                   // U+6A02
inline const std::string utf8_rak_answer = "낙락악요\n";

// The echo of the bytes read.
inline std::string echo(const std::string &bytes)
{
    return bytes + " : ";
}

// One question to the tool and the bytes it must write after its prompt.
struct dialogue_case {
    const char *what;
    question_kind kind;
    std::string input;
    std::string output_after_prompt;
};

inline const std::vector<dialogue_case> dialogue_cases = {
    {"syllable and line end", {}, ga + "\n", echo(ga) + ga_answer},
    {"syllable at end of input", {}, ga, echo(ga) + ga_answer},
    {"syllable without Hanja", {}, gad + "\n", echo(gad) + "\n"},
    {"ASCII", {}, "ab", echo("ab")},
    {"one letter and a line end", {}, "a\n", echo("a\n")},
    {"empty input", {}, "", echo("\xFF\xFF")},
    {"one byte then end of input", {}, "\xB0", echo("\xB0\xFF")},
    {"NUL bytes are echoed as they are", {}, std::string(2, '\0'), echo(std::string(2, '\0'))},
    {"a Hanja is not looked up", {}, rak, echo(rak)},
    {"only the first of two syllables", {}, ga + na + "\n", echo(ga) + ga_answer},
    {"last syllable with Hanja", {}, "\xC8\xFA\n", echo("\xC8\xFA") + "\xFD\xFE\n"},
    {"long input", {}, ga + std::string(1 << 20, 'x'), echo(ga) + ga_answer},

    {"r Hanja of four readings", hanja_in_euc_kr, rak + "\n", echo(rak) + rak_answer},
    {"r last Hanja", hanja_in_euc_kr, "\xFD\xFE", echo("\xFD\xFE") + "\xC8\xFA\n"},
    {"r a syllable is not a Hanja", hanja_in_euc_kr, ga, echo(ga)},
    {"r empty input", hanja_in_euc_kr, "", echo("\xFF\xFF")},

    {"u syllable and line end", syllable_in_utf8, utf8_ga + "\n", echo(utf8_ga) + utf8_ga_answer},
    {"u syllable outside KS X 1001", syllable_in_utf8, "똠", echo("똠") + "\n"},
    {"u last syllable", syllable_in_utf8, "힣", echo("힣") + "\n"},
    {"u only the first of two syllables", syllable_in_utf8, "가나", echo(utf8_ga) + utf8_ga_answer},
    {"u ASCII takes one byte", syllable_in_utf8, "ab", echo("a")},
    {"u empty input", syllable_in_utf8, "", echo("")},
    {"u cut short by end of input", syllable_in_utf8, "\xEA\xB0", echo("\xEA\xB0")},
    {"u cut short by a byte it does not echo", syllable_in_utf8,
     "\xEA\xB0"
     "A",
     echo("\xEA\xB0")},
    {"u overlong form of U+AC00", syllable_in_utf8, "\xF0\x8A\xB0\x80", echo("\xF0\x8A\xB0\x80")},
    {"u overlong NUL", syllable_in_utf8, "\xC0\x80", echo("\xC0\x80")},
    {"u surrogate", syllable_in_utf8, "\xED\xA0\x80", echo("\xED\xA0\x80")},
    {"u past U+10FFFF", syllable_in_utf8, "\xF4\x90\x80\x80", echo("\xF4\x90\x80\x80")},
    {"u lead byte F8", syllable_in_utf8, "\xF8\x88\x80\x80\x80", echo("\xF8")},
    {"u stray continuation byte", syllable_in_utf8, "\x80\xAC", echo("\x80")},
    {"u EUC-KR is not UTF-8", syllable_in_utf8, ga, echo("\xB0")},
    {"u a Hanja is not looked up", syllable_in_utf8, utf8_rak, echo(utf8_rak)},

    {"ru Hanja of four readings", hanja_in_utf8, utf8_rak + "\n", echo(utf8_rak) + utf8_rak_answer},
    {"ru compatibility form", hanja_in_utf8, "\xEF\xA4\x94",
     echo("\xEF\xA4\x94") + utf8_rak_answer},
    {"ru unified form KS X 1001 lacks", hanja_in_utf8, "郎", echo("郎") + "낭\n"},
    {"ru ideograph KS X 1001 lacks", hanja_in_utf8, "㐀", echo("㐀") + "\n"},
    {"ru a syllable is not a Hanja", hanja_in_utf8, utf8_ga, echo(utf8_ga)},
    {"ru ASCII", hanja_in_utf8, "a", echo("a")},
};

#endif
