#ifndef HANJA_TESTS_DIALOGUE_BYTES_H
#define HANJA_TESTS_DIALOGUE_BYTES_H

// What the tool writes, stated byte by byte, independently of its source.

#include "hanja_codes.h"

#include <string>

// "KS 완성형 한글 = " in EUC-KR, with no line end.
inline const std::string prompt =
    "\x4B\x53\x20\xBF\xCF\xBC\xBA\xC7\xFC\x20\xC7\xD1\xB1\xDB\x20\x3D\x20";

// 가 (B0A1), the first syllable, and its answer line: its 29 Hanja, CAA1 to CABD.
inline const std::string ga = "\xB0\xA1";
inline const std::string ga_answer = hanja_run(0xCAA1, 29) + "\n";

// The echo of the two bytes read.
inline std::string echo(const std::string &two_bytes)
{
    return two_bytes + " : ";
}

#endif
