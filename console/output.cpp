#include "output.h"

namespace
{

// Notes whether a write took all it was given. The stream's error indicator is asked as well: a
// stream of fopencookie(3) whose write fails can have fwrite report every byte taken.
void note_write(output &out, bool took_all)
{
    out.failed = !took_all || std::ferror(out.stream) != 0;
}

} // namespace

void write(output &out, std::string_view bytes)
{
    if (!out.failed)
        note_write(out, std::fwrite(bytes.data(), 1, bytes.size(), out.stream) == bytes.size());
}

void write_string(output &out, const char *string)
{
    if (!out.failed)
        note_write(out, std::fputs(string, out.stream) != EOF);
}

void write_pair_echo(output &out, unsigned char first, unsigned char second)
{
    if (!out.failed)
        note_write(out, std::fprintf(out.stream, "%c%c : ", first, second) == 5);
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
