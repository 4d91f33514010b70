#include <hanja/hanja.h>

#include <array>
#include <cstdint>

namespace
{

constexpr unsigned char first_lead = 0xB0;
constexpr unsigned char last_lead = 0xC8;
constexpr unsigned char first_trail = 0xA1;
constexpr unsigned char last_trail = 0xFE;
constexpr int row_length = last_trail - first_trail + 1;
constexpr int syllable_count = (last_lead - first_lead + 1) * row_length;

// Every list, back to back; offset 0 is the shared empty list.
constexpr char hanja_lists[] = "";

// One slot per syllable, row after row: the offset of its list in hanja_lists. Offsets rather
// than pointers keep the table free of load-time relocations.
constexpr std::array<std::uint16_t, syllable_count> hanja_table{};

} // namespace

hanja_list lookup_hanja(unsigned char lead, unsigned char trail) noexcept
{
    if (lead < first_lead || lead > last_lead || trail < first_trail || trail > last_trail)
        return nullptr;
    return hanja_lists + hanja_table[(lead - first_lead) * row_length + (trail - first_trail)];
}
