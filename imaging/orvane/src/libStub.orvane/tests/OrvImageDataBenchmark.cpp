// The analysis image's block averages and layout copies at the size of a
// full scan frame, 1536 x 1024 pixels of three bands.
#include <benchmark/benchmark.h>

#include "OrvImageData.h"

namespace orv_image_data_benchmark {

constexpr std::int32_t kWidth = 1536;
constexpr std::int32_t kHeight = 1024;

// The returned record carries a raw buffer that the caller must free with releaseMemory(). The
// samples repeat a 12-bit ramp: index 585 gives 4095 and index 586 gives 4102 % 4096 = 6.
OrvImageData frame(OrvImageLayout layout, std::int32_t width = kWidth, std::int32_t height = kHeight) {
  OrvImageData record;
  record.layout = layout;
  record.packing = ORV_SINGLE_16;
  record.width = width;
  record.height = height;
  record.nBands = 3;
  record.bitsPerPixel = 12;
  record.allocateMemory();
  for (std::int64_t i = 0; i < record.bufferSamples(); ++i) record.image[i] = static_cast<orvPixel_t>(i * 7 % 4096);
  return record;
}

void BM_BlockAverage(benchmark::State &state) {
  const auto factor = static_cast<std::int32_t>(state.range(0));
  OrvImageData source = frame(ORV_PIXEL_INTERLEAVED);
  // Both sizes must divide by the factor, since blockAverage refuses a scale that is not an
  // integer. Factors 2 and 8 give 768 x 512 and 192 x 128.
  OrvImageData target = frame(ORV_BAND_INTERLEAVED, kWidth / factor, kHeight / factor);
  for (auto _ : state) {
    OrvErrorPtr error = source.blockAverage(target, nullptr, nullptr);
    benchmark::DoNotOptimize(target.image);
  }
  // Counts source samples, 4718592 in each iteration, so the rates of the two factors compare
  // directly.
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight * 3);
  source.releaseMemory();
  target.releaseMemory();
}
BENCHMARK(BM_BlockAverage)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

// 0: pixel- to band-interleaved, 1: line- to band-interleaved, 2: band- to
// pixel-interleaved, 3: band-interleaved to a plane image.
void BM_LayoutCopy(benchmark::State &state) {
  const auto kind = state.range(0);
  OrvImageData source = frame(kind == 0 ? ORV_PIXEL_INTERLEAVED : kind == 1 ? ORV_LINE_INTERLEAVED : ORV_BAND_INTERLEAVED);
  // Starts without a buffer, which the copy has to supply. For kind 3 it stays that way, and
  // releaseMemory() accepts a null image.
  OrvImageData target;
  IemTImage<short> planes;
  for (auto _ : state) {
    OrvErrorPtr error = kind == 3   ? source.copyToIemImage(planes)
                        : kind == 2 ? source.copyToPixelInterleaved(target)
                                    : source.copyToBandInterleaved(target);
    benchmark::DoNotOptimize(target.image);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight * 3);
  source.releaseMemory();
  target.releaseMemory();
}
// DenseRange includes both ends, so all four kinds run.
BENCHMARK(BM_LayoutCopy)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace orv_image_data_benchmark

BENCHMARK_MAIN();
