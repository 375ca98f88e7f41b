// Time of the kernel entries in the emulated DLL beside their host twins;
// run by hand.
#include <benchmark/benchmark.h>

#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace ima_kernel_guest_benchmark {

using ima_guest_testing::ImaGuestSession;

// A 64 x 64 three-band 8-bit picture turned a quarter, into one tile.
const std::vector<std::int32_t> kGeometry = {64, 64, 0, 3, 0, 0, 5, 64, 64, 64 * 64 * 3};

void QuarterTurnHost(benchmark::State &state) {
  std::vector<std::uint8_t> source(64 * 64 * 3, 7), out(64 * 64 * 3);
  std::vector<std::int32_t> shape(10);
  for (auto _ : state)
    benchmark::DoNotOptimize(ImaPairCopyComputeOutput(kGeometry.data(), source.data(), out.data(), shape.data()));
  state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(QuarterTurnHost);

void QuarterTurnEmulated(benchmark::State &state) {
  ImaGuestSession guest;
  const std::vector<std::uint8_t> samples(64 * 64 * 3, 7);
  const std::uint32_t geometry = guest.put(kGeometry.data(), kGeometry.size() * 4);
  const std::uint32_t source = guest.put(samples.data(), samples.size());
  const std::uint32_t out = guest.reserve(64 * 64 * 3), shape = guest.reserve(40);
  for (auto _ : state) {
    // The bump heap never reuses blocks: start every round from the same mark.
    const std::uint32_t mark = guest.session().heap_top;
    benchmark::DoNotOptimize(guest.call("ImaPairCopyComputeOutput", {geometry, source, out, shape}));
    guest.session().heap_top = mark;
  }
  state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(QuarterTurnEmulated);

}  // namespace ima_kernel_guest_benchmark

BENCHMARK_MAIN();
