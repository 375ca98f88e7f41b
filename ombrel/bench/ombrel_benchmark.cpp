// Seconds per frame of the host build of the defect correction: one
// 24-megapixel 14-bit frame (6000 × 4000) with scattered dust, corrected in
// place, and the defect count of the same frame. Run by hand, never by ctest.
#include <benchmark/benchmark.h>

#include <vector>

#include "ombrel_api.h"
#include "ombrel_frames.h"

namespace {

ombrel::testing::Frame dusty_frame(int32_t width, int32_t height) {
  ombrel::testing::FrameSpec spec(width, height, 14, 0.1);
  for (int i = 0; i < 4000; ++i)
    spec.marks.push_back({(i * 97) % width, (i * 31) % height, i % 3, 0.3 + 0.01 * (i % 50)});
  return ombrel::testing::Frame(spec);
}

void BM_CorrectFrame(benchmark::State &state) {
  const int32_t width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
  const ombrel::testing::Frame original = dusty_frame(width, height);
  ombrel::OmbrelEngine *engine = ombrel::begin(101, ombrel::testing::static_record());
  for (auto _ : state) {
    state.PauseTiming();
    ombrel::testing::Frame frame = original;
    state.ResumeTiming();
    ombrel::process(engine, ombrel::testing::dynamic_record(width, height), frame.planes());
    benchmark::DoNotOptimize(frame.samples().data());
  }
  ombrel::end(engine);
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(width) * height, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CorrectFrame)->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CountDefects(benchmark::State &state) {
  ombrel::testing::Frame frame = dusty_frame(6000, 4000);
  ombrel::OmbrelEngine *engine = ombrel::begin(101, ombrel::testing::static_record());
  uint32_t total = 0, defects = 0;
  for (auto _ : state)
    ombrel::defect_count(engine, ombrel::testing::dynamic_record(6000, 4000), frame.planes(), &total, &defects);
  ombrel::end(engine);
  state.counters["defects"] = defects;
}
BENCHMARK(BM_CountDefects)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
