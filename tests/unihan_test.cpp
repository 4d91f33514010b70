// The table against Unicode's own Korean readings of the ideographs (the kHangul field of the
// Unihan database), with the codes converted by the C library's iconv and placed by Unihan's
// kIRG_KSource rather than by anything of ours; and the syllables of the data against iconv.
//
// KS X 1001 encodes some Hanja more than once, under each of their readings. Unicode keeps 268 of
// its codes apart from the unified ideographs they are equivalent to, as compatibility ideographs,
// so that text converts back to the codes it came from; Unihan gives each its own kHangul, the
// reading of that code, which the unified ideograph need not share. D1E2, under 낙, converts to
// U+F914, read 낙, while its unified form 樂 U+6A02 is read 락, 악 and 요 besides. So every code is
// checked against the readings of the very characters it converts to.

#include <hanja/hanja.h>

#include "euc_kr.h"
#include "unicode_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace
{

class Unihan : public testing::Test
{
  protected:
    void SetUp() override
    {
        if (const std::string missing = missing_unicode_data(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_GT(unicode_data().hangul.size(), 4888U);
    }

    // Whether Unihan reads c as the syllable, written in UTF-8.
    static bool read_as(char32_t c, const std::string &syllable)
    {
        const auto &hangul = unicode_data().hangul;
        const auto found = hangul.find(c);
        return found != hangul.end() && found->second.contains(syllable);
    }
};

TEST_F(Unihan, EveryHanjaIsListedUnderOneOfItsOwnReadings)
{
    int checked = 0;
    int misread = 0;
    for (int lead = 0xB0; lead <= 0xC8; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string syllable = convert(code_bytes(lead, trail), "UTF-8");
            const std::string list = lookup_hanja(lead, trail);
            for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
                const int hanja_lead = static_cast<unsigned char>(list[i]);
                const int hanja_trail = static_cast<unsigned char>(list[i + 1]);
                ++checked;
                for (const char32_t c :
                     {code_point(hanja_lead, hanja_trail),
                      unicode_data().ks_source.at(hanja_lead << 8 | hanja_trail)})
                    if (!read_as(c, syllable) && ++misread <= 20)
                        ADD_FAILURE()
                            << std::hex << std::uppercase << hanja_lead << hanja_trail << " (U+"
                            << static_cast<std::uint32_t>(c) << ") is listed under " << syllable
                            << " but Unihan does not read it so";
            }
        }
    EXPECT_EQ(checked, 4888);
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

// The data states the 2350 syllables of KS X 1001 in its chart's layout, each line headed by the
// code of its first syllable; each must be the syllable that iconv makes of its code.
TEST(SyllableData, IsKsX1001sOwn)
{
    std::ifstream data(HANJA_SOURCE_DIR "/hanja/syllables.txt");
    ASSERT_TRUE(data.is_open());
    int checked = 0;
    for (std::string line; std::getline(data, line);) {
        if (line.empty() || (line[0] != 'B' && line[0] != 'C'))
            continue;
        int code = std::stoi(line.substr(0, 4), nullptr, 16);
        const std::string syllables = line.substr(5);
        for (std::size_t at = 0; at < syllables.size(); at += 3, ++code, ++checked)
            ASSERT_EQ(syllables.substr(at, 3), convert(code_bytes(code >> 8, code & 0xFF), "UTF-8"))
                << std::hex << std::uppercase << code;
    }
    EXPECT_EQ(checked, 2350);
}

} // namespace
