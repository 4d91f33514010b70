// The program: what the command line asks for, handed the standard streams, and its exit status.

#include "command_line.h"
#include "dialogue.h"
#include "dictionary_files.h"
#include "filter.h"
#include "operands.h"
#include "output.h"

#include <cstdio>
#include <unistd.h>

namespace
{

// Says on standard error why a run failed, and gives its exit status. A failed read of a text has
// been told already, with the file's name.
int report(const outcome &o, bool read_error_told = false)
{
    if (o.read_error != 0 && !read_error_told)
        tell_failure(stderr, "standard input", o.read_error);
    if (o.write_error != 0)
        tell_failure(stderr, "write error", o.write_error);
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
        out.put(line.asked == request::help ? help : version);
        return report({.write_error = out.close()});
    }
    case request::answers:
        if (!look_up_operands(stderr, line.kind, line.operands, line.options_ended))
            return exit_usage;
        return report(write_answers(stdout, line.operands));
    case request::text: {
        dictionaries given;
        if (!read_dictionaries({line.dictionaries, line.dictionary_count}, line.text_options, given,
                               stderr))
            return exit_usage;
        const outcome converted =
            convert_files(line.operands, line.text_options, STDIN_FILENO, stdout, stderr,
                          line.dictionary_count > 0 ? &given.words : nullptr);
        free_dictionaries(given);
        return report(converted, true);
    }
    case request::dialogue:
        break;
    }
    return report(query_dialogue(stdin, stdout, line.kind));
}
