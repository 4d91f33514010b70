#ifndef HANJA_TESTS_TEXT_PIECES_H
#define HANJA_TESTS_TEXT_PIECES_H

// A text converted through the library a piece at a time, as a program that reads it would.

#include <hanja/hanja.h>

#include <cstddef>
#include <string>
#include <vector>

struct converted_text {
    std::string text;
    // Whether every call kept to the room that it asks for: wrote no more bytes than that, and
    // stored none past it.
    bool within_room = true;
    // What hanja_text_looks_like_utf8 said at the end.
    bool looks_like_utf8 = false;
};

// Room for what a call may write, and a guard after it that no store may touch, in every build
// and not only under AddressSanitizer; each piece is a copy of its own, so that a read past it
// is one past the allocation too.
struct room {
    explicit room(std::size_t size) : bytes(size + guard_size, guard_byte), size(size) {}

    [[nodiscard]] bool kept(std::size_t written) const
    {
        return written <= size && bytes.find_first_not_of(guard_byte, size) == std::string::npos;
    }

    static constexpr std::size_t guard_size = 64;
    static constexpr char guard_byte = '\xA5';
    std::string bytes;
    std::size_t size;
};

// The text converted with the options, cut into pieces at the given places, in order, and read
// by the dictionary, where one is given.
inline converted_text convert_in_pieces(const std::string &text, unsigned options,
                                        const std::vector<std::size_t> &cuts,
                                        const hanja_dictionary *dictionary = nullptr)
{
    hanja_text state;
    hanja_text_begin_with(&state, options, dictionary);
    converted_text converted;
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(text.size());
    for (const std::size_t to : ends) {
        const std::vector<char> piece(text.begin() + static_cast<std::ptrdiff_t>(from),
                                      text.begin() + static_cast<std::ptrdiff_t>(to));
        room out(HANJA_TEXT_ROOM(to - from));
        const std::size_t written =
            hanja_text_convert(&state, piece.data(), piece.size(), out.bytes.data());
        converted.within_room &= out.kept(written);
        converted.text.append(out.bytes, 0, written);
        from = to;
    }
    room out(HANJA_TEXT_ROOM(0));
    const std::size_t written = hanja_text_end(&state, out.bytes.data());
    converted.within_room &= out.kept(written);
    converted.text.append(out.bytes, 0, written);
    converted.looks_like_utf8 = hanja_text_looks_like_utf8(&state) != 0;
    return converted;
}

#endif
