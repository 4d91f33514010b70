/*
 * Writes the Hanja of the first syllable, B0A1, on one line, then the number of Hanja whose reading
 * comes back as the syllable they are listed under. Valid as C99 and as C++11, and checked to be
 * compiled as the one or the other.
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
    return printf("%d\n", read_back) < 0 || fclose(stdout) != 0;
}
