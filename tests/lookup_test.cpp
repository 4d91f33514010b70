/*
 * Checks the library's table lookups against fixed rows and over whole ranges of input. In EUC-KR,
 * two tests run over all 65536 pairs of lead and trail byte: one counts the pairs that have a
 * list, the other turns the lists round and compares the result with lookup_reading. The Unicode
 * lookups are probed at the edges of the character blocks, and a last table compares the readings
 * of single Hanja in both encodings. A null pointer stands for a character of the wrong kind and
 * an empty string for one of the right kind with nothing to list, so the tests keep the two apart.
 */
#include <hanja/hanja.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace
{

// A pair of bytes, and whether it lies in the syllable block of KS X 1001: lead B0 to C8 with
// trail A1 to FE.
struct pair_case {
    const char *what;
    unsigned char lead;
    unsigned char trail;
    bool syllable;
};

// Holds no state of its own. Each row becomes a separate test, so a wrong row does not hide the
// ones after it.
class LookupBounds : public testing::TestWithParam<pair_case>
{
};

TEST_P(LookupBounds, AnswersExactlyTheSyllableBlock)
{
    const pair_case &c = GetParam();
    const hanja_list list = lookup_hanja(c.lead, c.trail);
    // Only null or not null counts here: a syllable without Hanja, such as B0A4, has an empty list
    // and still passes as a syllable.
    EXPECT_EQ(list != nullptr, c.syllable) << c.what;
}

// Corners of the block stand beside pairs one step outside it: B0A1 has a list, while AFA1, with a
// lower lead, and B0A0, with a lower trail, have none. Both bytes need their own bounds, as C8A0
// has a good lead and still gets null. FFFF is the pair the dialogue takes from empty input.
INSTANTIATE_TEST_SUITE_P(Pairs, LookupBounds,
                         testing::Values(pair_case{"first syllable B0A1", 0xB0, 0xA1, true},
                                         pair_case{"end of the first row B0FE", 0xB0, 0xFE, true},
                                         pair_case{"start of the last row C8A1", 0xC8, 0xA1, true},
                                         pair_case{"last syllable C8FE", 0xC8, 0xFE, true},
                                         pair_case{"lead below the block AFA1", 0xAF, 0xA1, false},
                                         pair_case{"lead above the block C9A1", 0xC9, 0xA1, false},
                                         pair_case{"trail below the block B0A0", 0xB0, 0xA0, false},
                                         pair_case{"trail above the block B0FF", 0xB0, 0xFF, false},
                                         pair_case{"lead above the block C9FE", 0xC9, 0xFE, false},
                                         pair_case{"trail below the block C8A0", 0xC8, 0xA0, false},
                                         pair_case{"ASCII ab", 'a', 'b', false},
                                         pair_case{"ASCII trail B041", 0xB0, 'A', false},
                                         pair_case{"ASCII lead 41A1", 'A', 0xA1, false},
                                         pair_case{"NUL NUL", 0x00, 0x00, false},
                                         pair_case{"first symbol A1A1", 0xA1, 0xA1, false},
                                         pair_case{"Hangul letter A4A1", 0xA4, 0xA1, false},
                                         pair_case{"last symbol row AFFE", 0xAF, 0xFE, false},
                                         pair_case{"first Hanja CAA1", 0xCA, 0xA1, false},
                                         pair_case{"last Hanja FDFE", 0xFD, 0xFE, false},
                                         pair_case{"end of input FFFF", 0xFF, 0xFF, false}),
                         case_name{});

TEST(Lookup, EveryPairInTheBlockAndNoOtherHasAList)
{
    // The count and the loop after it work together. The loop shows that each pair of the block
    // has a list, and 25 leads times 94 trails is 2350, so a total of exactly 2350 leaves none for
    // a pair outside the block.
    int with_list = 0;
    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail)
            if (lookup_hanja(lead, trail) != nullptr)
                ++with_list;
    for (int lead = 0xB0; lead <= 0xC8; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            ASSERT_NE(lookup_hanja(lead, trail), nullptr) << std::hex << lead << trail;
    EXPECT_EQ(with_list, 2350);
}

TEST(Lookup, EverySyllableWithoutHanjaSharesOneEmptyList)
{
    // The yardstick for the loop below. EXPECT_STREQ looks at the characters, but EXPECT_EQ on two
    // lists compares addresses, so a second empty string elsewhere in memory would fail.
    const hanja_list empty = lookup_hanja(0xB0, 0xA4); // 갇
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    int empty_slots = 0;
    for (int lead = 0xB0; lead <= 0xC8; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const hanja_list list = lookup_hanja(lead, trail);
            if (*list == '\0') {
                EXPECT_EQ(list, empty) << std::hex << lead << trail;
                ++empty_slots;
            }
        }
    // The other 2350 - 1877 = 473 syllables have at least one Hanja.
    EXPECT_EQ(empty_slots, 1877);
}

// lookup_reading is exactly the inverse of lookup_hanja: over every pair, null where no list holds
// the pair, and otherwise the syllable whose list does.
TEST(LookupReading, IsTheInverseOfLookupHanjaOverEveryPair)
{
    // From a Hanja's code as one number, lead byte high, to the two bytes of the syllable that
    // lists it.
    std::map<int, std::string> listed_under;
    for (int lead = 0xB0; lead <= 0xC8; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string syllable{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string list = lookup_hanja(lead, trail);
            // Two bytes to a Hanja. Comparing i + 1 with the size keeps an empty list out of the
            // loop, where size() - 1 would wrap round to a huge number.
            for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
                // Where char is signed, a byte such as E4 would widen to a negative number and
                // spoil the key; with the casts, E4 C5 gives 0xE4C5.
                const int code = static_cast<unsigned char>(list[i]) << 8 |
                                 static_cast<unsigned char>(list[i + 1]);
                // emplace does not replace a key it already holds, so a Hanja listed twice, in one
                // list or under two syllables, fails here. With two syllables there would be no
                // single inverse to compare with.
                EXPECT_TRUE(listed_under.emplace(code, syllable).second) << std::hex << code;
            }
        }
    // 52 lead bytes, CA to FD, times 94 trail bytes. An assertion, because the comparison below
    // means little against an incomplete map.
    ASSERT_EQ(listed_under.size(), 4888U);

    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail) {
            // Assertions from here on, so that a broken table is reported at its first wrong pair
            // and not up to 65536 times.
            const char *reading = lookup_reading(lead, trail);
            const auto listed = listed_under.find(lead << 8 | trail);
            if (listed == listed_under.end()) {
                ASSERT_EQ(reading, nullptr) << std::hex << lead << trail;
            } else {
                ASSERT_NE(reading, nullptr) << std::hex << lead << trail;
                // Compared as whole strings: the reading has to end after its two bytes, with
                // nothing following the syllable.
                ASSERT_EQ(std::string(reading), listed->second) << std::hex << lead << trail;
            }
        }
}

// The Unicode lookups take any 32-bit value: a syllable's list exactly for U+AC00 to U+D7A3, and
// readings exactly for the ideographs.
struct scalar_case {
    const char *what;
    // Wide enough for values past Unicode's last, 0x10FFFF, up to 0xFFFFFFFF.
    std::uint_least32_t c;
    bool syllable;
    bool ideograph;
};

class UnicodeBounds : public testing::TestWithParam<scalar_case>
{
};

TEST_P(UnicodeBounds, AnswerExactlyTheirKindOfCharacter)
{
    const scalar_case &c = GetParam();
    // Both lookups get the same value, so a syllable is also shown to have no readings and an
    // ideograph no list. An ideograph without a known reading must still give a string, as U+3400
    // does in AllReadings with an empty one.
    EXPECT_EQ(lookup_hanja_utf8(c.c) != nullptr, c.syllable) << c.what;
    EXPECT_EQ(lookup_readings_utf8(c.c) != nullptr, c.ideograph) << c.what;
}

// Most edges are tested from both sides, as with U+D7A3 and U+D7A4. Gaps inside a block count too:
// U+FA6E is refused while U+FA70 is answered, so checking only the block's first and last
// character would not pass.
INSTANTIATE_TEST_SUITE_P(
    Characters, UnicodeBounds,
    testing::Values(scalar_case{"NUL", 0, false, false}, scalar_case{"A", 'A', false, false},
                    scalar_case{"before the syllables U+ABFF", 0xABFF, false, false},
                    scalar_case{"first syllable U+AC00", 0xAC00, true, false},
                    scalar_case{"last syllable U+D7A3", 0xD7A3, true, false},
                    scalar_case{"after the syllables U+D7A4", 0xD7A4, false, false},
                    scalar_case{"Hangul letter U+3131", 0x3131, false, false},
                    scalar_case{"before Extension A U+33FF", 0x33FF, false, false},
                    scalar_case{"first of Extension A U+3400", 0x3400, false, true},
                    scalar_case{"first unified U+4E00", 0x4E00, false, true},
                    scalar_case{"last unified U+9FFF", 0x9FFF, false, true},
                    scalar_case{"after the unified U+A000", 0xA000, false, false},
                    scalar_case{"first compatibility U+F900", 0xF900, false, true},
                    scalar_case{"unassigned compatibility U+FA6E", 0xFA6E, false, false},
                    scalar_case{"after the unassigned U+FA70", 0xFA70, false, true},
                    scalar_case{"last compatibility U+FAD9", 0xFAD9, false, true},
                    scalar_case{"unassigned to the block's end U+FAFF", 0xFAFF, false, false},
                    scalar_case{"after the block U+FB00", 0xFB00, false, false},
                    scalar_case{"surrogate U+D800", 0xD800, false, false},
                    scalar_case{"Extension B U+20000", 0x20000, false, true},
                    scalar_case{"unassigned in Extension C U+2B73A", 0x2B73A, false, false},
                    scalar_case{"Extension I U+2EBF0", 0x2EBF0, false, true},
                    scalar_case{"unassigned in Extension I U+2EE5E", 0x2EE5E, false, false},
                    scalar_case{"compatibility supplement U+2F800", 0x2F800, false, true},
                    scalar_case{"unassigned in the supplement U+2FA1E", 0x2FA1E, false, false},
                    scalar_case{"Extension H's last U+323AF", 0x323AF, false, true},
                    scalar_case{"past Unicode 0x110000", 0x110000, false, false},
                    scalar_case{"all ones", 0xFFFFFFFF, false, false}),
    case_name{});

// The readings of Hanja that KS X 1001 holds more than once, and of some it holds once, in both
// encodings. A Hanja without a KS X 1001 code of its own has lead 0.
struct readings_case {
    const char *what;
    std::uint_least32_t c;
    // 0 leaves out the EUC-KR half of the test, and euc_kr is then an empty filler that is not
    // compared.
    unsigned char lead;
    unsigned char trail;
    const char *euc_kr;
    const char *utf8;
};

class AllReadings : public testing::TestWithParam<readings_case>
{
};

TEST_P(AllReadings, AreThoseOfEveryCodeOfTheCharacter)
{
    const readings_case &c = GetParam();
    const char *utf8 = lookup_readings_utf8(c.c);
    ASSERT_NE(utf8, nullptr) << c.what;
    EXPECT_STREQ(utf8, c.utf8) << c.what;
    if (c.lead != 0) {
        const char *euc_kr = lookup_readings(c.lead, c.trail);
        ASSERT_NE(euc_kr, nullptr) << c.what;
        EXPECT_STREQ(euc_kr, c.euc_kr) << c.what;
    }
}

// Readings in EUC-KR, two bytes to a syllable and in ascending order of code: B3AB, B6F4, BEC7 and
// BFE4 are 낙락악요.
const char *const nak_rak_ak_yo = "\xB3\xAB\xB6\xF4\xBE\xC7\xBF\xE4";
const char *const nang_rang = "\xB3\xB6\xB6\xFB";
const char *const rye_ye = "\xB7\xCA\xBF\xB9";

// U+F92C and U+FA2E both stand for the code D2AB, so their rows expect the same EUC-KR readings.
// In UTF-8 each goes with its own unified form instead: U+F92C with U+90CE, read 낭, and U+FA2E
// with U+90DE, read 낭랑. E7E6 is split in the same way. The four codes of 樂 all give the same four
// readings, whichever is asked.
INSTANTIATE_TEST_SUITE_P(
    Hanja, AllReadings,
    testing::Values(
        readings_case{"U+6A02 at E4C5 under 악", 0x6A02, 0xE4, 0xC5, nak_rak_ak_yo, "낙락악요"},
        readings_case{"U+F914 at D1E2 under 낙", 0xF914, 0xD1, 0xE2, nak_rak_ak_yo, "낙락악요"},
        readings_case{"U+F95C at D5A5 under 락", 0xF95C, 0xD5, 0xA5, nak_rak_ak_yo, "낙락악요"},
        readings_case{"U+F9BF at E8F9 under 요", 0xF9BF, 0xE8, 0xF9, nak_rak_ak_yo, "낙락악요"},
        readings_case{"U+F92C, D2AB to converters", 0xF92C, 0xD2, 0xAB, nang_rang, "낭"},
        readings_case{"U+90CE, the unified form of that", 0x90CE, 0, 0, "", "낭"},
        readings_case{"U+FA2E, D2AB to Unicode", 0xFA2E, 0xD2, 0xAB, nang_rang, "낭랑"},
        readings_case{"U+90DE at D5CD, the unified form of that", 0x90DE, 0xD5, 0xCD, nang_rang,
                      "낭랑"},
        readings_case{"U+F9B8, E7E6 to converters", 0xF9B8, 0xE7, 0xE6, rye_ye, "예"},
        readings_case{"U+96B8, the unified form of that", 0x96B8, 0, 0, "", "예"},
        readings_case{"U+FA2F, E7E6 to Unicode", 0xFA2F, 0xE7, 0xE6, rye_ye, "례예"},
        readings_case{"U+96B7 at D6CB, the unified form of that", 0x96B7, 0xD6, 0xCB, rye_ye,
                      "례예"},
        readings_case{"U+91D1 at D1D1 under 금", 0x91D1, 0xD1, 0xD1, "\xB1\xDD\xB1\xE8", "금김"},
        readings_case{"U+F90A at D0DD under 김", 0xF90A, 0xD0, 0xDD, "\xB1\xDD\xB1\xE8", "금김"},
        readings_case{"U+4E00 at ECE9, one reading", 0x4E00, 0xEC, 0xE9, "\xC0\xCF", "일"},
        readings_case{"U+FA30, a compatibility form of another set", 0xFA30, 0, 0, "", "모"},
        readings_case{"U+3400, no Hanja of KS X 1001", 0x3400, 0, 0, "", ""},
        readings_case{"U+FA0E, a unified ideograph KS X 1001 lacks", 0xFA0E, 0, 0, "", ""}),
    case_name{});

} // namespace
