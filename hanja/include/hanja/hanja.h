#ifndef HANJA_HANJA_H
#define HANJA_HANJA_H

/*
 * The Hanja of KS X 1001 by their Korean reading, and back, in EUC-KR and in UTF-8. A KS X 1001
 * code is two bytes, lead byte then trail byte, as EUC-KR lays it out; a Unicode character is
 * given as its scalar value. Every string given out is constant, lasts as long as the program
 * and is never to be written through or freed; a null pointer means the input was not of the
 * kind asked about. Plain C with C linkage, for C89 and C++98 and later: C89 with <stdint.h>, a
 * header of C99 that most C89 compilers ship.
 */

#include <stdint.h> /* NOLINT(modernize-deprecated-headers): this is C too */

/* The functions that the library exports, when it is built: it exports nothing else. */
#if defined(HANJA_BUILDING_LIBRARY) && defined(__GNUC__)
#define HANJA_API __attribute__((visibility("default")))
#else
#define HANJA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * A Hanja list: the codes of the Hanja that share one reading, back to back in increasing code
 * order, then a zero byte. Every syllable without Hanja has the same empty one.
 */
typedef const char *hanja_list; /* NOLINT(modernize-use-using): this is C too */

/*
 * The Hanja read as the Hangul syllable (lead, trail), or a null pointer when the pair is not a
 * KS X 1001 Hangul syllable: lead 0xB0 to 0xC8 and trail 0xA1 to 0xFE, bounds included. The same
 * pair always gives the same list.
 */
HANJA_API hanja_list lookup_hanja(unsigned char lead, unsigned char trail);

/*
 * The Hanja read as the Hangul syllable given as a Unicode scalar value, U+AC00 to U+D7A3: the
 * same Hanja as lookup_hanja gives, in the same order, in UTF-8, each the character that
 * converters make of its code, so that the list converts back to EUC-KR. Empty for a syllable
 * without Hanja, KS X 1001 holding only 2350 of the 11172; a null pointer for any other
 * character.
 */
HANJA_API const char *lookup_hanja_utf8(uint_least32_t syllable);

/*
 * The reading of the Hanja (lead, trail): the two bytes of the Hangul syllable whose list holds
 * this code, then a zero byte; or a null pointer when the pair is not a KS X 1001 Hanja: lead
 * 0xCA to 0xFD and trail 0xA1 to 0xFE, bounds included.
 */
HANJA_API const char *lookup_reading(unsigned char lead, unsigned char trail);

/*
 * Every reading of the Hanja (lead, trail): KS X 1001 repeats some Hanja under each further
 * reading, and this gives the syllables of all codes of that Hanja, in the syllables' code
 * order, as EUC-KR codes back to back, then a zero byte. The codes of a Hanja are those whose
 * characters in Unicode's own source data are equivalent: 郞 is D2AB under 낭 and D5CD under 랑.
 * A null pointer when the pair is not a KS X 1001 Hanja.
 */
HANJA_API const char *lookup_readings(unsigned char lead, unsigned char trail);

/*
 * Every reading of the Hanja given as a Unicode scalar value, a unified ideograph or any of the
 * compatibility ideographs canonically equivalent to it, which all read alike: the syllables of
 * the KS X 1001 codes that stand for it, in their code order, in UTF-8. A code stands for the
 * character that converters make of it and for the one that Unicode's source data gives it,
 * which differ for two: D2AB is U+F92C, a form of 郎 U+90CE, to converters, and U+FA2E, a form
 * of 郞 U+90DE, to Unicode; E7E6 is U+F9B8 (隸 U+96B8) and U+FA2F (隷 U+96B7). So 郎 reads 낭
 * and 郞 낭랑. Empty for a CJK ideograph that KS X 1001 lacks; a null pointer for any other
 * character, a code point that Unicode has not assigned included.
 */
HANJA_API const char *lookup_readings_utf8(uint_least32_t hanja);

#ifdef __cplusplus
}
#endif

#endif
