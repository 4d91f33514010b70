#ifndef HANJA_HANJA_H
#define HANJA_HANJA_H

// A Hanja list: the KS X 1001 codes of the Hanja that share one Korean reading, each as its lead
// byte then its trail byte, back to back in increasing code order, then a zero byte. Lists are
// constant, last for the whole run and are shared: every syllable without Hanja has the same
// empty one.
using hanja_list = const char *;

// The Hanja read as the KS X 1001 Hangul syllable (lead, trail), or nullptr when the pair is not
// such a syllable: lead 0xB0 to 0xC8 and trail 0xA1 to 0xFE, bounds included. The same pair always
// gives the same list.
hanja_list lookup_hanja(unsigned char lead, unsigned char trail) noexcept;

#endif
