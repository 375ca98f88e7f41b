// The separable convolution kernels on a 6000 x 4000 signed 16-bit image:
// 5 x 5 and 9 x 9 Gaussian-like kernels, fixed point and double, one and
// three bands, and the double-precision unsharp mask over them, computed
// as one rectangle on one thread, or as six strips on six threads. Reported in megapixels per second of wall time; on one
// thread the CPU time column is the work alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "ImaConvolutionBenchmarkImage.h"
#include "ImaConvolutionSeparableOpT.h"
#include "ImaConvolutionSeparableOpT_int.h"
#include "ImaConvolutionUnsharpMaskOpT_old.h"
#include "TscSeparableKernel.h"
#include "computeInStrips.h"

namespace ima_convolution_separable_benchmark {

constexpr std::int32_t kWidth = 6000, kHeight = 4000;

ConstDroskSmartPtr<TscKernel> gaussian(std::int32_t n) {
  std::vector<double> taps(static_cast<std::size_t>(n));
  double sum = 0;
  for (std::int32_t i = 0; i < n; ++i) sum += taps[i] = std::exp(-(i - n / 2) * (i - n / 2) / (n * 0.5));
  for (double &t : taps) t /= sum;
  return ConstDroskSmartPtr<TscKernel>(new TscSeparableKernel(n, n, taps.data(), taps.data()));
}

DroskSmartPtr<Ima2DImage> image(std::int32_t bands) {
  return DroskSmartPtr<Ima2DImage>(new Ima2DImage(convolutionBenchmarkImage(kWidth, kHeight, bands)));
}

template <class Op>
void measure(benchmark::State &state, Op &op, std::int32_t bands, std::int32_t threads) {
  ImaOutputInfo info;
  if (!op.getOutputInfo(info, 0)) state.SkipWithError("the kernel cannot describe its output");
  DroskSmartPtr<ImaRectBuffer> out(
      new ImaRectBuffer(kWidth, kHeight, bands, PixelInterleaved, ImaDataType(typeid(short), sizeof(short))));
  out->allocate();
  for (auto _ : state) {
    computeInStrips(op, *out, threads);
    benchmark::DoNotOptimize(out->data());
  }
  state.counters["MP/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

template <class Op>
void run(benchmark::State &state, std::int32_t threads) {
  const std::int32_t n = static_cast<std::int32_t>(state.range(0)), bands = static_cast<std::int32_t>(state.range(1));
  Op op(image(bands), gaussian(n), false, true, true, true, short(0), short(4095));
  measure(state, op, bands, threads);
}

void fixedPoint(benchmark::State &state) { run<ImaConvolutionSeparableOpT_int<short>>(state, 1); }
void fixedPointSixThreads(benchmark::State &state) { run<ImaConvolutionSeparableOpT_int<short>>(state, 6); }
void doubleTables(benchmark::State &state) { run<ImaConvolutionSeparableOpT<short>>(state, 1); }
void unsharpRing(benchmark::State &state) {
  const std::int32_t n = static_cast<std::int32_t>(state.range(0)), bands = static_cast<std::int32_t>(state.range(1));
  ImaConvolutionUnsharpMaskOpT_old<short, double, double> op(image(bands), gaussian(n), 1.5, false, true, true, 0, 4095);
  measure(state, op, bands, 1);
}

BENCHMARK(fixedPoint)->ArgsProduct({{5, 9}, {1, 3}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fixedPointSixThreads)->ArgsProduct({{5, 9}, {1, 3}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(doubleTables)->ArgsProduct({{5, 9}, {1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(unsharpRing)->ArgsProduct({{5, 9}, {1}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace ima_convolution_separable_benchmark

BENCHMARK_MAIN();
