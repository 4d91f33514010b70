#ifndef HANJA_CONSOLE_OUTPUT_H
#define HANJA_CONSOLE_OUTPUT_H

// How the program writes: exit statuses, a stream that writes nothing after a failure, messages.

#include <cstddef>
#include <cstdio>
#include <string_view>

// Exit statuses.
inline constexpr int exit_success = 0;
inline constexpr int exit_looks_like_utf8 = 1; // text in EUC-KR that was UTF-8, written garbled
inline constexpr int exit_usage = 2;
inline constexpr int exit_failure = 255; // a write or a read failed

// How a run went: the errno of the first read and of the first write that failed, 0 for none;
// whether an input was refused, as a text that is its own output is; and whether a text in EUC-KR
// looked like UTF-8, which was then written as no one wants it.
struct outcome {
    int read_error = 0;
    int write_error = 0;
    bool input_refused = false;
    bool looked_like_utf8 = false;
};

constexpr int status_of(const outcome &o)
{
    if (o.read_error != 0 || o.write_error != 0 || o.input_refused)
        return exit_failure;
    return o.looked_like_utf8 ? exit_looks_like_utf8 : exit_success;
}

// A stream the tool writes its answers to. Once a write or a flush has failed, nothing more is
// written to it, so that what got out is always the start of the right bytes and never a run
// with a hole in it, which a reader could not tell from a right answer.
struct output {
    std::FILE *stream;
    int error = 0; // of the write that failed

    // Writes the bytes, unless a write has failed. A failure shows in the bytes that the stream
    // takes or when they are flushed; but a stream of fopencookie(3) whose write fails can take
    // every byte and show it only in its error indicator, which failed() asks.
    void put(std::string_view bytes);
    bool failed();

    // Pushes out what is buffered: the reader may be waiting for it.
    void flush();

    // Closes the stream, which flushes it; some file systems report a failed write only here.
    // Gives the errno of the first write that failed, or 0.
    int close();
};

// A message for standard error: one line, built up whole and written in one call, so that the
// lines of programs that share a log never tear each other. What does not fit is cut off at a
// character, and the cut is marked.
struct message {
    char text[320] = "hanja: ";
    std::size_t length = sizeof "hanja: " - 1;
    bool cut = false;
};

void add(message &m, std::string_view words);
void add_number(message &m, std::size_t number);

// Bytes that may be anything, as "B0 A1".
void add_hex(message &m, std::string_view bytes);

// Bytes that may be anything, such as those of a command line or a file's name: printable ASCII
// and whole UTF-8 characters as they are, every other byte as \xHH, so that none is written to a
// terminal that would act on it. Where they do not fit and leave `keep` bytes for what follows,
// they are shortened, at a character, and "..." marks it.
void add_printable(message &m, std::string_view bytes, std::size_t keep = 0);

void tell(std::FILE *err, message &m);

// Tells why something failed: what it was, as "write error", or the file it was done to, which is
// shortened where it is long, and the whole of the system's reason for the errno.
void tell_failure(std::FILE *err, std::string_view what, int error);

#endif
