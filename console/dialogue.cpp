#include "dialogue.h"

#include "output.h"

#include <hanja/unicode.h>

#include <cerrno>
#include <string_view>

namespace
{

// "KS 완성형 한글 = " asks for a Hangul syllable, "KS 완성형 한자 = " for a Hanja, in the
// completed-form encoding: in EUC-KR, or in UTF-8 for -u.
constexpr const char *prompts[2][2] = {
    {"KS \xBF\xCF\xBC\xBA\xC7\xFC \xC7\xD1\xB1\xDB = ", "KS 완성형 한글 = "},
    {"KS \xBF\xCF\xBC\xBA\xC7\xFC \xC7\xD1\xC0\xDA = ", "KS 완성형 한자 = "},
};

// One byte of input, or EOF at its end or once a read has failed, whose errno is kept.
int read_byte(std::FILE *in, int &read_error)
{
    while (read_error == 0) {
        const int byte = std::getc(in);
        if (byte != EOF || std::ferror(in) == 0)
            return byte;
        if (errno != EINTR)
            read_error = errno;
        std::clearerr(in);
    }
    return EOF;
}

} // namespace

// Each write is flushed at once, console or not: the prompt has to be out before input is awaited
// by whoever drives us, and a write error only shows when the bytes leave the buffer.
dialogue_outcome query_dialogue(std::FILE *in, std::FILE *out_stream, question_kind kind)
{
    // Unbuffered, the stream reads a byte at a time, so that the rest of the input is left for
    // whoever reads it next: the next command of a script, or the terminal's line.
    (void)std::setvbuf(in, nullptr, _IONBF, 0); // cannot fail before the stream is used
    output out{out_stream};
    int read_error = 0;

    write(out, prompts[kind.readings][kind.utf8]);
    flush(out);

    char character[4];
    std::size_t taken = 0;
    if (!kind.utf8) {
        // At the end of input a byte is EOF, which as a byte is 0xFF: never a KS X 1001 code.
        const auto first = static_cast<unsigned char>(read_byte(in, read_error));
        const auto second = static_cast<unsigned char>(read_byte(in, read_error));
        write_pair_echo(out, first, second);
        character[taken++] = static_cast<char>(first);
        character[taken++] = static_cast<char>(second);
    } else {
        // The lead byte tells how many bytes to take; a byte that continues no sequence ends the
        // character early, and is taken but not echoed.
        for (int byte = read_byte(in, read_error); byte != EOF; byte = read_byte(in, read_error)) {
            if (taken > 0 && !unicode::is_continuation(static_cast<unsigned char>(byte)))
                break;
            character[taken++] = static_cast<char>(byte);
            if (static_cast<int>(taken) ==
                unicode::sequence_length(static_cast<unsigned char>(character[0])))
                break;
        }
        write(out, {character, taken});
        write(out, " : ");
    }
    flush(out);

    if (const char *answer = answer_to(kind, {character, taken})) {
        write(out, answer);
        write(out, "\n");
    }
    const int status = close(out);
    return {read_error != 0 ? exit_failure : status, read_error};
}
