// Dictionaries of the caller's, through the library: their lines read, or the first bad one named,
// and texts read by them, in either encoding, in pieces cut anywhere.

#include <hanja/hanja.h>

#include "case_name.h"
#include "euc_kr.h"
#include "text_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A dictionary of the lines, in room of its own, ready to be read by; or, where a line cannot be
// read, its number and why.
struct dictionary_of {
    explicit dictionary_of(std::string text, unsigned options = HANJA_TEXT_UTF8,
                           std::size_t room = 64)
        : lines(std::move(text)), words(room)
    {
        dictionary.words = words.data();
        dictionary.room = words.size();
        bad_line = hanja_dictionary_add(&dictionary, lines.data(), lines.size(), options, &why);
        hanja_dictionary_ready(&dictionary);
    }

    std::string lines;
    std::vector<hanja_word> words;
    hanja_dictionary dictionary{};
    std::size_t bad_line = 0;
    const char *why = nullptr;
};

struct reading_case {
    const char *what;
    std::string lines;
    std::string text;
    std::string written;
    unsigned options = 0;
};

class ReadByDictionary : public testing::TestWithParam<reading_case>
{
};

// In UTF-8, and in EUC-KR as iconv converts the text both ways.
TEST_P(ReadByDictionary, ItsWordsWinOverTheListAndTheRules)
{
    const reading_case &c = GetParam();
    const dictionary_of in_utf8(c.lines);
    ASSERT_EQ(in_utf8.bad_line, 0U) << c.what << ": " << in_utf8.why;
    const converted_text converted =
        convert_in_pieces(c.text, c.options | HANJA_TEXT_UTF8, {}, &in_utf8.dictionary);
    EXPECT_TRUE(converted.within_room) << c.what;
    EXPECT_EQ(converted.text, c.written) << c.what;
    const std::string euc_kr = convert(c.text, "EUC-KR", "UTF-8");
    if (euc_kr.empty())
        return;
    const dictionary_of in_euc_kr(c.lines, 0);
    ASSERT_EQ(in_euc_kr.bad_line, 0U) << c.what << ": " << in_euc_kr.why;
    EXPECT_EQ(convert(convert_in_pieces(euc_kr, c.options, {}, &in_euc_kr.dictionary).text, "UTF-8",
                      "EUC-KR"),
              c.written)
        << c.what << ", EUC-KR";
}

constexpr unsigned as_listed = HANJA_TEXT_AS_LISTED;
constexpr unsigned annotate = HANJA_TEXT_ANNOTATE;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadByDictionary,
    testing::Values(reading_case{"a name that no list has", "金九\t김구\n", "金九는 金九",
                                 "김구는 김구"},
                    reading_case{"the longest word at a place", "金\t김\n金大中\t김대중\n",
                                 "金大中 金浦", "김대중 김포"},
                    reading_case{"of two as long, the one added first", "行列\t항렬\n行列\t행렬\n",
                                 "行列", "항렬"},
                    reading_case{"the rules do not change its readings", "女子\t녀자\n",
                                 "女子 女子", "녀자 녀자"},
                    reading_case{"nor as listed", "李\t이\n", "李", "이", as_listed},
                    reading_case{"over a word of the list", "國際\t국재\n", "國際聯合", "국재연합"},
                    reading_case{"in a run, with the list around it", "勞動\t로동\n",
                                 "國際勞動機構", "국제로동기구"},
                    reading_case{"annotated", "金九\t김구\n", "金九", "金九(김구)", annotate},
                    reading_case{"comments, empty lines and carriage returns",
                                 "# names\n\n金九\t김구\r\n", "金九", "김구"},
                    reading_case{"a byte order mark before the first line",
                                 "\xEF\xBB\xBF金九\t김구\n", "金九", "김구"}),
    case_name{});

// A compatibility ideograph of the text matches the unified ideograph it stands for, and the other
// way round.
TEST(ReadByDictionary, MatchesIdeographsAsNormalized)
{
    const dictionary_of unified("樂園\t락원\n");
    EXPECT_EQ(convert_in_pieces("\uF914園", HANJA_TEXT_UTF8, {}, &unified.dictionary).text, "락원");
    const dictionary_of compatibility("\uF914園\t락원\n");
    EXPECT_EQ(convert_in_pieces("樂園", HANJA_TEXT_UTF8, {}, &compatibility.dictionary).text,
              "락원");
}

// Many words that share their first Hanja, or their first two, each found where a text spells
// it, the longest where several start at one place: the words are searched by the whole word, not
// one after another by their first Hanja.
TEST(ReadByDictionary, FindsTheLongestAmongWordsThatStartAlike)
{
    std::string lines;
    const std::string others = "一二三四五六七八九十";
    const std::string readings = "일이삼사오육칠팔구십";
    for (std::size_t i = 0; i < others.size(); i += 3)
        for (std::size_t j = 0; j < others.size(); j += 3)
            lines += "金" + others.substr(i, 3) + others.substr(j, 3) + "\t김" +
                     readings.substr(i, 3) + readings.substr(j, 3) + "\n";
    lines += "金\t쇠\n金一\t김한\n";
    const dictionary_of names(lines, HANJA_TEXT_UTF8, 128);
    ASSERT_EQ(names.bad_line, 0U) << names.why;
    EXPECT_EQ(
        convert_in_pieces("金三四 金一 金一十 金 金大中", HANJA_TEXT_UTF8, {}, &names.dictionary)
            .text,
        "김삼사 김한 김일십 쇠 쇠대중");
}

// Thousands of words, given in order, in reverse and shuffled, each then given again with another
// reading: every one is found, with the reading it was first given, however the lines were
// ordered for the words' sort.
TEST(ReadByDictionary, FindsEveryWordOfALargeDictionaryInAnyOrder)
{
    // 金 and a Hanja of KS X 1001, as iconv has its code, each of the unified block once: read 가
    // and a syllable of its own, or 나 and that syllable.
    std::vector<std::string> words;
    for (int lead = 0xCA; lead <= 0xFD; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            if (const char32_t c = code_point(lead, trail); c >= U'\u4E00' && c <= U'\u9FFF')
                words.push_back("金" + utf8(c));
    const auto count = static_cast<int>(words.size());
    const auto reading = [](int k, const char *first) {
        return first + utf8(U'\uAC00' + static_cast<char32_t>(k));
    };
    std::vector<int> in_order(count);
    for (int k = 0; k < count; ++k)
        in_order[k] = k;
    const std::vector<int> reversed(in_order.rbegin(), in_order.rend());
    std::vector<int> shuffled(count);
    for (int k = 0; k < count; ++k)
        shuffled[k] = static_cast<int>(static_cast<long>(k) * 1543 % count); // 1543: a prime
    std::string text;
    std::string written;
    for (int k = 0; k < count; ++k) {
        text += words[k] + " ";
        written += reading(k, "가") + " ";
    }
    for (const auto &order : {in_order, reversed, shuffled}) {
        std::string lines;
        for (const int k : order)
            lines += words[k] + "\t" + reading(k, "가") + "\n";
        for (std::size_t i = order.size(); i-- > 0;)
            lines += words[order[i]] + "\t" + reading(order[i], "나") + "\n";
        const dictionary_of dictionary(lines, HANJA_TEXT_UTF8, 2 * words.size());
        ASSERT_EQ(dictionary.bad_line, 0U) << dictionary.why;
        EXPECT_EQ(convert_in_pieces(text, HANJA_TEXT_UTF8, {}, &dictionary.dictionary).text,
                  written);
    }
}

// A dictionary added for UTF-8 may read syllables that EUC-KR cannot hold: a text in EUC-KR reads
// by none of its words, one in UTF-8 by all; and by those added for EUC-KR, both.
TEST(ReadByDictionary, OfTheOtherEncodingOnlyWhereItHoldsTheReadings)
{
    const dictionary_of for_utf8("九\t똠\n", HANJA_TEXT_UTF8);
    const std::string text = convert("國九", "EUC-KR", "UTF-8");
    EXPECT_EQ(convert_in_pieces(text, 0, {}, &for_utf8.dictionary).text,
              convert("국구", "EUC-KR", "UTF-8"));
    EXPECT_EQ(convert_in_pieces("國九", HANJA_TEXT_UTF8, {}, &for_utf8.dictionary).text, "국똠");
    const dictionary_of for_euc_kr("金九\t김구\n", 0);
    EXPECT_EQ(convert_in_pieces("金九", HANJA_TEXT_UTF8, {}, &for_euc_kr.dictionary).text, "김구");
}

// A word given twice with two readings is found, with both of its lines, the first read; a word
// given twice alike, or words that only start alike, are not.
TEST(ReadByDictionary, TellsOfAWordGivenTwiceWithTwoReadings)
{
    const dictionary_of words(
        "行列\t항렬\n行列式\t행렬식\n大韓\t대한\n行列\t행렬\n大韓\t대한\n行列\t"
        "행렬\n");
    const char *const lines = words.lines.data();
    std::vector<std::pair<std::size_t, std::size_t>> twice;
    std::size_t next = 0;
    const char *read = nullptr;
    const char *unread = nullptr;
    while (hanja_dictionary_twice(&words.dictionary, &next, &read, &unread) != 0)
        twice.emplace_back(read - lines, unread - lines);
    const std::size_t first = 0;
    const std::size_t second = words.lines.find("行列\t행렬\n");
    const std::size_t third = words.lines.rfind("行列\t행렬\n");
    EXPECT_EQ(twice,
              (std::vector<std::pair<std::size_t, std::size_t>>{{first, second}, {first, third}}));
    EXPECT_EQ(convert_in_pieces("行列", HANJA_TEXT_UTF8, {}, &words.dictionary).text, "항렬");
}

// However the text is cut, it reads the same.
TEST(ReadByDictionary, AnyCutWritesTheSame)
{
    const dictionary_of names("金九\t김구\n金大中\t김대중\n行列\t항렬\n");
    const std::string text = "金九와 金大中의 行列式 國際勞動機構 大統領令\n金九";
    const std::string whole = convert_in_pieces(text, HANJA_TEXT_UTF8, {}, &names.dictionary).text;
    EXPECT_EQ(whole, "김구와 김대중의 항렬식 국제노동기구 대통령령\n김구");
    for (std::size_t cut = 0; cut <= text.size(); ++cut)
        ASSERT_EQ(convert_in_pieces(text, HANJA_TEXT_UTF8, {cut}, &names.dictionary).text, whole)
            << cut;
}

struct bad_case {
    const char *what;
    std::string lines;
    unsigned options;
    std::size_t line;
    std::string why;
};

class BadDictionary : public testing::TestWithParam<bad_case>
{
};

// The first bad line is named, and nothing is added.
TEST_P(BadDictionary, NamesItsFirstBadLineAndAddsNothing)
{
    const bad_case &c = GetParam();
    std::vector<hanja_word> words(4);
    hanja_dictionary d{words.data(), words.size(), 0};
    const char *why = nullptr;
    const std::string good = "金九\t김구\n";
    ASSERT_EQ(hanja_dictionary_add(&d, good.data(), good.size(), c.options, &why), 0U);
    EXPECT_EQ(hanja_dictionary_add(&d, c.lines.data(), c.lines.size(), c.options, &why), c.line)
        << c.what;
    ASSERT_NE(why, nullptr) << c.what;
    EXPECT_EQ(std::string(why), c.why) << c.what;
    EXPECT_EQ(d.count, 1U) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadDictionary,
    testing::Values(
        bad_case{"no tab", "金大中 김대중\n", HANJA_TEXT_UTF8, 1,
                 "not a word in Hanja, a tab and its reading"},
        bad_case{"after a comment and an empty line", "# names\n\n金九\t김\n", HANJA_TEXT_UTF8, 3,
                 "the reading is not one syllable for each Hanja"},
        bad_case{"a word of Hangul", "김구\t김구\n", HANJA_TEXT_UTF8, 1,
                 "the word is not CJK ideographs in UTF-8"},
        bad_case{"a reading of letters", "金\tkim\n", HANJA_TEXT_UTF8, 1,
                 "the reading is not Hangul syllables in UTF-8"},
        bad_case{"a reading cut short", "金\t\xEA\xB9", HANJA_TEXT_UTF8, 1,
                 "the reading is not Hangul syllables in UTF-8"},
        bad_case{"a second tab", "金九\t김\t구\n", HANJA_TEXT_UTF8, 1,
                 "the reading is not Hangul syllables in UTF-8"},
        bad_case{"a word too long",
                 "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三\t"
                 "일이삼사오육칠팔구십일이삼사오육칠팔구십일이삼사오육칠팔구십일이삼\n",
                 HANJA_TEXT_UTF8, 1, "the word is longer than a word may be, 32 Hanja"},
        bad_case{"a reading longer than a word may be",
                 "金九\t"
                 "김구김구김구김구김구김구김구김구김구김구김구김구김구김구김구김구김\n",
                 HANJA_TEXT_UTF8, 1, "the reading is not one syllable for each Hanja"},
        bad_case{"a syllable that EUC-KR cannot hold", "金九\t김구\n金\t똠\n", 0, 2,
                 "the reading holds a syllable that KS X 1001 lacks, which EUC-KR cannot hold"},
        bad_case{"more words than room", "一\t일\n二\t이\n三\t삼\n四\t사\n", HANJA_TEXT_UTF8, 4,
                 "more words than there is room for"}),
    case_name{});

} // namespace
