#include <hanja/hanja.h>

#include "reading_table.h"

namespace
{

constexpr readings::hanja_table_data hanja_table = readings::derive_hanja_table();
constexpr readings::reading_table_data reading_table = readings::derive_reading_table();

} // namespace

hanja_list lookup_hanja(unsigned char lead, unsigned char trail)
{
    if (!readings::is_syllable(lead, trail))
        return nullptr;
    return &hanja_table.lists[hanja_table.slots[readings::syllable_slot(lead, trail)]];
}

const char *lookup_reading(unsigned char lead, unsigned char trail)
{
    if (!readings::is_hanja(lead, trail))
        return nullptr;
    const std::size_t run = reading_table.run_of_hanja[readings::hanja_position(lead, trail)];
    return reading_table.syllables[run].data();
}
