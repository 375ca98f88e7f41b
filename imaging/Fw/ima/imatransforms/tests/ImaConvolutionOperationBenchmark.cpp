// The "Convolution" operation end to end on a 24-megapixel (6000 x 4000)
// signed 16-bit image in 512 x 512 tiles, rendered into one buffer: a
// separable 5 x 5 kernel with EXTEND borders (the internal pad operation)
// and a general 5 x 5 kernel with COPY borders. Reported in megapixels per
// second of wall time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "ImaBufferSource.h"
#include "ImaConvolutionBenchmarkImage.h"
#include "ImaConvolutionOperation.h"
#include "SinkTestKit.h"
#include "TscGeneralKernel.h"
#include "TscSeparableKernel.h"
#include "imaRenderToBuffer.h"

namespace ima_convolution_operation_benchmark {

constexpr std::int32_t kWidth = 6000, kHeight = 4000;

DroskSmartPtr<ImaTransform> source() {
  return DroskSmartPtr<ImaTransform>(new ImaBufferSource(convolutionBenchmarkImage(kWidth, kHeight, 1), 512, 512));
}

void render(benchmark::State &state, const ConstDroskSmartPtr<TscKernel> &kernel, ImaPadOp::Pad pad) {
  const DroskSmartPtr<ImaTransform> op(new ImaConvolutionOperation(source(), kernel, pad, true));
  for (auto _ : state) {
    DroskSmartPtr<ImaRectBuffer> result;
    imaRenderToBuffer(result, op, DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0, sink_test_kit::newContext());
    if (result.isNull()) state.SkipWithError("nothing rendered");
    benchmark::DoNotOptimize(result.get());
  }
  state.counters["MP/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void separableExtend(benchmark::State &state) {
  const double taps[] = {0.0625, 0.25, 0.375, 0.25, 0.0625};
  render(state, ConstDroskSmartPtr<TscKernel>(new TscSeparableKernel(5, 5, taps, taps)), ImaPadOp::EXTEND);
}
void generalCopy(benchmark::State &state) {
  std::vector<double> cells(25, 1.0 / 26);
  cells[12] = 2.0 / 26;
  render(state, ConstDroskSmartPtr<TscKernel>(new TscGeneralKernel(5, 5, cells.data())), ImaPadOp::COPY);
}

BENCHMARK(separableExtend)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(generalCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace ima_convolution_operation_benchmark

BENCHMARK_MAIN();
