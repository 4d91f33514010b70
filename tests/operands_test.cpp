// The answering of operands, run in-process: on memory streams, and on streams that fail where a
// test says.

#include "case_name.h"
#include "cases.h"
#include "converse.h"
#include "faulty_file.h"

#include <hanja/hanja.h>

#include <output.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Operands: every one is checked before any is answered.
struct operands_case {
    // One call of answer_all, with everything it should write to both outputs. The expected status
    // has no field, as it follows from errors.
    const char *what;
    // {} asks for the Hanja of syllables in EUC-KR, the question without options.
    question_kind kind;
    std::vector<std::string> operands;
    std::string output;
    // Empty when the operands are all good, which also makes exit_success the expected status;
    // otherwise it is exit_usage.
    std::string errors;
};

class Operands : public testing::TestWithParam<operands_case>
{
};

TEST_P(Operands, AreAllAnsweredOrNoneIs)
{
    const operands_case &c = GetParam();
    const run_result result = answer_all(c.operands, c.kind);
    // Compared whole, so an answer to a good operand that stands before a bad one shows up here as
    // output that should not be there.
    EXPECT_EQ(result.output, c.output) << c.what;
    EXPECT_EQ(result.errors, c.errors) << c.what;
    EXPECT_EQ(result.status, c.errors.empty() ? exit_success : exit_usage) << c.what;
}

// Operands are numbered from 1, and an answer with no Hanja is still a line, as for gad. A message
// shows the operand and its bytes in hexadecimal, but the bytes alone where the operand does not
// decode or holds a line end. The overlong F0 8A B0 80 would decode to U+AC00, a real syllable,
// and is refused for its form.
INSTANTIATE_TEST_SUITE_P(
    Operands, Operands,
    testing::Values(
        operands_case{"one syllable", {}, {ga}, ga_answer, ""},
        operands_case{"syllables in order", {}, {gad, ga, gad}, "\n" + ga_answer + "\n", ""},
        operands_case{"r Hanja", hanja_in_euc_kr, {rak, "\xFD\xFE"}, rak_answer + "\xC8\xFA\n", ""},
        operands_case{"u syllables", syllable_in_utf8, {utf8_ga, "똠"}, utf8_ga_answer + "\n", ""},
        operands_case{"ru Hanja", hanja_in_utf8, {utf8_rak, "㐀"}, utf8_rak_answer + "\n", ""},
        operands_case{"two syllables in one",
                      {},
                      {ga + ga},
                      "",
                      "hanja: operand 1 is not one KS X 1001 Hangul syllable in EUC-KR: " + ga +
                          ga + " (B0 A1 B0 A1)\n"},
        operands_case{"empty",
                      {},
                      {""},
                      "",
                      "hanja: operand 1 is not one KS X 1001 Hangul syllable in EUC-KR: it is "
                      "empty\n"},
        operands_case{"good and bad: nothing answered, each bad one named",
                      {},
                      {ga, "a", gad, rak},
                      "",
                      "hanja: operand 2 is not one KS X 1001 Hangul syllable in EUC-KR: a (61)\n"
                      "hanja: operand 4 is not one KS X 1001 Hangul syllable in EUC-KR: " +
                          rak + " (E4 C5)\n"},
        operands_case{"r a syllable",
                      hanja_in_euc_kr,
                      {ga},
                      "",
                      "hanja: operand 1 is not one KS X 1001 Hanja in EUC-KR: " + ga +
                          " (B0 A1)\n"},
        operands_case{"u EUC-KR",
                      syllable_in_utf8,
                      {ga},
                      "",
                      "hanja: operand 1 is not one Hangul syllable in UTF-8: B0 A1\n"},
        operands_case{"u overlong",
                      syllable_in_utf8,
                      {"\xF0\x8A\xB0\x80"},
                      "",
                      "hanja: operand 1 is not one Hangul syllable in UTF-8: F0 8A B0 80\n"},
        operands_case{"u syllable and a line end",
                      syllable_in_utf8,
                      {utf8_ga + "\n"},
                      "",
                      "hanja: operand 1 is not one Hangul syllable in UTF-8: EA B0 80 0A\n"},
        operands_case{"UTF-8 without -u",
                      {},
                      {utf8_ga},
                      "",
                      "hanja: operand 1 is not one KS X 1001 Hangul syllable in EUC-KR: EA B0 80 "
                      "(one in UTF-8, which -u reads)\n"},
        operands_case{"r UTF-8 without -u, even an ideograph KS X 1001 lacks",
                      hanja_in_euc_kr,
                      {"㐀"},
                      "",
                      "hanja: operand 1 is not one KS X 1001 Hanja in EUC-KR: E3 90 80 (one in "
                      "UTF-8, which -u reads)\n"},
        operands_case{"ru a syllable",
                      hanja_in_utf8,
                      {utf8_ga},
                      "",
                      "hanja: operand 1 is not one CJK ideograph in UTF-8: 가 (EA B0 80)\n"}),
    case_name{});

// A bad operand too long to name whole, one that looks like an option too, of every length: its
// message is cut, with a mark, within the room of one, and what it says after the operand is said
// whole or not at all.
TEST(Operands, TooLongToNameAreCutWithinTheRoomOfAMessage)
{
    for (std::size_t length = 1; length < 200; ++length) {
        // A dash, then length letters, then a byte that is no whole character in EUC-KR or UTF-8:
        // 3 to 201 bytes in all, so that the cut falls at many different places in the message.
        const std::string operand = "-" + std::string(length, 'l') + "\xED";
        const run_result result = answer_all({operand}, {});
        EXPECT_EQ(result.output, "");
        // sizeof does not evaluate its operand: this is the capacity of the text array, and no
        // message is made.
        EXPECT_LE(result.errors.size(), sizeof message{}.text) << length;
        // Has to stop the test, since back() on an empty string is undefined.
        ASSERT_FALSE(result.errors.empty());
        EXPECT_EQ(result.errors.back(), '\n') << length;
        // Just two endings are allowed, the whole hint or the mark of a cut. A hint cut in the
        // middle would match neither.
        const bool told = result.errors.ends_with(" is an option, and options come first\n");
        EXPECT_TRUE(told || result.errors.ends_with("...\n")) << length << ": " << result.errors;
    }
}

// Many answers, through a small buffer so that they take many writes: a write that fails, once,
// leaves the start of the answers and stops them.
const std::vector<const char *> many_answers(1000, lookup_hanja(0xB0, 0xA1));

TEST(OperandsToFailingWrite, WriteNothingAfterItAndFailWith255)
{
    // What a run without a fault writes: the same answer, line end included, once for each entry
    // of many_answers.
    std::string right;
    for (std::size_t i = 0; i < many_answers.size(); ++i)
        right += ga_answer;

    int writes = 0;
    // The first pass, with failing at 0, injects no fault and measures how many writes the answers
    // take. Each later pass then fails one of them, from the first to the last.
    for (int failing = 0; failing == 0 || failing <= writes; ++failing) {
        faulty_file file{.fail_write = failing};
        std::FILE *out = open_faulty(file, "w");
        ASSERT_NE(out, nullptr);
        char buffer[100];
        // setvbuf has to come before any other operation on the stream.
        ASSERT_EQ(std::setvbuf(out, buffer, _IOFBF, sizeof buffer), 0);
        const outcome result = write_answers(out, many_answers);
        if (failing == 0) {
            ASSERT_EQ(status_of(result), exit_success);
            ASSERT_EQ(file.written, right);
            writes = file.writes;
            // If the answers went out in a few large writes, the later passes would try hardly any
            // places to fail.
            ASSERT_GT(writes, 10);
            continue;
        }
        // The errno of the failed write has to reach the caller; EIO is what faulty_file sets by
        // default.
        EXPECT_EQ(result.write_error, EIO) << "write " << failing;
        // The fault strikes once, so a further write would succeed and leave a gap in the answers.
        // The count shows that none was tried.
        EXPECT_EQ(file.writes, failing) << "written to after write " << failing;
        // What got out is a prefix of the right output. When the first write fails it is empty,
        // which passes too.
        EXPECT_EQ(right.compare(0, file.written.size(), file.written), 0) << "write " << failing;
    }
}

// Even where the stream's fwrite counts every byte as taken, the failure shows in the status.
TEST(OperandsToFailingWrite, FailWith255WhenTheStreamReportsMinusOne)
{
    // The third write fails, with answers already out and more to come. Returning -1 instead of 0
    // is what lets fwrite carry on.
    faulty_file file{.fail_write = 3, .failed_write_result = -1};
    std::FILE *out = open_faulty(file, "w");
    ASSERT_NE(out, nullptr);
    char buffer[100];
    ASSERT_EQ(std::setvbuf(out, buffer, _IOFBF, sizeof buffer), 0);
    // Only the status is checked: the C library may write on after the failure, so neither the
    // number of writes nor the bytes written are fixed.
    EXPECT_EQ(status_of(write_answers(out, many_answers)), exit_failure);
}

} // namespace
