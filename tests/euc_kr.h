#ifndef HANJA_TESTS_EUC_KR_H
#define HANJA_TESTS_EUC_KR_H

// Conversions by the C library's iconv(3), not by anything of ours: the reference for what a
// KS X 1001 code stands for in Unicode.

#include <iconv.h>

#include <string>

// Bytes converted from one encoding into another; empty when they do not convert.
inline std::string convert(const std::string &bytes, const char *to, const char *from = "EUC-KR")
{
    iconv_t cd = iconv_open(to, from);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): (iconv_t)-1 is how iconv_open fails
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string in = bytes;
    std::string out(4 * in.size() + 8, '\0');
    char *in_at = in.data();
    char *out_at = out.data();
    std::size_t in_left = in.size();
    std::size_t out_left = out.size();
    const bool converted =
        iconv(cd, &in_at, &in_left, &out_at, &out_left) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!converted || in_left != 0)
        return {};
    out.resize(out.size() - out_left);
    return out;
}

// The one Unicode character that some bytes convert to, or 0.
inline char32_t code_point(const std::string &bytes, const char *from = "EUC-KR")
{
    const std::string utf32 = convert(bytes, "UTF-32LE", from);
    if (utf32.size() != 4)
        return 0;
    char32_t c = 0;
    for (int i = 3; i >= 0; --i)
        c = c << 8 | static_cast<unsigned char>(utf32[i]);
    return c;
}

// The bytes of a two-byte code.
inline std::string code_bytes(int lead, int trail)
{
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

inline char32_t code_point(int lead, int trail)
{
    return code_point(code_bytes(lead, trail));
}

// A character in UTF-8, as iconv writes it.
inline std::string utf8(char32_t c)
{
    std::string utf32(4, '\0');
    for (int i = 0; i < 4; ++i)
        utf32[i] = static_cast<char>(c >> (8 * i) & 0xFF);
    return convert(utf32, "UTF-8", "UTF-32LE");
}

#endif
