#ifndef HANJA_CONSOLE_COMMAND_LINE_H
#define HANJA_CONSOLE_COMMAND_LINE_H

// The command line of the program: what it asks for, read from argv.

#include "output.h"
#include "question.h"

#include <span>

enum class request { dialogue, answers, text, help, version, usage_error };

struct command_line {
    request asked = request::dialogue;
    question_kind kind;
    // For text, -t or -a: the options of hanja_text_begin.
    unsigned text_options = 0;
    // The operands, in their places in argv, which the answers to them may take: characters to
    // answer, or the files of a text.
    std::span<const char *> operands;
    bool options_ended = false; // by "--": what follows is an operand however it looks
    // For text, the files of the dictionaries given with -d, in their order.
    static constexpr std::size_t most_dictionaries = 16;
    const char *dictionaries[most_dictionaries] = {};
    std::size_t dictionary_count = 0;
    message error; // for a usage error, what is wrong
};

// hanja [-rux] [character ...] and hanja -t|-a|-A|-m|--ruby [-nu] [-d dictionary ...] [file ...],
// read as getopt(3) reads options: they come first, may be combined (-ru), an option's argument is
// the rest of its word or the next one (-dnames.txt, -d names.txt), and "--" ends them. --help,
// or -h, which asks for the help wherever it stands among the letters (-uh), and --version stand
// for themselves.
command_line read_command_line(int argc, char *argv[]);

inline constexpr const char help[] =
    "usage: hanja [-rux] [character ...]\n"
    "       hanja -t|-a|-A|-m|--ruby [-nu] [-d dictionary ...] [file ...]\n"
    "Lists the KS X 1001 Hanja read as a Hangul syllable, or the readings of a Hanja;\n"
    "or writes a text with each Hanja as its Hangul reading.\n"
    "With no character, asks for one; otherwise answers each, one line each.\n"
    "  -r      the character is a Hanja: answer with its readings\n"
    "  -t      copy the text of the files, or of standard input, each Hanja as its reading\n"
    "  -a      copy it with each run of Hanja, then its reading in parentheses\n"
    "  -A      copy it with each reading, then its run of Hanja in parentheses\n"
    "  -m      as -t, but a reading that is a guess as -A writes it, to check\n"
    "  --ruby  copy HTML with each run of Hanja and its reading as ruby\n"
    "  -n      with a text: no initial-sound rule, the readings as listed\n"
    "  -d      with a text: read the words of this dictionary as it says,\n"
    "          lines of a word in Hanja, a tab and its reading; it may repeat\n"
    "  -u      read and write UTF-8 rather than EUC-KR\n"
    "  -x      with -u: ask of every ideograph that Unicode gives a Korean reading,\n"
    "          KS X 1001's Hanja first\n"
    "  -h, --help     show this and exit\n"
    "      --version  show the version and exit\n";

inline constexpr const char version[] = "hanja " HANJA_VERSION "\n";

#endif
