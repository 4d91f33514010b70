#include "command_line.h"
#include "dialogue.h"
#include "operands.h"
#include "output.h"

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    const command_line line = read_command_line(argc, argv);
    switch (line.asked) {
    case request::usage_error:
        (void)std::fprintf(stderr, "hanja: %s\n%s", line.error, usage);
        return exit_usage;
    case request::help:
    case request::version: {
        output out{stdout};
        write_string(out, line.asked == request::help ? help : "hanja " HANJA_VERSION "\n");
        return close(out);
    }
    case request::answers:
        if (!check_operands(stderr, line.kind, line.operands))
            return exit_usage;
        return answer_operands(stdout, line.kind, line.operands);
    case request::dialogue:
        break;
    }
    const dialogue_outcome outcome = query_dialogue(stdin, stdout, line.kind);
    if (outcome.read_error != 0)
        (void)std::fprintf(stderr, "hanja: standard input: %s\n",
                           std::strerror(outcome.read_error));
    return outcome.status;
}
