#include "operands.h"

#include "output.h"

bool check_operands(std::FILE *err, question_kind kind, std::span<char *const> operands)
{
    bool all_good = true;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (answer_to(kind, operands[i]) != nullptr)
            continue;
        all_good = false;
        // What fails to reach standard error cannot be reported anywhere else.
        (void)std::fprintf(err, "hanja: operand %zu is not one %s:", i + 1, character_asked(kind));
        for (const char *byte = operands[i]; *byte != '\0'; ++byte)
            (void)std::fprintf(err, " %02X", static_cast<unsigned char>(*byte));
        (void)std::fputs(*operands[i] == '\0' ? " it is empty\n" : "\n", err);
    }
    return all_good;
}

int answer_operands(std::FILE *out_stream, question_kind kind, std::span<char *const> operands)
{
    output out{out_stream};
    for (const char *operand : operands) {
        write_string(out, answer_to(kind, operand));
        write_string(out, "\n");
    }
    return close(out);
}
