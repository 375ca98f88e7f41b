// The defect engine's heaviest kernels on a 512 x 512 working image: the
// running median across rows and diagonals, and the inverse-distance fill
// of scattered specks; run by hand.
#include "DRbitPlane.h"
#include "DRcontext.h"
#include "DRfill.h"
#include "DRfilters.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int32_t kSide = 512;

// The fixed seed gives every run the same samples, so timings can be compared. The remainder keeps
// them in 0..4095, which fits int16_t.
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
  // Words of 64 bits give the block suitable alignment for the cast below. Dividing by 8 and
  // adding 1 never falls short: 20 bytes need 3 words, and 16 bytes get one to spare.
  std::vector<uint64_t> block(DRmedianBlockSize(window) / 8 + 1);
  // The block is sized and initialised for this window, so the filter must be called with the same
  // window. It is set up once and reused by every iteration.
  DRmedianInit(block.data(), window, 0);
  auto* median = reinterpret_cast<DRrunningMedian*>(block.data());
  for (auto _ : state) {
    DRmedianFilter(image.data(), kSide, kSide, median, window, direction, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 3 * kSide * kSide);
}
// The pairs are window and direction: the first two differ only in direction, the first and third
// only in window.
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
    // x is at most 508, so x + 2 is at most 510 and the speck stays inside the image; the same
    // holds for y.
    const int32_t x = static_cast<int32_t>(rng() % (kSide - 3)), y = static_cast<int32_t>(rng() % (kSide - 3));
    DRplaneFillRect(start, x, y, x + 2, y + 2, 1);
  }
  for (auto _ : state) {
    // Source and mask are restored in every iteration so that each fill starts from the same
    // pixels and marks; both copies are part of the measured time.
    source = image;
    DRplaneCopy(mask, start);
    // The struct is rebuilt each time because the fill updates it. Here the window is 5 x 5 with a
    // quorum of 6, or 3 at the border.
    DRfillParams params{source.data(), target.data(), 0, 4095, mask, next, nullptr, nullptr, kSide, kSide,
                        5, 5, 6, 3, 0, 0, 0};
    DRfillInverseDistance(&params);
    benchmark::DoNotOptimize(params.target);
  }
}
BENCHMARK(BM_InverseDistanceFill)->Unit(benchmark::kMillisecond);

// Interleaved 12-bit samples of a noisy background with scattered specks.
std::vector<uint16_t> specklePicture(int32_t w, int32_t h) {
  std::mt19937 rng(3);
  std::vector<uint16_t> p(3 * static_cast<size_t>(w) * h);
  // The background stays within 1800..1863, far below the 3600 of the specks.
  for (auto& v : p) v = static_cast<uint16_t>(1800 + rng() % 64);
  for (int i = 0; i < 400; ++i) {
    const int32_t x = static_cast<int32_t>(rng() % (w - 3)), y = static_cast<int32_t>(rng() % (h - 3));
    for (int32_t dy = 0; dy < 3; ++dy)
      for (int32_t dx = 0; dx < 3; ++dx)
        for (int b = 0; b < 3; ++b) p[3 * ((y + dy) * w + x + dx) + b] = 3600;
  }
  return p;
}

// Dust detection and repair of a whole 512 x 512 picture.
void BM_DustDetectAndFix(benchmark::State& state) {
  const int32_t filter = static_cast<int32_t>(state.range(0));
  const std::vector<uint16_t> picture = specklePicture(kSide, kSide);
  for (auto _ : state) {
    // DRfix repairs in place, so without a new copy later iterations would find a picture already
    // repaired.
    std::vector<uint16_t> p = picture;
    DRcontext c;
    DRinitDetect(&c, kSide, kSide, 2, 12, 0, 1, 2, 3, 0, kDRdefectDust, 1, kDRencodingRgb);
    DRsetRegion(&c, 0, 0, kSide - 1, kSide - 1);
    // The 0 after 0x1103 is that tag's value; only the last 0 closes the list.
    DRtune(&c, 0x1104, filter, 0x1103, 0, 0);
    DRdetect(&c, p.data());
    DRinitFix(&c, kSide, kSide, 2, 12, 0, 1, 2, 3, 0, kDRdefectDust, 1, kDRencodingRgb);
    DRfix(&c, p.data());
    DRrelease(&c);
    benchmark::DoNotOptimize(p.data());
  }
}
BENCHMARK(BM_DustDetectAndFix)->Arg(11)->Arg(23)->Unit(benchmark::kMillisecond);

// Line-scratch detection (two running-median passes) on a 2000 x 300 strip.
void BM_ScratchLineDetect(benchmark::State& state) {
  const int32_t w = 2000, h = 300;
  const std::vector<uint16_t> picture = specklePicture(w, h);
  for (auto _ : state) {
    DRcontext c;
    DRinitDetect(&c, w, h, 2, 12, 0, 1, 2, 3, 0, kDRdefectScratch, 1, kDRencodingRgb);
    DRsetRegion(&c, 0, 0, w - 1, h - 1);
    // Keep the decimal point: 90.0 is passed as a double, whereas 90 would be passed as an int.
    DRtune(&c, 0x3202, 90.0, 0);
    // The picture is shared by the iterations without a copy, so the cast relies on detection only
    // reading the samples.
    DRdetect(&c, const_cast<uint16_t*>(picture.data()));
    DRrelease(&c);
  }
}
BENCHMARK(BM_ScratchLineDetect)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
