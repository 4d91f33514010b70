#ifndef HANJA_TESTS_TEXT_PIECES_H
#define HANJA_TESTS_TEXT_PIECES_H

// A text converted through the library a piece at a time, as a program that reads it would.

#include <hanja/hanja.h>

#include <cstddef>
#include <string>
#include <vector>

struct converted_text {
    std::string text;
    bool within_room = true; // whether every call kept to the room that it asks for
};

// The text converted with the options, cut into pieces at the given places, in order.
inline converted_text convert_in_pieces(const std::string &text, unsigned options,
                                        const std::vector<std::size_t> &cuts)
{
    hanja_text state;
    hanja_text_begin(&state, options);
    converted_text converted;
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(text.size());
    for (const std::size_t to : ends) {
        std::string out(HANJA_TEXT_ROOM(to - from), '\0');
        const std::size_t written =
            hanja_text_convert(&state, text.data() + from, to - from, out.data());
        converted.within_room &= written <= out.size();
        converted.text.append(out, 0, written);
        from = to;
    }
    std::string out(HANJA_TEXT_ROOM(0), '\0');
    const std::size_t written = hanja_text_end(&state, out.data());
    converted.within_room &= written <= out.size();
    converted.text.append(out, 0, written);
    return converted;
}

#endif
