// The defect engine's heaviest kernels on a 512 x 512 working image: the
// running median across rows and diagonals, and the inverse-distance fill
// of scattered specks; run by hand.
#include "DRbitPlane.h"
#include "DRfill.h"
#include "DRfilters.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int32_t kSide = 512;

std::vector<int16_t> noiseImage() {
  std::mt19937 rng(1);
  std::vector<int16_t> image(3 * kSide * kSide);
  for (auto& v : image) v = static_cast<int16_t>(rng() % 4096);
  return image;
}

void BM_MedianFilter(benchmark::State& state) {
  const int32_t window = static_cast<int32_t>(state.range(0));
  const int32_t direction = static_cast<int32_t>(state.range(1));
  const std::vector<int16_t> image = noiseImage();
  std::vector<int16_t> out(image.size());
  std::vector<uint64_t> block(DRmedianBlockSize(window) / 8 + 1);
  DRmedianInit(block.data(), window, 0);
  auto* median = reinterpret_cast<DRrunningMedian*>(block.data());
  for (auto _ : state) {
    DRmedianFilter(image.data(), kSide, kSide, median, window, direction, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 3 * kSide * kSide);
}
BENCHMARK(BM_MedianFilter)->Args({9, 0})->Args({9, 3})->Args({25, 0})->Unit(benchmark::kMillisecond);

void BM_InverseDistanceFill(benchmark::State& state) {
  const std::vector<int16_t> image = noiseImage();
  std::vector<int16_t> source(image.size()), target(image.size());
  const int32_t bytes = DRplaneBufferSize(kSide, kSide);
  std::vector<uint64_t> maskBlock(bytes / 8 + 1), nextBlock(bytes / 8 + 1), startBlock(bytes / 8 + 1);
  auto* start = reinterpret_cast<DRbitPlane*>(startBlock.data());
  auto* mask = reinterpret_cast<DRbitPlane*>(maskBlock.data());
  auto* next = reinterpret_cast<DRbitPlane*>(nextBlock.data());
  DRplaneCreate(start, kSide, kSide, 0, 1);
  DRplaneCreate(mask, kSide, kSide, 0, 1);
  DRplaneCreate(next, kSide, kSide, 0, 1);
  // Some 1,600 specks of 3 x 3 pixels.
  std::mt19937 rng(2);
  for (int i = 0; i < 1600; ++i) {
    const int32_t x = static_cast<int32_t>(rng() % (kSide - 3)), y = static_cast<int32_t>(rng() % (kSide - 3));
    DRplaneFillRect(start, x, y, x + 2, y + 2, 1);
  }
  for (auto _ : state) {
    source = image;
    DRplaneCopy(mask, start);
    DRfillParams params{source.data(), target.data(), 0, 4095, mask, next, nullptr, nullptr, kSide, kSide,
                        5, 5, 6, 3, 0, 0, 0};
    DRfillInverseDistance(&params);
    benchmark::DoNotOptimize(params.target);
  }
}
BENCHMARK(BM_InverseDistanceFill)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
