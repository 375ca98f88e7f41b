// "ICC Effect" end to end on a 24-megapixel (6000 x 4000) three-band image
// of unsigned 16-bit samples, ROMM RGB (the project's romm.pf) into the
// sRGB working space, per tile size, on one render thread and on three.
// Every tile registers its thread with the colour-management library and
// describes itself to it, so small tiles show that cost. Reported in
// megapixels per second of wall time; run by hand (taskset the cores).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "ImaBufferSource.h"
#include "ImaICCEffectOperation.h"
#include "ImaRenderContext.h"
#include "ImaSimpleDataOrg.h"
#include "imaRenderToBuffer.h"

namespace ima_icc_effect_benchmark {

constexpr std::int32_t kWidth = 6000, kHeight = 4000;

const DroskSmartPtr<ImaRectBuffer> &image() {
  static const DroskSmartPtr<ImaRectBuffer> made = [] {
    DroskSmartPtr<ImaRectBuffer> buffer(
        new ImaRectBuffer(kWidth, kHeight, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedShort)));
    auto *samples = reinterpret_cast<std::uint16_t *>(buffer->data());
    std::uint32_t state = 12345;
    for (std::int64_t i = 0; i < std::int64_t{kWidth} * kHeight * 3; ++i) {
      state = state * 1664525u + 1013904223u;
      samples[i] = static_cast<std::uint16_t>(state >> 16);
    }
    return buffer;
  }();
  return made;
}

// Arguments: tile side, render threads (1: the calling thread only).
void effect(benchmark::State &state) {
  const auto tile = static_cast<std::int32_t>(state.range(0));
  const auto threads = static_cast<std::int32_t>(state.range(1));
  const DroskSmartPtr<ImaTransform> source(new ImaBufferSource(image(), tile, tile));
  const DroskSmartPtr<ImaICCEffectOperation> op(new ImaICCEffectOperation(source));
  op->name->setValue((std::filesystem::path(KORVEL_ASSETS_DIR) / "profiles" / "romm.pf").string());
  if (!op->isStatusGood()) state.SkipWithError("the effect did not set up");
  for (auto _ : state) {
    DroskSmartPtr<ImaRectBuffer> result;
    imaRenderToBuffer(result, DroskSmartPtr<ImaTransform>(op.get()), DroskSmartPtr<ImaRectBuffer>(),
                      threads > 1 ? 1 : 0, threads > 1 ? threads : 0, 0,
                      DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
    if (result.isNull()) state.SkipWithError("nothing rendered");
    benchmark::DoNotOptimize(result.get());
  }
  state.counters["MP/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(effect)
    ->ArgsProduct({{64, 128, 256, 512, 1024}, {1, 3}})
    ->ArgNames({"tile", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace ima_icc_effect_benchmark

BENCHMARK_MAIN();
