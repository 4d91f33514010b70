// Writes a sample of Korean text in EUC-KR, the same every time, for the benchmarks of the text
// filter: words of Hangul syllables and of Hanja, in lines of sentences.
//
// usage: sample_text BYTES HANJA_WORDS_IN_A_HUNDRED
//
// A word of Hanja is two Hanja, or sometimes three or four, and often has a particle of Hangul
// after it, as in 憲法은; any other word is one to four Hangul syllables. With 0 in a hundred
// words of Hanja, the text is ASCII words instead. The syllables and the Hanja are any of KS X
// 1001's, with no regard to how often each is written.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

std::uint64_t state = 0x9E3779B97F4A7C15;

unsigned next_random(unsigned below)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<unsigned>(state % below);
}

void add_code(std::string &text, unsigned first_lead, unsigned leads)
{
    text += static_cast<char>(first_lead + next_random(leads));
    text += static_cast<char>(0xA1 + next_random(94));
}

void add_word(std::string &text, unsigned hanja_in_a_hundred)
{
    if (hanja_in_a_hundred == 0) {
        static const char *const words[] = {"the",  "quick", "brown", "fox", "jumps",
                                            "over", "lazy",  "dog",   "and", "runs",
                                            "away", "from",  "it"};
        text += words[next_random(sizeof words / sizeof words[0])];
        return;
    }
    if (next_random(100) < hanja_in_a_hundred) {
        const unsigned roll = next_random(20);
        const unsigned length = roll < 14 ? 2 : roll < 18 ? 3 : 4;
        for (unsigned i = 0; i < length; ++i)
            add_code(text, 0xCA, 52); // a Hanja, CAA1 to FDFE
        if (next_random(2) == 0)
            add_code(text, 0xB0, 25); // a particle
        return;
    }
    const unsigned length = 1 + next_random(4);
    for (unsigned i = 0; i < length; ++i)
        add_code(text, 0xB0, 25); // a syllable, B0A1 to C8FE
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        (void)std::fputs("usage: sample_text BYTES HANJA_WORDS_IN_A_HUNDRED\n", stderr);
        return 2;
    }
    const unsigned long size = std::strtoul(argv[1], nullptr, 10);
    const auto hanja_in_a_hundred = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    std::string text;
    unsigned long written = 0;
    while (written < size) {
        text.clear();
        for (int word = 0; word < 12; ++word) {
            add_word(text, hanja_in_a_hundred);
            text += word < 11 ? " " : ".\n";
        }
        const std::size_t part = text.size() < size - written ? text.size() : size - written;
        if (std::fwrite(text.data(), 1, part, stdout) != part)
            return 1;
        written += part;
    }
    return std::fclose(stdout) == 0 ? 0 : 1;
}
