// The dye-fade pre-processing (autoCrop, autoGo, vari-curve and the table
// rewrite) of one analysis image of the usual size, 200 x 130, and of a
// larger one, 400 x 260, from a fresh copy each time. One core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "DyefadeTestImage.h"
#include "OrvDyefadePreProcessor.h"

namespace orv_dyefade_pre_processor_benchmark {

// A faded picture: random brightness, each channel bent and shifted its own way.
DyefadeTestImage pictureOf(std::int32_t width, std::int32_t height) {
  DyefadeTestRandom random(7);
  std::vector<float> values(static_cast<std::size_t>(width) * height);
  for (auto &v : values) v = static_cast<float>(random.next(10, 245));
  return DyefadeTestImage(width, height, 12, [&](std::int32_t b, std::int32_t r, std::int32_t c) {
    const float v = values[static_cast<std::size_t>(r) * width + c] / 255.0f;
    const float channel = b == 0 ? 0.9f * v + 0.05f : b == 1 ? std::pow(v, 0.8f) * 0.8f : std::pow(v, 1.2f);
    return static_cast<std::int16_t>(channel * 4000.0f);
  });
}

void preProcess(benchmark::State &state) {
  const DyefadeTestImage original = pictureOf(static_cast<std::int32_t>(state.range(0)),
                                              static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) {
    DyefadeTestImage image = original;
    OrvDyefadePreProcessor pre(image.record());
    const OrvErrorPtr result = pre.calculatePreProcessor();
    benchmark::DoNotOptimize(result.get());
    benchmark::DoNotOptimize(image.samples().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

BENCHMARK(preProcess)->Args({200, 130})->Args({400, 260})->Unit(benchmark::kMillisecond);

}  // namespace orv_dyefade_pre_processor_benchmark

BENCHMARK_MAIN();
