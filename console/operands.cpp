// Questions given as operands (operands.h): each looked up, and all answered or, where one is bad,
// none.

#include "operands.h"

#include "utf8.h"

#include <cstring>
#include <string_view>

namespace
{

// Whether bytes may be shown as they are to a terminal of the encoding in use, which reads them as
// text: printable ASCII, and characters of the encoding that are no control, all of them whole.
bool printable(std::string_view bytes, bool in_utf8)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead >= 0x20 && lead < 0x7F) {
            ++at;
            continue;
        }
        if (lead < 0x80 || at + 1 == bytes.size())
            return false;
        if (!in_utf8) {
            const auto trail = static_cast<unsigned char>(bytes[at + 1]);
            if (lead < 0xA1 || lead > 0xFE || trail < 0xA1 || trail > 0xFE)
                return false;
            at += 2;
            continue;
        }
        const std::string_view rest(bytes.data() + at, bytes.size() - at);
        const std::size_t length = utf8::character_length(rest);
        const char32_t c = utf8::decode({rest.data(), length});
        if (c == utf8::not_one_character || c < 0xA0)
            return false;
        at += length;
    }
    return true;
}

} // namespace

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
        // By its text, where the terminal can show it and it is short enough to be seen whole,
        // and by its bytes, which say what it is.
        constexpr std::size_t longest_shown = 48;
        if (operand.empty()) {
            add(m, ": it is empty");
        } else if (operand.size() <= longest_shown && printable(operand, kind.utf8)) {
            add(m, ": ");
            add(m, operand);
            add(m, " (");
            add_hex(m, operand);
            add(m, ")");
        } else {
            add(m, ": ");
            add_hex(m, operand);
        }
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
