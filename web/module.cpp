// The library as the page calls it: a WebAssembly module that exports the buffers the page writes
// its text into and reads the conversion from, and the calls that take them. The library allocates
// nothing, and neither does this: every buffer is static, so the module's memory never grows and a
// view of it that the page takes once stays good.
#include <hanja/hanja.h>

#include <cstddef>

namespace
{

// A piece of a quarter of a megabyte: large enough that a call costs nothing beside its piece,
// small enough that the room for its conversion, some sixteen times as large, is a few megabytes
// in the page and in each of its workers.
constexpr std::size_t piece_size = std::size_t{1} << 18;
char piece[piece_size];
char out[HANJA_TEXT_ROOM(piece_size)];
hanja_text text;

// The user's words: a few thousand lines at most, which a page's text box holds.
constexpr std::size_t lines_size = std::size_t{1} << 16;
char lines[lines_size];
hanja_word words[4096];
hanja_dictionary dictionary{words, sizeof words / sizeof words[0], 0};
const char *why = "";

} // namespace

extern "C" {

[[clang::export_name("piece")]] char *piece_at()
{
    return piece;
}

[[clang::export_name("piece_size")]] std::size_t piece_room()
{
    return piece_size;
}

[[clang::export_name("out")]] char *out_at()
{
    return out;
}

[[clang::export_name("lines")]] char *lines_at()
{
    return lines;
}

[[clang::export_name("lines_size")]] std::size_t lines_room()
{
    return lines_size;
}

// Starts a text with the options, read by the words of the first `size` bytes at lines, which
// are added anew each time: they may have changed, and the options say how to read them. Gives
// 0, or the number of the line that is not a word and its reading, and then the text is read by
// no dictionary.
[[clang::export_name("begin")]] std::size_t begin(unsigned options, std::size_t size)
{
    dictionary.count = 0;
    const std::size_t line = hanja_dictionary_add(&dictionary, lines, size, options, &why);
    if (line == 0)
        hanja_dictionary_ready(&dictionary);
    hanja_text_begin_with(&text, options,
                          line == 0 && dictionary.count > 0 ? &dictionary : nullptr);
    return line;
}

// What is wrong with the line that begin named.
[[clang::export_name("why")]] const char *why_not()
{
    return why;
}

[[clang::export_name("convert")]] std::size_t convert(std::size_t size)
{
    return hanja_text_convert(&text, piece, size, out);
}

[[clang::export_name("end")]] std::size_t end()
{
    return hanja_text_end(&text, out);
}

[[clang::export_name("looks_like_utf8")]] int looks_like_utf8()
{
    return hanja_text_looks_like_utf8(&text);
}
}
