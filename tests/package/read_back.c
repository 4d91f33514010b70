/*
 * Writes the Hanja of the first syllable, B0A1, on one line, then the number of Hanja whose reading
 * comes back as the syllable they are listed under, then 李 國際聯合 with the Hanja as their
 * readings, in UTF-8 and in two pieces cut inside a character. Valid as C99 and as C++11, and
 * checked to be compiled as the one or the other.
 */
#if defined(__cplusplus) ? __cplusplus != 201103L : __STDC_VERSION__ != 199901L
#error "to be compiled as C99 or as C++11"
#endif

#include <hanja/hanja.h>

#include <stdio.h>
#include <string.h>

int main(void)
{
    int read_back = 0;
    int lead;
    int trail;
    size_t i;
    if (puts(lookup_hanja(0xB0, 0xA1)) == EOF)
        return 1;
    for (lead = 0xB0; lead <= 0xC8; ++lead)
        for (trail = 0xA1; trail <= 0xFE; ++trail) {
            const char syllable[3] = {(char)lead, (char)trail, '\0'};
            const hanja_list list = lookup_hanja((unsigned char)lead, (unsigned char)trail);
            for (i = 0; list[i] != '\0' && list[i + 1] != '\0'; i += 2) {
                const char *reading =
                    lookup_reading((unsigned char)list[i], (unsigned char)list[i + 1]);
                if (reading != NULL && strcmp(reading, syllable) == 0)
                    ++read_back;
            }
        }
    {
        static const char text[] =
            "\xE6\x9D\x8E \xE5\x9C\x8B\xE9\x9A\x9B\xE8\x81\xAF\xE5\x90\x88\n";
        static char out[HANJA_TEXT_ROOM(sizeof text)];
        hanja_text converting;
        size_t written;
        hanja_text_begin(&converting, HANJA_TEXT_UTF8);
        written = hanja_text_convert(&converting, text, 5, out);
        written += hanja_text_convert(&converting, text + 5, sizeof text - 1 - 5, out + written);
        written += hanja_text_end(&converting, out + written);
        if (printf("%d\n", read_back) < 0 || fwrite(out, 1, written, stdout) != written)
            return 1;
    }
    return fclose(stdout) != 0;
}
