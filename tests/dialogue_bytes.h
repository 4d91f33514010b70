#ifndef HANJA_TESTS_DIALOGUE_BYTES_H
#define HANJA_TESTS_DIALOGUE_BYTES_H

// What the tool writes, stated byte by byte, independently of its source.

#include <string>

// "KS 완성형 한글 = " in EUC-KR, with no line end.
inline const std::string prompt =
    "\x4B\x53\x20\xBF\xCF\xBC\xBA\xC7\xFC\x20\xC7\xD1\xB1\xDB\x20\x3D\x20";

// The echo of the two bytes read.
inline std::string echo(const std::string &two_bytes)
{
    return two_bytes + " : ";
}

#endif
