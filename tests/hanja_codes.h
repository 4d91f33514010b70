#ifndef HANJA_TESTS_HANJA_CODES_H
#define HANJA_TESTS_HANJA_CODES_H

#include <cstdint>
#include <string>

// The bytes of count Hanja codes in a row from first: after trail byte FE comes trail A1 of the
// next lead byte.
inline std::string hanja_run(std::uint16_t first, int count)
{
    std::string bytes;
    int lead = first >> 8;
    int trail = first & 0xFF;
    for (int i = 0; i < count; ++i) {
        bytes += static_cast<char>(lead);
        bytes += static_cast<char>(trail);
        if (++trail > 0xFE) {
            trail = 0xA1;
            ++lead;
        }
    }
    return bytes;
}

#endif
