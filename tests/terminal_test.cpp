// The program at a console: run in a pseudo-terminal of its own, its prompt has to be on the
// screen before anything is typed, what is typed after it has to get its answer, and the rest of
// the typed line has to go with it, but not the lines typed after. At a UTF-8 terminal, luit(1)
// translates both ways.

#include "case_name.h"
#include "cases.h"
#include "child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace
{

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

struct terminal_session {
    pid_t pid = -1;
    // Our side of the pseudo-terminal: what is typed goes in, the screen comes out.
    int terminal = -1;
    std::string screen;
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

// Reads the screen until it shows at least count bytes, or, with count 0, until every program at
// the terminal has closed it.
void watch(terminal_session &session, std::size_t count)
{
    const read_result shown = read_until(
        session.terminal, count > session.screen.size() ? count - session.screen.size() : 0);
    session.screen += shown.bytes;
    EXPECT_FALSE(shown.timed_out) << "no more output within 10 s; seen " << session.screen;
}

void type(const terminal_session &session, const std::string &keys)
{
    ASSERT_EQ(write(session.terminal, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

// Waits for the program to end, 10 s at most, and reaps it, before the terminal is closed: a
// terminal that closes first hangs up on whatever still runs at it. What has not ended in time is
// killed, and its status is then -1.
int finish(terminal_session &session)
{
    const auto ended = static_cast<int>(syscall(SYS_pidfd_open, session.pid, 0));
    EXPECT_GE(ended, 0) << "pidfd_open";
    pollfd wait_for{ended, POLLIN, 0};
    int polled = 0;
    while ((polled = poll(&wait_for, 1, 10000)) < 0 && errno == EINTR) {
    }
    if (polled != 1)
        kill(session.pid, SIGKILL);
    close(ended);
    const int status = exit_status(session.pid);
    close(session.terminal);
    return polled == 1 ? status : -1;
}

// What is typed at a step, and what the screen shows after it: the terminal echoes what is typed,
// every line end sent out as CR LF, and the programs write after it.
struct step {
    std::string typed;
    std::string shown;
};

struct terminal_case {
    const char *what;
    std::vector<std::string> command; // "luit" for luit(1), HANJA_PROGRAM for ours
    std::vector<std::string> environment;
    std::vector<step> steps;
};

// A line of the screen: the answer line the program writes, its line end as the terminal sends it.
std::string screen_line(const std::string &line_with_end)
{
    return line_with_end.substr(0, line_with_end.size() - 1) + "\r\n";
}

// The program, then cat(1), at one terminal: cat shows what the program left unread.
const std::vector<std::string> then_cat = {"/bin/sh", "-c", R"("$0" "$@"; exec cat)",
                                           HANJA_PROGRAM};

const std::string end_of_file = "\x04"; // as typed: the line so far, or the end of input

const std::vector<terminal_case> terminal_cases = {
    {"EUC-KR: the prompt first, then the answer to what is typed",
     {HANJA_PROGRAM},
     {},
     {{"", prompt}, {ga + "\n", ga + "\r\n" + echo(ga) + screen_line(ga_answer)}}},
    {"under luit a UTF-8 terminal shows the EUC-KR dialogue in UTF-8",
     {"luit", "-encoding", "EUC-KR", "--", HANJA_PROGRAM},
     {"LC_ALL=C.UTF-8"},
     {{"", utf8_prompt},
      {utf8_ga + "\n", utf8_ga + "\r\n" + echo(utf8_ga) + screen_line(utf8_ga_answer)}}},
    {"u: UTF-8 with no converter between",
     {HANJA_PROGRAM, "-u"},
     {"LC_ALL=C.UTF-8"},
     {{"", utf8_prompt},
      {utf8_ga + "\n", utf8_ga + "\r\n" + echo(utf8_ga) + screen_line(utf8_ga_answer)}}},
    {"the rest of the typed line goes with the answer, the next line to the next reader",
     then_cat,
     {},
     {{"", prompt},
      {ga + "REST\nNEXT\n" + end_of_file,
       ga + "REST\r\nNEXT\r\n" + echo(ga) + screen_line(ga_answer) + "NEXT\r\n"}}},
    {"u: the rest of the typed line goes with the answer, the next line to the next reader",
     {then_cat[0], then_cat[1], then_cat[2], then_cat[3], "-u"},
     {},
     {{"", utf8_prompt},
      {"가나\nNEXT\n" + end_of_file,
       "가나\r\nNEXT\r\n" + echo(utf8_ga) + screen_line(utf8_ga_answer) + "NEXT\r\n"}}},
    {"u: a line sent with the end-of-file key is answered at once, nothing waited for",
     {then_cat[0], then_cat[1], then_cat[2], then_cat[3], "-u"},
     {},
     {{"", utf8_prompt},
      {utf8_ga + end_of_file, utf8_ga + echo(utf8_ga) + screen_line(utf8_ga_answer)},
      {"NEXT\n" + end_of_file, "NEXT\r\nNEXT\r\n"}}},
    {"t: each line is written as soon as it is typed",
     {HANJA_PROGRAM, "-tu"},
     {},
     {{"大韓\n", "大韓\r\n대한\r\n"}, {"民國의\n", "民國의\r\n민국의\r\n"}, {end_of_file, ""}}},
    {"a line of the character alone is the character's",
     then_cat,
     {},
     {{"", prompt}, {"a\nNEXT\n" + end_of_file, "a\r\nNEXT\r\n" + echo("a\r\n") + "NEXT\r\n"}}},
};

class Terminal : public testing::TestWithParam<terminal_case>
{
};

// Whether luit shows EUC-KR at this terminal in UTF-8: it finds the character set in the
// encodings of Debian's package xfonts-encodings, and without them shows other bytes or none.
bool luit_converts_euc_kr(const std::string &luit)
{
    terminal_session probe = start_at_terminal(
        {luit, "-encoding", "EUC-KR", "--", "/bin/sh", "-c", "printf '\\260\\241'"}, {});
    probe.screen = read_until(probe.terminal).bytes;
    (void)finish(probe);
    return probe.screen.find("가") != std::string::npos;
}

TEST_P(Terminal, ShowsThePromptFirstAndAnswersWhatIsTyped)
{
    terminal_case c = GetParam();
    if (c.command[0] == "luit") {
        c.command[0] = find_in_path("luit");
        if (c.command[0].empty())
            GTEST_SKIP() << "needs luit, from Debian's package luit";
        if (!luit_converts_euc_kr(c.command[0]))
            GTEST_SKIP() << "luit cannot convert EUC-KR here: it needs the encodings of Debian's "
                            "package xfonts-encodings";
    }
    terminal_session session = start_at_terminal(c.command, c.environment);
    std::string expected;
    for (const step &s : c.steps) {
        type(session, s.typed);
        expected += s.shown;
        watch(session, expected.size());
    }
    watch(session, 0);
    EXPECT_EQ(finish(session), 0) << c.what;
    EXPECT_EQ(session.screen, expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Sessions, Terminal, testing::ValuesIn(terminal_cases), case_name{});

} // namespace
