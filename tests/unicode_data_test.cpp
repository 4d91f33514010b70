// The Unicode side of the table against references that are not ours: what each KS X 1001 code
// converts to by the C library's iconv, where Unicode's source data (Unihan's kIRG_KSource) puts
// it, and Unicode's own UnicodeData.txt.

#include <hanja/hanja.h>

#include "euc_kr.h"
#include "unicode_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

class UnicodeData : public testing::Test
{
  protected:
    void SetUp() override
    {
        if (const std::string missing = missing_unicode_data(); !missing.empty())
            GTEST_SKIP() << missing;
    }
};

// Every syllable of KS X 1001 answers in UTF-8 with what iconv makes of its EUC-KR answer, and
// every other of the 11172 with an empty list: this checks the Unicode character stated for each
// of the 4888 Hanja, and the syllable of each slot.
TEST(Utf8Lookup, AnswersEverySyllableAsIconvConvertsTheEucKrAnswer)
{
    std::map<char32_t, std::string> expected;
    for (int lead = 0xB0; lead <= 0xC8; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char32_t syllable = code_point(lead, trail);
            ASSERT_TRUE(syllable >= 0xAC00 && syllable <= 0xD7A3) << std::hex << lead << trail;
            expected[syllable] = convert(lookup_hanja(lead, trail), "UTF-8");
        }
    ASSERT_EQ(expected.size(), 2350U);
    for (char32_t c = 0xAC00; c <= 0xD7A3; ++c) {
        const char *list = lookup_hanja_utf8(c);
        ASSERT_NE(list, nullptr) << std::hex << static_cast<std::uint32_t>(c);
        const auto in_ks_x_1001 = expected.find(c);
        ASSERT_EQ(list, in_ks_x_1001 != expected.end() ? in_ks_x_1001->second : "")
            << std::hex << static_cast<std::uint32_t>(c);
    }
}

// The data's table of compatibility ideographs is UnicodeData.txt's, line for line.
TEST_F(UnicodeData, TheCompatibilityDataIsUnicodesOwn)
{
    std::ifstream data(HANJA_SOURCE_DIR "/data/compatibility.txt");
    ASSERT_TRUE(data.is_open());
    std::map<char32_t, char32_t> stated;
    for (std::string line; std::getline(data, line);)
        if (!line.empty() && line[0] != '#') {
            const std::size_t space = line.find(' ');
            ASSERT_NE(space, std::string::npos) << line;
            stated[std::stoul(line.substr(0, space), nullptr, 16)] =
                std::stoul(line.substr(space + 1), nullptr, 16);
        }
    EXPECT_EQ(stated.size(), 1002U);
    EXPECT_EQ(stated, unicode_data().decompositions);
}

// Unicode's source data and iconv put every code at the same character but two, D2AB and E7E6,
// which the data states, and at which they give two forms of one Hanja each.
TEST_F(UnicodeData, SourceDataAndIconvPartAtTwoCodes)
{
    const unicode_reference &unicode = unicode_data();
    std::map<int, std::pair<char32_t, char32_t>> differ;
    int compatibility = 0;
    for (int lead = 0xCA; lead <= 0xFD; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const int code = lead << 8 | trail;
            ASSERT_EQ(unicode.ks_source.count(code), 1U) << std::hex << code;
            const char32_t converted = code_point(lead, trail);
            const char32_t source = unicode.ks_source.at(code);
            compatibility += unicode.decompositions.contains(converted) ? 1 : 0;
            if (converted != source)
                differ[code] = {converted, source};
        }
    EXPECT_EQ(compatibility, 268);
    const std::map<int, std::pair<char32_t, char32_t>> expected = {
        {0xD2AB, {0xF92C, 0xFA2E}}, // 郎 U+90CE and 郞 U+90DE
        {0xE7E6, {0xF9B8, 0xFA2F}}, // 隸 U+96B8 and 隷 U+96B7
    };
    EXPECT_EQ(differ, expected);
    EXPECT_EQ(lookup_readings(0xD2, 0xAB), std::string("\xB3\xB6\xB6\xFB")); // 낭랑
    EXPECT_EQ(lookup_readings(0xE7, 0xE6), std::string("\xB7\xCA\xBF\xB9")); // 례예
}

// What the readings of a Hanja are made of: for each KS X 1001 code, the character iconv makes
// of it and the one Unicode's source data gives it, each by its unified form.
struct code_characters {
    int position;
    char32_t converted;
    char32_t source;
};

std::vector<code_characters> characters_of_codes()
{
    const unicode_reference &unicode = unicode_data();
    std::vector<code_characters> codes;
    for (int lead = 0xCA; lead <= 0xFD; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            codes.push_back({lead << 8 | trail, unicode.unified_form(code_point(lead, trail)),
                             unicode.unified_form(unicode.ks_source.at(lead << 8 | trail))});
    return codes;
}

// The syllables under which the codes are listed, in code order, each once. lookup_reading is
// checked against lookup_hanja and against Unihan's readings elsewhere.
std::string syllables_of(const std::vector<int> &codes)
{
    std::string syllables;
    for (const int code : codes) {
        const std::string reading = lookup_reading(code >> 8, code & 0xFF);
        if (syllables.size() < 2 || syllables.compare(syllables.size() - 2, 2, reading) != 0)
            syllables += reading;
    }
    return syllables;
}

// A Hanja is the codes whose characters in Unicode's source data have one unified form; its
// readings are their syllables. 262 Hanja hold 268 further codes.
TEST_F(UnicodeData, EveryPairReadsAsEveryCodeOfItsHanja)
{
    std::map<char32_t, std::vector<int>> codes_of_hanja;
    for (const code_characters &code : characters_of_codes())
        codes_of_hanja[code.source].push_back(code.position);
    int with_more_readings = 0;
    std::size_t further_codes = 0;
    for (const auto &[unified, codes] : codes_of_hanja)
        if (codes.size() > 1) {
            ++with_more_readings;
            further_codes += codes.size() - 1;
        }
    EXPECT_EQ(codes_of_hanja.size(), 4620U);
    EXPECT_EQ(with_more_readings, 262);
    EXPECT_EQ(further_codes, 268U);

    std::map<int, std::string> expected;
    for (const auto &[unified, codes] : codes_of_hanja)
        for (const int code : codes)
            expected[code] = syllables_of(codes);
    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail) {
            const char *got = lookup_readings(lead, trail);
            const auto found = expected.find(lead << 8 | trail);
            if (found == expected.end()) {
                ASSERT_EQ(got, nullptr) << std::hex << lead << trail;
                continue;
            }
            ASSERT_NE(got, nullptr) << std::hex << lead << trail;
            ASSERT_EQ(got, found->second) << std::hex << lead << trail;
        }
}

// Every Unicode scalar value: a null pointer for all but the CJK ideographs that Unicode has
// assigned, and for those the readings of the KS X 1001 codes whose characters, as iconv or as
// Unicode's source data gives them, are equivalent to it, in UTF-8.
TEST_F(UnicodeData, EveryCharacterReadsAsTheCodesThatStandForIt)
{
    const unicode_reference &unicode = unicode_data();
    std::map<char32_t, std::vector<int>> codes_of_character;
    for (const code_characters &code : characters_of_codes()) {
        codes_of_character[code.converted].push_back(code.position);
        if (code.source != code.converted)
            codes_of_character[code.source].push_back(code.position);
    }
    std::map<char32_t, std::string> readings;
    for (const auto &[unified, codes] : codes_of_character)
        readings[unified] = convert(syllables_of(codes), "UTF-8");

    int ideographs = 0;
    int read = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const char *got = lookup_readings_utf8(c);
        if (!unicode.is_ideograph(c)) {
            ASSERT_EQ(got, nullptr) << std::hex << static_cast<std::uint32_t>(c);
            continue;
        }
        ++ideographs;
        ASSERT_NE(got, nullptr) << std::hex << static_cast<std::uint32_t>(c);
        const auto found = readings.find(unicode.unified_form(c));
        ASSERT_EQ(got, found != readings.end() ? found->second : "")
            << std::hex << static_cast<std::uint32_t>(c);
        read += *got != '\0' ? 1 : 0;
    }
    EXPECT_EQ(ideographs, 98682); // Unicode 15.1's
    // 4622 unified ideographs, the 4620 Hanja and 郎 and 隸, which only compatibility ideographs of
    // KS X 1001 stand for; and the 581 compatibility ideographs equivalent to them, 403 of the
    // first block, 270 of them KS X 1001's own, and 178 of the supplement.
    EXPECT_EQ(read, 4622 + 581);
    // Where the two mappings part: 郞 and 隷 take in the codes that converters give 郎 and 隸.
    const std::map<char32_t, std::string> where_they_part = {
        {0x90DE, "낭랑"}, {0xFA2E, "낭랑"}, {0x90CE, "낭"}, {0xF92C, "낭"},
        {0x96B7, "례예"}, {0xFA2F, "례예"}, {0x96B8, "예"}, {0xF9B8, "예"},
    };
    for (const auto &[c, expected] : where_they_part)
        EXPECT_EQ(lookup_readings_utf8(c), expected) << std::hex << static_cast<std::uint32_t>(c);
    for (const char32_t c : {0x110000U, 0xFFFFFFFFU})
        EXPECT_EQ(lookup_readings_utf8(c), nullptr);
}

} // namespace
