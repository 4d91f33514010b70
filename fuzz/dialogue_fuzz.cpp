// The dialogue, in every kind of question, and the answering of operands on arbitrary input,
// checked against the tests' oracle: the echo is the character the input starts with, and an
// answer comes exactly for a character of the kind asked and is its answer. The same bytes, cut at
// their NUL bytes, are operands too: answered all or, when one is bad, none. And they are a text,
// converted with every option whole, cut in three at places the bytes choose, and a byte at a
// time: the same, and said to look like UTF-8 or not alike, however cut; within the room asked
// for; and in UTF-8, in the reading alone, no longer than the text. And they are the lines of a
// dictionary, read or refused, by whose words they are read.

#include "cases.h"
#include "converse.h"
#include "oracle.h"
#include "text_pieces.h"

#include <hanja/hanja.h>

#include <output.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/)
{
    // The oracle decides with Unicode's own data what is a syllable or a Hanja.
    if (const std::string missing = missing_unicode_data(); !missing.empty()) {
        (void)std::fprintf(stderr, "dialogue_fuzz %s\n", missing.c_str());
        std::abort();
    }
    return 0;
}

namespace
{

// The text converted, cut at two places, and whether it looked like UTF-8.
converted_text convert_text(const std::string &text, unsigned options, std::size_t first_cut,
                            std::size_t second_cut, const hanja_dictionary *dictionary = nullptr)
{
    converted_text converted =
        convert_in_pieces(text, options, {first_cut, second_cut}, dictionary);
    if (!converted.within_room)
        std::abort();
    return converted;
}

bool same(const converted_text &a, const converted_text &b)
{
    return a.text == b.text && a.looks_like_utf8 == b.looks_like_utf8;
}

void check_text(const std::string &text)
{
    const std::size_t first = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % text.size();
    const std::size_t second = first + (text.size() - first) / 2;
    // Each encoding, with the initial-sound rule and without it, in each style.
    constexpr unsigned styles[] = {0, HANJA_TEXT_ANNOTATE, HANJA_TEXT_HANGUL_FIRST, HANJA_TEXT_RUBY,
                                   HANJA_TEXT_MARK_GUESSES};
    // And a byte at a time, which leaves every run to be held.
    std::vector<std::size_t> every_byte(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        every_byte[i] = i;
    for (unsigned each = 0; each < 4 * std::size(styles); ++each) {
        const unsigned options = (each & 1U) * HANJA_TEXT_UTF8 +
                                 (each >> 1 & 1U) * HANJA_TEXT_AS_LISTED + styles[each / 4];
        const converted_text whole = convert_text(text, options, 0, 0);
        if (!same(convert_text(text, options, first, second), whole))
            std::abort();
        const converted_text bytes = convert_in_pieces(text, options, every_byte);
        if (!bytes.within_room || !same(bytes, whole))
            std::abort();
        // A reading is three bytes, as long as a Hanja of the basic plane and shorter than one
        // beyond it.
        const bool no_longer = (options & HANJA_TEXT_UTF8) != 0 && styles[each / 4] == 0;
        if (no_longer && whole.text.size() > text.size())
            std::abort();
    }
}

// The bytes as the lines of a dictionary too: read, or refused at a line with a reason and
// nothing added; and, read, the text of them read by their words, the same however cut.
void check_dictionary(const std::string &lines)
{
    std::vector<hanja_word> room(1);
    for (const char byte : lines)
        if (byte == '\n')
            room.emplace_back();
    for (const unsigned encoding : {HANJA_TEXT_UTF8, 0U}) {
        hanja_dictionary d{room.data(), room.size(), 0};
        const char *why = nullptr;
        const std::size_t line =
            hanja_dictionary_add(&d, lines.data(), lines.size(), encoding, &why);
        if (line != 0) {
            if (why == nullptr || d.count != 0 || line > room.size())
                std::abort();
            continue;
        }
        hanja_dictionary_ready(&d);
        const std::size_t cut = lines.size() / 3;
        if (!same(convert_text(lines, encoding, cut, 2 * cut, &d),
                  convert_text(lines, encoding, 0, 0, &d)))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> operands(1);
    for (const char byte : input)
        if (byte == '\0')
            operands.emplace_back();
        else
            operands.back() += byte;

    for (const question_kind kind : every_kind) {
        const run_result result = converse(input, kind);
        if (result.status != exit_success || result.output != expected_dialogue(kind, input))
            std::abort();

        std::string answers;
        bool all_good = true;
        for (const std::string &operand : operands) {
            const char *answer = expected_answer(kind, operand);
            all_good &= answer != nullptr;
            if (answer != nullptr)
                answers += std::string(answer) + "\n";
        }
        const run_result answered = answer_all(operands, kind);
        if (answered.status != (all_good ? exit_success : exit_usage) ||
            answered.output != (all_good ? answers : "") || answered.errors.empty() == !all_good)
            std::abort();
    }
    check_text(input);
    check_dictionary(input);
    return 0;
}
