#ifndef HANJA_HANJA_H
#define HANJA_HANJA_H

/*
 * The Hanja of KS X 1001 by their Korean reading, and back. Codes are EUC-KR: two bytes, lead byte
 * then trail byte. Every string given out is constant, lasts as long as the program and is never
 * to be written through or freed. Plain C with C linkage, for C99 and C++11 and later.
 */

#ifdef __cplusplus
extern "C" {
#endif

/*
 * A Hanja list: the codes of the Hanja that share one reading, back to back in increasing code
 * order, then a zero byte. Every syllable without Hanja has the same empty one.
 */
typedef const char *hanja_list; // NOLINT(modernize-use-using): this is C too

/*
 * The Hanja read as the Hangul syllable (lead, trail), or a null pointer when the pair is not a
 * KS X 1001 Hangul syllable: lead 0xB0 to 0xC8 and trail 0xA1 to 0xFE, bounds included. The same
 * pair always gives the same list.
 */
hanja_list lookup_hanja(unsigned char lead, unsigned char trail);

/*
 * The reading of the Hanja (lead, trail): the two bytes of the Hangul syllable whose list holds it,
 * then a zero byte; or a null pointer when the pair is not a KS X 1001 Hanja: lead 0xCA to 0xFD
 * and trail 0xA1 to 0xFE, bounds included.
 */
const char *lookup_reading(unsigned char lead, unsigned char trail);

#ifdef __cplusplus
}
#endif

#endif
