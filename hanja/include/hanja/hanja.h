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

#include <stddef.h> /* NOLINT(modernize-deprecated-headers): this is C too */
#include <stdint.h> /* NOLINT(modernize-deprecated-headers) */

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

/*
 * The same two questions widened to every CJK ideograph that Unicode's Unihan gives a Korean
 * reading (its kHangul field), KS X 1001's Hanja and 3633 more. The Hanja read as the syllable:
 * those that lookup_hanja_utf8 gives, in its order, then every other ideograph that Unihan reads
 * as it among its readings, in code point order; a null pointer for anything but a Hangul
 * syllable. The readings of an ideograph: those that lookup_readings_utf8 gives, or, for one that
 * KS X 1001 lacks, those that Unihan gives, in its order; empty for a CJK ideograph that neither
 * reads, a null pointer for any other character.
 */
HANJA_API const char *lookup_hanja_wide_utf8(uint_least32_t syllable);
HANJA_API const char *lookup_readings_wide_utf8(uint_least32_t ideograph);

/*
 * Text, in which each KS X 1001 Hanja is written as its Hangul reading, 大韓民國의 as 대한민국의;
 * or, in one of the styles below, in which each run of Hanja stands beside its reading.
 * Everything else is copied byte for byte, bytes that are not well-formed text included. A Hanja
 * reads as the syllable that KS X 1001 lists it under, or, in UTF-8, as its main reading where it
 * lists it under more than one (金 금, 樂 락); and Korean spelling changes some readings at the
 * start of a word and inside one (李 이, 羅列 나열, 不動産 부동산, 國際聯合 국제연합). The manual
 * page hanja_text(3) states the readings and the rules whole.
 */
#define HANJA_TEXT_UTF8 1U      /* the text is UTF-8; without it, EUC-KR */
#define HANJA_TEXT_AS_LISTED 4U /* no initial-sound rule: 렬 and 률 stay, 李 is 리 */

/*
 * The styles, of which a conversion takes one (of more, the first here): the run, its reading in
 * parentheses, 大韓民國(대한민국); the reading, the run in parentheses, 대한민국(大韓民國); HTML
 * ruby, <ruby>大韓民國<rp>(</rp><rt>대한민국</rt><rp>)</rp></ruby>, with nothing between < and >
 * changed; and the reading, but the reading, the run in parentheses where the reading is a guess,
 * 행렬(行列).
 */
#define HANJA_TEXT_ANNOTATE 2U
#define HANJA_TEXT_HANGUL_FIRST 8U
#define HANJA_TEXT_RUBY 16U
#define HANJA_TEXT_MARK_GUESSES 32U

/*
 * What a conversion holds between the pieces of its text: a character cut in two, and the end of
 * a run of Hanja, whose readings depend on what follows. The caller keeps it, anywhere, and gives
 * it to every call; its contents are the library's own.
 */
typedef struct hanja_text { /* NOLINT(modernize-use-using): this is C too */
    union {
        unsigned char bytes[1536];
        long alignment;
        void *pointer_alignment;
    } state;
} hanja_text;

/*
 * The most bytes that a conversion writes for a piece of size bytes, what it held back included:
 * out must have room for it. Ruby writes the most, some fifteen bytes for a byte.
 */
#define HANJA_TEXT_ROOM(size) (16 * (size_t)(size) + 2048)

/* Starts a conversion of a text, with the options above. */
HANJA_API void hanja_text_begin(hanja_text *text, unsigned options);

/*
 * A dictionary of the caller's: words in Hanja with their readings, which win over the word list
 * and the rules: where words of it match at a place of a text, the longest is read as it says,
 * and of two as long, the one added first. Its words are read from lines of UTF-8 that the caller
 * keeps for as long as the dictionary, "金大中<tab>김대중", a word of Hanja, a tab and its reading,
 * one Hangul syllable for each Hanja; a line that starts with '#' is a comment, an empty line is
 * nothing, and a byte order mark before the first line is skipped. They are kept in the room the
 * caller gives, one word for each line at most: the library allocates nothing. The contents of a
 * hanja_word are the library's own. Finding the words at a place of a text costs as the
 * logarithm of the dictionary's size.
 */
typedef struct hanja_word { /* NOLINT(modernize-use-using): this is C too */
    const char *hanja;
    uint_least32_t first;
    uint_least32_t second;
    uint_least32_t number;
    unsigned char length;
    unsigned char in_euc_kr;
} hanja_word;

typedef struct hanja_dictionary { /* NOLINT(modernize-use-using): this is C too */
    hanja_word *words;            /* room for `room` words */
    size_t room;
    size_t count; /* how many it holds, 0 to begin with */
} hanja_dictionary;

#define HANJA_WORD_LONGEST 32 /* the most Hanja of a word of a dictionary */

/*
 * Adds the words of lines, size bytes, to be read in texts of the options: in EUC-KR, a reading
 * can only be of the syllables of KS X 1001, and a text in EUC-KR reads by none of the words
 * added for UTF-8, with HANJA_TEXT_UTF8, whose readings EUC-KR may not hold; a text in UTF-8
 * reads by all. Gives 0; or, where a line is none of a word and its reading, a comment and
 * empty, or the room is full, the number of that line, counting from 1, with *why saying what is
 * wrong, and adds nothing.
 */
HANJA_API size_t hanja_dictionary_add(hanja_dictionary *dictionary, const char *lines, size_t size,
                                      unsigned options, const char **why);

/* Makes the dictionary ready to be read by, once its words are added. */
HANJA_API void hanja_dictionary_ready(hanja_dictionary *dictionary);

/*
 * Once the dictionary is ready: the next word, from *next on (0 to begin with), that it holds twice
 * with two readings. Gives 1, with *read and *unread at the starts of their lines, in the
 * caller's lines: the one added first, which is read, and the other, which is not; and *next
 * moved past them. Gives 0 where there is no more.
 */
HANJA_API int hanja_dictionary_twice(const hanja_dictionary *dictionary, size_t *next,
                                     const char **read, const char **unread);

/*
 * Starts a conversion, as hanja_text_begin does, that reads by the dictionary too, which must be
 * ready and stay as it is while the conversion goes on; or by none, for a null pointer.
 */
HANJA_API void hanja_text_begin_with(hanja_text *text, unsigned options,
                                     const hanja_dictionary *dictionary);

/*
 * Converts the next piece of the text, of size bytes, writing at out all of the text that it can
 * decide, and holding back the rest for what follows. Gives the number of bytes written. However
 * the text is cut into pieces, all that is written, end included, is the same. out must not
 * overlap piece: what is written may begin with what the piece before held back.
 */
HANJA_API size_t hanja_text_convert(hanja_text *text, const char *piece, size_t size, char *out);

/*
 * Ends the text: writes at out what was held back, at most HANJA_TEXT_ROOM(0) bytes, and gives
 * their number. The conversion can then begin again.
 */
HANJA_API size_t hanja_text_end(hanja_text *text, char *out);

/*
 * Whether a text in EUC-KR, since hanja_text_begin, has held a byte that starts no character of
 * EUC-KR but a character of UTF-8 beyond ASCII: a sign that it is UTF-8 and wants
 * HANJA_TEXT_UTF8. Such bytes are copied as they are, as any that are not well-formed; and a
 * text may mix encodings on purpose. Always 0 for a text in UTF-8.
 */
HANJA_API int hanja_text_looks_like_utf8(const hanja_text *text);

#ifdef __cplusplus
}
#endif

#endif
