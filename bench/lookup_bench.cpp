#include <hanja/hanja.h>

#include <benchmark/benchmark.h>

namespace
{

// One lookup of every possible two-byte input, in and out of the syllable block.
void lookup_every_pair(benchmark::State &state)
{
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        for (int lead = 0; lead < 256; ++lead)
            for (int trail = 0; trail < 256; ++trail)
                benchmark::DoNotOptimize(lookup_hanja(lead, trail));
    state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(lookup_every_pair);

} // namespace
