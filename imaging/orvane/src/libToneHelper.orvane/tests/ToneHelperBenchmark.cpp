// The tone helper's analysis of one frame: a textured frame (edges found on
// an early pass) and a flat one (the threshold search runs every pass down
// to its minimum), at a preview size and at 24 megapixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "OrvToneHelperCapabilityImpl.h"
#include "ToneHelperFrames.h"

namespace tone_helper_benchmark {

void analyzeFrame(benchmark::State &state) {
  OrvToneHelperParams params;
  OrvDecisionTree tree;
  tree.nodes = {{8, 30.0f, 1, 2, -1}, {1, 0.0f, -1, -1, 2}, {1, 0.0f, -1, -1, 3}};
  params.DecisionTree = tree;
  OrvToneHelperCapabilityImpl helper(OrvScenePtr(), "", &params);
  const bool flat = state.range(2) != 0;
  const tone_helper_frames::GreyFrame frame(
      static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)),
      [flat](std::int32_t x, std::int32_t y) {
        return flat ? 1500 : 600 + (x * 37 + y * 11) % 1800 + ((x / 8 + y / 8) % 2) * 300;
      });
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
