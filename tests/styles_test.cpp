// The ways a text may print its Hanja beside their readings, through the library: the reading, then
// the run in parentheses, and HTML ruby, each held to what the run, then the reading in
// parentheses, writes of the same text, in either encoding, with and without the initial-sound
// rule and a dictionary, cut anywhere; ruby's tags, which stay as they are; and the guesses marked.

#include <hanja/hanja.h>

#include "case_name.h"
#include "euc_kr.h"
#include "text_pieces.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace
{

std::string convert_text(const std::string &text, unsigned options,
                         const hanja_dictionary *dictionary = nullptr,
                         const std::vector<std::size_t> &cuts = {})
{
    const converted_text converted = convert_in_pieces(text, options, cuts, dictionary);
    EXPECT_TRUE(converted.within_room);
    return converted.text;
}

// In UTF-8: a run of ideographs, each three bytes or, beyond the basic plane, four; and Hangul
// syllables, all three bytes.
const std::string ideographs =
    R"(((?:[\xE3-\xE9\xEF][\x80-\xBF]{2}|\xF0[\x90-\xBF][\x80-\xBF]{2})+))";
const std::string syllables = R"(((?:[\xEA-\xED][\x80-\xBF]{2})+))";
const std::regex annotation(ideographs + R"(\()" + syllables + R"(\))");

// What -a writes, its runs and readings written in the other style.
std::string restyled(const std::string &annotated, const char *style)
{
    return std::regex_replace(annotated, annotation, style);
}

// Texts whose every ideograph has a reading, and which hold no parentheses after Hanja of their
// own: runs of one, two, four and more than the 32 read together and the 256 of an annotation,
// beside syllables, letters and marks; ideographs beyond KS X 1001 and beyond the basic plane.
std::vector<std::string> texts()
{
    std::string long_run;
    for (int i = 0; i < 300; ++i)
        long_run += "國際聯合大統領李";
    return {"大韓民國의 憲法은 國際勞動機構에 新女性 音樂 不動産 羅列 李",
            "李 老人, (金九)와 行列式! 孫興慜 泉石膏肓", "一" + long_run + "二 三",
            "a大b 大韓\n國\t民\r\n"};
}

struct style {
    const char *what;
    unsigned option;
    const char *from_annotated; // how a run and its reading, $1 and $2 in -a, are written
};

const style styles[] = {
    {"Hangul first", HANJA_TEXT_HANGUL_FIRST, "$2($1)"},
    {"ruby", HANJA_TEXT_RUBY, "<ruby>$1<rp>(</rp><rt>$2</rt><rp>)</rp></ruby>"},
};

TEST(Styles, WriteWhatAnnotationWritesInTheirOwnWay)
{
    const std::string lines = "大韓\t대한\n國際\t국재\n";
    std::vector<hanja_word> words(4);
    for (const unsigned encoding : {HANJA_TEXT_UTF8, 0U}) {
        hanja_dictionary d{words.data(), words.size(), 0};
        const char *why = nullptr;
        ASSERT_EQ(hanja_dictionary_add(&d, lines.data(), lines.size(), encoding, &why), 0U);
        hanja_dictionary_ready(&d);
        for (const style &s : styles)
            for (const unsigned as_listed : {0U, HANJA_TEXT_AS_LISTED})
                for (const hanja_dictionary *dictionary :
                     {&d, static_cast<hanja_dictionary *>(nullptr)})
                    for (const std::string &in_utf8_text : texts()) {
                        const bool in_utf8 = encoding != 0;
                        const std::string text =
                            in_utf8 ? in_utf8_text : convert(in_utf8_text, "EUC-KR", "UTF-8");
                        if (text.empty())
                            continue; // beyond KS X 1001
                        const unsigned options = encoding | as_listed;
                        const std::string annotated =
                            convert_text(text, options | HANJA_TEXT_ANNOTATE, dictionary);
                        const std::string written =
                            restyled(in_utf8 ? annotated : convert(annotated, "UTF-8", "EUC-KR"),
                                     s.from_annotated);
                        const std::string expected =
                            in_utf8 ? written : convert(written, "EUC-KR", "UTF-8");
                        ASSERT_NE(annotated, text) << s.what;
                        EXPECT_EQ(convert_text(text, options | s.option, dictionary), expected)
                            << s.what << ", options " << options << ": "
                            << in_utf8_text.substr(0, 40);
                        EXPECT_EQ(convert_text(text, options | s.option, dictionary,
                                               {text.size() / 3, text.size() / 2}),
                                  expected)
                            << s.what << " cut, options " << options;
                    }
    }
}

struct case_of_style {
    const char *what;
    std::string text;
    unsigned options;
    std::string written;
};

class StyleCases : public testing::TestWithParam<case_of_style>
{
};

// However cut.
TEST_P(StyleCases, AreWrittenSo)
{
    const case_of_style &c = GetParam();
    const std::string whole = convert_text(c.text, c.options | HANJA_TEXT_UTF8);
    EXPECT_EQ(whole, c.written) << c.what;
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut)
        ASSERT_EQ(convert_text(c.text, c.options | HANJA_TEXT_UTF8, nullptr, {cut}), whole)
            << c.what << ", cut at " << cut;
}

constexpr unsigned hangul_first = HANJA_TEXT_HANGUL_FIRST;
constexpr unsigned ruby = HANJA_TEXT_RUBY;

INSTANTIATE_TEST_SUITE_P(
    Cases, StyleCases,
    testing::Values(
        case_of_style{"an ideograph without a reading ends an annotation", "大韓\U00020001民國",
                      hangul_first, "대한(大韓)\U00020001민국(民國)"},
        case_of_style{"a run before a particle", "大韓民國의", hangul_first,
                      "대한민국(大韓民國)의"},
        case_of_style{"the Hanja of tags stay as they are",
                      "<p title=\"大韓\">民國</p><img alt='李'>", ruby,
                      "<p title=\"大韓\"><ruby>民國<rp>(</rp><rt>민국</rt><rp>)</rp></ruby></p>"
                      "<img alt='李'>"},
        case_of_style{"a run ends at a tag, and one after it starts a word", "大韓<br>老人", ruby,
                      "<ruby>大韓<rp>(</rp><rt>대한</rt><rp>)</rp></ruby><br>"
                      "<ruby>老人<rp>(</rp><rt>노인</rt><rp>)</rp></ruby>"},
        case_of_style{"a tag that does not end holds the rest", "大<b 韓國", ruby,
                      "<ruby>大<rp>(</rp><rt>대</rt><rp>)</rp></ruby><b 韓國"},
        case_of_style{"ruby with -n", "李", ruby | HANJA_TEXT_AS_LISTED,
                      "<ruby>李<rp>(</rp><rt>리</rt><rp>)</rp></ruby>"},
        // 行列 is 행렬, a procession, and 항렬, a generation of a family; 行 of 行列式 is 행 alone.
        case_of_style{"a guess is marked", "行列과 行列式", HANJA_TEXT_MARK_GUESSES,
                      "행렬(行列)과 행렬식"},
        case_of_style{"what a word of the tool's own says is no guess", "音樂 大韓民國",
                      HANJA_TEXT_MARK_GUESSES, "음악 대한민국"},
        // 羅 is 라, and 나 as KS X 1001 lists it again; either way 羅列 is the one word 나열.
        case_of_style{"two readings that spell one word are no guess", "羅列했다",
                      HANJA_TEXT_MARK_GUESSES, "나열했다"}),
    case_name{});

} // namespace
