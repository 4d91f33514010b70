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
#include <map>
#include <set>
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

// Beyond KS X 1001: every ideograph that Unihan reads and KS X 1001 lacks gives Unihan's readings
// in Unihan's order, and every other character what the narrow lookup gives it.
TEST_F(Unihan, WideReadingsAreUnihansBeyondKsX1001)
{
    int beyond = 0;
    for (const auto &[c, readings] : unicode_data().hangul_in_order) {
        const std::string listed = lookup_readings_utf8(c);
        if (!listed.empty())
            continue;
        std::string expected;
        for (const auto &[reading, sources] : readings)
            expected += reading;
        ASSERT_STREQ(lookup_readings_wide_utf8(c), expected.c_str())
            << std::hex << static_cast<std::uint32_t>(c);
        ++beyond;
    }
    EXPECT_EQ(beyond, 3633);
    const auto shown = [](const char *answer) {
        return answer == nullptr ? std::string("(null)") : std::string(answer);
    };
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const char *narrow = lookup_readings_utf8(c);
        if (narrow != nullptr && *narrow == '\0' && unicode_data().hangul_in_order.contains(c))
            continue;
        ASSERT_EQ(shown(lookup_readings_wide_utf8(c)), shown(narrow))
            << std::hex << static_cast<std::uint32_t>(c);
    }
}

// The Hanja of a syllable, widened: KS X 1001's, in its order, then every ideograph beyond it that
// Unihan reads as the syllable among its readings, in code point order.
TEST_F(Unihan, WideListsAreKsX1001sThenUnihansInCodePointOrder)
{
    std::map<char32_t, std::string> beyond_of; // by syllable
    for (const auto &[c, readings] : unicode_data().hangul_in_order) {
        if (*lookup_readings_utf8(c) != '\0')
            continue;
        std::set<std::string> seen;
        for (const auto &[reading, sources] : readings)
            if (seen.insert(reading).second)
                beyond_of[code_point(reading, "UTF-8")] += utf8(c);
    }
    int widened = 0;
    for (char32_t s = 0xAC00; s <= 0xD7A3; ++s) {
        const auto found = beyond_of.find(s);
        const std::string expected =
            std::string(lookup_hanja_utf8(s)) + (found != beyond_of.end() ? found->second : "");
        ASSERT_STREQ(lookup_hanja_wide_utf8(s), expected.c_str())
            << std::hex << static_cast<std::uint32_t>(s);
        widened += found != beyond_of.end() ? 1 : 0;
    }
    EXPECT_EQ(widened, 427);
    for (const std::uint32_t c : {0U, 0xABFFU, 0xD7A4U, 0x4E00U, 0x110000U})
        EXPECT_EQ(lookup_hanja_wide_utf8(c), nullptr) << std::hex << c;
}

// The data states the 2350 syllables of KS X 1001 in its chart's layout, each line headed by the
// code of its first syllable; each must be the syllable that iconv makes of its code.
TEST(SyllableData, IsKsX1001sOwn)
{
    std::ifstream data(HANJA_SOURCE_DIR "/data/syllables.txt");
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
