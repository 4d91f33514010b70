#include <hanja/hanja.h>

#include "tables.h"
#include "unicode.h"

using namespace hanja;

hanja_list lookup_hanja(unsigned char lead, unsigned char trail)
{
    if (!tables::is_syllable_code(lead, trail))
        return nullptr;
    return &tables::euc_kr_lists[tables::entry(tables::euc_kr_list_at,
                                               tables::syllable_slot(lead, trail))];
}

const char *lookup_hanja_utf8(uint_least32_t syllable)
{
    if (!unicode::is_hangul_syllable(syllable))
        return nullptr;
    const int slot = tables::entry(tables::slot_of_syllable, syllable - unicode::first_syllable);
    if (slot == 0)
        return &tables::utf8_lists[tables::empty_string]; // KS X 1001 lacks the syllable
    return &tables::utf8_lists[tables::entry(tables::utf8_list_at, slot - 1)];
}

const char *lookup_reading(unsigned char lead, unsigned char trail)
{
    if (!tables::is_hanja_code(lead, trail))
        return nullptr;
    return &tables::euc_kr_readings[tables::entry(tables::euc_kr_reading_at,
                                                  tables::hanja_position(lead, trail))];
}

const char *lookup_readings(unsigned char lead, unsigned char trail)
{
    if (!tables::is_hanja_code(lead, trail))
        return nullptr;
    return &tables::euc_kr_readings[tables::entry(tables::euc_kr_readings_at,
                                                  tables::hanja_position(lead, trail))];
}

const char *lookup_readings_utf8(uint_least32_t hanja)
{
    const int index = unicode::hanja_block_index(hanja);
    if (index < 0)
        return unicode::is_ideograph(hanja) ? &tables::utf8_readings[tables::empty_string]
                                            : nullptr;
    const std::uint16_t at = tables::entry(tables::utf8_readings_at, index);
    return at == tables::not_an_ideograph ? nullptr : &tables::utf8_readings[at];
}
