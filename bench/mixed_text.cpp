// Writes a text of every kind of character and byte that the text filter meets, or a dictionary
// of words that the text holds, the same every time for the same seed, for same_output.sh, which
// checks that a new build of the tool writes exactly what an older one writes. sample_text
// writes what a Korean text looks like; this writes what the corners of the rules and of the
// decoding look like, close together: ASCII, Hangul syllables and letters, runs of Hanja that are
// words, the Hanja that the rules treat apart from the others between the neighbours that decide
// them, ideographs beyond KS X 1001, runs longer than the filter reads at once, and bytes that
// are not well-formed.
//
// usage: mixed_text CHART text|tiny utf-8|euc-kr BYTES SEED
//        mixed_text CHART dictionary utf-8|euc-kr SEED
//
// A tiny text, of a few dozen bytes, is of the pieces that stand next to runs of Hanja, and of
// bytes that are not well-formed, more than of ASCII and Hangul: what is said once for a whole
// text, as EUC-KR that looks like UTF-8 is, shows only where nothing before it said it already.
//
// CHART is KS X 1001 as iconv converts it, one line for each code of rows A1 to FE: the code in
// hexadecimal, a tab, and its character in UTF-8, nothing where the code has none. Taking the
// characters from iconv rather than from the tool's own table keeps a slip in the table from
// hiding itself here.
//
// A dictionary's words are those of the texts, whole, cut and joined, and words of random Hanja
// that the texts hold too, so that the dictionary changes the texts' readings where it matches
// and where its words overlap; its readings are random syllables. Written for an EUC-KR text,
// it holds only KS X 1001's Hanja and syllables, which are all that a reading in EUC-KR can be.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

class random_numbers
{
  public:
    explicit random_numbers(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15 + 1) {}
    unsigned below(unsigned bound)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<unsigned>(state % bound);
    }
    unsigned between(unsigned first, unsigned last)
    {
        return first + below(last - first + 1);
    }
    bool one_in(unsigned n)
    {
        return below(n) == 0;
    }

  private:
    std::uint64_t state;
};

// Words that Hanja spell and Korean writes every day, of two to seven Hanja, among them those
// that the word list, the initial-sound rule, 렬 and 률 and the rule of four decide, and some
// that only a dictionary reads as Korean does (金九, 十月, 困難).
const char *const common_words[] = {
    "大韓民國",     "國際",     "勞動",   "機構",     "國際勞動機構", "憲法",     "音樂",
    "快樂",         "娛樂",     "樂園",   "極樂",     "率直",         "比率",     "效率",
    "確率",         "能率",     "引率",   "統率",     "利率",         "稅率",     "便所",
    "便紙",         "羅列",     "陳列",   "行列",     "序列",         "配列",     "系列",
    "分列",         "列車",     "列擧",   "不動産",   "不正",         "不足",     "不當",
    "不斷",         "不渡",     "不動",   "不在",     "不自由",       "不便",     "不安",
    "不幸",         "不實",     "不可能", "不得已",   "不知",         "十月",     "十字架",
    "十分",         "六月",     "五六月", "六十",     "金九",         "金浦",     "金氏",
    "金曜日",       "金融",     "金額",   "黃金",     "李氏",         "李舜臣",   "李朝",
    "歷史",         "老人",     "女性",   "新女性",   "大統領",       "大統領令", "領土",
    "學校",         "先生",     "人間",   "社會",     "經濟",         "政治",     "文化",
    "自由",         "平和",     "統一",   "韓國",     "中國",         "日本",     "安貧樂道",
    "百聞不如一見", "國際聯合", "聯合",   "農林部",   "勞使",         "理由",     "來日",
    "旅行",         "良心",     "流行",   "論理",     "法律",         "規律",     "旋律",
    "年齡",         "女子",     "男女",   "禮儀",     "料理",         "冷凍",     "冷藏庫",
    "泥田鬪狗",     "落葉",     "浪費",   "兩班",     "旅券",         "連結",     "練習",
    "領收證",       "老婆",     "綠色",   "論文",     "陸軍",         "倫理",     "離婚",
    "林野",         "立場",     "韓半島", "大學校",   "大學生",       "高等學校", "圖書館",
    "停留場",       "飛行機",   "自動車", "電話",     "時間",         "世界",     "問題",
    "事實",         "生活",     "經驗",   "漢字",     "漢文",         "朝鮮",     "高麗",
    "新羅",         "百濟",     "獨立",   "民主主義", "共和國",       "國會",     "議員",
    "選擧",         "政府",     "長官",   "國務總理", "國民",         "市民",     "都市",
    "東西南北",     "春夏秋冬", "江山",   "父母",     "兄弟",         "子女",     "家族",
    "結婚",         "困難",     "寧越",   "丁寧",     "安寧",         "讀書",     "句讀",
    "貿易",         "容易",     "北韓",   "敗北",     "復活",         "回復",     "說明",
    "遊說",         "車道",     "自轉車", "降雨",     "降伏",         "更新",     "變更",
    "銀行",         "行動",     "龍山",   "利用",     "兩親",
};

// The Hanja that the rules or the readings treat apart: 不 before ㄷ and ㅈ, 렬 and 률 after an
// open syllable, the readings that sound gives, the surname's, the initial-sound rule's, and those
// that KS X 1001 lists under more than one syllable.
const char *const special_hanja[] = {"不", "十", "六", "金", "樂", "率", "列", "李", "便",
                                     "車", "北", "復", "說", "易", "行", "降", "更", "讀",
                                     "寧", "女", "年", "老", "來", "論", "龍", "流", "利",
                                     "兩", "烈", "律", "栗", "裂", "劣", "慄"};

// Hanja whose readings start with ㄷ or ㅈ, which turn 不 into 부.
const char *const d_or_j_hanja[] = {"動", "正", "足", "當", "斷", "渡", "在", "自", "知",
                                    "定", "德", "道", "得", "等", "調", "條", "注", "中"};

// Hanja read as open syllables, and some that are not, before 列 and 率.
const char *const before_ryeol[] = {"羅", "比", "序", "下", "配", "利", "無", "家", "度",
                                    "加", "豫", "化", "過", "系", "效", "稅", "倍", "打",
                                    "陳", "行", "分", "確", "能", "引", "統", "百", "千"};

const char *const ryeol_and_ryul[] = {"列", "率", "烈", "律", "裂", "劣", "慄", "栗"};

const char *const particles[] = {"은", "는", "이", "가", "을",   "를", "의", "에",   "에서",
                                 "와", "과", "도", "로", "으로", "만", "다", "이다", "하다"};

const char *const ascii_words[] = {"the",  "quick", "Brown", "fox",   "x",  "I", "of",
                                   "HTTP", "a1",    "b2c",   "Seoul", "KS", "X", "1001"};

const char punctuation[] = ".,;:!?'\"()[]{}<>-_/\\@#$%^&*+=~`|";

template <typename T, std::size_t n>
const T &any_of(random_numbers &random, const T (&items)[n])
{
    return items[random.below(n)];
}

template <typename T>
const T &any_of(random_numbers &random, const std::vector<T> &items)
{
    return items[random.below(static_cast<unsigned>(items.size()))];
}

void add_utf8(std::string &text, std::uint32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The scalar value of one character of well-formed UTF-8.
std::uint32_t scalar_of(const std::string &utf8)
{
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t c = length == 1 ? lead : lead & (0x7FU >> length);
    for (std::size_t i = 1; i < length && i < utf8.size(); ++i)
        c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3FU);
    return c;
}

std::size_t characters_in(const std::string &utf8)
{
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

unsigned initial_of(std::uint32_t syllable)
{
    return (syllable - 0xAC00) / (21 * 28);
}

bool is_open(std::uint32_t syllable)
{
    return (syllable - 0xAC00) % 28 == 0;
}

// KS X 1001 as the chart gives it.
struct chart {
    std::map<unsigned, std::string> utf8_of;
    std::map<std::string, unsigned> code_of; // of a Hanja listed more than once, its first code
    std::vector<unsigned> hanja, syllables, symbols;
    std::vector<unsigned> further_codes; // of Hanja listed again, under another reading
    std::vector<unsigned> d_or_j_syllables, open_syllables;
};

// Files a character of the chart under the kinds that the texts draw from.
void file_under_kinds(chart &into, unsigned code, const std::string &utf8)
{
    into.utf8_of[code] = utf8;
    into.code_of.emplace(utf8, code);
    const std::uint32_t c = scalar_of(utf8);
    if (code >= 0xCAA1) {
        into.hanja.push_back(code);
        if (c >= 0xF900 && c <= 0xFAFF)
            into.further_codes.push_back(code);
    } else if (code >= 0xB0A1 && code <= 0xC8FE) {
        into.syllables.push_back(code);
        const unsigned initial = initial_of(c);
        if (initial == 3 || initial == 4 || initial == 12 || initial == 13)
            into.d_or_j_syllables.push_back(code); // ㄷ ㄸ ㅈ ㅉ
        if (is_open(c))
            into.open_syllables.push_back(code);
    } else {
        into.symbols.push_back(code);
    }
}

bool read_chart(const char *file, chart &into)
{
    std::FILE *const f = std::fopen(file, "r");
    if (f == nullptr)
        return false;
    char line[64];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        char *end = nullptr;
        const auto code = static_cast<unsigned>(std::strtoul(line, &end, 16));
        if (*end != '\t')
            continue;
        std::string utf8(end + 1);
        while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r'))
            utf8.pop_back();
        if (!utf8.empty() && characters_in(utf8) == 1)
            file_under_kinds(into, code, utf8);
    }
    (void)std::fclose(f); // read only
    return into.hanja.size() == 4888 && into.syllables.size() == 2350;
}

// Words of random Hanja that the texts hold and the dictionaries read: the same for every seed,
// so that a dictionary matches every text. Those of KS X 1001 alone go in either encoding; the
// wide ones, with ideographs that KS X 1001 lacks, in UTF-8 alone.
struct word_pools {
    std::vector<std::string> narrow, wide;
};

std::uint32_t any_ideograph(random_numbers &random)
{
    switch (random.below(6)) {
    case 0:
        return random.between(0x3400, 0x4DBF); // Extension A
    case 1:
        return random.between(0xF900, 0xFAFF); // compatibility ideographs, and gaps among them
    case 2:
        return random.between(0x2F800, 0x2FA1F); // compatibility supplement
    case 3:
        return random.between(0x20000, 0x2A6DF); // Extension B
    case 4:
        return random.between(0x2A700, 0x2F7FF); // Extensions C to F, and gaps
    default:
        return random.between(0x4E00, 0x9FFF);
    }
}

// An ideograph that every version of the tool takes in a dictionary's word: one that Unicode had
// assigned by its version 6, where the blocks above have gaps.
std::uint32_t assigned_ideograph(random_numbers &random)
{
    switch (random.below(6)) {
    case 0:
        return random.between(0x3400, 0x4DB5);
    case 1:
        return random.one_in(2) ? random.between(0xF900, 0xFA6D) : random.between(0xFA70, 0xFAD9);
    case 2:
        return random.between(0x2F800, 0x2FA1D);
    case 3:
        return random.between(0x20000, 0x2A6D6);
    case 4:
        return random.between(0x2A700, 0x2B734);
    default:
        return random.between(0x4E00, 0x9FCB);
    }
}

word_pools make_pools(const chart &ks)
{
    random_numbers random(1);
    word_pools pools;
    for (int i = 0; i < 160; ++i) {
        std::string word;
        const unsigned length = random.between(1, 6);
        for (unsigned k = 0; k < length; ++k)
            word += random.one_in(4) ? std::string(any_of(random, special_hanja))
                                     : ks.utf8_of.at(any_of(random, ks.hanja));
        pools.narrow.push_back(word);
    }
    for (int i = 0; i < 60; ++i) {
        std::string word;
        const unsigned length = random.between(1, 6);
        for (unsigned k = 0; k < length; ++k) {
            if (random.one_in(2))
                add_utf8(word, assigned_ideograph(random));
            else
                word += ks.utf8_of.at(any_of(random, ks.hanja));
        }
        pools.wide.push_back(word);
    }
    return pools;
}

class writer
{
  public:
    writer(const chart &ks, const word_pools &pools, bool utf8, bool tiny, std::uint64_t seed)
        : ks(ks), pools(pools), utf8(utf8), tiny(tiny), random(seed)
    {
    }
    std::string text;

    void add_piece();

  private:
    const chart &ks;
    const word_pools &pools;
    bool utf8;
    bool tiny;
    random_numbers random;

    // A character of KS X 1001 by its code, in the text's encoding.
    void add_code(unsigned code)
    {
        if (utf8) {
            text += ks.utf8_of.at(code);
        } else {
            text += static_cast<char>(code >> 8);
            text += static_cast<char>(code & 0xFF);
        }
    }
    // Characters of KS X 1001 given in UTF-8, in the text's encoding.
    void add_ks(const std::string &word)
    {
        if (utf8) {
            text += word;
            return;
        }
        for (std::size_t at = 0; at < word.size();) {
            std::size_t length = 1;
            while (at + length < word.size() &&
                   (static_cast<unsigned char>(word[at + length]) & 0xC0) == 0x80)
                ++length;
            add_code(ks.code_of.at(word.substr(at, length)));
            at += length;
        }
    }
    void add_syllable()
    {
        if (utf8 && random.one_in(3))
            add_utf8(text, random.between(0xAC00, 0xD7A3));
        else
            add_code(any_of(random, ks.syllables));
    }
    void add_hangul_word()
    {
        const unsigned length = random.between(1, 4);
        for (unsigned i = 0; i < length; ++i)
            add_syllable();
    }
    void add_hanja()
    {
        const unsigned roll = random.below(20);
        if (roll < 2)
            add_ks(any_of(random, special_hanja));
        else if (roll < 3)
            add_code(any_of(random, ks.further_codes));
        else if (utf8 && roll < 6)
            add_utf8(text, any_ideograph(random));
        else if (utf8 && roll < 7)
            add_utf8(text, 0x3007); // 〇
        else
            add_code(any_of(random, ks.hanja));
    }
    void add_run(unsigned length)
    {
        for (unsigned i = 0; i < length; ++i)
            add_hanja();
    }
    void add_ascii()
    {
        switch (random.below(5)) {
        case 0:
            text += any_of(random, ascii_words);
            break;
        case 1:
            text += std::to_string(random.below(100000));
            break;
        case 2:
            text += punctuation[random.below(sizeof punctuation - 1)];
            break;
        case 3:
            text += random.one_in(4) ? "\r\n" : "\n";
            break;
        default:
            text += random.one_in(5) ? "\t" : "  ";
            break;
        }
    }
    // A word of Hanja and what may stand around it.
    void add_word()
    {
        if (random.one_in(4))
            add_hangul_word();
        switch (random.below(4)) {
        case 0:
        case 1:
            add_ks(any_of(random, common_words));
            break;
        case 2:
            add_ks(any_of(random, pools.narrow));
            break;
        default:
            if (utf8)
                text += any_of(random, pools.wide);
            else
                add_ks(any_of(random, pools.narrow));
            break;
        }
        if (random.one_in(2))
            add_ks(any_of(random, particles));
    }
    void add_special()
    {
        switch (random.below(4)) {
        case 0: // 不 before a syllable or a Hanja that starts with ㄷ or ㅈ
            if (random.one_in(3))
                add_hanja();
            add_ks("不");
            if (random.one_in(2))
                add_code(any_of(random, ks.d_or_j_syllables));
            else
                add_ks(any_of(random, d_or_j_hanja));
            break;
        case 1: // 列 and 率 after an open syllable, of Hangul or of a Hanja
            if (random.one_in(2))
                add_code(any_of(random, ks.open_syllables));
            else
                add_ks(any_of(random, before_ryeol));
            add_ks(any_of(random, ryeol_and_ryul));
            break;
        case 2: // one of the Hanja apart, alone or in a run, between any neighbours
            if (random.one_in(2))
                add_syllable();
            add_run(random.below(3));
            add_ks(any_of(random, special_hanja));
            add_run(random.below(3));
            if (random.one_in(2))
                add_syllable();
            break;
        default: // a word after or before another word with no space between
            add_ks(any_of(random, common_words));
            if (random.one_in(2))
                add_ks(any_of(random, special_hanja));
            else
                add_ks(any_of(random, d_or_j_hanja));
            break;
        }
    }
    void add_letters()
    {
        const unsigned length = random.between(1, 3);
        for (unsigned i = 0; i < length; ++i) {
            if (utf8)
                add_utf8(text, random.one_in(4) ? random.between(0x1100, 0x11FF)
                                                : random.between(0x3131, 0x318E));
            else
                add_code(0xA4A1 + random.below(94)); // KS X 1001's Hangul letters
        }
    }
    // Characters of other scripts: of two bytes, of three that are no ideographs and of four.
    void add_other()
    {
        if (!utf8) {
            add_code(any_of(random, ks.symbols));
            return;
        }
        switch (random.below(4)) {
        case 0:
            add_utf8(text, random.between(0x80, 0x7FF));
            break;
        case 1:
            add_utf8(text, random.between(0x3000, 0x30FF)); // CJK punctuation, kana
            break;
        case 2:
            add_utf8(text, random.between(0x1F300, 0x1FAFF));
            break;
        default:
            add_utf8(text, random.between(0x10000, 0x10FFFF));
            break;
        }
    }
    void add_broken_utf8();
    void add_broken_euc_kr();
    void add_tiny_piece(unsigned roll);
};

// Bytes that are not well-formed UTF-8, often next to a Hanja.
void writer::add_broken_utf8()
{
    std::string ideograph;
    add_utf8(ideograph, random.one_in(4) ? any_ideograph(random) : 0x4E00 + random.below(0x5200));
    switch (random.below(8)) {
    case 0: // lone continuation bytes
        for (unsigned i = random.between(1, 3); i > 0; --i)
            text += static_cast<char>(random.between(0x80, 0xBF));
        break;
    case 1: // a character cut short
        text += ideograph.substr(0, random.between(1, static_cast<unsigned>(ideograph.size()) - 1));
        break;
    case 2: // overlong forms
        text += random.one_in(2) ? "\xC0\x80" : "\xC1\xBF";
        if (random.one_in(2))
            text += "\xE0\x80\xAF";
        else
            text += "\xF0\x8F\xBF\xBF";
        break;
    case 3: // a surrogate
        text += '\xED';
        text += static_cast<char>(random.between(0xA0, 0xBF));
        text += static_cast<char>(random.between(0x80, 0xBF));
        break;
    case 4: // bytes that UTF-8 never holds, and a sequence past U+10FFFF
        text += static_cast<char>(random.between(0xF5, 0xFF));
        if (random.one_in(2))
            text += "\xF4\x90\x80\x80";
        break;
    case 5: // a lead byte before what cannot go on it
        text += ideograph[0];
        text += random.one_in(2) ? " " : "\xE4";
        break;
    case 6: // a Hanja of KS X 1001 cut by a Hanja
        text += ideograph.substr(0, 2);
        add_hanja();
        break;
    default: // a continuation byte too many
        text += ideograph;
        text += static_cast<char>(random.between(0x80, 0xBF));
        break;
    }
    if (random.one_in(2))
        add_hanja();
}

// Bytes that are not KS X 1001: CP949's further syllables, high bytes alone or before what
// cannot follow them, the rows that KS X 1001 leaves to users, and UTF-8.
void writer::add_broken_euc_kr()
{
    static const unsigned trail_firsts[] = {0x41, 0x61, 0x81};
    static const unsigned trail_lasts[] = {0x5A, 0x7A, 0xFE};
    switch (random.below(7)) {
    case 0:
    case 1: { // CP949's further pairs
        const unsigned range = random.below(3);
        text += static_cast<char>(random.between(0x81, 0xC6));
        text += static_cast<char>(random.between(trail_firsts[range], trail_lasts[range]));
        break;
    }
    case 2: // a high byte alone, or before ASCII
        text += static_cast<char>(random.between(0x80, 0xFF));
        if (random.one_in(2))
            add_ascii();
        break;
    case 3: // a lead byte before a byte that no trail is
        text += static_cast<char>(random.between(0xA1, 0xFE));
        text += static_cast<char>(random.one_in(2) ? 0xFF : random.between(0x80, 0xA0));
        break;
    case 4: // the rows of no character
        text += static_cast<char>(random.one_in(2) ? 0xC9 : 0xFE);
        text += static_cast<char>(random.between(0xA1, 0xFE));
        break;
    case 5: // UTF-8 right after a run of Hanja, where the run may be read at once
        add_run(random.between(1, 3));
        add_utf8(text, random.between(0xAC00, 0xD7A3));
        break;
    default: { // UTF-8: a Hangul word or a Hanja word
        std::string word;
        if (random.one_in(2)) {
            add_utf8(word, random.between(0xAC00, 0xD7A3));
            add_utf8(word, random.between(0xAC00, 0xD7A3));
        } else {
            word = any_of(random, common_words);
        }
        text += word;
        break;
    }
    }
    if (random.one_in(2))
        add_hanja();
}

void writer::add_piece()
{
    const unsigned roll = random.below(100);
    if (tiny) {
        add_tiny_piece(roll);
        return;
    }
    if (roll < 30)
        add_ascii();
    else if (roll < 45)
        add_hangul_word();
    else if (roll < 63)
        add_word();
    else if (roll < 71)
        add_special();
    else if (roll < 78)
        add_run(random.between(1, 40));
    else if (roll < 82)
        add_letters();
    else if (roll < 87)
        add_other();
    else if (roll < 96) {
        if (utf8)
            add_broken_utf8();
        else
            add_broken_euc_kr();
    } else if (roll < 97 && random.one_in(20))
        add_run(random.between(250, 600)); // past the 256 that one annotation holds
    else
        text += ' ';
}

// Of a tiny text, that holds a few pieces: those at the places between runs and what follows them,
// where a text cut short or a note said once differs, more often than ASCII and Hangul.
void writer::add_tiny_piece(unsigned roll)
{
    if (roll < 8)
        add_ascii();
    else if (roll < 15)
        add_hangul_word();
    else if (roll < 30)
        add_word();
    else if (roll < 45)
        add_run(random.between(1, 6));
    else if (roll < 60)
        add_special();
    else if (utf8)
        add_broken_utf8();
    else
        add_broken_euc_kr();
}

int write_text(const chart &ks, const word_pools &pools, bool utf8, bool tiny, unsigned long size,
               std::uint64_t seed)
{
    writer w(ks, pools, utf8, tiny, seed);
    unsigned long written = 0;
    while (written < size) {
        w.text.clear();
        while (w.text.size() < 4096)
            w.add_piece();
        const std::size_t part = w.text.size() < size - written ? w.text.size() : size - written;
        if (std::fwrite(w.text.data(), 1, part, stdout) != part)
            return 1;
        written += part;
    }
    return 0;
}

class dictionary_writer
{
  public:
    dictionary_writer(const chart &ks, bool utf8, std::uint64_t seed)
        : ks(ks), utf8(utf8), random(seed)
    {
    }
    std::string lines;

    void add(const std::string &word)
    {
        const std::size_t length = characters_in(word);
        if (length == 0 || length > 6)
            return;
        lines += word;
        lines += '\t';
        for (std::size_t i = 0; i < length; ++i) {
            if (utf8 && random.one_in(4))
                add_utf8(lines, random.between(0xAC00, 0xD7A3));
            else
                lines += ks.utf8_of.at(any_of(random, ks.syllables));
        }
        lines += random.one_in(30) ? "\r\n" : "\n";
        if (random.one_in(40))
            lines += random.one_in(2) ? "\n" : "# a comment between the words\n";
    }

    // The first characters of a word, or its last.
    std::string part_of(const std::string &word)
    {
        std::vector<std::size_t> starts;
        for (std::size_t at = 0; at < word.size(); ++at)
            if ((static_cast<unsigned char>(word[at]) & 0xC0) != 0x80)
                starts.push_back(at);
        const std::size_t cut = starts[random.below(static_cast<unsigned>(starts.size()))];
        if (cut == 0)
            return word;
        return random.one_in(2) ? word.substr(0, cut) : word.substr(cut);
    }

    bool one_in(unsigned n)
    {
        return random.one_in(n);
    }
    const char *any_common_word()
    {
        return any_of(random, common_words);
    }

  private:
    const chart &ks;
    bool utf8;
    random_numbers random;
};

int write_dictionary(const chart &ks, const word_pools &pools, bool utf8, std::uint64_t seed)
{
    dictionary_writer d(ks, utf8, seed);
    d.lines = "# Words of the mixed texts, whole, cut and joined, with random readings.\n";
    for (const char *word : common_words) {
        if (d.one_in(3))
            d.add(word);
        if (d.one_in(3))
            d.add(d.part_of(word));
    }
    for (const char *word : special_hanja)
        if (d.one_in(3))
            d.add(word);
    std::vector<std::string> words(pools.narrow);
    if (utf8)
        words.insert(words.end(), pools.wide.begin(), pools.wide.end());
    for (const std::string &word : words) {
        d.add(word);
        if (d.one_in(4))
            d.add(d.part_of(word));
        if (d.one_in(6))
            d.add(word + d.any_common_word());
        if (d.one_in(20))
            d.add(word); // the same word again, read otherwise
    }
    d.lines += "# the last line ends with no line end\n";
    d.add(common_words[0]);
    if (!d.lines.empty() && d.lines.back() == '\n')
        d.lines.pop_back();
    if (!d.lines.empty() && d.lines.back() == '\r')
        d.lines.pop_back();
    return std::fwrite(d.lines.data(), 1, d.lines.size(), stdout) == d.lines.size() ? 0 : 1;
}

int usage()
{
    (void)std::fputs("usage: mixed_text CHART text|tiny utf-8|euc-kr BYTES SEED\n"
                     "       mixed_text CHART dictionary utf-8|euc-kr SEED\n",
                     stderr);
    return 2;
}

// Every word above must be of KS X 1001, or it could not be written in EUC-KR.
bool all_of_ks(const chart &ks)
{
    std::vector<std::string> words(std::begin(common_words), std::end(common_words));
    words.insert(words.end(), std::begin(special_hanja), std::end(special_hanja));
    words.insert(words.end(), std::begin(d_or_j_hanja), std::end(d_or_j_hanja));
    words.insert(words.end(), std::begin(before_ryeol), std::end(before_ryeol));
    words.insert(words.end(), std::begin(particles), std::end(particles));
    for (const std::string &word : words) {
        for (std::size_t at = 0; at < word.size();) {
            std::size_t length = 1;
            while (at + length < word.size() &&
                   (static_cast<unsigned char>(word[at + length]) & 0xC0) == 0x80)
                ++length;
            if (!ks.code_of.contains(word.substr(at, length))) {
                (void)std::fprintf(stderr, "mixed_text: %s is not of KS X 1001\n", word.c_str());
                return false;
            }
            at += length;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 5)
        return usage();
    const bool tiny = std::strcmp(argv[2], "tiny") == 0;
    const bool text = tiny || std::strcmp(argv[2], "text") == 0;
    const bool utf8 = std::strcmp(argv[3], "utf-8") == 0;
    if ((!text && std::strcmp(argv[2], "dictionary") != 0) ||
        (!utf8 && std::strcmp(argv[3], "euc-kr") != 0) || argc != (text ? 6 : 5))
        return usage();
    chart ks;
    if (!read_chart(argv[1], ks)) {
        (void)std::fprintf(stderr, "mixed_text: %s: not KS X 1001's chart\n", argv[1]);
        return 2;
    }
    if (!all_of_ks(ks))
        return 2;
    const word_pools pools = make_pools(ks);
    const int status = text
                           ? write_text(ks, pools, utf8, tiny, std::strtoul(argv[4], nullptr, 10),
                                        std::strtoull(argv[5], nullptr, 10))
                           : write_dictionary(ks, pools, utf8, std::strtoull(argv[4], nullptr, 10));
    return status == 0 && std::fclose(stdout) == 0 ? 0 : 1;
}
