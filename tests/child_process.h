#ifndef HANJA_TESTS_CHILD_PROCESS_H
#define HANJA_TESTS_CHILD_PROCESS_H

// For the tests that run the built program as a child process.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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

struct read_result {
    std::string bytes;
    bool timed_out = false;
};

// What comes from fd until at least count bytes have come (count 0: until its end, or EIO, which a
// pseudo-terminal gives once every program has closed it), or until 10 s have passed.
inline read_result read_until(int fd, std::size_t count = 0)
{
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline = clock::now() + std::chrono::seconds(10);
    read_result result;
    while (count == 0 || result.bytes.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled != 1) {
            result.timed_out = true;
            break;
        }
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            result.bytes.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    return result;
}

#endif
