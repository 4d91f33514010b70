// The built program itself, run as a child process: the entry function, the flushing of standard
// output and the exit status as the shell sees them.

#include "case_name.h"
#include "child_process.h"
#include "dialogue_cases.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

enum class standard_output { pipe, full_device, closed, pipe_without_reader };

struct program_result {
    std::string output;
    std::string errors;
    int status;
};

std::string read_all(int fd)
{
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            return bytes;
    }
}

struct child_process {
    pid_t pid = -1;
    int input = -1;  // our end of its standard input, when it is a pipe
    int output = -1; // our end of its standard output, when it is a pipe
    int errors = -1; // our end of its standard error
};

// Starts the program with standard input from input_fd (or a pipe when input_fd is -1).
child_process start(int input_fd, standard_output out, std::vector<std::string> args = {})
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
        result.output = read_all(child.output);
    result.errors = read_all(child.errors);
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

class Program : public testing::TestWithParam<dialogue_case>
{
};

TEST_P(Program, AnswersOnStandardOutputAndExitsZero)
{
    const dialogue_case &c = GetParam();
    const program_result result = run(c.input);
    EXPECT_EQ(result.output, prompt + c.output_after_prompt) << c.what;
    EXPECT_EQ(result.errors, "") << c.what;
    EXPECT_EQ(result.status, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Inputs, Program, testing::ValuesIn(dialogue_cases), case_name{});

TEST(Program, TakesNoNoticeOfArguments)
{
    const program_result plain = run(ga);
    const program_result with_args = run(ga, standard_output::pipe, {"--help", "-x"});
    EXPECT_EQ(with_args.output, plain.output);
    EXPECT_EQ(with_args.status, 0);
}

struct failing_output_case {
    const char *what;
    std::string input;
    standard_output out;
};

class ProgramFailingOutput : public testing::TestWithParam<failing_output_case>
{
};

// Nothing the user asked for got out: the shell has to hear it, and standard error stays quiet.
TEST_P(ProgramFailingOutput, ExitsWithStatus255)
{
    const failing_output_case &c = GetParam();
    const program_result result = run(c.input, c.out);
    EXPECT_EQ(result.status, 255) << c.what;
    EXPECT_EQ(result.errors, "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ProgramFailingOutput,
    testing::Values(
        failing_output_case{"syllable to a full device", ga + "\n", standard_output::full_device},
        failing_output_case{"ASCII to a full device", "ab", standard_output::full_device},
        failing_output_case{"empty input to a full device", "", standard_output::full_device},
        failing_output_case{"syllable to closed output", ga + "\n", standard_output::closed},
        failing_output_case{"ASCII to closed output", "ab", standard_output::closed}),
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
    child_process child = start(-1, standard_output::pipe);
    std::string seen;
    while (seen.size() < prompt.size()) {
        pollfd ready{child.output, POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 10000), 1) << "no prompt within 10 s; seen " << seen.size();
        char buffer[64];
        const ssize_t n = read(child.output, buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(seen, prompt);

    ASSERT_EQ(write(child.input, ga.data(), ga.size()), 2);
    close(child.input);
    child.input = -1;
    const program_result rest = finish(child);
    EXPECT_EQ(rest.output, echo(ga) + ga_answer);
    EXPECT_EQ(rest.status, 0);
}

} // namespace
