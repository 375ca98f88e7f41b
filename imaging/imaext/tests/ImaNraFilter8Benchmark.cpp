// The star-window sigma filter on one band of a 2-megapixel frame (a
// 24-megapixel RGB frame is 36 such bands), per-pixel and row kernels,
// windows of 5, 11 and 17; run by hand.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ImaNraFilter8.h"

namespace ima_nra_filter8_benchmark {

constexpr std::int32_t kWidth = 1732, kHeight = 1155;

void filterBand(benchmark::State &state) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  const bool fast = state.range(1) != 0;
  const std::int32_t line = kWidth + n - 1;
  std::vector<std::int16_t> source(static_cast<std::size_t>(line) * (kHeight + n - 1));
  std::mt19937 random(7);
  std::uniform_int_distribution<int> noise(-60, 60);
  for (std::size_t i = 0; i < source.size(); ++i)
    source[i] = static_cast<std::int16_t>(2000 + (i % line < static_cast<std::size_t>(line / 2) ? 0 : 800) + noise(random));
  const std::vector<std::int16_t> sigma(4096, 40);
  std::vector<std::int16_t> buffer;
  for (auto _ : state) {
    state.PauseTiming();
    buffer = source;
    state.ResumeTiming();
    ImaNraFilter8 filter;
    filter.init(n, 1, line, sigma.data(), 4096, buffer.data());
    filter.filterBand(kWidth, kHeight, fast);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(filterBand)
    ->ArgsProduct({{5, 11, 17}, {0, 1}})
    ->ArgNames({"N", "fast"})
    ->Unit(benchmark::kMillisecond);

}  // namespace ima_nra_filter8_benchmark

BENCHMARK_MAIN();
