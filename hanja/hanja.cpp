#include <hanja/hanja.h>

#include "reading_table.h"

namespace
{

constexpr readings::hanja_table_data hanja_table = readings::derive_hanja_table();

} // namespace

hanja_list lookup_hanja(unsigned char lead, unsigned char trail) noexcept
{
    if (!readings::is_syllable(lead, trail))
        return nullptr;
    return &hanja_table.lists[hanja_table.slots[readings::syllable_slot(lead, trail)]];
}
