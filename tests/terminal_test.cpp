// The program at a console: run in a pseudo-terminal of its own, its prompt has to be on the
// screen before anything is typed, and what is typed after it has to get its answer. At a UTF-8
// terminal, luit(1) translates both ways.

#include "cases.h"
#include "child_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

struct terminal_session {
    pid_t pid = -1;
    // Our side of the pseudo-terminal: what is typed goes in, the screen comes out.
    int terminal = -1;
};

// Starts argv[0] by its path at a terminal of its own, with only the given environment.
terminal_session start_at_terminal(std::vector<std::string> argv, std::vector<std::string> env)
{
    const std::vector<char *> args = null_terminated(argv);
    const std::vector<char *> envp = null_terminated(env);
    terminal_session session;
    session.pid = forkpty(&session.terminal, nullptr, nullptr, nullptr);
    if (session.pid == 0) {
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    EXPECT_GT(session.pid, 0) << "forkpty";
    return session;
}

// What the terminal shows, read until at least count bytes have come or the program has gone
// (count 0 reads to the end).
std::string screen(const terminal_session &session, std::size_t count = 0)
{
    const read_result shown = read_until(session.terminal, count);
    EXPECT_FALSE(shown.timed_out) << "no output within 10 s; seen " << shown.bytes.size();
    return shown.bytes;
}

void type(const terminal_session &session, const std::string &keys)
{
    ASSERT_EQ(write(session.terminal, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

int finish(terminal_session &session)
{
    close(session.terminal);
    return exit_status(session.pid);
}

// What is typed, and what the screen shows after the prompt: the terminal echoes the typed line,
// then the answer comes, every line end sent out as CR LF.
const std::string typed_ga = ga + "\n";

std::string screen_after_prompt()
{
    return ga + "\r\n" + echo(ga) + ga_answer.substr(0, ga_answer.size() - 1) + "\r\n";
}

TEST(Terminal, ShowsThePromptBeforeInputThenAnswersWhatIsTyped)
{
    terminal_session session = start_at_terminal({HANJA_PROGRAM}, {});
    EXPECT_EQ(screen(session, prompt.size()), prompt);
    type(session, typed_ga);
    EXPECT_EQ(screen(session), screen_after_prompt());
    EXPECT_EQ(finish(session), 0);
}

std::string find_in_path(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string file; std::getline(dirs, file, ':');) {
        file += "/";
        file += name;
        if (access(file.c_str(), X_OK) == 0)
            return file;
    }
    return {};
}

// What the screen of a UTF-8 terminal shows after the prompt, 가 typed.
std::string utf8_screen_after_prompt()
{
    return utf8_ga + "\r\n" + echo(utf8_ga) + utf8_ga_answer.substr(0, utf8_ga_answer.size() - 1) +
           "\r\n";
}

TEST(Terminal, UnderLuitAUtf8TerminalShowsPromptAndAnswerInUtf8)
{
    const std::string luit = find_in_path("luit");
    if (luit.empty())
        GTEST_SKIP() << "needs luit, from Debian's package luit";
    terminal_session session =
        start_at_terminal({luit, "-encoding", "EUC-KR", "--", HANJA_PROGRAM}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(screen(session, utf8_prompt.size()), utf8_prompt);
    type(session, utf8_ga + "\n");
    EXPECT_EQ(screen(session), utf8_screen_after_prompt());
    EXPECT_EQ(finish(session), 0);
}

// Most terminals are UTF-8: with -u the program speaks it itself, with no converter between.
TEST(Terminal, WithUShowsThePromptBeforeInputThenAnswersInUtf8)
{
    terminal_session session = start_at_terminal({HANJA_PROGRAM, "-u"}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(screen(session, utf8_prompt.size()), utf8_prompt);
    type(session, utf8_ga + "\n");
    EXPECT_EQ(screen(session), utf8_screen_after_prompt());
    EXPECT_EQ(finish(session), 0);
}

// At a terminal the program takes the two bytes it answers and leaves the rest of the line for
// the next reader, here cat(1).
TEST(Terminal, LeavesTheRestOfTheLineToTheNextReader)
{
    terminal_session session =
        start_at_terminal({"/bin/sh", "-c", "\"$0\"; exec cat", HANJA_PROGRAM}, {});
    EXPECT_EQ(screen(session, prompt.size()), prompt);
    type(session, ga + "REST\n");
    const std::string answered = ga + "REST\r\n" + echo(ga) +
                                 ga_answer.substr(0, ga_answer.size() - 1) + "\r\n" + "REST\r\n";
    EXPECT_EQ(screen(session, answered.size()), answered);
    type(session, "\x04"); // the end of input, for cat
    EXPECT_EQ(screen(session), "");
    EXPECT_EQ(finish(session), 0);
}

} // namespace
