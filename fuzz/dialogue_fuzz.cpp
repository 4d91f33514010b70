// The dialogue, in every kind of question, and the answering of operands on arbitrary input,
// checked against the tests' oracle: the echo is the character the input starts with, and an
// answer comes exactly for a character of the kind asked and is its answer. The same bytes, cut at
// their NUL bytes, are operands too: answered all or, when one is bad, none.

#include "cases.h"
#include "converse.h"
#include "oracle.h"

#include <output.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The oracle decides with Unicode's own data what is a syllable or a Hanja.
    if (const std::string missing = missing_unicode_data(); !missing.empty()) {
        (void)std::fprintf(stderr, "dialogue_fuzz %s\n", missing.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> operands(1);
    for (const char byte : input)
        if (byte == '\0')
            operands.emplace_back();
        else
            operands.back() += byte;

    for (const question_kind kind : every_kind) {
        const run_result result = converse(input, kind);
        if (result.status != exit_success || result.output != expected_dialogue(kind, input))
            std::abort();

        std::string answers;
        bool all_good = true;
        for (const std::string &operand : operands) {
            const char *answer = expected_answer(kind, operand);
            all_good &= answer != nullptr;
            if (answer != nullptr)
                answers += std::string(answer) + "\n";
        }
        const run_result answered = answer_all(operands, kind);
        if (answered.status != (all_good ? exit_success : exit_usage) ||
            answered.output != (all_good ? answers : "") || answered.errors.empty() == !all_good)
            std::abort();
    }
    return 0;
}
