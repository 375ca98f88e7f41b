// The Nra kernel on a 24-megapixel three-band 16-bit picture (6000 x 4000)
// on one thread: padding, the three bands filtered with the per-pixel or
// the row kernel, the copy out; run by hand.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "DroskEnv.h"
#include "Ima2DImage.h"
#include "ImaNraOp.h"
#include "Tsc1DLutT.h"
#include "benchmarkPicture.h"

namespace ima_nra_operation_benchmark {

constexpr std::int32_t kWidth = 6000, kHeight = 4000;

void nraKernel(benchmark::State &state) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  const bool fast = state.range(1) != 0;
  DroskEnv::set(u"Platform", fast ? u"INTEL_MMX" : u"INTEL_PC");
  const DroskSmartPtr<Ima2DImage> input(new Ima2DImage(benchmark_picture::pictureOf(kWidth, kHeight)));
  std::vector<float> noise(3 * 4096, 12.0f);
  const ConstDroskSmartPtr<Tsc1DLut> table(new Tsc1DLutT<float>(noise.data(), 3, 4096, Tsc1DLutT<float>::copy));
  ImaRectBuffer output(kWidth, kHeight, 3, PixelInterleaved, ImaDataType(ImaDataType::Short));
  output.allocate();
  for (auto _ : state) {
    ImaNraOp<short> op(input, table, n, 0, 4095, 1.0f);
    op.genRect(output, 0);
    benchmark::DoNotOptimize(output.data());
  }
  DroskEnv::set(u"Platform", u"INTEL_MMX");
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                                              benchmark::Counter::kIsRate);
  state.counters["peak MiB"] = benchmark_picture::residentMiB();
}
BENCHMARK(nraKernel)
    ->ArgsProduct({{5, 11, 17}, {0, 1}})
    ->ArgNames({"N", "fast"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace ima_nra_operation_benchmark

BENCHMARK_MAIN();
