#include "dialogue.h"

#include "output.h"

#include <hanja/unicode.h>

#include <cerrno>
#include <string_view>

using namespace hanja;

namespace
{

// "KS 완성형 한글 = " asks for a Hangul syllable, "KS 완성형 한자 = " for a Hanja, in the
// completed-form encoding: in EUC-KR, or in UTF-8 for -u.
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

} // namespace

// Each write is flushed at once, console or not: the prompt has to be out before input is awaited
// by whoever drives us, and a write error only shows when the bytes leave the buffer.
dialogue_outcome query_dialogue(std::FILE *in, std::FILE *out_stream, question_kind kind)
{
    // Unbuffered, the stream reads only the bytes asked for, so that the rest of the input is left
    // for whoever reads it next: the next command of a script, or the terminal's line.
    (void)std::setvbuf(in, nullptr, _IONBF, 0); // cannot fail before the stream is used
    output out{out_stream};
    int read_error = 0;

    write_string(out, prompts[kind.readings][kind.utf8]);
    flush(out);

    char character[4];
    std::size_t taken = 0;
    if (!kind.utf8) {
        // At the end of input a missing byte counts as 0xFF, which is never in a KS X 1001 code.
        character[0] = character[1] = '\xFF';
        read_bytes(in, character, 2, read_error);
        taken = 2;
        write_pair_echo(out, static_cast<unsigned char>(character[0]),
                        static_cast<unsigned char>(character[1]));
    } else {
        // The lead byte tells how many bytes to take; a byte that continues no sequence ends the
        // character early, and is taken but not echoed.
        if (read_bytes(in, character, 1, read_error) == 1) {
            const int length = unicode::sequence_length(static_cast<unsigned char>(character[0]));
            for (taken = 1; static_cast<int>(taken) < length; ++taken)
                if (read_bytes(in, &character[taken], 1, read_error) == 0 ||
                    !unicode::is_continuation(static_cast<unsigned char>(character[taken])))
                    break;
        }
        write(out, {character, taken});
        write_string(out, " : ");
    }
    flush(out);

    if (const char *answer = answer_to(kind, {character, taken})) {
        write_string(out, answer);
        write_string(out, "\n");
    }
    const int status = close(out);
    return {read_error != 0 ? exit_failure : status, read_error};
}
