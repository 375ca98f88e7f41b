// Samples per second of the flat rect-buffer walker over a 1024 x 1024
// buffer of three 8-bit bands, in memory order and across it; run by hand.
#include <benchmark/benchmark.h>

#include "ImaSimpleRectBufferIter.h"

namespace ima_rect_buffer_iter_benchmark {

void walk(benchmark::State &state, ImaLayout layout, std::int32_t order) {
  const DroskSmartPtr<ImaRectBuffer> buffer(
      new ImaRectBuffer(1024, 1024, 3, layout, ImaDataType(ImaDataType::UnsignedChar)));
  buffer->data();
  for (auto _ : state) {
    ImaSimpleRectBufferIter it(buffer, false, order);
    std::uint32_t sum = 0;
    while (!it.next()) {
      sum += *it.sample();
      it.position += it.innerStep;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1024 * 1024 * 3);
}

void pixelInterleavedInMemoryOrder(benchmark::State &state) { walk(state, PixelInterleaved, 6); }
void bandInterleavedInMemoryOrder(benchmark::State &state) { walk(state, BandInterleaved, 6); }
void pixelInterleavedColumnFirst(benchmark::State &state) { walk(state, PixelInterleaved, 1); }

BENCHMARK(pixelInterleavedInMemoryOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(bandInterleavedInMemoryOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(pixelInterleavedColumnFirst)->Unit(benchmark::kMillisecond);

}  // namespace ima_rect_buffer_iter_benchmark
