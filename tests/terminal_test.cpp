// The program at a console: run in a pseudo-terminal of its own, its prompt has to be on the
// screen before anything is typed, and what is typed after it has to get its answer. At a UTF-8
// terminal, luit(1) translates both ways.

#include "child_process.h"
#include "dialogue_bytes.h"
#include "euc_kr.h"

#include <hanja/hanja.h>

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
// (count 0 reads to the end). Gives up after 10 s without output.
std::string screen(const terminal_session &session, std::size_t count = 0)
{
    std::string seen;
    while (count == 0 || seen.size() < count) {
        pollfd ready{session.terminal, POLLIN, 0};
        if (poll(&ready, 1, 10000) != 1) {
            ADD_FAILURE() << "no output within 10 s; seen " << seen.size() << " bytes";
            break;
        }
        char buffer[256];
        const ssize_t n = read(session.terminal, buffer, sizeof buffer);
        if (n > 0)
            seen.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break; // EIO: the program and everything it started have closed the terminal
    }
    return seen;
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
    std::string shown = ga + "\r\n";
    shown += echo(ga);
    shown += lookup_hanja(0xB0, 0xA1);
    shown += "\r\n";
    return shown;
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

TEST(Terminal, UnderLuitAUtf8TerminalShowsPromptAndAnswerInUtf8)
{
    const std::string luit = find_in_path("luit");
    if (luit.empty())
        GTEST_SKIP() << "needs luit, from Debian's package luit";
    terminal_session session =
        start_at_terminal({luit, "-encoding", "EUC-KR", "--", HANJA_PROGRAM}, {"LC_ALL=C.UTF-8"});
    const std::string utf8_prompt = convert(prompt, "UTF-8");
    ASSERT_FALSE(utf8_prompt.empty());
    EXPECT_EQ(screen(session, utf8_prompt.size()), utf8_prompt);
    type(session, convert(typed_ga, "UTF-8"));
    EXPECT_EQ(screen(session), convert(screen_after_prompt(), "UTF-8"));
    EXPECT_EQ(finish(session), 0);
}

} // namespace
