// The table against Unicode's own Korean readings of the ideographs (the kHangul field of the
// Unihan database), with the codes converted by the C library's iconv rather than by anything of
// ours.

#include <hanja/hanja.h>
#include <hanja/reading_table.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace
{

// Where Debian's package unicode-data puts the Unihan database.
const std::string unihan_dir = "/usr/share/unicode/";

// EUC-KR bytes converted by iconv(3) into the given encoding; empty when they do not convert.
std::string convert(const std::string &euc_kr, const char *to)
{
    iconv_t cd = iconv_open(to, "EUC-KR");
    // NOLINTNEXTLINE(performance-no-int-to-ptr): (iconv_t)-1 is how iconv_open fails
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string in = euc_kr;
    std::string out(4 * in.size() + 8, '\0');
    char *in_at = in.data();
    char *out_at = out.data();
    std::size_t in_left = in.size();
    std::size_t out_left = out.size();
    const bool converted =
        iconv(cd, &in_at, &in_left, &out_at, &out_left) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!converted || in_left != 0)
        return {};
    out.resize(out.size() - out_left);
    return out;
}

std::string code_bytes(int lead, int trail)
{
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

// The one Unicode character that a KS X 1001 code converts to, or 0.
char32_t code_point(int lead, int trail)
{
    const std::string utf32 = convert(code_bytes(lead, trail), "UTF-32LE");
    if (utf32.size() != 4)
        return 0;
    char32_t c = 0;
    for (int i = 3; i >= 0; --i)
        c = c << 8 | static_cast<unsigned char>(utf32[i]);
    return c;
}

// Calls take(code point, value) for every line of the compressed Unihan file that gives field.
template <class Take>
void read_unihan(const std::string &file, const std::string &field, Take take)
{
    std::FILE *text = popen(("bzcat " + unihan_dir + file).c_str(), "r");
    ASSERT_NE(text, nullptr);
    const std::string tag = "\t" + field + "\t";
    char *line = nullptr;
    std::size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, text)) > 0) {
        std::string entry(line, static_cast<std::size_t>(length));
        const std::size_t at = entry.find(tag);
        if (entry.rfind("U+", 0) != 0 || at == std::string::npos)
            continue;
        if (entry.back() == '\n')
            entry.pop_back();
        take(static_cast<char32_t>(std::strtoul(entry.c_str() + 2, nullptr, 16)),
             entry.substr(at + tag.size()));
    }
    std::free(line);
    EXPECT_EQ(pclose(text), 0) << "bzcat " << file;
}

// Two Hanja stand, in KS X 1001's own code order, among those of the form their reading takes at
// the start of a word, where an initial ㄹ changes; Unihan gives only the ㄹ reading. KS X 1001
// encodes both again under that reading, as compatibility ideographs.
struct word_initial_form {
    std::string listed_under;
    std::string unihan_reading;
};
const std::map<int, word_initial_form> word_initial_forms = {
    {0xD2AB, {"낭", "랑"}}, // 郎
    {0xE7E6, {"예", "례"}}, // 隸
};

TEST(Unihan, EveryHanjaIsReadAsTheSyllableItIsListedUnder)
{
    for (const char *file : {"Unihan_Readings.txt.bz2", "Unihan_IRGSources.txt.bz2"})
        if (access((unihan_dir + file).c_str(), R_OK) != 0)
            GTEST_SKIP() << "needs " << unihan_dir << file << " from Debian's package unicode-data";

    // kHangul: "온:N 은:N", each reading a syllable, a colon and its sources.
    std::map<char32_t, std::set<std::string>> readings;
    read_unihan("Unihan_Readings.txt.bz2", "kHangul", [&](char32_t c, const std::string &value) {
        for (std::size_t at = 0; at < value.size();) {
            std::size_t end = value.find(' ', at);
            if (end == std::string::npos)
                end = value.size();
            readings[c].insert(value.substr(at, value.find(':', at) - at));
            at = end + 1;
        }
    });
    // KS X 1001 encodes some ideographs more than once; the repeats convert to compatibility
    // ideographs, which have no readings of their own but name their unified form.
    std::map<char32_t, char32_t> unified;
    read_unihan("Unihan_IRGSources.txt.bz2", "kCompatibilityVariant",
                [&](char32_t c, const std::string &value) {
                    unified[c] =
                        static_cast<char32_t>(std::strtoul(value.c_str() + 2, nullptr, 16));
                });
    ASSERT_GT(readings.size(), 4888U);

    int checked = 0;
    int compatibility = 0;
    int misread = 0;
    for (int lead = 0xB0; lead <= 0xC8; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string syllable = convert(code_bytes(lead, trail), "UTF-8");
            const std::string list = lookup_hanja(lead, trail);
            for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
                const int hanja_lead = static_cast<unsigned char>(list[i]);
                const int hanja_trail = static_cast<unsigned char>(list[i + 1]);
                char32_t c = code_point(hanja_lead, hanja_trail);
                if (const auto found = unified.find(c); found != unified.end()) {
                    c = found->second;
                    ++compatibility;
                }
                ++checked;
                std::string reading = syllable;
                if (const auto form = word_initial_forms.find(hanja_lead << 8 | hanja_trail);
                    form != word_initial_forms.end()) {
                    EXPECT_EQ(syllable, form->second.listed_under);
                    reading = form->second.unihan_reading;
                }
                if (!readings[c].contains(reading) && ++misread <= 20)
                    ADD_FAILURE() << std::hex << std::uppercase << hanja_lead << hanja_trail
                                  << " (U+" << static_cast<std::uint32_t>(c) << ") is listed under "
                                  << syllable << " but Unihan does not read it so";
            }
        }
    EXPECT_EQ(checked, 4888);
    EXPECT_EQ(compatibility, 268);
    EXPECT_EQ(misread, 0);
}

// The syllables written in the reading lines are there for the reader, who has to be able to
// trust them: each must be the syllable its code stands for.
TEST(Unihan, ReadingLinesWriteEachSyllableAsItsCode)
{
    for (const readings::run &r : readings::runs)
        EXPECT_EQ(code_point(r.lead, r.trail), r.syllable)
            << std::hex << std::uppercase << int{r.lead} << int{r.trail};
}

} // namespace
