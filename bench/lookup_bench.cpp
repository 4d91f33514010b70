// The time a lookup of hanja.h takes, each over every input of its kind.

#include <hanja/hanja.h>
#include <hanja/unicode.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

// One lookup of every possible two-byte input, in and out of the block looked up.
template <const char *(*lookup)(unsigned char, unsigned char)>
void lookup_every_pair(benchmark::State &state)
{
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        for (int lead = 0; lead < 256; ++lead)
            for (int trail = 0; trail < 256; ++trail)
                benchmark::DoNotOptimize(lookup(lead, trail));
    state.SetItemsProcessed(state.iterations() * 65536);
}

// Every Hanja of the block, which is where these have work to do.
template <const char *(*lookup)(unsigned char, unsigned char)>
void lookup_every_hanja(benchmark::State &state)
{
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        for (int lead = 0xCA; lead <= 0xFD; ++lead)
            for (int trail = 0xA1; trail <= 0xFE; ++trail)
                benchmark::DoNotOptimize(lookup(lead, trail));
    state.SetItemsProcessed(state.iterations() * 4888);
}

void lookup_hanja_utf8_every_syllable(benchmark::State &state)
{
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        for (std::uint_least32_t c = 0xAC00; c <= 0xD7A3; ++c)
            benchmark::DoNotOptimize(lookup_hanja_utf8(c));
    state.SetItemsProcessed(state.iterations() * 11172);
}

template <class Characters>
void lookup_readings_utf8_of(benchmark::State &state, const Characters &characters)
{
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        for (const char32_t c : characters)
            benchmark::DoNotOptimize(lookup_readings_utf8(c));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(characters.size()));
}

// The 4888 Hanja of KS X 1001 as converters give them, 268 of them compatibility ideographs, as
// the library itself lists them under their syllables.
std::vector<char32_t> hanja_of_ks_x_1001()
{
    std::vector<char32_t> hanja;
    for (char32_t syllable = 0xAC00; syllable <= 0xD7A3; ++syllable)
        for (const char *at = lookup_hanja_utf8(syllable); *at != '\0'; at += 3)
            hanja.push_back(hanja::unicode::decode_utf8(at, 3));
    return hanja;
}

std::vector<char32_t> compatibility_ideographs()
{
    std::vector<char32_t> all;
    for (const hanja::unicode::range &r : hanja::unicode::compatibility_ideographs)
        for (char32_t c = r.first; c <= r.last; ++c)
            all.push_back(c);
    return all;
}

std::vector<char32_t> basic_plane()
{
    std::vector<char32_t> all(0x10000);
    for (char32_t c = 0; c < 0x10000; ++c)
        all[c] = c;
    return all;
}

} // namespace

BENCHMARK(lookup_every_pair<lookup_hanja>)->Name("lookup_hanja, every pair");
BENCHMARK(lookup_hanja_utf8_every_syllable)->Name("lookup_hanja_utf8, every syllable");
BENCHMARK(lookup_every_hanja<lookup_reading>)->Name("lookup_reading, every Hanja");
BENCHMARK(lookup_every_hanja<lookup_readings>)->Name("lookup_readings, every Hanja");
BENCHMARK_CAPTURE(lookup_readings_utf8_of, ks_x_1001, hanja_of_ks_x_1001())
    ->Name("lookup_readings_utf8, every KS X 1001 Hanja");
BENCHMARK_CAPTURE(lookup_readings_utf8_of, compatibility, compatibility_ideographs())
    ->Name("lookup_readings_utf8, every compatibility ideograph");
BENCHMARK_CAPTURE(lookup_readings_utf8_of, plane, basic_plane())
    ->Name("lookup_readings_utf8, every character of the BMP");
