/*
 * Prints the Hanja of B0A1, exiting 1 if puts fails.
 */
#include <hanja/hanja.h>

#include <cstdio>

int main()
{
    return std::puts(lookup_hanja(0xB0, 0xA1)) == EOF;
}
