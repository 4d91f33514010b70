#ifndef HANJA_TESTS_EUC_KR_H
#define HANJA_TESTS_EUC_KR_H

#include <iconv.h>

#include <string>

// EUC-KR bytes converted by the C library's iconv(3), not by anything of ours, into the given
// encoding; empty when they do not convert.
inline std::string convert(const std::string &euc_kr, const char *to)
{
    iconv_t cd = iconv_open(to, "EUC-KR");
    // NOLINTNEXTLINE(performance-no-int-to-ptr): (iconv_t)-1 is how iconv_open fails
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string in = euc_kr;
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

#endif
