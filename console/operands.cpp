#include "operands.h"

#include <cstring>
#include <string_view>

bool look_up_operands(std::FILE *err, question_kind kind, std::span<const char *> operands,
                      bool options_ended)
{
    bool all_answered = true;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const std::string_view operand = operands[i];
        if (const char *answer = answer_to(kind, operand)) {
            operands[i] = answer;
            continue;
        }
        all_answered = false;
        message m;
        add(m, "operand ");
        add_number(m, i + 1);
        add(m, " is not one ");
        add(m, character_asked(kind));
        add(m, operand.empty() ? ": it is empty" : ":");
        add_hex(m, operand);
        // At a UTF-8 terminal, the likeliest slip of all; then an option given after the first
        // operand, which getopt(3) too takes for an operand.
        if (!kind.utf8 && answer_to({.readings = kind.readings, .utf8 = true}, operand) != nullptr)
            add(m, " (one in UTF-8, which -u reads)");
        else if (!options_ended && operand.size() > 1 && operand[0] == '-') {
            constexpr std::string_view told = " is an option, and options come first";
            add(m, "; ");
            add_printable(m, operand, told.size());
            add(m, told);
        }
        tell(err, m);
    }
    return all_answered;
}

outcome write_answers(std::FILE *out_stream, std::span<const char *const> answers)
{
    // The answers are gathered, each with its line end, into a buffer of our own, which goes out
    // whenever the next answer would not fit: the stream's own writes cost more, one by one,
    // than looking an answer up. An answer longer than the buffer goes out on its own.
    output out{out_stream};
    char lines[4096];
    std::size_t used = 0;
    for (const char *answer : answers) {
        const std::size_t length = answer_length(answer);
        if (used + length + 1 > sizeof lines) {
            out.put({lines, used});
            used = 0;
            if (out.failed())
                break;
        }
        if (length + 1 > sizeof lines) {
            out.put({answer, length});
            out.put("\n");
            continue;
        }
        std::memcpy(lines + used, answer, length + 1); // its zero byte is the line end's place
        lines[used + length] = '\n';
        used += length + 1;
    }
    out.put({lines, used});
    return {.write_error = out.close()};
}
