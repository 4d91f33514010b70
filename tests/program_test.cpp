// The built program itself, run as a child process: the entry function, the flushing of standard
// output and the exit status as the shell sees them.

#include "case_name.h"
#include "cases.h"
#include "child_process.h"
#include "euc_kr.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

enum class standard_output { pipe, full_device, closed, pipe_without_reader, file };

struct program_result {
    std::string output;
    std::string errors;
    int status;
};

struct child_process {
    pid_t pid = -1;
    int input = -1;  // our end of its standard input, when it is a pipe
    int output = -1; // our end of its standard output, when it is a pipe
    int errors = -1; // our end of its standard error
};

// Starts the program with standard input from input_fd (or a pipe when input_fd is -1), and
// standard output as asked: for standard_output::file, output_fd.
child_process start(int input_fd, standard_output out, std::vector<std::string> args = {},
                    int output_fd = -1)
{
    child_process child;
    int in_pipe[2] = {-1, -1};
    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    if (input_fd < 0) {
        EXPECT_EQ(pipe(in_pipe), 0);
        input_fd = in_pipe[0];
        child.input = in_pipe[1];
    }
    EXPECT_EQ(pipe(err_pipe), 0);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input_fd, 0);
    switch (out) {
    case standard_output::pipe:
        EXPECT_EQ(pipe(out_pipe), 0);
        posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
        child.output = out_pipe[0];
        break;
    case standard_output::full_device:
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
        break;
    case standard_output::closed:
        posix_spawn_file_actions_addclose(&actions, 1);
        break;
    case standard_output::pipe_without_reader:
        EXPECT_EQ(pipe(out_pipe), 0);
        posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
        close(out_pipe[0]);
        out_pipe[0] = -1;
        break;
    case standard_output::file:
        posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
        break;
    }
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    // The child keeps only 0, 1 and 2: no end of a pipe of ours stays open in it.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
        if (fd > 2)
            posix_spawn_file_actions_addclose(&actions, fd);

    args.insert(args.begin(), HANJA_PROGRAM);
    const std::vector<char *> argv = null_terminated(args);
    EXPECT_EQ(posix_spawn(&child.pid, HANJA_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    for (int fd : {in_pipe[0], out_pipe[1], err_pipe[1]})
        if (fd >= 0)
            close(fd);
    child.errors = err_pipe[0];
    return child;
}

program_result finish(const child_process &child)
{
    program_result result;
    if (child.output >= 0)
        result.output = read_until(child.output).bytes;
    result.errors = read_until(child.errors).bytes;
    result.status = exit_status(child.pid);
    for (int fd : {child.input, child.output, child.errors})
        if (fd >= 0)
            close(fd);
    return result;
}

// Runs the program to its end on the given input, read from a file.
program_result run(const std::string &input, standard_output out = standard_output::pipe,
                   std::vector<std::string> args = {})
{
    std::FILE *file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(input.data(), 1, input.size(), file), input.size());
    EXPECT_EQ(std::fflush(file), 0);
    EXPECT_EQ(lseek(fileno(file), 0, SEEK_SET), 0);
    child_process child = start(fileno(file), out, std::move(args));
    program_result result = finish(child);
    (void)std::fclose(file);
    return result;
}

// The options that ask a kind of question.
std::vector<std::string> options_of(question_kind kind)
{
    if (kind.readings)
        return {kind.utf8 ? "-ru" : "-r"};
    return kind.utf8 ? std::vector<std::string>{"-u"} : std::vector<std::string>{};
}

class Program : public testing::TestWithParam<dialogue_case>
{
};

TEST_P(Program, AnswersOnStandardOutputAndExitsZero)
{
    const dialogue_case &c = GetParam();
    const program_result result = run(c.input, standard_output::pipe, options_of(c.kind));
    EXPECT_EQ(result.output, prompt_of(c.kind) + c.output_after_prompt) << c.what;
    EXPECT_EQ(result.errors, "") << c.what;
    EXPECT_EQ(result.status, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Inputs, Program, testing::ValuesIn(dialogue_cases), case_name{});

const std::string usage = "usage: hanja [-rux] [character ...]\n";
const std::string see_help = "; see hanja --help\n";

struct command_line_case {
    const char *what;
    std::vector<std::string> args;
    std::string output;
    std::string errors;
    int status;
};

class ProgramCommandLine : public testing::TestWithParam<command_line_case>
{
};

// Nothing is read from standard input here: it holds a syllable, which would be answered.
TEST_P(ProgramCommandLine, WritesWhatItSaysAndExitsWithItsStatus)
{
    const command_line_case &c = GetParam();
    const program_result result = run(ga + "\n", standard_output::pipe, c.args);
    EXPECT_EQ(result.output, c.output) << c.what;
    EXPECT_EQ(result.errors, c.errors) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ProgramCommandLine,
    testing::Values(
        command_line_case{"one operand", {ga}, ga_answer, "", 0},
        command_line_case{"operands in order", {gad, ga}, "\n" + ga_answer, "", 0},
        command_line_case{"r operand", {"-r", rak}, rak_answer, "", 0},
        command_line_case{"u operand", {"-u", utf8_ga}, utf8_ga_answer, "", 0},
        command_line_case{"ru operand", {"-ru", utf8_rak}, utf8_rak_answer, "", 0},
        command_line_case{"ur operand", {"-ur", utf8_rak}, utf8_rak_answer, "", 0},
        command_line_case{"r and u apart", {"-r", "-u", utf8_rak}, utf8_rak_answer, "", 0},
        command_line_case{
            "options end at two dashes", {"-u", "--", utf8_ga}, utf8_ga_answer, "", 0},
        command_line_case{"bad operand: nothing answered",
                          {ga, "x"},
                          "",
                          "hanja: operand 2 is not one KS X 1001 Hangul syllable in EUC-KR: x "
                          "(78)\n",
                          2},
        command_line_case{"two dashes, then an option is an operand",
                          {"--", "-u"},
                          "",
                          "hanja: operand 1 is not one KS X 1001 Hangul syllable in EUC-KR: -u "
                          "(2D 75)\n",
                          2},
        command_line_case{"options come before operands",
                          {ga, "-u"},
                          "",
                          "hanja: operand 2 is not one KS X 1001 Hangul syllable in EUC-KR: -u "
                          "(2D 75); -u is an option, and options come first\n",
                          2},
        command_line_case{"an option after operands is said to be one",
                          {"-u", "가", "-r"},
                          "",
                          "hanja: operand 2 is not one Hangul syllable in UTF-8: -r (2D 72); -r is "
                          "an option, and options come first\n",
                          2},
        command_line_case{"a dash alone is an operand",
                          {"-"},
                          "",
                          "hanja: operand 1 is not one KS X 1001 Hangul syllable in EUC-KR: - "
                          "(2D)\n",
                          2},
        command_line_case{"unknown option", {"-z"}, "", "hanja: unknown option -z" + see_help, 2},
        command_line_case{"unknown option among known ones",
                          {"-rzu", ga},
                          "",
                          "hanja: unknown option -z" + see_help,
                          2},
        // -x widens the questions in UTF-8 to every ideograph that Unihan reads: 慜 is beyond
        // KS X 1001, which has 13 Hanja of 민, and 24 more follow them.
        command_line_case{
            "ux operand",
            {"-ux", "민"},
            "岷悶愍憫敏旻旼民泯玟珉緡閔䃉䪸忞忟慜敃暋湣潣琘琝瑉盿砇緍罠脗苠鈱鍲閩鰵黽𩔉\n",
            "",
            0},
        command_line_case{"rux operands", {"-rux", "慜", "樂"}, "민\n낙락악요\n", "", 0},
        command_line_case{"without -x, as ever", {"-ru", "慜"}, "\n", "", 0},
        command_line_case{
            "x without u", {"-x", ga}, "", "hanja: -x asks in UTF-8: with -u" + see_help, 2},
        command_line_case{
            "unknown long option", {"--utf8"}, "", "hanja: unknown option --utf8" + see_help, 2},
        command_line_case{"unknown option of bytes a terminal would act on",
                          {"--\x1B[31m\xB0"},
                          "",
                          "hanja: unknown option --\\x1B[31m\\xB0" + see_help,
                          2},
        command_line_case{"unknown option of a character of many bytes",
                          {"-r가"},
                          "",
                          "hanja: unknown option -가" + see_help,
                          2},
        command_line_case{"unknown option too long to show whole",
                          {"--" + std::string(37, 'x') + "가가"},
                          "",
                          "hanja: unknown option --" + std::string(37, 'x') + "..." + see_help,
                          2},
        command_line_case{"operand in UTF-8 without -u",
                          {utf8_ga},
                          "",
                          "hanja: operand 1 is not one KS X 1001 Hangul syllable in EUC-KR: EA B0 "
                          "80 (one in UTF-8, which -u reads)\n",
                          2},
        command_line_case{"Hanja in UTF-8 without -u",
                          {"-r", utf8_rak},
                          "",
                          "hanja: operand 1 is not one KS X 1001 Hanja in EUC-KR: E6 A8 82 (one in "
                          "UTF-8, which -u reads)\n",
                          2},
        command_line_case{"ideograph unassigned in Unicode",
                          {"-ru", "\xEF\xA9\xAE"},
                          "",
                          "hanja: operand 1 is not one CJK ideograph in UTF-8: \uFA6E (EF A9 AE)\n",
                          2},
        command_line_case{"version", {"--version"}, "hanja " HANJA_VERSION "\n", "", 0}),
    case_name{});

// What a new user tries first.
TEST(ProgramCommandLine, DashHIsHelp)
{
    const program_result help = run("", standard_output::pipe, {"--help"});
    // Wherever it stands among the letters, and whatever follows.
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"-h"}, {"-uh"}, {"-hu"}, {"-tuh", "file"}, {"-rhz"}}) {
        const program_result h = run("", standard_output::pipe, args);
        EXPECT_EQ(h.output, help.output) << args[0];
        EXPECT_EQ(h.errors, "") << args[0];
        EXPECT_EQ(h.status, 0) << args[0];
    }
}

TEST(ProgramCommandLine, HelpGivesTheUsageFirstOnStandardOutput)
{
    const program_result result = run("", standard_output::pipe, {"--help"});
    EXPECT_EQ(result.output.substr(0, usage.size()), usage);
    EXPECT_GT(result.output.size(), usage.size());
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.status, 0);
}

struct failing_output_case {
    const char *what;
    std::string input;
    standard_output out;
    std::vector<std::string> args = {};
};

class ProgramFailingOutput : public testing::TestWithParam<failing_output_case>
{
};

// Nothing the user asked for got out: the shell has to hear it, and standard error says why.
TEST_P(ProgramFailingOutput, ExitsWithStatus255AndSaysWhy)
{
    const failing_output_case &c = GetParam();
    const program_result result = run(c.input, c.out, c.args);
    EXPECT_EQ(result.status, 255) << c.what;
    EXPECT_EQ(result.errors, c.out == standard_output::full_device
                                 ? "hanja: write error: No space left on device\n"
                                 : "hanja: write error: Bad file descriptor\n")
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ProgramFailingOutput,
    testing::Values(
        failing_output_case{"syllable to a full device", ga + "\n", standard_output::full_device},
        failing_output_case{"ASCII to a full device", "ab", standard_output::full_device},
        failing_output_case{"empty input to a full device", "", standard_output::full_device},
        failing_output_case{"syllable to closed output", ga + "\n", standard_output::closed},
        failing_output_case{"ASCII to closed output", "ab", standard_output::closed},
        failing_output_case{
            "u syllable to a full device", utf8_ga, standard_output::full_device, {"-u"}},
        failing_output_case{
            "operands to a full device", "", standard_output::full_device, {ga, gad}},
        failing_output_case{"operands to closed output", "", standard_output::closed, {ga}},
        failing_output_case{
            "ru operand to closed output", "", standard_output::closed, {"-ru", utf8_rak}},
        failing_output_case{"help to a full device", "", standard_output::full_device, {"--help"}}),
    case_name{});

// A reader that has gone away ends the program as it ends any other: by SIGPIPE, which the shell
// reports as 141.
TEST(Program, IsEndedBySigpipeWhenTheReaderHasGone)
{
    const program_result result = run(ga + "\n", standard_output::pipe_without_reader);
    EXPECT_EQ(result.status, 128 + SIGPIPE);
    EXPECT_EQ(result.errors, "");
}

// Driven through pipes, the prompt has to arrive before the program gets any input, or a program
// waiting for it before it answers would wait forever.
TEST(Program, PromptArrivesBeforeInputIsGiven)
{
    for (const question_kind kind : every_kind) {
        child_process child = start(-1, standard_output::pipe, options_of(kind));
        const std::string &expected = prompt_of(kind);
        const read_result seen = read_until(child.output, expected.size());
        ASSERT_FALSE(seen.timed_out) << "no prompt within 10 s; seen " << seen.bytes.size();
        EXPECT_EQ(seen.bytes, expected);

        const std::string &question = kind.utf8 ? utf8_ga : ga;
        ASSERT_EQ(write(child.input, question.data(), question.size()),
                  static_cast<ssize_t>(question.size()));
        close(child.input);
        child.input = -1;
        const program_result rest = finish(child);
        EXPECT_EQ(rest.output, echo(question) + (kind.readings ? ""
                                                 : kind.utf8   ? utf8_ga_answer
                                                               : ga_answer));
        EXPECT_EQ(rest.status, 0);
    }
}

// The program takes from standard input the character it answers and nothing more, so that the
// rest is there for whoever reads next, as in "{ hanja; cat; }".
struct leftover_case {
    const char *what;
    std::vector<std::string> args;
    std::string input;
    std::string left;
};

const std::vector<leftover_case> leftover_cases = {
    {"syllable", {}, ga + "REST\n", "REST\n"},
    {"one byte", {}, "a", ""},
    {"r Hanja", {"-r"}, rak + "\n" + rak, "\n" + rak},
    {"u syllable", {"-u"}, utf8_ga + "REST", "REST"},
    {"u ASCII", {"-u"}, "ab", "b"},
    {"u cut short: the byte that cut it is taken", {"-u"}, "\xEA\xB0RST", "ST"},
    {"operands: nothing", {ga}, ga, ga},
};

class ProgramLeavesTheRest : public testing::TestWithParam<leftover_case>
{
};

TEST_P(ProgramLeavesTheRest, InAPipe)
{
    const leftover_case &c = GetParam();
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(write(in[1], c.input.data(), c.input.size()), static_cast<ssize_t>(c.input.size()));
    close(in[1]);
    const program_result result = finish(start(in[0], standard_output::pipe, c.args));
    EXPECT_EQ(result.status, 0) << c.what;
    EXPECT_EQ(read_until(in[0]).bytes, c.left) << c.what;
    close(in[0]);
}

TEST_P(ProgramLeavesTheRest, InAFile)
{
    const leftover_case &c = GetParam();
    std::FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(c.input.data(), 1, c.input.size(), file), c.input.size());
    ASSERT_EQ(std::fflush(file), 0);
    ASSERT_EQ(lseek(fileno(file), 0, SEEK_SET), 0);
    const program_result result = finish(start(fileno(file), standard_output::pipe, c.args));
    EXPECT_EQ(result.status, 0) << c.what;
    // The program and we share the file's offset.
    EXPECT_EQ(read_until(fileno(file)).bytes, c.left) << c.what;
    (void)std::fclose(file);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ProgramLeavesTheRest, testing::ValuesIn(leftover_cases),
                         case_name{});

// Every message is one line, written in one call: many runs that share a log, each with a long
// message, leave each message whole on a line of its own.
TEST(Program, WritesEachMessageInOneWrite)
{
    std::FILE *log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    const int log_fd = fcntl(fileno(log), F_DUPFD_CLOEXEC, 3);
    ASSERT_GE(log_fd, 0);
    ASSERT_EQ(fcntl(log_fd, F_SETFL, O_APPEND | O_WRONLY), 0);
    const std::string operand(200, 'x');
    std::vector<std::string> args = {HANJA_PROGRAM, "-ru", operand};
    const std::vector<char *> argv = null_terminated(args);

    constexpr int runs = 50;
    std::vector<pid_t> children;
    for (int i = 0; i < runs; ++i) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, log_fd, 2);
        pid_t child = -1;
        EXPECT_EQ(posix_spawn(&child, HANJA_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        children.push_back(child);
    }
    for (const pid_t child : children)
        EXPECT_EQ(exit_status(child), 2);
    close(log_fd);

    ASSERT_EQ(lseek(fileno(log), 0, SEEK_SET), 0);
    const std::string written = read_until(fileno(log)).bytes;
    (void)std::fclose(log);
    // The message is cut, and says so; every run's is the same.
    const std::string beginning = "hanja: operand 1 is not one CJK ideograph in UTF-8: 78 78";
    const std::size_t first_end = written.find('\n') + 1;
    const std::string first = written.substr(0, first_end);
    ASSERT_EQ(first.substr(0, beginning.size()), beginning);
    ASSERT_EQ(first.substr(first.size() - 4), "...\n");
    std::string all_runs;
    for (int i = 0; i < runs; ++i)
        all_runs += first;
    EXPECT_EQ(written, all_runs);
}

// Standard input that cannot be read is no question: the program says so and fails.
TEST(Program, FailsWhenStandardInputCannotBeRead)
{
    const int directory = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    const program_result result = finish(start(directory, standard_output::pipe));
    close(directory);
    EXPECT_EQ(result.output, prompt + echo("\xFF\xFF"));
    EXPECT_EQ(result.errors, "hanja: standard input: Is a directory\n");
    EXPECT_EQ(result.status, 255);
}

// Text: the files, read one after another as if they were one, or standard input.
class ProgramText : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
    }

    void TearDown() override
    {
        for (const std::string &path : written)
            (void)unlink(path.c_str());
        (void)rmdir(folder.c_str());
    }

    // A file of the folder that holds the bytes; its path.
    std::string write_file(const std::string &name, const std::string &bytes)
    {
        std::string path = folder + "/" + name;
        std::FILE *f = std::fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        EXPECT_EQ(std::fclose(f), 0);
        written.push_back(path);
        return path;
    }

    std::string folder = std::filesystem::temp_directory_path().string() + "/hanja_text_XXXXXX";
    std::vector<std::string> written;
};

TEST_F(ProgramText, ReadsTheFilesAsOneText)
{
    // A run of four split between two files reads as a run of four.
    const std::string first = write_file("first", "國際");
    const std::string second = write_file("second", "聯合은\n");
    const program_result result = run("", standard_output::pipe, {"-tu", first, second});
    EXPECT_EQ(result.output, "국제연합은\n");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.status, 0);
}

TEST_F(ProgramText, ReadsStandardInputForADashOrNoFile)
{
    const std::string first = write_file("first", "李 ");
    EXPECT_EQ(run("老人 ", standard_output::pipe, {"-tu", first, "-", first}).output,
              "이 노인 이 ");
    EXPECT_EQ(run("老人", standard_output::pipe, {"-au"}).output, "老人(노인)");
    EXPECT_EQ(run("老人", standard_output::pipe, {"-nut"}).output, "로인");
    // In EUC-KR, as without -u everywhere: 李 at D7DD, 老 at D6D5 and 人 at ECD1.
    EXPECT_EQ(run("\xD7\xDD \xD6\xD5\xEC\xD1", standard_output::pipe, {"-t"}).output,
              "\xC0\xCC \xB3\xEB\xC0\xCE");
}

// A file that cannot be read is named, with the reason; the others are converted all the same,
// and the status says that not all was.
TEST_F(ProgramText, NamesWhatItCannotReadAndGoesOn)
{
    const std::string first = write_file("first", "李");
    const std::string missing = folder + "/missing";
    const program_result result =
        run("", standard_output::pipe, {"-tu", missing, first, folder, first});
    EXPECT_EQ(result.output, "이리");
    EXPECT_EQ(result.errors, "hanja: " + missing + ": No such file or directory\nhanja: " + folder +
                                 ": Is a directory\n");
    EXPECT_EQ(result.status, 255);
}

// A name too long for a message is shortened, at a character, and the reason is kept whole.
TEST_F(ProgramText, ShortensALongNameAndKeepsTheReason)
{
    std::string missing = folder;
    for (int part = 0; part < 8; ++part)
        missing += "/" + std::string(40, 'x') + "한자 漢字";
    ASSERT_GT(missing.size(), 400U);
    const program_result result = run("", standard_output::pipe, {"-tu", missing});
    const std::string reason = ": No such file or directory\n";
    ASSERT_GT(result.errors.size(), reason.size());
    EXPECT_LE(result.errors.size(), 320U);
    EXPECT_EQ(result.errors.substr(result.errors.size() - reason.size()), reason);
    const std::string shown = result.errors.substr(0, result.errors.size() - reason.size());
    ASSERT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(("hanja: " + missing).rfind(shown.substr(0, shown.size() - 3), 0), 0U);
    EXPECT_EQ(convert(shown, "UTF-8", "UTF-8"), shown) << "a character cut";
    EXPECT_EQ(result.status, 255);
}

// A file that is standard output itself, appended to, is named and not read, as cat(1) does: the
// text would grow with what is written, and the reading never end. The other files are converted.
TEST_F(ProgramText, RefusesAFileThatIsItsOutput)
{
    const std::string text = write_file("text", "國際聯合\n");
    const std::string other = write_file("other", "老人\n");
    const int appended = open(text.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(appended, 0);
    const int nothing = open("/dev/null", O_RDONLY);
    ASSERT_GE(nothing, 0);
    program_result result =
        finish(start(nothing, standard_output::file, {"-tu", text, other}, appended));
    EXPECT_EQ(result.errors, "hanja: " + text + ": input file is output file\n");
    EXPECT_EQ(result.status, 255);
    // And as standard input.
    const int input = open(text.c_str(), O_RDONLY);
    ASSERT_GE(input, 0);
    result = finish(start(input, standard_output::file, {"-tu"}, appended));
    EXPECT_EQ(result.errors, "hanja: standard input: input file is output file\n");
    EXPECT_EQ(result.status, 255);
    close(input);
    close(nothing);
    close(appended);
    EXPECT_EQ(run("", standard_output::pipe, {"-tu", text}).output, "국제연합\n노인\n");
}

// Dictionaries, in the order given: the longest word at a place wins, and of two as long the one
// read first.
TEST_F(ProgramText, ReadsByTheDictionariesGiven)
{
    const std::string first = write_file("first", "# names\n行列\t항렬\n金九\t김구\n");
    const std::string second = write_file("second", "行列\t행렬\n行列式\t행렬식\n");
    const std::string text = "行列 行列式 金九 國際勞動機構\n";
    EXPECT_EQ(run(text, standard_output::pipe, {"-tu", "-d", first, "-d" + second}).output,
              "항렬 행렬식 김구 국제노동기구\n");
    EXPECT_EQ(run(text, standard_output::pipe, {"-tud", second, "-d", first}).output,
              "행렬 행렬식 김구 국제노동기구\n");
    EXPECT_EQ(
        run(convert(text, "EUC-KR", "UTF-8"), standard_output::pipe, {"-t", "-d", first}).output,
        convert("항렬 항렬식 김구 국제노동기구\n", "EUC-KR", "UTF-8"));
}

// A word given twice with two readings is said, with both of its places; the first is read, and
// the text is converted all the same.
TEST_F(ProgramText, SaysOfAWordGivenTwiceWithTwoReadings)
{
    const std::string first = write_file("first", "\xEF\xBB\xBF行列\t항렬\n");
    const std::string second = write_file("second", "# names\n大韓\t대한\n行列\t행렬\n");
    const program_result result =
        run("行列", standard_output::pipe, {"-tu", "-d", first, "-d", second});
    EXPECT_EQ(result.output, "항렬");
    EXPECT_EQ(result.errors, "hanja: " + second +
                                 ":3: 行列 is given again, with another reading; " +
                                 "the first, at " + first + ":1, is read\n");
    EXPECT_EQ(result.status, 0);
}

// A dictionary that cannot be read, or has a line that is not a word and its reading, is named,
// and nothing is converted.
TEST_F(ProgramText, NamesABadDictionaryAndConvertsNothing)
{
    const std::string good = write_file("good", "金九\t김구\n");
    const std::string bad = write_file("bad", "金九\t김구\n\n金大中\t김대\n");
    const program_result wrong = run("金九", standard_output::pipe, {"-tu", "-d", good, "-d", bad});
    EXPECT_EQ(wrong.output, "");
    EXPECT_EQ(wrong.errors,
              "hanja: " + bad + ":3: the reading is not one syllable for each Hanja\n");
    EXPECT_EQ(wrong.status, 2);
    const std::string missing = folder + "/missing";
    const program_result unread = run("金九", standard_output::pipe, {"-tu", "-d", missing});
    EXPECT_EQ(unread.output, "");
    EXPECT_EQ(unread.errors, "hanja: " + missing + ": No such file or directory\n");
    EXPECT_EQ(unread.status, 2);
    // In EUC-KR, a reading EUC-KR cannot hold.
    const std::string beyond = write_file("beyond", "金\t똠\n");
    const program_result held = run("", standard_output::pipe, {"-t", "-d", beyond});
    EXPECT_EQ(held.errors, "hanja: " + beyond +
                               ":1: the reading holds a syllable that KS X 1001 lacks, which "
                               "EUC-KR cannot hold\n");
    EXPECT_EQ(held.status, 2);
}

// A dictionary larger than a dictionary may be is refused, by its size where it has one and
// before it is read, and otherwise once more is read than it may hold: a device that never ends
// does not take all memory. One as large as it may be is read.
TEST_F(ProgramText, RefusesADictionaryLargerThanItMayBe)
{
    constexpr off_t largest = off_t{32} << 20;
    const std::string too_large = write_file("too_large", "");
    ASSERT_EQ(truncate(too_large.c_str(), largest + 1), 0);
    const std::string just_so = write_file("just_so", "金九\t김구\n");
    ASSERT_EQ(truncate(just_so.c_str(), largest), 0); // its end is NUL bytes: a bad line 2
    for (const std::string &dictionary : {too_large, std::string("/dev/zero")}) {
        const program_result refused =
            run("金九", standard_output::pipe, {"-tu", "-d", dictionary});
        EXPECT_EQ(refused.output, "") << dictionary;
        EXPECT_EQ(refused.errors, "hanja: " + dictionary + ": a dictionary holds at most 32 MiB\n");
        EXPECT_EQ(refused.status, 2) << dictionary;
    }
    EXPECT_EQ(run("金九", standard_output::pipe, {"-tu", "-d", just_so}).errors,
              "hanja: " + just_so + ":2: not a word in Hanja, a tab and its reading\n");
}

TEST_F(ProgramText, FailsWhenStandardInputCannotBeRead)
{
    const int directory = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    const program_result result = finish(start(directory, standard_output::pipe, {"-tu"}));
    close(directory);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "hanja: standard input: Is a directory\n");
    EXPECT_EQ(result.status, 255);
}

TEST_F(ProgramText, SaysWhyWhenTheTextCannotBeWritten)
{
    const program_result full = run("李", standard_output::full_device, {"-tu"});
    EXPECT_EQ(full.errors, "hanja: write error: No space left on device\n");
    EXPECT_EQ(full.status, 255);
    const program_result closed = run("李", standard_output::closed, {"-au"});
    EXPECT_EQ(closed.errors, "hanja: write error: Bad file descriptor\n");
    EXPECT_EQ(closed.status, 255);
}

// UTF-8 given as EUC-KR is converted as it is, said once on standard error for the whole run,
// with the name of the file it was seen in, and the status is 1: what was written is garbled.
// EUC-KR, even where a pair of it is UTF-8 too (C3A9 is 챕 and é), says nothing.
TEST_F(ProgramText, SaysOnceThatUtf8LooksLikeUtf8)
{
    const std::string utf8_text = "大韓民國의 憲法은\n";
    const std::string first = write_file("first", utf8_text);
    const std::string second = write_file("second", utf8_text);
    const program_result warned = run("", standard_output::pipe, {"-t", first, second});
    EXPECT_EQ(warned.output, run(utf8_text + utf8_text, standard_output::pipe, {"-t"}).output);
    EXPECT_EQ(warned.errors, "hanja: " + first + " looks like UTF-8, not EUC-KR: -u reads UTF-8\n");
    EXPECT_EQ(warned.status, 1);
    EXPECT_EQ(run(utf8_text, standard_output::pipe, {"-a"}).errors,
              "hanja: standard input looks like UTF-8, not EUC-KR: -u reads UTF-8\n");
    // Right after a run of Hanja, as anywhere else: 伽 in EUC-KR, then 안 in UTF-8.
    const program_result after_a_run = run("\xCA\xA1\xEC\x95\x88\n", standard_output::pipe, {"-t"});
    EXPECT_EQ(after_a_run.output, convert("가", "EUC-KR", "UTF-8") + "\xEC\x95\x88\n");
    EXPECT_EQ(after_a_run.errors,
              "hanja: standard input looks like UTF-8, not EUC-KR: -u reads UTF-8\n");
    EXPECT_EQ(after_a_run.status, 1);
    // A file that could not be read says more than that.
    const program_result unread =
        run(utf8_text, standard_output::pipe, {"-t", "-", folder + "/missing"});
    EXPECT_EQ(unread.status, 255);
    const std::string euc_kr = convert(utf8_text, "EUC-KR", "UTF-8") + "\xC3\xA9\n";
    const program_result right = run(euc_kr, standard_output::pipe, {"-t"});
    EXPECT_EQ(right.errors, "");
    EXPECT_EQ(right.status, 0);
    EXPECT_EQ(run(utf8_text, standard_output::pipe, {"-tu"}).errors, "");
}

// What does not go together is a usage error.
TEST(ProgramTextOptions, ThatDoNotGoTogetherAreAUsageError)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"-tr"}, "-r asks about one Hanja, not a text: not with a way to write one"},
        {{"-a", "-r"}, "-r asks about one Hanja, not a text: not with a way to write one"},
        {{"-n"}, "-n is for a text: with -t, -a, -A, -m or --ruby"},
        {{"-nu", "가"}, "-n is for a text: with -t, -a, -A, -m or --ruby"},
        {{"-ta"}, "-t, -a, -A, -m and --ruby are ways to write a text: one of them"},
        {{"-A", "--ruby"}, "-t, -a, -A, -m and --ruby are ways to write a text: one of them"},
        {{"-mA"}, "-t, -a, -A, -m and --ruby are ways to write a text: one of them"},
        {{"-d", "names.txt"}, "-d is for a text: with -t, -a, -A, -m or --ruby"},
        {{"-u", "-d", "names.txt", "가"}, "-d is for a text: with -t, -a, -A, -m or --ruby"},
        {{"-t", "-d"}, "-d names a dictionary: -d FILE"},
        {{"-tux"}, "-x widens the questions; a text reads every ideograph without it"},
    };
    for (const auto &[args, why] : cases) {
        const program_result result = run("", standard_output::pipe, args);
        EXPECT_EQ(result.output, "") << args[0];
        EXPECT_EQ(result.errors, std::string("hanja: ").append(why).append(see_help)) << args[0];
        EXPECT_EQ(result.status, 2) << args[0];
    }
}

} // namespace
