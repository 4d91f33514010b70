// The dialogue (dialogue.h): one question at the prompt, its echo and its answer.

#include "dialogue.h"

#include "utf8.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace
{

// "KS 완성형 한글 = " asks for a Hangul syllable, "KS 완성형 한자 = " for a Hanja, in the
// completed-form encoding: in EUC-KR, or in UTF-8 for -u. Arrays rather than pointers, which the
// loader would have to fill in at every start.
constexpr char prompts[2][2][24] = {
    {"KS \xBF\xCF\xBC\xBA\xC7\xFC \xC7\xD1\xB1\xDB = ", "KS 완성형 한글 = "},
    {"KS \xBF\xCF\xBC\xBA\xC7\xFC \xC7\xD1\xC0\xDA = ", "KS 완성형 한자 = "},
};

// Reads count bytes, fewer only at the end of input or when a read fails, whose errno is kept;
// gives how many it read. Unbuffered, the stream reads them straight into bytes, asking for no
// more than are wanted.
std::size_t read_bytes(std::FILE *in, char *bytes, std::size_t count, int &read_error)
{
    std::size_t got = 0;
    while (got < count && read_error == 0) {
        got += std::fread(bytes + got, 1, count - got, in);
        if (got == count || std::ferror(in) == 0)
            break; // all of them, or the end of input
        if (errno != EINTR)
            read_error = errno;
        std::clearerr(in);
    }
    return got;
}

// At a terminal in canonical mode, reads what is left of the line that the answer's character
// came from, up to and including its end, and nothing of the lines typed after it. The terminal
// tells how many bytes of whole lines it holds, so that a line sent with the end-of-file key, which
// has no line end, is not waited past. Only standard input is typed at.
void drop_rest_of_line(std::FILE *in, char last, int &read_error)
{
    termios mode{};
    if (in != stdin || tcgetattr(STDIN_FILENO, &mode) != 0 || (mode.c_lflag & ICANON) == 0)
        return;
    const auto is_line_end = [&mode](char c) {
        const auto key = static_cast<cc_t>(c);
        return c == '\n' ||
               (key != _POSIX_VDISABLE && (key == mode.c_cc[VEOL] || key == mode.c_cc[VEOL2]));
    };
    int waiting = 0;
    while (!is_line_end(last) && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0 &&
           read_bytes(in, &last, 1, read_error) == 1) {
    }
}

} // namespace

// Each write is flushed at once, console or not: the prompt has to be out before input is awaited
// by whoever drives us, and a write error only shows when the bytes leave the buffer.
outcome query_dialogue(std::FILE *in, std::FILE *out_stream, question_kind kind)
{
    // Unbuffered, the stream reads only the bytes asked for, so that the rest of the input is left
    // for whoever reads it next: the next command of a script.
    (void)std::setvbuf(in, nullptr, _IONBF, 0); // cannot fail before the stream is used
    output out{out_stream};
    outcome result;

    out.put(prompts[kind.readings][kind.utf8]);
    out.flush();

    char character[4];
    std::size_t taken = 0; // the bytes of the character
    std::size_t read = 0;  // and the byte that cut it short, if one did
    if (!kind.utf8) {
        // At the end of input a missing byte counts as 0xFF, which is never in a KS X 1001 code.
        character[0] = character[1] = '\xFF';
        read = read_bytes(in, character, 2, result.read_error);
        taken = 2;
    } else {
        // The lead byte tells how many bytes to take; a byte that continues no sequence ends the
        // character early, and is taken but not echoed.
        if (read_bytes(in, character, 1, result.read_error) == 1) {
            read = 1;
            const std::size_t length = utf8::length_from(static_cast<unsigned char>(character[0]));
            for (taken = 1; taken < length; ++taken) {
                if (read_bytes(in, &character[taken], 1, result.read_error) == 0)
                    break;
                ++read;
                if (!utf8::is_continuation(static_cast<unsigned char>(character[taken])))
                    break;
            }
        }
    }
    // The echo: the bytes of the character, whatever they are, and " : ".
    char echo[sizeof character + 3];
    std::memcpy(echo, character, sizeof character);
    const char separator[] = {' ', ':', ' '};
    std::memcpy(echo + taken, separator, sizeof separator);
    out.put({echo, taken + 3});
    out.flush();
    if (read > 0 && result.read_error == 0)
        drop_rest_of_line(in, character[read - 1], result.read_error);

    if (const char *answer = answer_to(kind, {character, taken})) {
        out.put({answer, answer_length(answer)});
        out.put("\n");
    }
    result.write_error = out.close();
    return result;
}
