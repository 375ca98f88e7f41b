// Time of a chain of three point operations over a 128 x 96 three-band
// image, every tile and a rectangle computed, in the emulated DLL beside the
// host build; run by hand.
#include <benchmark/benchmark.h>

#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace ima_point_operation_guest_benchmark {

using ima_guest_testing::ImaGuestSession;

constexpr std::int32_t kSamples = 128 * 96 * 3;
// Tiles of 64 x 48 (grown to 128 x 96: one tile), three operations; the
// output holds the tile and the middle quarter.
const std::vector<std::int32_t> kGeometry = {128, 96, 3, 64, 48, 3, kSamples * 2, 0, 1, 2, 3};

void PointChainHost(benchmark::State &state) {
  std::vector<std::uint8_t> source(kSamples, 7), out(kSamples * 2);
  for (auto _ : state) benchmark::DoNotOptimize(ImaPointChainRender(kGeometry.data(), source.data(), out.data()));
  state.SetItemsProcessed(state.iterations() * 128 * 96);
}
BENCHMARK(PointChainHost);

void PointChainEmulated(benchmark::State &state) {
  ImaGuestSession guest;
  const std::vector<std::uint8_t> samples(kSamples, 7);
  const std::uint32_t geometry = guest.put(kGeometry.data(), kGeometry.size() * 4);
  const std::uint32_t source = guest.put(samples.data(), samples.size());
  const std::uint32_t out = guest.reserve(kSamples * 2);
  // The first call makes the process-wide objects, which must stay below the
  // mark.
  guest.call("ImaPointChainRender", {geometry, source, out});
  for (auto _ : state) {
    // The bump heap never reuses blocks: start every round from the same mark.
    const std::uint32_t mark = guest.session().heap_top;
    benchmark::DoNotOptimize(guest.call("ImaPointChainRender", {geometry, source, out}));
    guest.session().heap_top = mark;
  }
  state.SetItemsProcessed(state.iterations() * 128 * 96);
}
BENCHMARK(PointChainEmulated);

}  // namespace ima_point_operation_guest_benchmark
