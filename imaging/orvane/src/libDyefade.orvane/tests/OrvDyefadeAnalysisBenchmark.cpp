// The whole dye-fade analysis of one scene (the 3-band copy, pre-processor,
// Mxb fit, x-value prediction and tone scale) on an analysis image of the
// usual size, 200 x 130, at the default parameters. One core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "DyefadeTestImage.h"
#include "OrvDyefadeCapabilityImpl.h"

namespace orv_dyefade_analysis_benchmark {

// A faded picture: random brightness, each channel scaled, lifted and bent.
DyefadeTestImage fadedPicture(std::int32_t width, std::int32_t height) {
  DyefadeTestRandom random(13);
  std::vector<float> values(static_cast<std::size_t>(width) * height);
  for (auto &v : values) v = static_cast<float>(random.next(10, 245)) / 255.0f;
  DyefadeTestImage image(width, height, 12, [&](std::int32_t b, std::int32_t r, std::int32_t c) {
    const float v = values[static_cast<std::size_t>(r) * width + c];
    const float channel = b == 0 ? 0.95f * v + 0.02f : b == 1 ? 0.75f * std::pow(v, 1.15f) + 0.05f
                                                              : 0.6f * std::pow(v, 1.3f) + 0.08f;
    return static_cast<std::int16_t>(channel * 4095.0f);
  });
  image.record().metric = ORV_ROM12;
  return image;
}

void analyseScene(benchmark::State &state) {
  DyefadeTestImage image = fadedPicture(static_cast<std::int32_t>(state.range(0)),
                                        static_cast<std::int32_t>(state.range(1)));
  // Without a cache the implementation keeps the default parameters.
  OrvDyefadeCapabilityImpl impl{OrvScenePtr()};
  for (auto _ : state) {
    const OrvErrorPtr result = impl.analyze(OrvScenePtr(), image.record());
    benchmark::DoNotOptimize(result.get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

BENCHMARK(analyseScene)->Args({200, 130})->Unit(benchmark::kMillisecond);

}  // namespace orv_dyefade_analysis_benchmark
