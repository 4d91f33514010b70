/*
 * The yardstick for the cost of a run: the same dialogue and the same writes as the tool, answering
 * the first syllable, B0A1, with its 29 Hanja written out as a literal.
 */
#include <stdio.h>

static const char answer[] = "\xCA\xA1\xCA\xA2\xCA\xA3\xCA\xA4\xCA\xA5\xCA\xA6\xCA\xA7\xCA\xA8"
                             "\xCA\xA9\xCA\xAA\xCA\xAB\xCA\xAC\xCA\xAD\xCA\xAE\xCA\xAF\xCA\xB0"
                             "\xCA\xB1\xCA\xB2\xCA\xB3\xCA\xB4\xCA\xB5\xCA\xB6\xCA\xB7\xCA\xB8"
                             "\xCA\xB9\xCA\xBA\xCA\xBB\xCA\xBC\xCA\xBD";

int main(void)
{
    int failed = fputs("KS \xBF\xCF\xBC\xBA\xC7\xFC \xC7\xD1\xB1\xDB = ", stdout) == EOF;
    failed |= fflush(stdout) != 0;
    int first = getchar();
    int second = getchar();
    failed |= printf("%c%c : ", first, second) != 5;
    failed |= fflush(stdout) != 0;
    failed |= fputs(answer, stdout) == EOF;
    failed |= putchar('\n') == EOF;
    failed |= fclose(stdout) != 0;
    return failed ? EOF : 0;
}
