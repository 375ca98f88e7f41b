// The Shasta engine's work per scene on a pair of analysis images (the
// analysis, the tone table, the secondary tables), and its pixel work on a
// 24-megapixel image with the chroma scaling on, without and with the
// pedestal split (filter and texture scaling on).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Shasta.h"
#include "ShastaTestImages.h"

namespace shasta_benchmark {

// A three-plane image with a luminance ramp and mild chroma.
IemTImage<short> imageOf(std::int32_t rows, std::int32_t cols) {
  return shastaLccImage(rows, cols, [](int p, int r, int c) {
    return p == 0 ? (r * 7 + c * 13) % 4096 : p == 1 ? (c % 200) - 100 : (r % 160) - 80;
  });
}

void analysisAndTables(benchmark::State &state) {
  const IemTImage<short> average = imageOf(24, 36);
  const IemTImage<short> sampled = imageOf(24, 36);
  for (auto _ : state) {
    Shasta engine;
    engine.analyze(average, sampled, 1550, 600, 650, 2358);
    engine.generateToneLut();
    engine.generateOtherLuts();
    benchmark::DoNotOptimize(engine.results.ataLut.data());
  }
}
BENCHMARK(analysisAndTables)->Unit(benchmark::kMillisecond);

void runApply(benchmark::State &state, bool filterOn) {
  const IemTImage<short> average = imageOf(24, 36);
  Shasta engine;
  engine.analyze(average, average, 1550, 600, 650, 2358);
  engine.generateToneLut();
  engine.generateOtherLuts();
  engine.results.bFilterOn = filterOn;
  engine.results.bAtaOn = filterOn;
  engine.results.bAstOn = true;
  const IemTImage<short> source = imageOf(4000, 6000);
  for (auto _ : state) {
    state.PauseTiming();
    IemTImage<short> image(3, 4000, 6000);
    for (std::int32_t p = 0; p < 3; ++p)
      for (std::int32_t r = 0; r < 4000; ++r)
        std::copy(source.getTPlane(p).getRow(r), source.getTPlane(p).getRow(r) + 6000, image.getTPlane(p).getRow(r));
    state.ResumeTiming();
    engine.apply(image);
    benchmark::DoNotOptimize(image.getTPlane(0).getRow(0));
  }
}

void applyWithChromaScaling(benchmark::State &state) { runApply(state, false); }
BENCHMARK(applyWithChromaScaling)->Unit(benchmark::kMillisecond)->Iterations(3);

void applyWithTheFilterOn(benchmark::State &state) { runApply(state, true); }
BENCHMARK(applyWithTheFilterOn)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace shasta_benchmark

BENCHMARK_MAIN();
