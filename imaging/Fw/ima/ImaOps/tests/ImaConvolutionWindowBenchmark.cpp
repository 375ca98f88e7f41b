// The whole-window convolution kernels and the four-lane separable kernel
// on a 6000 x 4000 signed 16-bit image, one thread, one rectangle: general
// 5 x 5 and 3 x 3 kernels, the 3 x 3 kernel, a sparse 5 x 5 kernel of 8
// non-zero cells, and the four-lane 5 x 5 separable kernel on three bands.
// Reported in megapixels per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "DroskEnv.h"
#include "ImaConvolution3x3OpT.h"
#include "ImaConvolutionBenchmarkImage.h"
#include "ImaConvolutionOpT.h"
#include "ImaConvolutionSeparableOpI16p3Mmx.h"
#include "ImaConvolutionSparseOpTT.h"
#include "TscGeneralKernel.h"
#include "TscSeparableKernel.h"

namespace ima_convolution_window_benchmark {

constexpr std::int32_t kWidth = 6000, kHeight = 4000;

DroskSmartPtr<Ima2DImage> image(std::int32_t bands) {
  return DroskSmartPtr<Ima2DImage>(new Ima2DImage(convolutionBenchmarkImage(kWidth, kHeight, bands)));
}

// An n x n kernel that is not separable: every cell 1 + (i * 7 + j) mod 5,
// normalised; `every` > 1 keeps one cell in `every`.
ConstDroskSmartPtr<TscKernel> general(std::int32_t n, std::int32_t every) {
  std::vector<double> values(static_cast<std::size_t>(n * n), 0.0);
  double sum = 0;
  for (std::int32_t i = 0; i < n * n; i += every) sum += values[i] = 1 + (i * 7 + i / n) % 5;
  for (double &v : values) v /= sum;
  return ConstDroskSmartPtr<TscKernel>(new TscGeneralKernel(n, n, values.data()));
}

void run(benchmark::State &state, ImaImageOp &op, std::int32_t bands) {
  ImaOutputInfo info;
  if (!op.getOutputInfo(info, 0)) state.SkipWithError("the kernel cannot describe its output");
  DroskSmartPtr<ImaRectBuffer> out(
      new ImaRectBuffer(kWidth, kHeight, bands, PixelInterleaved, ImaDataType(typeid(short), sizeof(short))));
  out->allocate();
  for (auto _ : state) {
    op.genRect(*out, 0);
    benchmark::DoNotOptimize(out->data());
  }
  state.counters["MP/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void generalKernel(benchmark::State &state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  ImaConvolutionOpT<short> op(image(1), general(n, 1), false, true, true, true, 0, 4095);
  run(state, op, 1);
}
void threeByThree(benchmark::State &state) {
  ImaConvolution3x3OpT<short> op(image(1), general(3, 1), false, true, true, true, 0, 4095);
  run(state, op, 1);
}
void sparse(benchmark::State &state) {
  ImaConvolutionSparseOpTT<short, short> op(image(1), general(5, 3), false, true, true, true, 0, 4095);
  run(state, op, 1);
}
void fourLaneSeparable(benchmark::State &state) {
  DroskEnv::set(u"Platform", u"INTEL_MMX");
  const double taps[] = {0.0625, 0.25, 0.375, 0.25, 0.0625};
  ImaConvolutionSeparableOpI16p3Mmx op(image(3),
                                       ConstDroskSmartPtr<TscKernel>(new TscSeparableKernel(5, 5, taps, taps)), false,
                                       true, true, true, 0, 4095);
  run(state, op, 3);
}

BENCHMARK(generalKernel)->Arg(5)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(threeByThree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sparse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fourLaneSeparable)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace ima_convolution_window_benchmark

BENCHMARK_MAIN();
