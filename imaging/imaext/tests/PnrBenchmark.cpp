// The pyramid noise reduction on a 6000 x 4000 16-bit RGB image, window 5:
// one request to a fresh kernel (the whole image computed once) by mode
// and level count, and a render of the whole image through a graph in
// 256 x 256 tiles, whose tiles the kernel serves from its one result.
// Reports megapixels per second and the peak resident memory beyond what
// the process held before (input and output buffers included, 137 MiB
// each).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <vector>

#include "Ima2DImage.h"
#include "ImaBufferSource.h"
#include "ImaPnrOp.h"
#include "ImaPnrOperation.h"
#include "ImaRenderContext.h"
#include "Tsc1DLutT.h"
#include "imaRenderToBuffer.h"

namespace pnr_benchmark {

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Table = ConstDroskSmartPtr<Tsc1DLut>;

constexpr std::int32_t kWidth = 6000, kHeight = 4000;

double residentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Soft gradients with noise of about 30 code values, in 12-bit codes.
Buffer pictureOf() {
  Buffer picture(new ImaRectBuffer(kWidth, kHeight, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  auto *data = reinterpret_cast<std::int16_t *>(picture->data());
  std::uint32_t state = 12345;
  for (std::int32_t y = 0; y < kHeight; ++y)
    for (std::int32_t x = 0; x < kWidth; ++x) {
      const std::int32_t base = x < kWidth / 2 ? 600 + y / 2 : 3400 - x / 4;
      for (std::int32_t band = 0; band < 3; ++band) {
        state = state * 1664525u + 1013904223u;
        *data++ = static_cast<std::int16_t>(base + band * 40 + static_cast<std::int32_t>(state >> 26) - 32);
      }
    }
  return picture;
}

// Sigma rising with the code value, a little per band.
Table noiseTable() {
  std::vector<float> sigmas(3 * 4096);
  for (std::int32_t band = 0; band < 3; ++band)
    for (std::int32_t z = 0; z < 4096; ++z) sigmas[band * 4096 + z] = 12.0f + z / 200.0f + band * 2.0f;
  return Table(new Tsc1DLutT<float>(sigmas.data(), 3, 4096, Tsc1DLutT<float>::copy));
}

ImaPnrSettings settingsOf(benchmark::State &state) {
  ImaPnrSettings settings;
  settings.mode = static_cast<std::int32_t>(state.range(0));
  settings.pyrLevels = static_cast<std::int32_t>(state.range(1));
  return settings;
}

void megapixels(benchmark::State &state) {
  state.counters["MP_per_s"] = benchmark::Counter(kWidth * kHeight / 1.0e6 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

void oneRequest(benchmark::State &state) {
  const double before = residentMiB();
  const Buffer output(new ImaRectBuffer(kWidth, kHeight, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  const DroskSmartPtr<Ima2DImage> image(new Ima2DImage(pictureOf()));
  const Table table = noiseTable();
  const ImaPnrSettings settings = settingsOf(state);
  for (auto _ : state) {
    ImaPnrOp<short> kernel(image, table, settings);
    kernel.genRect(*output, 0);
    benchmark::DoNotOptimize(output->data());
  }
  megapixels(state);
  state.counters["peak_MiB"] = residentMiB() - before;
}
BENCHMARK(oneRequest)
    ->ArgNames({"mode", "levels"})
    ->Args({0, 1})
    ->Args({0, 3})
    ->Args({0, 4})
    ->Args({1, 1})
    ->Args({1, 3})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void tiledRender(benchmark::State &state) {
  const double before = residentMiB();
  const Buffer picture = pictureOf();
  const Table table = noiseTable();
  const ImaPnrSettings settings = settingsOf(state);
  for (auto _ : state) {
    const DroskSmartPtr<ImaTransform> source(new ImaBufferSource(picture, 256, 256));
    const DroskSmartPtr<ImaTransform> pnr(new ImaPnrOperation(source, table, settings));
    Buffer result;
    imaRenderToBuffer(result, pnr, Buffer(), 0, 0, 0, DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
    benchmark::DoNotOptimize(result->data());
  }
  megapixels(state);
  state.counters["peak_MiB"] = residentMiB() - before;
}
BENCHMARK(tiledRender)
    ->ArgNames({"mode", "levels"})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace pnr_benchmark
BENCHMARK_MAIN();
