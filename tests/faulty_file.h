#ifndef HANJA_TESTS_FAULTY_FILE_H
#define HANJA_TESTS_FAULTY_FILE_H

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/types.h>

// A stream whose write, read or close fails where the test says, once, with the errno it says;
// it counts the calls and keeps what it was given. A failed write takes no byte, which is what
// the C library's own file streams make of a write(2) that fails. Reported as -1, which
// fopencookie(3) asks for, a failure inside a long fwrite is not always seen by fwrite itself,
// which may go on to write the rest.
struct faulty_file {
    int fail_write = 0; // which call fails, counting from 1; 0 for none
    ssize_t failed_write_result = 0;
    int fail_read = 0;
    int error = EIO;
    bool fail_close = false;
    int writes = 0;
    int reads = 0;
    std::string written = {};
    std::string to_read = {};
    bool closed = false;
};

inline std::FILE *open_faulty(faulty_file &file, const char *mode)
{
    cookie_io_functions_t functions{};
    functions.write = [](void *cookie, const char *bytes, std::size_t size) -> ssize_t {
        auto &f = *static_cast<faulty_file *>(cookie);
        if (++f.writes == f.fail_write) {
            errno = f.error;
            return f.failed_write_result;
        }
        f.written.append(bytes, size);
        return static_cast<ssize_t>(size);
    };
    functions.read = [](void *cookie, char *bytes, std::size_t size) -> ssize_t {
        auto &f = *static_cast<faulty_file *>(cookie);
        if (++f.reads == f.fail_read) {
            errno = f.error;
            return -1;
        }
        const std::size_t n = std::min(size, f.to_read.size());
        f.to_read.copy(bytes, n);
        f.to_read.erase(0, n);
        return static_cast<ssize_t>(n);
    };
    functions.close = [](void *cookie) {
        auto &f = *static_cast<faulty_file *>(cookie);
        f.closed = true;
        if (f.fail_close) {
            errno = EIO;
            return -1;
        }
        return 0;
    };
    return fopencookie(&file, mode, functions);
}

#endif
