// The Unicode side of the table against references that are not ours: what each KS X 1001 code
// converts to by the C library's iconv, and Unicode's own UnicodeData.txt and Blocks.txt, from
// Debian's package unicode-data.

#include <hanja/hanja.h>
#include <hanja/reading_table.h>
#include <hanja/unicode.h>

#include "euc_kr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

const std::string unicode_data_file = "/usr/share/unicode/UnicodeData.txt";
const std::string blocks_file = "/usr/share/unicode/Blocks.txt";

// What UnicodeData.txt says of the ideographs: the canonical decomposition of every compatibility
// ideograph that has one, by its code point. Read once, for all the tests.
std::map<char32_t, char32_t> read_decompositions_file()
{
    std::map<char32_t, char32_t> decompositions;
    std::ifstream data(unicode_data_file);
    for (std::string line; std::getline(data, line);) {
        // code;name;category;combining;bidi;decomposition;...
        std::vector<std::string> fields;
        for (std::size_t at = 0;;) {
            const std::size_t end = line.find(';', at);
            fields.push_back(line.substr(at, end - at));
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
        if (fields.size() > 5 && fields[1].starts_with("CJK COMPATIBILITY IDEOGRAPH-") &&
            !fields[5].empty())
            decompositions[std::stoul(fields[0], nullptr, 16)] = std::stoul(fields[5], nullptr, 16);
    }
    return decompositions;
}

const std::map<char32_t, char32_t> &read_decompositions()
{
    static const std::map<char32_t, char32_t> decompositions = read_decompositions_file();
    return decompositions;
}

char32_t unified_form(const std::map<char32_t, char32_t> &decompositions, char32_t c)
{
    const auto found = decompositions.find(c);
    return found != decompositions.end() ? found->second : c;
}

class UnicodeData : public testing::Test
{
  protected:
    void SetUp() override
    {
        for (const std::string &file : {unicode_data_file, blocks_file})
            if (access(file.c_str(), R_OK) != 0)
                GTEST_SKIP() << "needs " << file << " from Debian's package unicode-data";
    }
};

// Every syllable of KS X 1001 answers in UTF-8 with what iconv makes of its EUC-KR answer, and
// every other of the 11172 with an empty list: this checks the Unicode character stated for each
// of the 4888 Hanja, and the syllable stated for each run.
TEST(Utf8Lookup, AnswersEverySyllableAsIconvConvertsTheEucKrAnswer)
{
    std::map<char32_t, std::string> expected;
    for (int lead = 0xB0; lead <= 0xC8; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char32_t syllable = code_point(lead, trail);
            ASSERT_TRUE(unicode::is_hangul_syllable(syllable)) << std::hex << lead << trail;
            expected[syllable] = convert(lookup_hanja(lead, trail), "UTF-8");
        }
    ASSERT_EQ(expected.size(), 2350U);
    for (char32_t c = unicode::first_hangul_syllable; c <= unicode::last_hangul_syllable; ++c) {
        const char *list = lookup_hanja_utf8(c);
        ASSERT_NE(list, nullptr) << std::hex << static_cast<std::uint32_t>(c);
        const auto in_ks_x_1001 = expected.find(c);
        ASSERT_EQ(list, in_ks_x_1001 != expected.end() ? in_ks_x_1001->second : "")
            << std::hex << static_cast<std::uint32_t>(c);
    }
}

TEST_F(UnicodeData, TheTableOfCompatibilityIdeographsIsUnicodesOwn)
{
    const std::map<char32_t, char32_t> &decompositions = read_decompositions();
    ASSERT_EQ(decompositions.size(), 1002U);
    ASSERT_EQ(std::size(unicode::compatibility_ideographs), decompositions.size());
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        ASSERT_EQ(readings::unified_form(c), unified_form(decompositions, c))
            << std::hex << static_cast<std::uint32_t>(c);
}

// Every block whose name Blocks.txt gives as CJK Unified Ideographs or CJK Compatibility
// Ideographs is one of ours. We know blocks of a later version than Debian's file, in code points
// it gives to no block.
TEST_F(UnicodeData, TheIdeographBlocksAreUnicodesOwn)
{
    std::ifstream blocks(blocks_file);
    const std::regex entry("^([0-9A-F]+)\\.\\.([0-9A-F]+); (.*)$");
    std::vector<unicode::block> listed;
    std::vector<unicode::block> ideographs;
    for (std::string line; std::getline(blocks, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, entry))
            continue;
        const unicode::block b{static_cast<char32_t>(std::stoul(m[1], nullptr, 16)),
                               static_cast<char32_t>(std::stoul(m[2], nullptr, 16))};
        listed.push_back(b);
        if (m[3].str().starts_with("CJK Unified Ideographs") ||
            m[3].str().starts_with("CJK Compatibility Ideographs"))
            ideographs.push_back(b);
    }
    ASSERT_GT(listed.size(), 300U);
    const auto same = [](const unicode::block &a, const unicode::block &b) {
        return a.first == b.first && a.last == b.last;
    };
    std::vector<unicode::block> ours(std::begin(unicode::unified_ideograph_blocks),
                                     std::end(unicode::unified_ideograph_blocks));
    ours.insert(ours.end(), std::begin(unicode::compatibility_ideograph_blocks),
                std::end(unicode::compatibility_ideograph_blocks));
    for (const unicode::block &theirs : ideographs)
        EXPECT_TRUE(std::ranges::any_of(ours, [&](const auto &b) { return same(b, theirs); }))
            << std::hex << static_cast<std::uint32_t>(theirs.first);
    for (const unicode::block &b : ours) {
        if (std::ranges::any_of(ideographs, [&](const auto &theirs) { return same(b, theirs); }))
            continue;
        for (const unicode::block &other : listed)
            EXPECT_TRUE(b.last < other.first || b.first > other.last)
                << std::hex << static_cast<std::uint32_t>(b.first) << " overlaps "
                << static_cast<std::uint32_t>(other.first);
    }
}

// The readings of every KS X 1001 Hanja as iconv and UnicodeData.txt make them: the syllables of
// all the codes whose characters share a unified form, in code order, in EUC-KR.
std::map<char32_t, std::string> readings_by_unified_form()
{
    const std::map<char32_t, char32_t> &decompositions = read_decompositions();
    std::map<char32_t, std::string> readings;
    for (int lead = 0xCA; lead <= 0xFD; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            std::string &of_form = readings[unified_form(decompositions, code_point(lead, trail))];
            const std::string reading = lookup_reading(lead, trail);
            bool listed = false;
            for (std::size_t i = 0; i < of_form.size(); i += 2)
                listed |= of_form.compare(i, 2, reading) == 0;
            if (!listed)
                of_form += reading;
        }
    return readings;
}

// Reading codes in code order, each code's syllables come in code order when the syllables of
// its lists do: lookup_reading, checked against lookup_hanja elsewhere, gives them so.
TEST_F(UnicodeData, EveryPairReadsAsEveryCodeOfItsCharacter)
{
    const std::map<char32_t, char32_t> &decompositions = read_decompositions();
    const std::map<char32_t, std::string> readings = readings_by_unified_form();
    int with_more_readings = 0;
    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail) {
            const char *got = lookup_readings(lead, trail);
            if (lead < 0xCA || lead > 0xFD || trail < 0xA1 || trail > 0xFE) {
                ASSERT_EQ(got, nullptr) << std::hex << lead << trail;
                continue;
            }
            ASSERT_NE(got, nullptr) << std::hex << lead << trail;
            const std::string &expected =
                readings.at(unified_form(decompositions, code_point(lead, trail)));
            ASSERT_EQ(got, expected) << std::hex << lead << trail;
            with_more_readings += expected.size() > 2 ? 1 : 0;
        }
    // The 268 repeats and the codes they repeat.
    EXPECT_GT(with_more_readings, 268);
}

// Every Unicode scalar value: null for all but the ideographs, and for those the readings of the
// KS X 1001 Hanja they are equivalent to, in UTF-8, or none.
TEST_F(UnicodeData, EveryCharacterReadsAsTheKsX1001HanjaItIsEquivalentTo)
{
    const std::map<char32_t, char32_t> &decompositions = read_decompositions();
    std::map<char32_t, std::string> readings;
    for (const auto &[unified, euc_kr] : readings_by_unified_form())
        readings[unified] = convert(euc_kr, "UTF-8");
    int read = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const char *got = lookup_readings_utf8(c);
        if (!unicode::is_ideograph(c)) {
            ASSERT_EQ(got, nullptr) << std::hex << static_cast<std::uint32_t>(c);
            continue;
        }
        ASSERT_NE(got, nullptr) << std::hex << static_cast<std::uint32_t>(c);
        const auto found = readings.find(unified_form(decompositions, c));
        ASSERT_EQ(got, found != readings.end() ? found->second : "")
            << std::hex << static_cast<std::uint32_t>(c);
        read += *got != '\0' ? 1 : 0;
    }
    // The 4888 characters, the unified forms of the 268 that are not among them themselves, and
    // the compatibility ideographs of other sources whose unified forms are.
    EXPECT_GT(read, 4888);
    for (const char32_t c : {0x110000U, 0xFFFFFFFFU})
        EXPECT_EQ(lookup_readings_utf8(c), nullptr);
}

} // namespace
