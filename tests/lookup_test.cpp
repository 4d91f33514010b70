#include <hanja/hanja.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

struct pair_case {
    const char *what;
    unsigned char lead;
    unsigned char trail;
    bool syllable;
};

class LookupBounds : public testing::TestWithParam<pair_case>
{
};

TEST_P(LookupBounds, AnswersExactlyTheSyllableBlock)
{
    const pair_case &c = GetParam();
    const hanja_list list = lookup_hanja(c.lead, c.trail);
    EXPECT_EQ(list != nullptr, c.syllable) << c.what;
}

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
    EXPECT_EQ(empty_slots, 1877);
}

// lookup_reading is exactly the inverse of lookup_hanja: over every pair, null where no list holds
// the pair, and otherwise the syllable whose list does.
TEST(LookupReading, IsTheInverseOfLookupHanjaOverEveryPair)
{
    std::map<int, std::string> listed_under;
    for (int lead = 0xB0; lead <= 0xC8; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string syllable{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string list = lookup_hanja(lead, trail);
            for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
                const int code = static_cast<unsigned char>(list[i]) << 8 |
                                 static_cast<unsigned char>(list[i + 1]);
                EXPECT_TRUE(listed_under.emplace(code, syllable).second) << std::hex << code;
            }
        }
    ASSERT_EQ(listed_under.size(), 4888U);

    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail) {
            const char *reading = lookup_reading(lead, trail);
            const auto listed = listed_under.find(lead << 8 | trail);
            if (listed == listed_under.end()) {
                ASSERT_EQ(reading, nullptr) << std::hex << lead << trail;
            } else {
                ASSERT_NE(reading, nullptr) << std::hex << lead << trail;
                ASSERT_EQ(std::string(reading), listed->second) << std::hex << lead << trail;
            }
        }
}

} // namespace
