/*
 * Exits 0 only when the linked library answers 가 (B0 A1) at full length.
 */
#include <hanja/hanja.h>

#include <cstring>

int main()
{
    // 58 bytes are 29 Hanja, two bytes each in EUC-KR.
    return std::strlen(lookup_hanja(0xB0, 0xA1)) == 58 ? 0 : 1;
}
