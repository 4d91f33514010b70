#ifndef HANJA_TESTS_CONVERSE_H
#define HANJA_TESTS_CONVERSE_H

#include <dialogue.h>

#include <cstdio>
#include <cstdlib>
#include <string>

struct dialogue_result {
    std::string output;
    int status;
};

// Runs the dialogue in-process on the given input bytes, collecting what it writes.
inline dialogue_result converse(const std::string &input)
{
    std::string bytes = input; // fmemopen wants a buffer it may write to
    std::FILE *in = fmemopen(bytes.data(), bytes.size(), "r");
    char *written = nullptr;
    std::size_t written_size = 0;
    std::FILE *out = open_memstream(&written, &written_size);
    if (in == nullptr || out == nullptr)
        std::abort();
    // The dialogue closes out, which fills in written and written_size.
    const int status = query_dialogue(in, out);
    if (std::fclose(in) != 0 || written == nullptr)
        std::abort();
    dialogue_result result{std::string(written, written_size), status};
    std::free(written);
    return result;
}

#endif
