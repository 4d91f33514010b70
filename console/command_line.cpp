// The command line (command_line.h): the options read as getopt(3) reads them, and what they ask
// for once they are all known.

#include "command_line.h"

#include "utf8.h"

#include <hanja/hanja.h>

#include <cstring>
#include <string_view>

namespace
{

// Says in line.error that the option is unknown, and where to look. Its bytes may be anything,
// and a long one is cut, at a character, so that the pointer to --help still fits.
void unknown_option(command_line &line, std::string_view option)
{
    constexpr std::size_t longest_shown = 40;
    line.asked = request::usage_error;
    add(line.error, "unknown option ");
    if (option.size() > longest_shown) {
        std::size_t cut = longest_shown;
        while (cut > 0 && utf8::is_continuation(static_cast<unsigned char>(option[cut])))
            --cut;
        add_printable(line.error, {option.data(), cut});
        add(line.error, "...");
    } else {
        add_printable(line.error, option);
    }
    add(line.error, "; see hanja --help");
}

// Says in line.error that the options do not go together.
void options_apart(command_line &line, std::string_view why)
{
    line.asked = request::usage_error;
    add(line.error, why);
    add(line.error, "; see hanja --help");
}

// The option letters given, of those that only the end of the options can settle: the ways to
// write a text, and -n.
struct letters {
    bool text = false;
    bool annotate = false;
    bool hangul_first = false;
    bool guesses_marked = false;
    bool ruby = false;
    bool as_listed = false;

    [[nodiscard]] int styles() const
    {
        return static_cast<int>(text) + static_cast<int>(annotate) +
               static_cast<int>(hangul_first) + static_cast<int>(guesses_marked) +
               static_cast<int>(ruby);
    }
};

// Takes the letters of the argument of options at argv[next], as in "-ru", and moves next past
// the argument of -d where it is the argument after; false, with line.error said, at one that is
// unknown or a -d without its argument, or with the help asked for, by -h among them.
bool take_letters(command_line &line, letters &given, const char *const argv[], int argc, int &next)
{
    const std::string_view argument = argv[next];
    for (std::size_t i = 1; i < argument.size(); ++i) {
        if (argument[i] == 'd') {
            const char *dictionary = argument.data() + i + 1;
            if (*dictionary == '\0') {
                if (next + 1 == argc) {
                    options_apart(line, "-d names a dictionary: -d FILE");
                    return false;
                }
                dictionary = argv[++next];
            }
            if (line.dictionary_count == command_line::most_dictionaries) {
                options_apart(line, "-d: at most 16 dictionaries");
                return false;
            }
            line.dictionaries[line.dictionary_count++] = dictionary;
            return true;
        }
        if (argument[i] == 'h') {
            line.asked = request::help;
            return false;
        }
        if (argument[i] == 'r') {
            line.kind.readings = true;
        } else if (argument[i] == 'u') {
            line.kind.utf8 = true;
        } else if (argument[i] == 'x') {
            line.kind.wide = true;
        } else if (argument[i] == 't') {
            given.text = true;
        } else if (argument[i] == 'a') {
            given.annotate = true;
        } else if (argument[i] == 'A') {
            given.hangul_first = true;
        } else if (argument[i] == 'm') {
            given.guesses_marked = true;
        } else if (argument[i] == 'n') {
            given.as_listed = true;
        } else {
            // Of the views' members, those that may throw are left out: the program needs
            // nothing of the C++ runtime.
            const std::string_view rest(argument.data() + i, argument.size() - i);
            const std::size_t length = utf8::character_length(rest);
            char option[5] = {'-'};
            std::memcpy(option + 1, rest.data(), length);
            unknown_option(line, {option, length + 1});
            return false;
        }
    }
    return true;
}

// What the options given ask for, the operands being known.
void settle(command_line &line, const letters &given)
{
    const bool text = given.styles() > 0;
    if (given.styles() > 1) {
        options_apart(line, "-t, -a, -A, -m and --ruby are ways to write a text: one of them");
    } else if (text && line.kind.readings) {
        options_apart(line, "-r asks about one Hanja, not a text: not with a way to write one");
    } else if (text && line.kind.wide) {
        options_apart(line, "-x widens the questions; a text reads every ideograph without it");
    } else if (line.kind.wide && !line.kind.utf8) {
        options_apart(line, "-x asks in UTF-8: with -u");
    } else if (given.as_listed && !text) {
        options_apart(line, "-n is for a text: with -t, -a, -A, -m or --ruby");
    } else if (line.dictionary_count > 0 && !text) {
        options_apart(line, "-d is for a text: with -t, -a, -A, -m or --ruby");
    } else if (text) {
        line.asked = request::text;
        line.text_options = (line.kind.utf8 ? HANJA_TEXT_UTF8 : 0U) |
                            (given.annotate ? HANJA_TEXT_ANNOTATE : 0U) |
                            (given.hangul_first ? HANJA_TEXT_HANGUL_FIRST : 0U) |
                            (given.ruby ? HANJA_TEXT_RUBY : 0U) |
                            (given.guesses_marked ? HANJA_TEXT_MARK_GUESSES : 0U) |
                            (given.as_listed ? HANJA_TEXT_AS_LISTED : 0U);
    } else if (!line.operands.empty()) {
        line.asked = request::answers;
    }
}

} // namespace

command_line read_command_line(int argc, char *argv[])
{
    command_line line;
    letters given;
    if (argc < 1)
        return line; // started with no name at all: the dialogue
    int next = 1;
    for (; next < argc; ++next) {
        const std::string_view argument = argv[next];
        if (argument == "--") {
            line.options_ended = true;
            ++next;
            break;
        }
        if (argument == "--help" || argument == "-h" || argument == "--version") {
            line.asked = argument == "--version" ? request::version : request::help;
            return line;
        }
        if (argument.size() < 2 || argument[0] != '-')
            break; // the first operand: "-" alone is one too
        if (argument == "--ruby") {
            given.ruby = true;
            continue;
        }
        if (argument[1] == '-') {
            unknown_option(line, argument);
            return line;
        }
        if (!take_letters(line, given, argv, argc, next))
            return line;
    }
    // The answers may take the operands' places: argv is the program's own, to change as it will.
    line.operands = std::span<const char *>(const_cast<const char **>(argv) + next,
                                            static_cast<std::size_t>(argc - next));
    settle(line, given);
    return line;
}
