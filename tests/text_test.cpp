// Text with each Hanja written as its reading, through the library: the rules on the cases that
// state them, every Hanja of KS X 1001 in both encodings as Unicode's own data and iconv read it,
// every byte that is not well-formed, and a text cut into pieces at every place.

#include <hanja/hanja.h>

#include "case_name.h"
#include "euc_kr.h"
#include "text_pieces.h"
#include "unicode_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// The text converted with the options, cut into pieces at the given places; each call must keep
// to the room that it asks for.
std::string convert_text(const std::string &text, unsigned options,
                         const std::vector<std::size_t> &cuts = {})
{
    const converted_text converted = convert_in_pieces(text, options, cuts);
    EXPECT_TRUE(converted.within_room);
    return converted.text;
}

std::string to_euc_kr(const std::string &utf8)
{
    return convert(utf8, "EUC-KR", "UTF-8");
}

std::string to_utf8(const std::string &euc_kr)
{
    return convert(euc_kr, "UTF-8", "EUC-KR");
}

// The rules, on the words that state them.
struct rule_case {
    const char *what;
    std::string text;
    std::string written;
    unsigned options = 0;
    // Whether the codes that iconv gives the Hanja read, in EUC-KR, as the text reads in UTF-8:
    // not where one is listed under another of its readings, as 樂 is, at E4C5 under 악.
    bool so_in_euc_kr = true;
    // Bytes fewer written than the text holds: one for each ideograph of four bytes read as a
    // syllable of three.
    std::size_t shorter_by = 0;
};

class Rules : public testing::TestWithParam<rule_case>
{
};

// In UTF-8, and in EUC-KR as iconv converts the text both ways, where KS X 1001 has every
// character of it.
TEST_P(Rules, WriteTheReadingsAsKoreanSpellingHasThem)
{
    const rule_case &c = GetParam();
    const std::string written = convert_text(c.text, c.options | HANJA_TEXT_UTF8);
    EXPECT_EQ(written, c.written) << c.what;
    if ((c.options & HANJA_TEXT_ANNOTATE) == 0) {
        EXPECT_EQ(written.size(), c.text.size() - c.shorter_by) << c.what;
    }
    if (const std::string euc_kr = to_euc_kr(c.text); c.so_in_euc_kr && !euc_kr.empty()) {
        EXPECT_EQ(to_utf8(convert_text(euc_kr, c.options)), c.written) << c.what << ", EUC-KR";
    }
}

constexpr unsigned annotate = HANJA_TEXT_ANNOTATE;
constexpr unsigned as_listed = HANJA_TEXT_AS_LISTED;

INSTANTIATE_TEST_SUITE_P(
    Cases, Rules,
    testing::Values(
        rule_case{"a sentence", "大韓民國의 憲法은", "대한민국의 헌법은"},
        rule_case{"annotated", "大韓民國의 憲法은", "大韓民國(대한민국)의 憲法(헌법)은", annotate},
        rule_case{"a run of four is two words", "國際聯合", "국제연합"},
        rule_case{"an idiom of four", "巧言令色", "교언영색"},
        rule_case{"a run of three is one word", "國際聯", "국제련"},
        rule_case{"a run of five that no word of the list spells is one word", "亂亂亂亂亂",
                  "난란란란란"},
        rule_case{"a run of five reads by the words of the list", "國際聯合會", "국제연합회"},
        rule_case{"a run of four after a syllable", "의國際聯合", "의국제연합"},
        rule_case{"a run of four with an ideograph that nothing reads", "㐀際聯合", "㐀제연합"},
        rule_case{"ideographs that nothing reads inside a run", "大㐀國 大𠀀國", "대㐀국 대𠀀국"},
        rule_case{"annotated around one that nothing reads", "大㐀國", "大(대)㐀國(국)", annotate},
        // Ideographs that KS X 1001 lacks, which only UTF-8 holds, read as Unihan reads them.
        rule_case{"a name with one beyond KS X 1001", "孫興慜", "손흥민", 0, false},
        rule_case{"annotated beyond KS X 1001", "孫興慜이", "孫興慜(손흥민)이", annotate, false},
        rule_case{"the initial-sound rule beyond KS X 1001", "俐 伶俐 羅挒 各挒",
                  "이 영리 나열 각렬", 0, false},
        rule_case{"as listed beyond KS X 1001", "俐 羅挒", "리 라렬", as_listed, false},
        rule_case{"the reading KS X 1002 gives, where Unihan's first is another", "劭", "초", 0,
                  false},
        rule_case{"beyond the Basic Multilingual Plane, four bytes read as three", "𠃗 大𠃗",
                  "울 대울", 0, false, 2},
        rule_case{"r before i at a word start, 李 이", "李", "이"},
        rule_case{"n before yeo at a word start, 女子 여자", "女子", "여자"},
        rule_case{"r before ya at a word start, 良心 양심", "良心", "양심"},
        rule_case{"r before yeo with a final at a word start, 歷史 역사", "歷史", "역사"},
        rule_case{"n before yeo with a final at a word start, 年歲 연세", "年歲", "연세"},
        rule_case{"r before a at a word start, 樂園 낙원", "樂園", "낙원", 0, false},
        rule_case{"r before o at a word start, 老人 노인", "老人", "노인"},
        rule_case{"r before o with a final at a word start, 勞動 노동", "勞動", "노동"},
        rule_case{"ryeol after no final, 羅列 나열", "羅列", "나열"},
        rule_case{"ryul after no final, 比率 비율", "比率", "비율", 0, false},
        rule_case{"ryul after n, 旋律 선율", "旋律", "선율"},
        rule_case{"ryeol after n, 分列 분열", "分列", "분열"},
        rule_case{"ryeol after ng, 行列 행렬", "行列", "행렬"},
        rule_case{"ryul after b, 法律 법률", "法律", "법률"},
        rule_case{"ryul after g, 確率 확률", "確率", "확률", 0, false},
        rule_case{"ryeol after a syllable of the text", "나列", "나열"},
        rule_case{"bul before d, 不動産 부동산", "不動産", "부동산", 0, false},
        rule_case{"bul before j, 不正 부정", "不正 不足", "부정 부족", 0, false},
        rule_case{"bul before g, 不可 불가", "不可", "불가", 0, false},
        rule_case{"bul before a silent initial, 不安 불안", "不安", "불안", 0, false},
        rule_case{"bul before a syllable of the text", "不도", "부도", 0, false},
        rule_case{"bul alone", "不", "불", 0, false},
        rule_case{"an ASCII letter continues the word", "a李", "a리"},
        rule_case{"a digit continues the word", "1李", "1리"},
        rule_case{"a Hangul syllable continues the word", "가李", "가리"},
        rule_case{"a space starts one", "a 李", "a 이"},
        rule_case{"a mark starts one", "(李)", "(이)"},
        rule_case{"a Hangul letter starts one", "ㄱ李", "ㄱ이"},
        rule_case{"main readings inside a word",
                  "각金 각樂 각率 각不 각宅 각行 각說 각北 각便 각讀 각更 각茶 각車",
                  "각금 각락 각률 각불 각택 각행 각설 각북 각편 각독 각갱 각다 각차", 0, false},
        rule_case{"U+90CE and U+96B8 read as U+90DE and U+96B7",
                  "각\u90CE 각\u90DE 각\u96B8 각\u96B7", "각랑 각랑 각례 각례"},
        rule_case{"the forms that converters give", "각\uF92C 각\uFA2E 각\uF9B8 각\uFA2F",
                  "각낭 각낭 각예 각예"},
        rule_case{"compatibility ideographs read as their codes", "각\uF914 각\uF95C 각\uF9BF",
                  "각낙 각락 각요"},
        rule_case{"n: as listed", "李 老人 羅列 國際聯合", "리 로인 라렬 국제련합", as_listed},
        rule_case{"n: bul before d all the same", "不動産 不可", "부동산 불가", as_listed, false},
        rule_case{"n: annotated", "羅列", "羅列(라렬)", annotate | as_listed},
        rule_case{"annotated runs of one", "李 가李", "李(이) 가李(리)", annotate},
        rule_case{"bul at its code under bul before d", "\uF967動", "부동"},
        rule_case{"bul at its code under bul before g", "\uF967可", "불가"},
        rule_case{"rak at its code under ak reads rak in UTF-8", "각\u6A02", "각락", 0, false},
        rule_case{"nothing else changes", "Hangul 한글, ASCII. ㄱㄴ ①",
                  "Hangul 한글, ASCII. ㄱㄴ ①"},
        rule_case{"words of the list start inside a long run", "國際勞動機構", "국제노동기구"},
        rule_case{"one Hanja alone after a word ends it", "大統領令", "대통령령"},
        rule_case{"one Hanja alone before a word starts the run", "新女性", "신여성"},
        rule_case{"two after a word start one", "國際勞動", "국제노동"},
        rule_case{"another reading where one word spells the run", "音樂 率直", "음악 솔직", 0,
                  false},
        rule_case{"the main reading where a word spells only a part", "安貧樂道", "안빈낙도", 0,
                  false},
        rule_case{"bul before d inside a word", "不動産業", "부동산업", 0, false},
        rule_case{"a prefix the list does not have one of", "農林部", "농림부"},
        rule_case{"n: words as listed", "國際勞動機構 新女性", "국제로동기구 신녀성", as_listed},
        rule_case{"annotated by words", "新女性", "新女性(신여성)", annotate}),
    case_name{});

// The rule a Hanja at the start of a word reads by, on the names of the letters of a syllable as
// Unicode's Jamo.txt gives them: an initial ㄹ (R) or ㄴ (N) before ㅑ ㅒ ㅕ ㅖ ㅛ ㅠ or ㅣ becomes
// ㅇ, which as an initial has no name, and an initial ㄹ before any other vowel ㄴ.
std::string at_word_start(const std::string &syllable)
{
    const unicode_reference &unicode = unicode_data();
    unicode_reference::letters l = unicode.letters_of(code_point(syllable, "UTF-8"));
    const std::set<std::string> y_or_i = {"YA", "YAE", "YEO", "YE", "YO", "YU", "I"};
    if ((l.initial == "R" || l.initial == "N") && y_or_i.contains(l.vowel))
        l.initial = "";
    else if (l.initial == "R")
        l.initial = "N";
    return utf8(unicode.syllable_of(l.initial, l.vowel, l.final));
}

class EveryHanja : public testing::Test
{
  protected:
    void SetUp() override
    {
        if (const std::string missing = missing_unicode_data(); !missing.empty())
            GTEST_SKIP() << missing;
    }
};

// Every code in EUC-KR, inside a word, after 각, whose final ㄱ leaves 렬 and 률 as they are, and
// at the start of one: the syllable it is listed under, lookup_reading's, which its own tests
// check against Unihan's readings.
TEST_F(EveryHanja, ReadsInEucKrAsItIsListed)
{
    const std::string gak = "\xB0\xA2"; // 각
    for (int lead = 0xCA; lead <= 0xFD; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string code = code_bytes(lead, trail);
            const std::string listed = lookup_reading(lead, trail);
            ASSERT_EQ(convert_text(gak + code, 0), gak + listed) << std::hex << lead << trail;
            ASSERT_EQ(to_utf8(convert_text(" " + code, 0)), " " + at_word_start(to_utf8(listed)))
                << std::hex << lead << trail;
        }
}

// Every Hanja in UTF-8, as iconv converts its code and as Unicode's source data places it, and
// the unified ideograph of each: a compatibility ideograph reads as the code it stands for, a
// unified ideograph as the main reading of the Hanja whose codes stand for it, which is the one
// of its readings that Unihan's kHangul marks E where it marks exactly one, else the reading of
// the code that converts to the unified ideograph itself, and 車 차.
TEST_F(EveryHanja, ReadsInUtf8AsUnicodesDataHasIt)
{
    const unicode_reference &unicode = unicode_data();
    struct code_of {
        int code;
        std::string reading; // in UTF-8
    };
    // The codes of each Hanja, by the unified form of its character in Unicode's source data, and
    // the codes that stand for each character, by either mapping.
    std::map<char32_t, std::vector<code_of>> codes_of_hanja;
    std::map<char32_t, std::vector<int>> codes_of_character;
    std::map<char32_t, int> compatibility_code;
    std::map<int, char32_t> hanja_of_code;
    for (int lead = 0xCA; lead <= 0xFD; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const int code = lead << 8 | trail;
            const std::string reading = to_utf8(lookup_reading(lead, trail));
            const char32_t source = unicode.ks_source.at(code);
            const char32_t converted = code_point(lead, trail);
            codes_of_hanja[unicode.unified_form(source)].push_back({code, reading});
            hanja_of_code[code] = unicode.unified_form(source);
            for (const char32_t c : {source, converted}) {
                codes_of_character[unicode.unified_form(c)].push_back(code);
                if (unicode.unified_form(c) != c)
                    compatibility_code[c] = code;
            }
        }
    const auto main_reading = [&](char32_t hanja) {
        const std::vector<code_of> &codes = codes_of_hanja.at(hanja);
        std::vector<std::string> readings;
        for (const code_of &code : codes)
            if (std::find(readings.begin(), readings.end(), code.reading) == readings.end())
                readings.push_back(code.reading);
        if (readings.size() == 1)
            return readings[0];
        if (hanja == 0x8ECA) // 車
            return std::string("차");
        std::vector<std::string> taught;
        for (const std::string &reading : readings) {
            const auto &marks = unicode.hangul.at(hanja);
            const auto found = marks.find(reading);
            if (found != marks.end() && found->second.find('E') != std::string::npos)
                taught.push_back(reading);
        }
        if (taught.size() == 1)
            return taught[0];
        const auto itself = std::ranges::find_if(codes, [hanja](const code_of &code) {
            return code_point(code.code >> 8, code.code & 0xFF) == hanja;
        });
        if (itself != codes.end())
            return itself->reading;
        ADD_FAILURE() << "no main reading for U+" << std::hex << static_cast<std::uint32_t>(hanja);
        return std::string();
    };

    int checked = 0;
    std::set<char32_t> with_more_readings;
    std::map<char32_t, std::string> reading_of_unified;
    for (const auto &[character, codes] : codes_of_character) {
        std::vector<char32_t> forms = {character};
        for (const auto &[compatibility, code] : compatibility_code)
            if (unicode.unified_form(compatibility) == character)
                forms.push_back(compatibility);
        for (const char32_t c : forms) {
            const auto compatibility = compatibility_code.find(c);
            std::string expected;
            if (compatibility != compatibility_code.end()) {
                expected = to_utf8(
                    lookup_reading(compatibility->second >> 8, compatibility->second & 0xFF));
            } else {
                const char32_t hanja = hanja_of_code.at(codes.front());
                expected = main_reading(hanja);
                reading_of_unified[c] = expected;
                if (codes_of_hanja.at(hanja).size() > 1)
                    with_more_readings.insert(hanja);
            }
            const std::string inside = "각" + utf8(c);
            ASSERT_EQ(convert_text(inside, HANJA_TEXT_UTF8), "각" + expected)
                << std::hex << static_cast<std::uint32_t>(c);
            ASSERT_EQ(convert_text(" " + utf8(c), HANJA_TEXT_UTF8), " " + at_word_start(expected))
                << std::hex << static_cast<std::uint32_t>(c);
            ++checked;
        }
    }
    // 4620 Hanja, 郎 and 隸, and the 270 compatibility ideographs that stand for codes.
    EXPECT_EQ(checked, 4620 + 2 + 270);
    EXPECT_EQ(with_more_readings.size(), 262U);

    // A compatibility ideograph of another character set reads as the unified ideograph it is
    // equivalent to, as it would once normalised: one of the supplement is four bytes, and its
    // reading three.
    int others = 0;
    for (const auto &[c, unified] : unicode.decompositions) {
        const auto reading = reading_of_unified.find(unified);
        if (compatibility_code.contains(c) || reading == reading_of_unified.end())
            continue;
        ASSERT_EQ(convert_text("각" + utf8(c), HANJA_TEXT_UTF8), "각" + reading->second)
            << std::hex << static_cast<std::uint32_t>(c);
        ++others;
    }
    EXPECT_EQ(others, 133 + 178);
}

// Every ideograph beyond KS X 1001 that Unihan reads, in UTF-8: inside a word, at the start of one
// and as listed, as the reading that Unihan marks as KS X 1002's where it marks exactly one, else
// as its first.
TEST_F(EveryHanja, BeyondKsX1001ReadsInUtf8AsUnihanHasIt)
{
    int checked = 0;
    int chosen_by_ks_x_1002 = 0;
    for (const auto &[c, readings] : unicode_data().hangul_in_order) {
        if (*lookup_readings_utf8(c) != '\0')
            continue;
        std::vector<std::string> of_ks_x_1002;
        for (const auto &[reading, sources] : readings)
            if (sources.find('1') != std::string::npos)
                of_ks_x_1002.push_back(reading);
        const std::string expected =
            of_ks_x_1002.size() == 1 ? of_ks_x_1002[0] : readings.front().first;
        chosen_by_ks_x_1002 += expected != readings.front().first ? 1 : 0;
        const std::string ideograph = utf8(c);
        ASSERT_EQ(convert_text("각" + ideograph, HANJA_TEXT_UTF8), "각" + expected)
            << std::hex << static_cast<std::uint32_t>(c);
        ASSERT_EQ(convert_text(" " + ideograph, HANJA_TEXT_UTF8), " " + at_word_start(expected))
            << std::hex << static_cast<std::uint32_t>(c);
        ASSERT_EQ(convert_text(ideograph, HANJA_TEXT_UTF8 | HANJA_TEXT_AS_LISTED), expected)
            << std::hex << static_cast<std::uint32_t>(c);
        ++checked;
    }
    EXPECT_EQ(checked, 3633);
    EXPECT_EQ(chosen_by_ks_x_1002, 15);
}

// Words, phrases, names and places of the tests' own tables, each a text of its own, read as Korean
// writes them: but for those the tables say the tool cannot know.
struct table_counts {
    const char *file;
    int read;
    int left_out;
};

class Words : public testing::TestWithParam<table_counts>
{
};

TEST_P(Words, ReadAsTheTablesOfTheTestsWriteThem)
{
    std::ifstream table(std::string(HANJA_SOURCE_DIR) + "/tests/" + GetParam().file);
    ASSERT_TRUE(table.is_open());
    int read = 0;
    int left_out = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        const std::size_t why = line.find('\t', tab + 1);
        const std::string text = line.substr(0, tab);
        const std::string reading = line.substr(tab + 1, why - tab - 1);
        if (why != std::string::npos) {
            ++left_out;
            continue;
        }
        EXPECT_EQ(convert_text(text, HANJA_TEXT_UTF8), reading) << text;
        ++read;
    }
    EXPECT_EQ(read, GetParam().read);
    EXPECT_EQ(left_out, GetParam().left_out);
}

INSTANTIATE_TEST_SUITE_P(Tables, Words,
                         testing::Values(table_counts{"words.tsv", 244, 2},
                                         table_counts{"readings.tsv", 61, 1}));

// A byte that is not well-formed is copied as it is, and a Hanja after it starts a word.
TEST(NotWellFormed, EveryLoneByteOfUtf8IsCopiedAndIsNoLetter)
{
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string text = std::string("a") + static_cast<char>(byte) + "李羅";
        const std::string written = std::string("a") + static_cast<char>(byte) + "이라";
        ASSERT_EQ(convert_text(text, HANJA_TEXT_UTF8), written) << std::hex << byte;
        ASSERT_EQ(convert_text(text, HANJA_TEXT_UTF8, {2}), written) << std::hex << byte;
    }
}

struct ill_formed_case {
    const char *what;
    std::string bytes;
};

class NotWellFormedSequences : public testing::TestWithParam<ill_formed_case>
{
};

TEST_P(NotWellFormedSequences, AreCopiedAndAreNoLetter)
{
    const ill_formed_case &c = GetParam();
    for (const std::string &before : {std::string("가"), std::string("李")}) {
        const std::string text = before + c.bytes + "李";
        const std::string expected = (before == "가" ? "가" : "이") + c.bytes + "이";
        EXPECT_EQ(convert_text(text, HANJA_TEXT_UTF8), expected) << c.what;
        for (std::size_t cut = 1; cut < text.size(); ++cut)
            EXPECT_EQ(convert_text(text, HANJA_TEXT_UTF8, {cut}), expected) << c.what << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Utf8, NotWellFormedSequences,
                         testing::Values(ill_formed_case{"a Hanja cut short", "\xE6\x9D"},
                                         ill_formed_case{"a lead byte alone", "\xE6"},
                                         ill_formed_case{"a stray continuation", "\x8E"},
                                         ill_formed_case{"an overlong form", "\xE0\x80\xAF"},
                                         ill_formed_case{"an overlong NUL", "\xC0\x80"},
                                         ill_formed_case{"a surrogate", "\xED\xA0\x80"},
                                         ill_formed_case{"past U+10FFFF", "\xF4\x90\x80\x80"},
                                         ill_formed_case{"a four-byte lead cut short",
                                                         "\xF0\xA0\x80"},
                                         ill_formed_case{"F8 to FF", "\xF8\x88\x80\x80\x80\xFF"}),
                         case_name{});

// In EUC-KR any byte outside a pair of KS X 1001 or of CP949's further syllables: 80 and FF
// always, and a lead byte before a byte that is no trail. CP949's further pairs are syllables.
struct euc_kr_case {
    const char *what;
    std::string text;
    std::string written; // in UTF-8, but for the bytes that are not EUC-KR, as they are
};

class EucKrBytes : public testing::TestWithParam<euc_kr_case>
{
};

TEST_P(EucKrBytes, AreCopiedAsTheyAreAndCount)
{
    const euc_kr_case &c = GetParam();
    EXPECT_EQ(convert_text(c.text, 0), c.written) << c.what;
    for (std::size_t cut = 1; cut < c.text.size(); ++cut)
        EXPECT_EQ(convert_text(c.text, 0, {cut}), c.written) << c.what << cut;
}

const std::string li = "\xD7\xDD";  // 李, under 리
const std::string i_ = "\xC0\xCC";  // 이
const std::string ri = "\xB8\xAE";  // 리
const std::string bul = "\xBA\xD2"; // 불
const std::string bu_ = "\xBA\xCE"; // 부
const std::string no = "\xDD\xD5";  // 不, under 불

INSTANTIATE_TEST_SUITE_P(
    EucKr, EucKrBytes,
    testing::Values(
        euc_kr_case{"80 before a Hanja", "\x80" + li, "\x80" + i_},
        euc_kr_case{"FF before a Hanja", "\xFF" + li, "\xFF" + i_},
        euc_kr_case{"a lead byte before a space", "\xB0 " + li, "\xB0 " + i_},
        euc_kr_case{"a lead byte at the end", li + "\xB0", i_ + "\xB0"},
        euc_kr_case{"a pair of KS X 1001 that is no syllable", "\xA1\xA1" + li, "\xA1\xA1" + i_},
        euc_kr_case{"CP949's 갂, a syllable, continues the word", "\x81\x41" + li, "\x81\x41" + ri},
        euc_kr_case{"CP949's last further syllable", "\xC6\x52" + li, "\xC6\x52" + ri},
        euc_kr_case{"a pair past CP949's last is no letter", "\xC6\x81" + li, "\xC6\x81" + i_},
        euc_kr_case{"past CP949's last, a lead before a letter is a byte alone", "\xC6\x53" + li,
                    "\xC6\x53" + ri},
        euc_kr_case{"past CP949's last, a lead before a mark is a byte alone", "\xC6\x5B" + li,
                    "\xC6\x5B" + i_},
        euc_kr_case{"bul at its code under bu reads bu", "\xDC\xF4\xB0\xA1", bu_ + "\xB0\xA1"},
        euc_kr_case{"bul before CP949's 닧, initial d", no + "\x88\xA3", bu_ + "\x88\xA3"},
        euc_kr_case{"bul before CP949's 잒, initial j", no + "\x9F\xE8", bu_ + "\x9F\xE8"},
        euc_kr_case{"bul before CP949's 딲, initial tt", no + "\x8B\x4D", bul + "\x8B\x4D"}),
    case_name{});

// The syllables of CP949's further codes are those that iconv gives them: 不 before each reads
// 부 exactly where its initial is ㄷ or ㅈ, and 列 after each 열 exactly where it has no final or
// ㄴ.
TEST(EucKrBytes, CP949sFurtherSyllablesAreIconvs)
{
    int checked = 0;
    for (int lead = 0x81; lead <= 0xC6; ++lead)
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            const std::string pair = code_bytes(lead, trail);
            const std::string syllable = convert(pair, "UTF-8", "CP949");
            const char32_t c = code_point(syllable, "UTF-8");
            if (c < 0xAC00 || c > 0xD7A3 || !to_euc_kr(syllable).empty())
                continue; // not one of the further syllables
            ++checked;
            const char32_t s = c - 0xAC00;
            const char32_t initial = s / 588;
            const char32_t final = s % 28;
            const std::string no_written = initial == 3 || initial == 12 ? bu_ : bul;
            ASSERT_EQ(convert_text(no + pair, 0), no_written + pair) << std::hex << lead << trail;
            const std::string ryeol = "\xD6\xAA"; // 列, under 렬
            const std::string written_ryeol = final == 0 || final == 4 ? "\xBF\xAD" : "\xB7\xC4";
            ASSERT_EQ(convert_text(pair + ryeol, 0), pair + written_ryeol)
                << std::hex << lead << trail;
        }
    EXPECT_EQ(checked, 8822);
}

// Every pair of CP949's lead bytes of syllables, 81 to C6, and its trail bytes, 41 to 5A, 61 to 7A
// and 81 to FE, before 李: where iconv makes a Hangul syllable of it, the syllable continues the
// word; where not, a pair whose trail is an ASCII letter is the lead byte alone and that letter,
// which continues it too, and any other pair is no letter, and 李 starts a word.
TEST(EucKrBytes, PairsThatAreNoSyllableAreNoLetter)
{
    int syllables = 0;
    int letters = 0;
    int no_letters = 0;
    for (int lead = 0x81; lead <= 0xC6; ++lead)
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            if ((trail > 0x5A && trail < 0x61) || (trail > 0x7A && trail < 0x81))
                continue;
            const std::string pair = code_bytes(lead, trail);
            const char32_t c = code_point(convert(pair, "UTF-8", "CP949"), "UTF-8");
            std::string expected = ri;
            if (c >= 0xAC00 && c <= 0xD7A3)
                ++syllables;
            else if (trail < 0x80)
                ++letters;
            else
                expected = i_, ++no_letters;
            ASSERT_EQ(convert_text(pair + li, 0), pair + expected) << std::hex << lead << trail;
        }
    // The syllables of KS X 1001 of those leads, B0 to C6, and CP949's 8822 further ones; the 66
    // pairs past the last, C652, of which 34 end in an ASCII letter; and KS X 1001's symbols and
    // letters, rows A1 to AF.
    EXPECT_EQ(syllables, (0xC6 - 0xB0 + 1) * 94 + 8822);
    EXPECT_EQ(letters, 34);
    EXPECT_EQ(no_letters, 32 + (0xAF - 0xA1 + 1) * 94);
}

// A text of every kind of character and every rule, cut into two pieces at every place and into
// pieces of one byte, written the same as whole, in each encoding and with each option.
TEST(Pieces, AnyCutWritesTheSame)
{
    const std::string fixture =
        "大韓民國의 憲法은 國際聯合 巧言令色 國際聯合會 不動産 不可 不도 羅列 "
        "法律 가李 a李 1李 (李) 㐀際聯合 大𠀀國 \uF914\uF95C\uF9BF "
        "\u90CE\uFA2E 한글 ASCII \xE6\x9D\xFF\x80 ①\n"
        "不\n李";
    const std::string euc_kr_fixture =
        to_euc_kr("大韓民國의 憲法은 國際聯合 巧言令色 國際聯合會 不動産 "
                  "不可 不도 羅列 法律 가李 a李 (李) 한글\n不\n李") +
        "\x80\xB0 \x81\x41\xDD\xD5";
    ASSERT_FALSE(euc_kr_fixture.empty());
    for (const unsigned encoding : {HANJA_TEXT_UTF8, 0U})
        for (const unsigned choices : {0U, annotate, as_listed, annotate | as_listed}) {
            const unsigned options = encoding | choices;
            const std::string &text = encoding != 0 ? fixture : euc_kr_fixture;
            const std::string whole = convert_text(text, options);
            for (std::size_t cut = 0; cut <= text.size(); ++cut)
                ASSERT_EQ(convert_text(text, options, {cut}), whole) << options << ' ' << cut;
            std::vector<std::size_t> every_byte;
            for (std::size_t cut = 1; cut < text.size(); ++cut)
                every_byte.push_back(cut);
            ASSERT_EQ(convert_text(text, options, every_byte), whole) << options;
        }
}

// Whether text given as EUC-KR looks like UTF-8: where a byte that starts no character of EUC-KR
// starts one of UTF-8 beyond ASCII, however the text is cut; not where the UTF-8 is EUC-KR too
// (C3A9 is 챕 and é), nor for bytes that are neither, nor ever in UTF-8. It lasts past the end.
TEST(LooksLikeUtf8, WhereUtf8StandsWhereEucKrCannot)
{
    struct looks_case {
        std::string text;
        unsigned options;
        int looks;
    };
    const std::vector<looks_case> cases = {
        {"大韓民國의 憲法은", 0, 1},
        {"한", 0, 1},
        {to_euc_kr("一") + "한\n", 0, 1}, // just after a run of Hanja
        {to_euc_kr("一二") + "\xED\x95\x9C", 0, 1},
        {to_euc_kr("大韓民國의 憲法은 한글"), 0, 0},
        {"caf\xC3\xA9", 0, 0},
        {"\x80\xFF\xED\x41", 0, 0},
        {to_euc_kr("대한민국 ") + "\xED\x95", 0, 0},
        {"大韓民國의 憲法은", HANJA_TEXT_UTF8, 0},
    };
    for (const looks_case &c : cases)
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
            hanja_text state;
            hanja_text_begin(&state, c.options);
            std::string out(HANJA_TEXT_ROOM(c.text.size()), '\0');
            (void)hanja_text_convert(&state, c.text.data(), cut, out.data());
            (void)hanja_text_convert(&state, c.text.data() + cut, c.text.size() - cut, out.data());
            (void)hanja_text_end(&state, out.data());
            EXPECT_EQ(hanja_text_looks_like_utf8(&state), c.looks) << c.text << ' ' << cut;
            hanja_text_begin(&state, c.options);
            EXPECT_EQ(hanja_text_looks_like_utf8(&state), 0);
            for (const char byte : c.text)
                (void)hanja_text_convert(&state, &byte, 1, out.data());
            EXPECT_EQ(hanja_text_looks_like_utf8(&state), c.looks) << c.text << " a byte at a time";
        }
}

// The conversion begins anew after the end, with the same options.
TEST(Pieces, EndBeginsTheTextAgain)
{
    hanja_text state;
    hanja_text_begin(&state, HANJA_TEXT_UTF8);
    std::string out(HANJA_TEXT_ROOM(16), '\0');
    const std::string first = "國際";
    std::size_t written = hanja_text_convert(&state, first.data(), first.size(), out.data());
    written += hanja_text_end(&state, out.data() + written);
    EXPECT_EQ(out.substr(0, written), "국제");
    const std::string second = "聯合";
    written = hanja_text_convert(&state, second.data(), second.size(), out.data());
    written += hanja_text_end(&state, out.data() + written);
    EXPECT_EQ(out.substr(0, written), "연합");
}

// A long run of Hanja, in pieces; annotated, it is cut in parts of 256.
TEST(Pieces, LongRunsAreReadAndAnnotatedInParts)
{
    std::string run;
    std::string read;
    for (int i = 0; i < 600; ++i) {
        run += "國";
        read += "국";
    }
    EXPECT_EQ(convert_text(run, HANJA_TEXT_UTF8, {1000}), read);
    const std::string annotated = convert_text(run, HANJA_TEXT_UTF8 | annotate, {1000});
    std::string expected;
    for (const std::size_t part : {256, 256, 88})
        expected += run.substr(0, 3 * part) + "(" + read.substr(0, 3 * part) + ")";
    EXPECT_EQ(annotated, expected);
}

} // namespace
