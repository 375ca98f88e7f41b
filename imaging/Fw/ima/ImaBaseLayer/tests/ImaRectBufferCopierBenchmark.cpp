// Samples per second of the rect-buffer copy over 1024 x 1024 x 3; run by
// hand.
#include <benchmark/benchmark.h>

#include "ImaRectBuffer.h"

namespace ima_rect_buffer_copier_benchmark {

// The type arguments are raw ImaDataType codes; the callers below pass 0 for unsigned bytes, 1 for
// signed 16-bit integers and 3 for floats.
void copy(benchmark::State &state, ImaLayout fromLayout, std::int32_t fromType, ImaLayout toLayout,
          std::int32_t toType) {
  const DroskSmartPtr<ImaRectBuffer> source(new ImaRectBuffer(1024, 1024, 3, fromLayout, ImaDataType(fromType)));
  const DroskSmartPtr<ImaRectBuffer> destination(new ImaRectBuffer(1024, 1024, 3, toLayout, ImaDataType(toType)));
  // A rect buffer allocates its bytes on the first data() call, not in its constructor. Asking for
  // both blocks here keeps that allocation out of the timed loop.
  source->data();
  destination->data();
  for (auto _ : state) destination->copyFrom(*source, destination->getRect());
  // An item is one band sample, so each iteration counts 1024 * 1024 * 3 = 3145728 of them. The
  // iteration count comes first in the product, which keeps the multiplication in its 64-bit type.
  state.SetItemsProcessed(state.iterations() * 1024 * 1024 * 3);
}

void interleavedToBandSequential(benchmark::State &state) { copy(state, PixelInterleaved, 0, BandInterleaved, 0); }
void bytesToFloats(benchmark::State &state) { copy(state, PixelInterleaved, 0, PixelInterleaved, 3); }
void shortsToBytes(benchmark::State &state) { copy(state, PixelInterleaved, 1, PixelInterleaved, 0); }
void sameLayoutBlockMove(benchmark::State &state) { copy(state, PixelInterleaved, 0, PixelInterleaved, 0); }

BENCHMARK(interleavedToBandSequential)->Unit(benchmark::kMillisecond);
BENCHMARK(bytesToFloats)->Unit(benchmark::kMillisecond);
BENCHMARK(shortsToBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(sameLayoutBlockMove)->Unit(benchmark::kMillisecond);

}  // namespace ima_rect_buffer_copier_benchmark
BENCHMARK_MAIN();
