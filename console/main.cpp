#include "command_line.h"
#include "dialogue.h"
#include "operands.h"
#include "output.h"

#include <cstdio>
#include <cstring>

namespace
{

// Says on standard error why a run failed, and gives its exit status.
int report(const outcome &o)
{
    if (o.read_error != 0) {
        message m;
        add(m, "standard input: ");
        add(m, std::strerror(o.read_error));
        tell(stderr, m);
    }
    if (o.write_error != 0) {
        message m;
        add(m, "write error: ");
        add(m, std::strerror(o.write_error));
        tell(stderr, m);
    }
    return status_of(o);
}

} // namespace

int main(int argc, char *argv[])
{
    command_line line = read_command_line(argc, argv);
    switch (line.asked) {
    case request::usage_error:
        tell(stderr, line.error);
        return exit_usage;
    case request::help:
    case request::version: {
        output out{stdout};
        write(out, line.asked == request::help ? help : version);
        return report({.write_error = close(out)});
    }
    case request::answers:
        if (!look_up_operands(stderr, line.kind, line.operands))
            return exit_usage;
        return report(write_answers(stdout, line.operands));
    case request::dialogue:
        break;
    }
    return report(query_dialogue(stdin, stdout, line.kind));
}
