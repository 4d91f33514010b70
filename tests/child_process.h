#ifndef HANJA_TESTS_CHILD_PROCESS_H
#define HANJA_TESTS_CHILD_PROCESS_H

// For the tests that run the built program as a child process.

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/wait.h>
#include <vector>

// The strings as the null-terminated array of pointers that exec and posix_spawn take; valid while
// the strings are.
inline std::vector<char *> null_terminated(std::vector<std::string> &strings)
{
    std::vector<char *> pointers(strings.size() + 1, nullptr);
    std::transform(strings.begin(), strings.end(), pointers.begin(),
                   [](std::string &s) { return s.data(); });
    return pointers;
}

// Waits for the child to end; its exit status as the shell reports it (128 + the signal that
// ended it), or -1 when it cannot be waited for.
inline int exit_status(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

#endif
