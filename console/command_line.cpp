#include "command_line.h"

#include <cstdio>
#include <string_view>

command_line read_command_line(int argc, char *const argv[])
{
    command_line line;
    int next = 1;
    for (; next < argc; ++next) {
        const std::string_view argument = argv[next];
        if (argument == "--") {
            ++next;
            break;
        }
        if (argument == "--help" || argument == "--version") {
            line.asked = argument == "--help" ? request::help : request::version;
            return line;
        }
        if (argument.size() < 2 || argument[0] != '-')
            break; // the first operand: "-" alone is one too
        if (argument[1] == '-') {
            line.asked = request::usage_error;
            (void)std::snprintf(line.error, sizeof line.error, "unknown option '%.40s'",
                                argv[next]);
            return line;
        }
        for (const char option : argument.substr(1)) {
            if (option == 'r') {
                line.kind.readings = true;
            } else if (option == 'u') {
                line.kind.utf8 = true;
            } else {
                line.asked = request::usage_error;
                (void)std::snprintf(line.error, sizeof line.error, "unknown option -- '%c'",
                                    option);
                return line;
            }
        }
    }
    line.operands = std::span<char *const>(argv + next, argv + argc);
    if (!line.operands.empty())
        line.asked = request::answers;
    return line;
}
