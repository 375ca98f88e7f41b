// Throughput of the EBP step and of the Quorix 2.4 conversion on a
// 24-megapixel frame (6000 × 4000), on one worker and on all of them.
// Reported as megapixels per second of wall time.
#include <benchmark/benchmark.h>
#include <tbb/info.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "ebp.h"
#include "quorix24.h"

namespace korvel {
namespace {

constexpr std::size_t kWidth = 6000;
constexpr std::size_t kHeight = 4000;
constexpr double kMegapixels = kWidth * kHeight / 1e6;

// A smooth scene with blocks of colour and grain, so every stage has work.
float scene(std::size_t x, std::size_t y, std::size_t ch, std::mt19937 &rng) {
  std::normal_distribution<float> grain(0.0f, 0.01f);
  const float base = 0.15f + 0.6f * static_cast<float>(x) / kWidth + ((x / 300 + y / 200) % 3 == 0 ? 0.15f : 0.0f);
  const float tint[3] = {1.05f, 1.0f, 0.88f};
  return std::clamp(base * tint[ch] + grain(rng), 0.0f, 1.0f);
}

const std::vector<std::uint16_t> &frame16() {
  static const std::vector<std::uint16_t> frame = [] {
    std::mt19937 rng(1);
    std::vector<std::uint16_t> f(kWidth * kHeight * 3);
    for (std::size_t y = 0; y < kHeight; ++y)
      for (std::size_t x = 0; x < kWidth; ++x)
        for (std::size_t ch = 0; ch < 3; ++ch)
          f[(y * kWidth + x) * 3 + ch] = static_cast<std::uint16_t>(scene(x, y, ch, rng) * 65535.0f);
    return f;
  }();
  return frame;
}

const std::vector<WorkingRow> &frame_rows() {
  static const std::vector<WorkingRow> rows = [] {
    std::mt19937 rng(2);
    std::vector<WorkingRow> r(kHeight, WorkingRow(3 * kWidth));
    for (std::size_t y = 0; y < kHeight; ++y)
      for (std::size_t x = 0; x < kWidth; ++x)
        for (std::size_t ch = 0; ch < 3; ++ch) r[y][3 * x + ch] = 600.0f + scene(x, y, ch, rng) * 2800.0f;
    return r;
  }();
  return rows;
}

int threads_of(const benchmark::State &state) {
  return state.range(0) == 0 ? tbb::info::default_concurrency() : static_cast<int>(state.range(0));
}

void report(benchmark::State &state) {
  state.counters["MP/s"] =
      benchmark::Counter(kMegapixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = threads_of(state);
}

void BM_EbpProcess(benchmark::State &state) {
  const std::vector<std::uint16_t> &source = frame16();
  std::vector<std::uint16_t> frame(source.size());
  tbb::task_arena arena(threads_of(state));
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(source.begin(), source.end(), frame.begin());
    state.ResumeTiming();
    arena.execute([&] {
      benchmark::DoNotOptimize(ebp_process(frame.data(), frame.size(), kWidth, kHeight, false, 2.0));
    });
  }
  report(state);
}

void BM_Quorix24Convert(benchmark::State &state) {
  const std::vector<WorkingRow> &rows = frame_rows();
  quorix24_lut();  // the once-per-process table build is not part of a conversion
  tbb::task_arena arena(threads_of(state));
  for (auto _ : state) {
    arena.execute([&] {
      Image16 image = quorix24_convert(rows, true);
      benchmark::DoNotOptimize(image.data);
    });
  }
  report(state);
}

// 1 worker, then all of them (0).
BENCHMARK(BM_EbpProcess)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Quorix24Convert)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace korvel

BENCHMARK_MAIN();
