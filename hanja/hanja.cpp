/*
 * Answers every lookup from constant tables worked out at compile time, so no call needs setting
 * up first. Each function gives a null pointer for an argument outside its range, and otherwise
 * turns it into an index, which leads to an offset in a shared array of characters. The pointer
 * returned points into that array.
 */
#include <hanja/hanja.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string_view>

// The tables are internal to the library. In a shared library a global of default visibility
// could be interposed, so each use of one would go through a pointer that the loader has to set.
#pragma GCC visibility push(hidden)
#include "reading_table.h"
#pragma GCC visibility pop

namespace
{

constexpr readings::hanja_table_data hanja_table = readings::derive_hanja_table();
constexpr readings::utf8_hanja_table_data utf8_hanja_table = readings::derive_utf8_hanja_table();
constexpr readings::readings_table_data readings_table = readings::derive_readings_table();

} // namespace

hanja_list lookup_hanja(unsigned char lead, unsigned char trail)
{
    if (!readings::is_syllable(lead, trail))
        return nullptr;
    return &hanja_table.lists[hanja_table.slots[readings::syllable_slot(lead, trail)]];
}

const char *lookup_hanja_utf8(uint_least32_t syllable)
{
    if (!unicode::is_hangul_syllable(syllable))
        return nullptr;
    // Cannot wrap after the check above: U+AC00 gives slot 0, U+AC01 slot 1.
    const std::size_t slot = syllable - unicode::first_hangul_syllable;
    return &utf8_hanja_table.lists[utf8_hanja_table.slots[slot]];
}

const char *lookup_reading(unsigned char lead, unsigned char trail)
{
    if (!readings::is_hanja(lead, trail))
        return nullptr;
    const std::size_t run = readings::run_of_hanja[readings::hanja_position(lead, trail)];
    return &readings_table.euc_kr[readings_table.euc_kr_start[run]];
}

const char *lookup_readings(unsigned char lead, unsigned char trail)
{
    if (!readings::is_hanja(lead, trail))
        return nullptr;
    // Sets and the runs of lookup_reading both index euc_kr_start, so they share one numbering.
    const std::size_t set = readings_table.set_of_hanja[readings::hanja_position(lead, trail)];
    return &readings_table.euc_kr[readings_table.euc_kr_start[set]];
}

const char *lookup_readings_utf8(uint_least32_t hanja)
{
    if (!unicode::is_ideograph(hanja))
        return nullptr;
    const char32_t unified = readings::unified_form(hanja);
    const auto &forms = readings_table.class_forms;
    // The search relies on class_forms being in ascending order.
    const auto *found = std::lower_bound(forms.begin(), forms.end(), unified);
    // The end is tested before found is read. An ideograph without an entry gets an empty string,
    // which tells it from a non-ideograph's null.
    if (found == forms.end() || *found != unified)
        return readings_table.utf8.data(); // the empty string
    // set_of_class must keep the order of class_forms, as one position serves both.
    const std::size_t set = readings_table.set_of_class[found - forms.begin()];
    return &readings_table.utf8[readings_table.utf8_start[set]];
}
