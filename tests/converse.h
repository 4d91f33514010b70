#ifndef HANJA_TESTS_CONVERSE_H
#define HANJA_TESTS_CONVERSE_H

// The dialogue and the answering of operands run in-process, on memory streams.

#include <dialogue.h>
#include <operands.h>
#include <output.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct run_result {
    std::string output;
    int status;
    int read_error = 0;
    std::string errors = {};
};

// A stream that collects what is written to it; closing it, as the code under test does, fills in
// the bytes.
struct memory_output {
    char *bytes = nullptr;
    std::size_t size = 0;
    std::FILE *stream = open_memstream(&bytes, &size);

    memory_output()
    {
        if (stream == nullptr)
            std::abort();
    }
    memory_output(const memory_output &) = delete;
    memory_output &operator=(const memory_output &) = delete;
    ~memory_output()
    {
        std::free(bytes);
    }

    // What was written, once the stream is closed.
    [[nodiscard]] std::string written() const
    {
        if (bytes == nullptr)
            std::abort();
        return {bytes, size};
    }
};

inline run_result converse(const std::string &input, question_kind kind = {})
{
    std::string bytes = input; // fmemopen wants a buffer it may write to
    std::FILE *in = fmemopen(bytes.data(), bytes.size(), "r");
    memory_output out;
    if (in == nullptr)
        std::abort();
    const outcome result = query_dialogue(in, out.stream, kind);
    if (std::fclose(in) != 0)
        std::abort();
    return {out.written(), status_of(result), result.read_error};
}

// Looks the operands up and, when they are all good, writes the answers, as the program does.
inline run_result answer_all(const std::vector<std::string> &operands, question_kind kind = {})
{
    std::vector<const char *> places(operands.size());
    std::ranges::transform(operands, places.begin(),
                           [](const std::string &s) { return s.c_str(); });
    memory_output out;
    memory_output err;
    run_result result{};
    if (look_up_operands(err.stream, kind, places)) {
        result.status = status_of(write_answers(out.stream, places));
    } else {
        result.status = exit_usage;
        (void)std::fclose(out.stream);
    }
    (void)std::fclose(err.stream);
    result.output = out.written();
    result.errors = err.written();
    return result;
}

#endif
