// The tone helper's analysis of one frame: a textured frame (edges found on
// an early pass) and a flat one (the threshold search runs every pass down
// to its minimum), at a preview size and at 24 megapixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "OrvToneHelperCapabilityImpl.h"

namespace tone_helper_benchmark {

struct Frame {
  std::vector<orvPixel_t> samples;
  OrvImageData record;
  Frame(std::int32_t width, std::int32_t height, bool flat) {
    samples.resize(static_cast<std::size_t>(width) * height * 3);
    std::size_t i = 0;
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) {
        const int grey = flat ? 1500 : 600 + (x * 37 + y * 11) % 1800 + ((x / 8 + y / 8) % 2) * 300;
        for (int b = 0; b < 3; ++b) samples[i++] = static_cast<orvPixel_t>(grey);
      }
    record.layout = ORV_PIXEL_INTERLEAVED;
    record.packing = ORV_SINGLE_16;
    record.width = width;
    record.height = height;
    record.nBands = 3;
    record.bitsPerPixel = 12;
    record.image = samples.data();
  }
};

void analyzeFrame(benchmark::State &state) {
  OrvToneHelperParams params;
  OrvDecisionTree tree;
  tree.nodes = {{8, 30.0f, 1, 2, -1}, {1, 0.0f, -1, -1, 2}, {1, 0.0f, -1, -1, 3}};
  params.DecisionTree = tree;
  OrvToneHelperCapabilityImpl helper(OrvScenePtr(), "", &params);
  const Frame frame(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)),
                    state.range(2) != 0);
  std::vector<std::int16_t> lut(4096);
  for (int v = 0; v < 4096; ++v) lut[static_cast<std::size_t>(v)] = static_cast<std::int16_t>(v + 50);
  for (auto _ : state) {
    const OrvErrorPtr error = helper.analyze(frame.record, nullptr, lut.data(), false);
    if (error) state.SkipWithError(error->getMessage());
    benchmark::DoNotOptimize(helper.m_results.threshold);
  }
  state.counters["threshold"] = helper.m_results.threshold;
}
BENCHMARK(analyzeFrame)
    ->Args({768, 512, 0})
    ->Args({768, 512, 1})
    ->Args({6000, 4000, 0})
    ->Args({6000, 4000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace tone_helper_benchmark

BENCHMARK_MAIN();
