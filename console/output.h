#ifndef HANJA_CONSOLE_OUTPUT_H
#define HANJA_CONSOLE_OUTPUT_H

#include <cstdio>
#include <string_view>

// Exit statuses.
inline constexpr int exit_success = 0;
inline constexpr int exit_usage = 2;
inline constexpr int exit_failure = 255; // a write or a read failed

// A stream the tool writes its answers to. Once a write or a flush has failed, nothing more is
// written to it, so that what got out is always the start of the right bytes and never a run
// with a hole in it, which a reader could not tell from a right answer.
struct output {
    std::FILE *stream;
    bool failed = false;
};

void write(output &out, std::string_view bytes);
void write_string(output &out, const char *string);

// The echo of a two-byte question, in the tool's format.
void write_pair_echo(output &out, unsigned char first, unsigned char second);

// Pushes out what is buffered: the reader may be waiting for it.
void flush(output &out);

// Closes the stream, which flushes it; some file systems report a failed write only here.
// Gives exit_success, or exit_failure when anything failed to get out.
int close(output &out);

#endif
