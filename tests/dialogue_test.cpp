#include "case_name.h"
#include "converse.h"
#include "dialogue_bytes.h"

#include <hanja/hanja.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

class Dialogue : public testing::TestWithParam<dialogue_case>
{
};

TEST_P(Dialogue, WritesPromptEchoAndAnswer)
{
    const dialogue_case &c = GetParam();
    const dialogue_result result = converse(c.input);
    EXPECT_EQ(result.output, prompt + c.output_after_prompt) << c.what;
    EXPECT_EQ(result.status, 0) << c.what;
}

const std::string gad = "\xB0\xA4"; // 갇, the reading of no Hanja
const std::string na = "\xB3\xAA";  // 나

INSTANTIATE_TEST_SUITE_P(
    Inputs, Dialogue,
    testing::Values(
        dialogue_case{"syllable and line end", ga + "\n", echo(ga) + ga_answer},
        dialogue_case{"syllable at end of input", ga, echo(ga) + ga_answer},
        dialogue_case{"syllable without Hanja", gad + "\n", echo(gad) + "\n"},
        dialogue_case{"ASCII", "ab", echo("ab")},
        dialogue_case{"one letter and a line end", "a\n", echo("a\n")},
        dialogue_case{"empty input", "", echo("\xFF\xFF")},
        dialogue_case{"one byte then end of input", "\xB0", echo("\xB0\xFF")},
        dialogue_case{"NUL bytes are echoed as they are", std::string(2, '\0'),
                      echo(std::string(2, '\0'))},
        dialogue_case{"a Hanja is not looked up", "\xCA\xA1", echo("\xCA\xA1")},
        dialogue_case{"only the first of two syllables", ga + na + "\n", echo(ga) + ga_answer},
        dialogue_case{"last syllable with Hanja", "\xC8\xFA\n", echo("\xC8\xFA") + "\xFD\xFE\n"},
        dialogue_case{"long input", ga + std::string(1 << 20, 'x'), echo(ga) + ga_answer}),
    case_name{});

// Every two-byte input: the echo is those bytes, and the answer line comes exactly when they
// are a syllable and is that syllable's list.
TEST(DialogueAllPairs, EchoesEveryPairAndAnswersOnlySyllables)
{
    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const bool syllable = lead >= 0xB0 && lead <= 0xC8 && trail >= 0xA1 && trail <= 0xFE;
            const hanja_list list = lookup_hanja(lead, trail);
            ASSERT_EQ(list != nullptr, syllable) << std::hex << lead << ' ' << trail;
            std::string expected = prompt + echo(pair);
            if (syllable)
                expected += std::string(list) + "\n";
            const dialogue_result result = converse(pair);
            ASSERT_EQ(result.output, expected) << std::hex << lead << ' ' << trail;
            ASSERT_EQ(result.status, 0);
        }
}

// A full device takes nothing; that must show in the status whatever the input.
struct input_case {
    const char *what;
    std::string input;
};

class DialogueToFullDevice : public testing::TestWithParam<input_case>
{
};

TEST_P(DialogueToFullDevice, FailsWithEof)
{
    std::string input = GetParam().input;
    std::FILE *in = fmemopen(input.data(), input.size(), "r");
    std::FILE *out = std::fopen("/dev/full", "w");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(query_dialogue(in, out), EOF);
    (void)std::fclose(out);
    (void)std::fclose(in);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DialogueToFullDevice,
                         testing::Values(input_case{"syllable", ga + "\n"},
                                         input_case{"syllable without Hanja", gad},
                                         input_case{"ASCII", "ab"}, input_case{"empty input", ""}),
                         case_name{});

} // namespace
