#include "command_line.h"

#include <cstdio>
#include <string_view>

namespace
{

// Says in line.error that the option is unknown. Its bytes may be anything: those that are not
// printable ASCII are written as \xHH, so that none is written to a terminal as it is.
void unknown_option(command_line &line, std::string_view option)
{
    line.asked = request::usage_error;
    int at = std::snprintf(line.error, sizeof line.error, "unknown option ");
    for (const char c : option) {
        const auto byte = static_cast<unsigned char>(c);
        if (at < 0 || static_cast<std::size_t>(at) + 4 >= sizeof line.error)
            break;
        char *end = line.error + at;
        const std::size_t room = sizeof line.error - at;
        at += byte >= 0x20 && byte < 0x7F ? std::snprintf(end, room, "%c", byte)
                                          : std::snprintf(end, room, "\\x%02X", byte);
    }
}

} // namespace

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
            unknown_option(line, argument);
            return line;
        }
        for (std::size_t i = 1; i < argument.size(); ++i) {
            if (argument[i] == 'r') {
                line.kind.readings = true;
            } else if (argument[i] == 'u') {
                line.kind.utf8 = true;
            } else {
                const char option[] = {'-', argument[i]};
                unknown_option(line, {option, sizeof option});
                return line;
            }
        }
    }
    line.operands = std::span<char *const>(argv + next, argv + argc);
    if (!line.operands.empty())
        line.asked = request::answers;
    return line;
}
