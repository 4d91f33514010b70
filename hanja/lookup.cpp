// The lookups of hanja.h: the Hanja of a syllable and the readings of a Hanja, in EUC-KR and in
// UTF-8, from the tables, narrow and widened to Unihan's ideographs.

#include <hanja/hanja.h>

#include "tables.h"
#include "unicode.h"

using namespace hanja;

// The wide lookups build on the narrow ones, which they call here rather than through the
// exported functions, which a shared library would have the loader bind.
namespace
{

const char *hanja_of_syllable(uint_least32_t syllable)
{
    if (!unicode::is_hangul_syllable(syllable))
        return nullptr;
    const int slot = tables::entry(tables::slot_of_syllable, syllable - unicode::first_syllable);
    if (slot == 0)
        return &tables::utf8_lists[tables::empty_string]; // KS X 1001 lacks the syllable
    return &tables::utf8_lists[tables::entry(tables::utf8_list_at, slot - 1)];
}

const char *readings_of_character(uint_least32_t hanja)
{
    const int index = unicode::hanja_block_index(hanja);
    if (index < 0)
        return unicode::is_ideograph(hanja) ? &tables::utf8_readings[tables::empty_string]
                                            : nullptr;
    const std::uint16_t at = tables::entry(tables::utf8_readings_at, index);
    return at == tables::not_an_ideograph ? nullptr : &tables::utf8_readings[at];
}

} // namespace

hanja_list lookup_hanja(unsigned char lead, unsigned char trail)
{
    if (!tables::is_syllable_code(lead, trail))
        return nullptr;
    return &tables::euc_kr_lists[tables::entry(tables::euc_kr_list_at,
                                               tables::syllable_slot(lead, trail))];
}

const char *lookup_hanja_utf8(uint_least32_t syllable)
{
    return hanja_of_syllable(syllable);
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
    return readings_of_character(hanja);
}

const char *lookup_hanja_wide_utf8(uint_least32_t syllable)
{
    const char *const listed = hanja_of_syllable(syllable);
    if (listed == nullptr)
        return nullptr;
    const auto number = static_cast<std::uint16_t>(syllable - unicode::first_syllable);
    const auto syllable_at = [](int place) {
        return tables::entry(tables::unihan_list_syllables, static_cast<std::size_t>(place));
    };
    const int place = tables::first_not_below(0, tables::unihan_list_count, number, syllable_at);
    if (place == tables::unihan_list_count || syllable_at(place) != number)
        return listed; // no ideograph beyond KS X 1001 reads so
    return &tables::unihan_lists[tables::entry(tables::unihan_list_at,
                                               static_cast<std::size_t>(place))];
}

const char *lookup_readings_wide_utf8(uint_least32_t ideograph)
{
    const char *const listed = readings_of_character(ideograph);
    if (listed == nullptr || *listed != '\0')
        return listed;
    const int place = tables::unihan_place(ideograph);
    if (place < 0)
        return listed;
    return &tables::unihan_readings[tables::entry(tables::unihan_readings_at,
                                                  static_cast<std::size_t>(place))];
}
