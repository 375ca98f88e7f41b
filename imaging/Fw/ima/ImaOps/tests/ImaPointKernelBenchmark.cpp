// The colour and point kernels on a 6000 x 4000 three-band image (24
// megapixels): the 3x3 matrix on signed 16-bit samples through the general,
// unrolled and fixed-point kernels, a 3 x 4096 look-up table on signed
// 16-bit samples, and the colour shift and contrast on unsigned 8-bit and
// signed 16-bit samples. Each computes the whole image as one rectangle on
// one thread (the caller's), or as three strips on three threads. Reported in megapixels
// per second of wall time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "ImaColorShiftOpT.h"
#include "ImaContrastOpT.h"
#include "ImaConvolutionBenchmarkImage.h"
#include "ImaLutOpT.h"
#include "ImaMatrixOp3x3TT.h"
#include "ImaMatrixOpI16p3Mmx.h"
#include "ImaMatrixOpTT.h"
#include "computeInStrips.h"

namespace ima_point_kernel_benchmark {

// These sizes make 24 million pixels, or 72 million samples, for each pass of a kernel.
constexpr std::int32_t kWidth = 6000, kHeight = 4000, kBands = 3;

template <class T>
DroskSmartPtr<Ima2DImage> image() {
  DroskSmartPtr<ImaRectBuffer> samples = convolutionBenchmarkImage(kWidth, kHeight, kBands);
  // The source image holds 16-bit samples, so the byte kernels need a converted copy. The shift by
  // 4 scales a 12-bit range to a byte range: 4095 >> 4 is 255.
  if constexpr (sizeof(T) == 1) {
    DroskSmartPtr<ImaRectBuffer> bytes(
        new ImaRectBuffer(kWidth, kHeight, kBands, PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
    const auto *from = reinterpret_cast<const short *>(samples->data());
    auto *to = reinterpret_cast<T *>(bytes->data());
    // Both buffers are walked as one flat array, which needs them to have the same sample order
    // without gaps between rows.
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(kWidth) * kHeight * kBands; ++i)
      to[i] = static_cast<T>(from[i] >> 4);
    samples = bytes;
  }
  return DroskSmartPtr<Ima2DImage>(new Ima2DImage(samples));
}

template <class T>
void run(benchmark::State &state, ImaImageOp &op) {
  const std::int32_t threads = static_cast<std::int32_t>(state.range(0));
  // The output is created and allocated before the timed loop, so the measurement covers the
  // kernel and not the memory request, and each iteration overwrites the same buffer.
  DroskSmartPtr<ImaRectBuffer> out(
      new ImaRectBuffer(kWidth, kHeight, kBands, PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
  out->allocate();
  for (auto _ : state) {
    computeInStrips(op, *out, threads);
    // Marks the result as used, so that the compiler cannot drop the computation.
    benchmark::DoNotOptimize(out->data());
  }
  // The value given is the work of one iteration, 24. The library multiplies it by the iteration
  // count and divides by the elapsed time, so a pass of 0.1 s reports 240.
  state.counters["MP/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

const ImaMatrix<double> &colourMatrix() {
  // Each row sums to 1, so equal inputs in the three bands stay equal and in range. The matrix is
  // built once and shared by the three matrix kernels, which keeps their figures comparable.
  static const ImaMatrix<double> m(3, 3, {0.8, 0.15, 0.05, 0.1, 0.85, 0.05, 0.02, 0.08, 0.9});
  return m;
}

void matrixGeneral(benchmark::State &state) {
  ImaMatrixOpTT<short, double> op(image<short>(), colourMatrix(), 3, 0, 4095, true);
  run<short>(state, op);
}
void matrix3x3(benchmark::State &state) {
  ImaMatrixOp3x3TT<short, double> op(image<short>(), colourMatrix(), 3, 0, 4095, true);
  run<short>(state, op);
}
void matrixPacked(benchmark::State &state) {
  ImaMatrixOpI16p3Mmx op(image<short>(), colourMatrix(), 3, 0, 4095, true);
  // Once the state is marked as skipped, the timed loop in run has no iterations, so the call
  // below does not execute the kernel.
  if (!op.isUsable()) state.SkipWithError("the matrix does not quantise");
  run<short>(state, op);
}
void lut3x4096(benchmark::State &state) {
  std::vector<short> entries(3 * 4096);
  // Since 7 and 4096 have no common factor, each block of 4096 entries holds each value from 0 to
  // 4095 exactly once, in scattered order.
  for (std::size_t k = 0; k < entries.size(); ++k) entries[k] = static_cast<short>((k * 7) % 4096);
  ImaLutOpT<short> op(image<short>(),
                      ConstDroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<short>(entries.data(), 3, 4096, Tsc1DLutT<short>::copy)));
  run<short>(state, op);
}
template <class T>
void colorShift(benchmark::State &state) {
  // The upper limit follows the sample type: 255 for bytes, 4095 for the 16-bit samples.
  ImaColorShiftOpT<T> op(image<T>(), {12, -7, 3}, 0, sizeof(T) == 1 ? 255 : 4095);
  run<T>(state, op);
}
template <class T>
void contrast(benchmark::State &state) {
  ImaContrastOpT<T> op(image<T>(), 1.2);
  run<T>(state, op);
}

// The argument is the number of threads that run passes on. Real time matters with three of them:
// the default clock counts the CPU time of the main thread and would miss the work done by the
// others.
BENCHMARK(matrixGeneral)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(matrix3x3)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(matrixPacked)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(lut3x4096)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(colorShift, unsigned char)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(colorShift, short)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(contrast, unsigned char)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(contrast, short)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace ima_point_kernel_benchmark

BENCHMARK_MAIN();
