#include "dialogue.h"

#include <hanja/hanja.h>

namespace
{

// "KS 완성형 한글 = " in EUC-KR: asks for a syllable in the completed-form encoding.
constexpr char prompt[] = "KS \xBF\xCF\xBC\xBA\xC7\xFC \xC7\xD1\xB1\xDB = ";

} // namespace

// Each write is flushed at once, console or not: the prompt has to be out before input is awaited
// by whoever drives us, and a write error only shows when the bytes leave the buffer. Some file
// systems, network ones above all, report a failed write only when the file is closed.
int query_dialogue(std::FILE *in, std::FILE *out)
{
    bool failed = std::fputs(prompt, out) == EOF;
    failed |= std::fflush(out) != 0;

    // At the end of input getc gives EOF, which as a byte is 0xFF: never a syllable.
    const auto first = static_cast<unsigned char>(std::getc(in));
    const auto second = static_cast<unsigned char>(std::getc(in));

    failed |= std::fprintf(out, "%c%c : ", first, second) != 5;
    failed |= std::fflush(out) != 0;

    if (const hanja_list hanja = lookup_hanja(first, second)) {
        failed |= std::fputs(hanja, out) == EOF;
        failed |= std::putc('\n', out) == EOF;
    }
    failed |= std::fclose(out) != 0;
    return failed ? EOF : 0;
}
