#ifndef HANJA_TESTS_UNICODE_DATA_H
#define HANJA_TESTS_UNICODE_DATA_H

// What Unicode's own files say, from Debian's package unicode-data, read once and kept: which
// code points are CJK ideographs, the unified ideograph that each compatibility ideograph stands
// for, where Unihan puts each KS X 1001 code, and Unihan's Korean readings. References for the
// tests, never derived from anything of ours.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

inline const std::string unicode_data_file = "/usr/share/unicode/UnicodeData.txt";
inline const std::string unihan_readings_file = "/usr/share/unicode/Unihan_Readings.txt.bz2";
inline const std::string unihan_sources_file = "/usr/share/unicode/Unihan_IRGSources.txt.bz2";
inline const std::string jamo_file = "/usr/share/unicode/Jamo.txt";

// Why the reference cannot be read, or empty when it can.
inline std::string missing_unicode_data()
{
    for (const std::string &file :
         {unicode_data_file, unihan_readings_file, unihan_sources_file, jamo_file})
        if (access(file.c_str(), R_OK) != 0)
            return "needs " + file + " from Debian's package unicode-data";
    if (std::system("command -v bzcat >/dev/null 2>&1") != 0)
        return "needs bzcat from Debian's package bzip2";
    return {};
}

struct unicode_reference {
    // The CJK ideographs as ranges of code points, and every compatibility ideograph that stands
    // for a unified one, with that one.
    std::vector<std::pair<char32_t, char32_t>> ideographs;
    std::map<char32_t, char32_t> decompositions;
    // By KS X 1001 code (lead << 8 | trail): the character that Unihan's kIRG_KSource gives it.
    std::map<int, char32_t> ks_source;
    // Unihan's kHangul: each reading in UTF-8 and its sources, "0E" for one.
    std::map<char32_t, std::map<std::string, std::string>> hangul;
    // The same readings in Unihan's order, each with its sources: {"락", "0E"}, {"악", "0N"}.
    std::map<char32_t, std::vector<std::pair<std::string, std::string>>> hangul_in_order;
    // The short names of the letters of Hangul syllables, as Jamo.txt gives them, in the order of
    // Unicode's composition of syllables: the initials, the vowels, and the finals after none.
    std::vector<std::string> initials;
    std::vector<std::string> vowels;
    std::vector<std::string> finals{""};

    // A syllable by its letters' names, composed as Unicode composes syllables; 0 for none.
    [[nodiscard]] char32_t syllable_of(const std::string &initial, const std::string &vowel,
                                       const std::string &final) const
    {
        const auto place = [](const std::vector<std::string> &names, const std::string &name) {
            return static_cast<char32_t>(std::find(names.begin(), names.end(), name) -
                                         names.begin());
        };
        const char32_t l = place(initials, initial);
        const char32_t v = place(vowels, vowel);
        const char32_t t = place(finals, final);
        if (l == initials.size() || v == vowels.size() || t == finals.size())
            return 0;
        return 0xAC00 + (l * vowels.size() + v) * finals.size() + t;
    }

    // The letters' names of a syllable, as Unicode decomposes it.
    struct letters {
        std::string initial, vowel, final;
    };
    [[nodiscard]] letters letters_of(char32_t syllable) const
    {
        const std::size_t s = syllable - 0xAC00;
        return {initials[s / (vowels.size() * finals.size())],
                vowels[s / finals.size() % vowels.size()], finals[s % finals.size()]};
    }

    [[nodiscard]] bool is_ideograph(char32_t c) const
    {
        return std::ranges::any_of(ideographs, [c](const std::pair<char32_t, char32_t> &r) {
            return c >= r.first && c <= r.second;
        });
    }

    [[nodiscard]] char32_t unified_form(char32_t c) const
    {
        const auto found = decompositions.find(c);
        return found != decompositions.end() ? found->second : c;
    }
};

// Calls take(code point, value) for every line of a compressed Unihan file that gives field.
template <class Take>
void read_unihan(const std::string &file, const std::string &field, Take take)
{
    std::FILE *text = popen(("bzcat " + file).c_str(), "r");
    if (text == nullptr)
        std::abort();
    const std::string tag = "\t" + field + "\t";
    char *line = nullptr;
    std::size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, text)) > 0) {
        std::string entry(line, static_cast<std::size_t>(length));
        const std::size_t at = entry.find(tag);
        if (entry.rfind("U+", 0) != 0 || at == std::string::npos)
            continue;
        if (entry.back() == '\n')
            entry.pop_back();
        take(static_cast<char32_t>(std::strtoul(entry.c_str() + 2, nullptr, 16)),
             entry.substr(at + tag.size()));
    }
    std::free(line);
    if (pclose(text) != 0)
        std::abort();
}

// UnicodeData.txt: the ranges of CJK ideographs, and the compatibility ideographs with the
// unified ones they stand for.
inline void read_unicode_data(unicode_reference &reference)
{
    std::ifstream data(unicode_data_file);
    char32_t range_start = 0;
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
        if (fields.size() < 6)
            continue;
        const auto c = static_cast<char32_t>(std::stoul(fields[0], nullptr, 16));
        const std::string &name = fields[1];
        if (name.starts_with("<CJK Ideograph") && name.ends_with(", First>"))
            range_start = c;
        else if (name.starts_with("<CJK Ideograph") && name.ends_with(", Last>"))
            reference.ideographs.emplace_back(range_start, c);
        else if (name.starts_with("CJK COMPATIBILITY IDEOGRAPH-")) {
            reference.ideographs.emplace_back(c, c);
            if (!fields[5].empty())
                reference.decompositions[c] =
                    static_cast<char32_t>(std::stoul(fields[5], nullptr, 16));
        }
    }
    // Unicode 15.1 added Extension I, which Debian's UnicodeData.txt, of 15.0, lacks.
    if (!reference.is_ideograph(0x2EBF0))
        reference.ideographs.emplace_back(0x2EBF0, 0x2EE5D);
}

// Jamo.txt: "1100; G   # HANGUL CHOSEONG KIYEOK", the letters that compose the syllables: the
// initials U+1100 to U+1112, the vowels U+1161 to U+1175, the finals U+11A8 to U+11C2.
inline void read_jamo(unicode_reference &reference)
{
    std::ifstream jamo(jamo_file);
    for (std::string line; std::getline(jamo, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto c = static_cast<char32_t>(std::stoul(line, nullptr, 16));
        const std::size_t from = line.find(';') + 1;
        std::string name = line.substr(from, line.find('#') - from);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (c >= 0x1100 && c <= 0x1112)
            reference.initials.push_back(name);
        else if (c >= 0x1161 && c <= 0x1175)
            reference.vowels.push_back(name);
        else if (c >= 0x11A8 && c <= 0x11C2)
            reference.finals.push_back(name);
    }
}

inline unicode_reference read_unicode_reference()
{
    unicode_reference reference;
    read_unicode_data(reference);
    read_jamo(reference);
    // kIRG_KSource: "K0-3021" is KS X 1001 code B0A1, row and cell plus 0x80 each.
    read_unihan(unihan_sources_file, "kIRG_KSource", [&](char32_t c, const std::string &value) {
        if (value.rfind("K0-", 0) == 0)
            reference
                .ks_source[static_cast<int>(std::stoul(value.substr(3), nullptr, 16)) + 0x8080] = c;
    });
    // kHangul: "락:0E 악:0N", each reading, a colon and its sources.
    read_unihan(unihan_readings_file, "kHangul", [&](char32_t c, const std::string &value) {
        for (std::size_t at = 0; at < value.size();) {
            std::size_t end = value.find(' ', at);
            if (end == std::string::npos)
                end = value.size();
            const std::size_t colon = value.find(':', at);
            const std::string reading = value.substr(at, colon - at);
            const std::string sources = value.substr(colon + 1, end - colon - 1);
            reference.hangul[c][reading] = sources;
            reference.hangul_in_order[c].emplace_back(reading, sources);
            at = end + 1;
        }
    });
    return reference;
}

// The reference, read the first time it is asked for; only where missing_unicode_data() is empty.
inline const unicode_reference &unicode_data()
{
    static const unicode_reference reference = read_unicode_reference();
    return reference;
}

#endif
