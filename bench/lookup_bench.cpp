#include <hanja/hanja.h>

#include <benchmark/benchmark.h>

#include <cstdint>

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
BENCHMARK(lookup_every_pair<lookup_hanja>)->Name("lookup_hanja, every pair");
BENCHMARK(lookup_every_pair<lookup_reading>)->Name("lookup_reading, every pair");
BENCHMARK(lookup_every_pair<lookup_readings>)->Name("lookup_readings, every pair");

// Every Hanja of the block, which is where lookup_reading has work to do.
void lookup_reading_every_hanja(benchmark::State &state)
{
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        for (int lead = 0xCA; lead <= 0xFD; ++lead)
            for (int trail = 0xA1; trail <= 0xFE; ++trail)
                benchmark::DoNotOptimize(lookup_reading(lead, trail));
    state.SetItemsProcessed(state.iterations() * 4888);
}
BENCHMARK(lookup_reading_every_hanja)->Name("lookup_reading, every Hanja");

// Every Unicode syllable, and every character of the BMP, where the Unicode lookups do their work.
void lookup_hanja_utf8_every_syllable(benchmark::State &state)
{
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        for (std::uint_least32_t c = 0xAC00; c <= 0xD7A3; ++c)
            benchmark::DoNotOptimize(lookup_hanja_utf8(c));
    state.SetItemsProcessed(state.iterations() * 11172);
}
BENCHMARK(lookup_hanja_utf8_every_syllable)->Name("lookup_hanja_utf8, every syllable");

void lookup_readings_utf8_plane(benchmark::State &state)
{
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        for (std::uint_least32_t c = 0; c < 0x10000; ++c)
            benchmark::DoNotOptimize(lookup_readings_utf8(c));
    state.SetItemsProcessed(state.iterations() * 0x10000);
}
BENCHMARK(lookup_readings_utf8_plane)->Name("lookup_readings_utf8, every character of the BMP");

} // namespace
