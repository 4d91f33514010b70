#include "output.h"

// The stream's error indicator is asked as well as the count: a stream of fopencookie(3) whose
// write fails can have fwrite report every byte taken.
void write(output &out, std::string_view bytes)
{
    if (!out.failed)
        out.failed = std::fwrite(bytes.data(), 1, bytes.size(), out.stream) != bytes.size() ||
                     std::ferror(out.stream) != 0;
}

void write_string(output &out, const char *string)
{
    if (!out.failed)
        out.failed = std::fputs(string, out.stream) == EOF || std::ferror(out.stream) != 0;
}

void write_pair_echo(output &out, unsigned char first, unsigned char second)
{
    if (!out.failed)
        out.failed =
            std::fprintf(out.stream, "%c%c : ", first, second) != 5 || std::ferror(out.stream) != 0;
}

void flush(output &out)
{
    if (!out.failed)
        out.failed = std::fflush(out.stream) != 0;
}

int close(output &out)
{
    // After a failure the stream holds nothing more to write: the C library drops what a failed
    // write did not take.
    out.failed |= std::fclose(out.stream) != 0;
    return out.failed ? exit_failure : exit_success;
}
