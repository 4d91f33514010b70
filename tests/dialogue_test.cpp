#include "case_name.h"
#include "converse.h"
#include "dialogue_cases.h"

#include <hanja/hanja.h>

#include <gtest/gtest.h>

#include <cerrno>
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

INSTANTIATE_TEST_SUITE_P(Inputs, Dialogue, testing::ValuesIn(dialogue_cases), case_name{});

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

struct input_case {
    const char *what;
    std::string input;
};

const auto failing_output_inputs =
    testing::Values(input_case{"syllable", ga + "\n"}, input_case{"syllable without Hanja", gad},
                    input_case{"ASCII", "ab"}, input_case{"empty input", ""});

// A full device takes nothing; that must show in the status whatever the input.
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
    (void)std::fclose(in);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DialogueToFullDevice, failing_output_inputs, case_name{});

// A file that takes every write and reports the failure only when it is closed, as network file
// systems may.
struct failing_close_file {
    std::string written;
    bool closed = false;
};

std::FILE *open_failing_close_file(failing_close_file &file)
{
    cookie_io_functions_t functions{};
    functions.write = [](void *cookie, const char *bytes, std::size_t size) -> ssize_t {
        static_cast<failing_close_file *>(cookie)->written.append(bytes, size);
        return static_cast<ssize_t>(size);
    };
    functions.close = [](void *cookie) {
        static_cast<failing_close_file *>(cookie)->closed = true;
        errno = EIO;
        return -1;
    };
    return fopencookie(&file, "w", functions);
}

class DialogueToFailingClose : public testing::TestWithParam<input_case>
{
};

TEST_P(DialogueToFailingClose, KeepsWhatWasWrittenAndFailsWithEof)
{
    const input_case &c = GetParam();
    const dialogue_result expected = converse(c.input);

    std::string input = c.input;
    std::FILE *in = fmemopen(input.data(), input.size(), "r");
    failing_close_file file;
    std::FILE *out = open_failing_close_file(file);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(query_dialogue(in, out), EOF) << c.what;
    EXPECT_TRUE(file.closed) << c.what;
    EXPECT_EQ(file.written, expected.output) << c.what;
    (void)std::fclose(in);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DialogueToFailingClose, failing_output_inputs, case_name{});

} // namespace
