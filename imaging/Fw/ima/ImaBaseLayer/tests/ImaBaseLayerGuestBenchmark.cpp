// Time of the base layer's entries in the emulated DLL beside their host
// twins; run by hand.
#include <benchmark/benchmark.h>

#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace ima_base_layer_guest_benchmark {

using ima_guest_testing::ImaGuestSession;

// Nine symmetric weights that add up to 1.
const std::vector<double> kKernel = {0.02, 0.05, 0.1, 0.16, 0.34, 0.16, 0.1, 0.05, 0.02};

void QuantizeKernelHost(benchmark::State &state) {
  // The two extra words are the scale in out[0] and the second result in out[1]; the nine
  // quantised values start at out[2].
  std::vector<std::int32_t> out(kKernel.size() + 2);
  for (auto _ : state) {
    // The scale cell is passed by address, so it is set back to 0 to make every round start from
    // the same input.
    out[0] = 0;
    benchmark::DoNotOptimize(ImaQuantizeKernel(kKernel.data(), 9, 2, &out[0], &out[1], out.data() + 2));
  }
}
BENCHMARK(QuantizeKernelHost);

void QuantizeKernelEmulated(benchmark::State &state) {
  ImaGuestSession guest;
  const std::uint32_t values = guest.put(kKernel.data(), kKernel.size() * sizeof(double));
  // Eleven four-byte words laid out as in the host run: the scale at out, the second result at out
  // + 4 and the values from out + 8.
  const std::uint32_t out = guest.reserve(4 * 11);
  const std::vector<std::uint8_t> automaticScale(4, 0);
  for (auto _ : state) {
    // This write into guest memory is timed with the call, as the reset of out[0] is in the host
    // run.
    korvel::emu_write_bytes(guest.session(), out, automaticScale);
    benchmark::DoNotOptimize(guest.call("ImaQuantizeKernel", {values, 9, 2, out, out + 4, out + 8}));
  }
}
BENCHMARK(QuantizeKernelEmulated);

// 1024 unsigned 16-bit samples to 8 bits.
void CopyConvertHost(benchmark::State &state) {
  std::vector<std::uint16_t> source(1024, 40000);
  std::vector<std::uint8_t> destination(1024);
  for (auto _ : state)
    benchmark::DoNotOptimize(ImaCopyConvert(5, 0, 1024, reinterpret_cast<std::uint8_t *>(source.data()),
                                            destination.data()));
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(CopyConvertHost);

void CopyConvertEmulated(benchmark::State &state) {
  ImaGuestSession guest;
  const std::vector<std::uint16_t> samples(1024, 40000);
  // 2048 is the byte count of 1024 two-byte samples. Both blocks are taken before the mark in the
  // loop, so resetting the heap top leaves them in place.
  const std::uint32_t source = guest.put(samples.data(), 2048), destination = guest.reserve(1024);
  for (auto _ : state) {
    // The bump heap never reuses blocks: start every round from the same mark.
    const std::uint32_t mark = guest.session().heap_top;
    benchmark::DoNotOptimize(guest.call("ImaCopyConvert", {5, 0, 1024, source, destination}));
    guest.session().heap_top = mark;
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(CopyConvertEmulated);

}  // namespace ima_base_layer_guest_benchmark

BENCHMARK_MAIN();
