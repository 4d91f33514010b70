/*
 * Checks lookup_hanja, which takes the two bytes of a Hangul syllable and gives its Hanja as one
 * string, against runs of consecutive codes built by hanja_run. A table of chosen syllables pins
 * where single runs start and how long they are, and a sweep over the whole syllable range then
 * shows that the runs join up without gaps.
 */
#include "case_name.h"
#include "cases.h"

#include <hanja/hanja.h>

#include <gtest/gtest.h>

#include <string>

namespace
{

struct syllable_case {
    const char *what;
    unsigned char lead;
    unsigned char trail;
    std::uint16_t first; // the first of its Hanja; ignored when there are none
    // Zero means the syllable has no Hanja, and the lookup must then give an empty string, not
    // null.
    int count;
};

class Readings : public testing::TestWithParam<syllable_case>
{
};

TEST_P(Readings, ListTheSyllablesHanjaInCodeOrder)
{
    const syllable_case &c = GetParam();
    const hanja_list list = lookup_hanja(c.lead, c.trail);
    // Must stop the test here on null, since the next line builds a std::string from the pointer.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::string(list), hanja_run(c.first, c.count)) << c.what;
}

// Neighbouring rows check each other: 29 codes from CAA1 end at CABD, so B0A2 starts at CABE.
// Trail bytes end at FE, so the four from F5FC are F5FC, F5FD, F5FE and F6A1.
INSTANTIATE_TEST_SUITE_P(
    Syllables, Readings,
    testing::Values(syllable_case{"first run B0A1", 0xB0, 0xA1, 0xCAA1, 29},
                    syllable_case{"next run B0A2", 0xB0, 0xA2, 0xCABE, 11},
                    syllable_case{"largest run B1E2 across two lead bytes", 0xB1, 0xE2, 0xD0EA, 64},
                    syllable_case{"one Hanja B0F9", 0xB0, 0xF9, 0xCDFA, 1},
                    syllable_case{"one Hanja B3A3", 0xB3, 0xA3, 0xD1D2, 1},
                    syllable_case{"one Hanja BEBE", 0xBE, 0xBE, 0xE4AB, 1},
                    syllable_case{"one Hanja BFA3", 0xBF, 0xA3, 0xE5F7, 1},
                    syllable_case{"one Hanja C4E8", 0xC4, 0xE8, 0xF6E1, 1},
                    syllable_case{"F6A1 read C3E9 after its other three", 0xC3, 0xE9, 0xF5FC, 4},
                    syllable_case{"C3EB starts after F6A1", 0xC3, 0xEB, 0xF6A2, 14},
                    syllable_case{"last run C8FA", 0xC8, 0xFA, 0xFDFE, 1},
                    syllable_case{"no Hanja B0A4", 0xB0, 0xA4, 0, 0},
                    syllable_case{"no Hanja C8FE, the last syllable", 0xC8, 0xFE, 0, 0}),
    case_name{});

// The lists taken in syllable order are the whole Hanja block in code order: every Hanja under
// exactly one syllable, no code skipped, repeated or out of place.
TEST(Readings, SyllablesInOrderListTheWholeHanjaBlock)
{
    std::string all;
    int with_hanja = 0;
    // 25 lead bytes by 94 trail bytes, 2350 syllables.
    for (int lead = 0xB0; lead <= 0xC8; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string list = lookup_hanja(lead, trail);
            if (!list.empty())
                ++with_hanja;
            all += list;
        }
    // 4888 is 52 rows of 94, lead bytes CA to FD.
    EXPECT_EQ(all, hanja_run(0xCAA1, 4888));
    EXPECT_EQ(with_hanja, 473);
}

TEST(Readings, NoSyllableOfRowB2HasHanja)
{
    // EXPECT_STREQ compares the text and also fails on null.
    for (int trail = 0xA1; trail <= 0xFE; ++trail)
        EXPECT_STREQ(lookup_hanja(0xB2, trail), "") << std::hex << trail;
}

} // namespace
