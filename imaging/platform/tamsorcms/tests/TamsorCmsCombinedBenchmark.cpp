// A combined transform of the project's two render device links (sRGB to
// linear light and back) over a 3000 x 2000 picture of interleaved 16-bit
// RGB, row after row, and the same picture 4 pixels wide and 1.5 million
// rows tall, where what a row costs beyond its pixels shows. Megapixels per
// second on one core; run by hand.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TamsorCms.h"

namespace tamsorcms_combined_benchmark {

JxHandle transformOf(JxHandle context, const std::filesystem::path &path) {
  JxHandle profile = 0, xform = 0;
  if (JxProfileLoadProfile(context, path.string().c_str(), 0, &profile) != 0) return 0;
  JxXformGet(profile, 0, 1, &xform);
  JxProfileFree(&profile);
  return xform;
}

void combined(benchmark::State &state) {
  const std::int32_t columns = static_cast<std::int32_t>(state.range(0)), rows = 6000000 / columns;
  JxHandle context = 0;
  JxInitialize(&context, 0, 0);
  const std::filesystem::path render = std::filesystem::path(KORVEL_ASSETS_DIR) / "oem" / "orvane";
  const JxHandle steps[2] = {transformOf(context, render / "deRender" / "sRGB-to-linear.icc"),
                             transformOf(context, render / "reRender" / "linear-to-sRGB.icc")};
  JxHandle chain = 0;
  std::int32_t failing = 0;
  if (steps[0] == 0 || steps[1] == 0 || JxCombineXforms(2, steps, &chain, &failing, 0, 0) != 0) {
    state.SkipWithError("the render profiles could not be combined");
    return;
  }
  std::vector<std::uint16_t> source(static_cast<std::size_t>(columns) * rows * 3), result(source.size());
  std::uint32_t seed = 12345;
  for (std::uint16_t &sample : source) sample = static_cast<std::uint16_t>((seed = seed * 1664525u + 1013904223u) >> 16);
  JxImageLayout in = {JxSample16, columns, rows, 6, 6 * columns, 3, {}};
  JxImageLayout out = in;
  for (std::int32_t c = 0; c < 3; ++c) {
    in.channel[c] = &source[c];
    out.channel[c] = &result[c];
  }
  for (auto _ : state) {
    JxEvaluate(chain, &in, &out, nullptr, nullptr);
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["MP/s"] = benchmark::Counter(6.0, benchmark::Counter::kIsIterationInvariantRate);
  JxXformFree(&chain);
  for (JxHandle step : steps) JxXformFree(&step);
  JxTerminate(&context);
}
BENCHMARK(combined)->Arg(3000)->Arg(4)->ArgNames({"columns"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace tamsorcms_combined_benchmark

BENCHMARK_MAIN();
