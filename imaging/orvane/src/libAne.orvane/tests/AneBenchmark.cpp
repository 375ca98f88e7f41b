// Noise estimation of one 6000 x 4000 (24 MP) 3-band 16-bit image with the
// default settings (cubic predictor on every pixel, 8 bins, the masking
// pass): sampling and the roll-wide estimate, each timed, and the
// process's peak resident memory beyond what it held before the image
// (the image itself, 137 MiB, included); then the estimate over a roll of 36
// frames. One core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "Ane.h"
#include "aneSampleAndResidual.h"
#include "benchmarkPicture.h"

namespace ane_benchmark {

constexpr std::int32_t kWidth = 6000, kHeight = 4000;

// Smooth ramps in the 12-bit range with uniform noise of a few codes.
IemTImage<short> pictureOf() {
  IemTImage<short> image(3, kHeight, kWidth);
  std::uint32_t state = 12345;
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < kHeight; ++y) {
      short *row = image.getTPlane(b).getRow(y);
      for (std::int32_t x = 0; x < kWidth; ++x) {
        state = state * 1664525u + 1013904223u;
        const std::int32_t base = x < kWidth / 2 ? 300 + y * 3 / 4 : 3900 - x / 2;
        row[x] = static_cast<short>(base + static_cast<std::int32_t>(state >> 28) - 8);
      }
    }
  return image;
}

void estimate(benchmark::State &state) {
  const double before = benchmark_picture::residentMiB();
  const IemTImage<short> image = pictureOf();
  const AneParams params;
  double sampling = 0.0, estimating = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    IemTImage<short> samples, residuals;
    aneSampleAndResidual(image, params.rowSampling, params.colSampling, samples, residuals, params.filterMode,
                         params.useAvg, params.filterSize);
    const auto sampled = std::chrono::steady_clock::now();
    Ane ane;
    ane.configure(params);
    ane.estimateNoise({samples}, {residuals});
    benchmark::DoNotOptimize(ane.getResults().table[1].get(0));
    const auto done = std::chrono::steady_clock::now();
    sampling += std::chrono::duration<double>(sampled - start).count();
    estimating += std::chrono::duration<double>(done - sampled).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["sampling_s"] = sampling / runs;
  state.counters["estimate_s"] = estimating / runs;
  state.counters["peak_MiB"] = benchmark_picture::residentMiB() - before;
}
BENCHMARK(estimate)->Unit(benchmark::kMillisecond)->Iterations(3);

// The roll-wide estimate over a roll of 36 such frames. The frames share one
// frame's sample and residual planes (handles to the same data), so the run
// holds the memory of one frame while the estimate does the work of 36:
// every frame's histograms and colour mask are its own pass.
void estimateRoll(benchmark::State &state) {
  constexpr std::size_t kFrames = 36;
  const AneParams params;
  IemTImage<short> samples, residuals;
  {
    const IemTImage<short> image = pictureOf();
    aneSampleAndResidual(image, params.rowSampling, params.colSampling, samples, residuals, params.filterMode,
                         params.useAvg, params.filterSize);
  }
  const Ane::Images rollSamples(kFrames, samples), rollResiduals(kFrames, residuals);
  for (auto _ : state) {
    Ane ane;
    ane.configure(params);
    ane.estimateNoise(rollSamples, rollResiduals);
    benchmark::DoNotOptimize(ane.getResults().table[1].get(0));
  }
  state.counters["frames"] = static_cast<double>(kFrames);
}
BENCHMARK(estimateRoll)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace ane_benchmark

BENCHMARK_MAIN();
