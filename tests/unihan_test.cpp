// The table against Unicode's own Korean readings of the ideographs (the kHangul field of the
// Unihan database), with the codes converted by the C library's iconv rather than by anything of
// ours.
//
// KS X 1001 encodes some Hanja more than once, under each of their readings. Unicode keeps 268 of
// its codes apart from the unified ideographs they are equivalent to, as compatibility ideographs
// (U+F900 to U+FA0B), so that text converts back to the codes it came from; Unihan gives each its
// own kHangul, the reading of that code, which the unified ideograph need not share. D2AB, under
// 낭, converts to U+F92C, read 낭, while its unified form U+90CE is read 랑. So every code is
// checked against the readings of the very character it converts to.

#include <hanja/hanja.h>
#include <hanja/reading_table.h>

#include "euc_kr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace
{

// Where Debian's package unicode-data puts the Unihan readings.
const std::string readings_file = "/usr/share/unicode/Unihan_Readings.txt.bz2";

bool is_compatibility_ideograph(char32_t c)
{
    return c >= 0xF900 && c <= 0xFAFF;
}

// Calls take(code point, value) for every line of the compressed Unihan file that gives field.
template <class Take>
void read_unihan(const std::string &file, const std::string &field, Take take)
{
    std::FILE *text = popen(("bzcat " + file).c_str(), "r");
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

class Unihan : public testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        if (access(readings_file.c_str(), R_OK) != 0)
            missing = "needs " + readings_file + " from Debian's package unicode-data";
        else if (std::system("command -v bzcat >/dev/null 2>&1") != 0)
            missing = "needs bzcat from Debian's package bzip2";
        else
            // kHangul: "온:N 은:N", each reading a syllable, a colon and its sources.
            read_unihan(readings_file, "kHangul", [](char32_t c, const std::string &value) {
                for (std::size_t at = 0; at < value.size();) {
                    std::size_t end = value.find(' ', at);
                    if (end == std::string::npos)
                        end = value.size();
                    readings[c].insert(value.substr(at, value.find(':', at) - at));
                    at = end + 1;
                }
            });
    }

    void SetUp() override
    {
        if (!missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_GT(readings.size(), 4888U);
    }

    // Whether Unihan reads c as the syllable, written in UTF-8.
    static bool read_as(char32_t c, const std::string &syllable)
    {
        const auto found = readings.find(c);
        return found != readings.end() && found->second.contains(syllable);
    }

  private:
    static inline std::string missing;
    static inline std::map<char32_t, std::set<std::string>> readings;
};

TEST_F(Unihan, EveryHanjaIsListedUnderOneOfItsOwnReadings)
{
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
                const char32_t c = code_point(hanja_lead, hanja_trail);
                ++checked;
                if (is_compatibility_ideograph(c))
                    ++compatibility;
                if (!read_as(c, syllable) && ++misread <= 20)
                    ADD_FAILURE() << std::hex << std::uppercase << hanja_lead << hanja_trail
                                  << " (U+" << static_cast<std::uint32_t>(c) << ") is listed under "
                                  << syllable << " but Unihan does not read it so";
            }
        }
    EXPECT_EQ(checked, 4888);
    EXPECT_EQ(compatibility, 268);
    EXPECT_EQ(misread, 0);
}

TEST_F(Unihan, LookupReadingGivesOneOfEachHanjasOwnReadings)
{
    int misread = 0;
    for (int lead = 0xCA; lead <= 0xFD; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char *reading = lookup_reading(lead, trail);
            ASSERT_NE(reading, nullptr) << std::hex << lead << trail;
            const std::string syllable = convert(reading, "UTF-8");
            const char32_t c = code_point(lead, trail);
            if (!read_as(c, syllable) && ++misread <= 20)
                ADD_FAILURE() << std::hex << std::uppercase << lead << trail << " (U+"
                              << static_cast<std::uint32_t>(c) << ") is given the reading "
                              << syllable << " but Unihan does not read it so";
        }
    EXPECT_EQ(misread, 0);
}

// The syllables written in the reading lines are there for the reader, who has to be able to
// trust them: each must be the syllable its code stands for.
TEST(ReadingLines, WriteEachSyllableAsItsCode)
{
    for (const readings::run &r : readings::runs)
        EXPECT_EQ(code_point(r.lead, r.trail), r.syllable)
            << std::hex << std::uppercase << int{r.lead} << int{r.trail};
}

} // namespace
