// The dialogue, run in-process: on memory streams, and on streams that fail where a test says.

#include "case_name.h"
#include "cases.h"
#include "converse.h"
#include "euc_kr.h"
#include "faulty_file.h"
#include "oracle.h"

#include <hanja/hanja.h>

#include <unistd.h>

#include <output.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// The oracle needs Unicode's own data to tell syllables and Hanja from the rest.
void skip_without_unicode_data()
{
    if (const std::string missing = missing_unicode_data(); !missing.empty())
        GTEST_SKIP() << missing;
}

class Dialogue : public testing::TestWithParam<dialogue_case>
{
};

TEST_P(Dialogue, WritesPromptEchoAndAnswer)
{
    const dialogue_case &c = GetParam();
    const run_result result = converse(c.input, c.kind);
    EXPECT_EQ(result.output, prompt_of(c.kind) + c.output_after_prompt) << c.what;
    EXPECT_EQ(result.status, 0) << c.what;
}

TEST_P(Dialogue, IsWhatTheOracleSays)
{
    skip_without_unicode_data();
    const dialogue_case &c = GetParam();
    EXPECT_EQ(expected_dialogue(c.kind, c.input), prompt_of(c.kind) + c.output_after_prompt)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(Inputs, Dialogue, testing::ValuesIn(dialogue_cases), case_name{});

// Every two-byte input in every kind of question: the echo is what the lead byte asks for, and an
// answer line comes exactly for a character of the kind asked: the 2350 syllables and the 4888
// Hanja of KS X 1001, and in UTF-8 none, as no syllable or Hanja is two bytes long.
TEST(DialogueAllPairs, EchoesEveryPairAndAnswersOnlyItsKind)
{
    skip_without_unicode_data();
    const int answerable[] = {2350, 4888, 0, 0}; // in the order of every_kind
    for (int k = 0; k < 4; ++k) {
        const question_kind kind = every_kind[k];
        int answered = 0;
        for (int lead = 0; lead < 256; ++lead)
            for (int trail = 0; trail < 256; ++trail) {
                const std::string pair = code_bytes(lead, trail);
                answered += expected_answer(kind, character_taken(kind, pair)) != nullptr ? 1 : 0;
                const run_result result = converse(pair, kind);
                ASSERT_EQ(result.output, expected_dialogue(kind, pair))
                    << kind.readings << kind.utf8 << ' ' << std::hex << lead << ' ' << trail;
                ASSERT_EQ(result.status, 0);
            }
        EXPECT_EQ(answered, answerable[k]) << kind.readings << kind.utf8;
    }
}

// All 11172 syllables in UTF-8: the answer is what iconv makes of the EUC-KR answer to the same
// syllable, for those KS X 1001 has, and an empty line for the others.
TEST(DialogueUtf8, AnswersEverySyllableAsIconvConvertsTheEucKrAnswer)
{
    int in_ks_x_1001 = 0;
    for (char32_t c = 0xAC00; c <= 0xD7A3; ++c) {
        const std::string syllable = utf8(c);
        const std::string euc_kr = convert(syllable, "EUC-KR", "UTF-8");
        std::string answer = "\n";
        if (!euc_kr.empty()) {
            ++in_ks_x_1001;
            answer = convert(lookup_hanja(euc_kr[0], euc_kr[1]), "UTF-8") + "\n";
        }
        const run_result result = converse(syllable, syllable_in_utf8);
        ASSERT_EQ(result.output, utf8_prompt + echo(syllable).append(answer))
            << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(in_ks_x_1001, 2350);
}

// All 4888 Hanja in UTF-8, as iconv gives them: the answer is the library's for the character,
// which is what iconv makes of the EUC-KR readings of the code but where the converters' mapping
// parts from Unicode's (D2AB and E7E6, whose readings in EUC-KR are those of 郞 and 隷).
TEST(DialogueUtf8, AnswersEveryHanjaAsTheLibraryReadsIt)
{
    int as_in_euc_kr = 0;
    for (int lead = 0xCA; lead <= 0xFD; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string hanja = convert(code_bytes(lead, trail), "UTF-8");
            const std::string answer =
                lookup_readings_utf8(code_point(hanja, "UTF-8")) + std::string("\n");
            as_in_euc_kr += answer == convert(lookup_readings(lead, trail), "UTF-8") + "\n" ? 1 : 0;
            const run_result result = converse(hanja, hanja_in_utf8);
            ASSERT_EQ(result.output, utf8_hanja_prompt + echo(hanja).append(answer))
                << std::hex << lead << trail;
        }
    EXPECT_EQ(as_in_euc_kr, 4888 - 2);
}

struct input_case {
    const char *what;
    question_kind kind;
    std::string input;
};

const std::vector<input_case> failing_output_inputs = {
    {"syllable", {}, ga + "\n"},
    {"syllable without Hanja", {}, gad},
    {"ASCII", {}, "ab"},
    {"empty input", {}, ""},
    {"r Hanja", hanja_in_euc_kr, rak},
    {"u syllable", syllable_in_utf8, utf8_ga},
    {"u not UTF-8", syllable_in_utf8, "\xC0\x80"},
    {"ru Hanja", hanja_in_utf8, utf8_rak},
};

// The writes of a dialogue on a stream that takes them all.
int writes_of(const input_case &c)
{
    std::string input = c.input;
    std::FILE *in = fmemopen(input.data(), input.size(), "r");
    faulty_file file;
    std::FILE *out = open_faulty(file, "w");
    if (in == nullptr || out == nullptr)
        std::abort();
    (void)query_dialogue(in, out, c.kind);
    (void)std::fclose(in);
    return file.writes;
}

class DialogueToFailingWrite : public testing::TestWithParam<input_case>
{
};

// However a write fails, once, the output is what the writes before it gave, so the start of the
// right output; nothing is written after it, and the status says so.
TEST_P(DialogueToFailingWrite, WritesNothingAfterItAndFailsWith255)
{
    const input_case &c = GetParam();
    const std::string right = converse(c.input, c.kind).output;
    const int writes = writes_of(c);
    ASSERT_GE(writes, 2) << c.what; // at least the prompt, then the echo
    for (const int error : {EIO, ENOSPC})
        for (int failing = 1; failing <= writes; ++failing) {
            std::string input = c.input;
            std::FILE *in = fmemopen(input.data(), input.size(), "r");
            faulty_file file{.fail_write = failing, .error = error};
            std::FILE *out = open_faulty(file, "w");
            ASSERT_NE(in, nullptr);
            ASSERT_NE(out, nullptr);
            const outcome result = query_dialogue(in, out, c.kind);
            (void)std::fclose(in);
            EXPECT_EQ(status_of(result), exit_failure) << c.what << ", write " << failing;
            EXPECT_EQ(result.write_error, error) << c.what << ", write " << failing;
            EXPECT_EQ(file.writes, failing) << c.what << ": written to after write " << failing;
            EXPECT_EQ(right.compare(0, file.written.size(), file.written), 0)
                << c.what << ", write " << failing;
            EXPECT_TRUE(file.closed) << c.what;
        }
}

INSTANTIATE_TEST_SUITE_P(Inputs, DialogueToFailingWrite, testing::ValuesIn(failing_output_inputs),
                         case_name{});

// A full device takes nothing; that must show in the status whatever the input.
class DialogueToFullDevice : public testing::TestWithParam<input_case>
{
};

TEST_P(DialogueToFullDevice, FailsWith255)
{
    std::string input = GetParam().input;
    std::FILE *in = fmemopen(input.data(), input.size(), "r");
    std::FILE *out = std::fopen("/dev/full", "w");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(query_dialogue(in, out, GetParam().kind).write_error, ENOSPC);
    (void)std::fclose(in);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DialogueToFullDevice, testing::ValuesIn(failing_output_inputs),
                         case_name{});

// A file that takes every write and reports the failure only when it is closed, as network file
// systems may.
class DialogueToFailingClose : public testing::TestWithParam<input_case>
{
};

TEST_P(DialogueToFailingClose, KeepsWhatWasWrittenAndFailsWith255)
{
    const input_case &c = GetParam();
    const run_result expected = converse(c.input, c.kind);

    std::string input = c.input;
    std::FILE *in = fmemopen(input.data(), input.size(), "r");
    faulty_file file{.fail_close = true};
    std::FILE *out = open_faulty(file, "w");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(query_dialogue(in, out, c.kind).write_error, EIO) << c.what;
    EXPECT_TRUE(file.closed) << c.what;
    EXPECT_EQ(file.written, expected.output) << c.what;
    (void)std::fclose(in);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DialogueToFailingClose, testing::ValuesIn(failing_output_inputs),
                         case_name{});

// A read that fails ends the reading: the bytes not read count as missing, as at the end of
// input, and the echo still shows what was read; the run fails and says why. A read interrupted
// by a signal is tried again.
struct read_error_case {
    const char *what;
    question_kind kind;
    std::string input;
    int failing_read;
    int error;
    std::string output_after_prompt;
    int status;
};

class DialogueFromFailingRead : public testing::TestWithParam<read_error_case>
{
};

TEST_P(DialogueFromFailingRead, CountsTheRestAsMissingAndFails)
{
    const read_error_case &c = GetParam();
    faulty_file file{.fail_read = c.failing_read, .error = c.error, .to_read = c.input};
    std::FILE *in = open_faulty(file, "r");
    memory_output out;
    ASSERT_NE(in, nullptr);
    const outcome result = query_dialogue(in, out.stream, c.kind);
    (void)std::fclose(in);
    EXPECT_EQ(out.written(), prompt_of(c.kind) + c.output_after_prompt) << c.what;
    EXPECT_EQ(status_of(result), c.status) << c.what;
    EXPECT_EQ(result.read_error, c.status == 0 ? 0 : c.error) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Reads, DialogueFromFailingRead,
    testing::Values(
        read_error_case{"first byte", {}, ga, 1, EIO, echo("\xFF\xFF"), exit_failure},
        read_error_case{"second byte", {}, ga, 2, EIO, echo("\xB0\xFF"), exit_failure},
        read_error_case{"a directory", {}, ga, 1, EISDIR, echo("\xFF\xFF"), exit_failure},
        read_error_case{"interrupted", {}, ga, 1, EINTR, echo(ga) + ga_answer, 0},
        read_error_case{"r second byte", hanja_in_euc_kr, rak, 2, EIO, echo("\xE4\xFF"),
                        exit_failure},
        read_error_case{"u first byte", syllable_in_utf8, utf8_ga, 1, EIO, echo(""), exit_failure},
        read_error_case{"u third byte", syllable_in_utf8, utf8_ga, 3, EIO, echo("\xEA\xB0"),
                        exit_failure},
        read_error_case{"u interrupted", syllable_in_utf8, utf8_ga, 2, EINTR,
                        echo(utf8_ga) + utf8_ga_answer, 0}),
    case_name{});

} // namespace
