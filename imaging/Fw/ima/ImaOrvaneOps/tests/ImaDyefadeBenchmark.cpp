// The dye-fade kernel on a 24-megapixel 12-bit RGB frame with every step
// running, its saturation low-pass of 3 taps and without one; run by hand.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Ima2DImage.h"
#include "ImaI16DyefadeOp.h"
#include "ImaPlaneView.h"

namespace ima_dyefade_benchmark {

constexpr std::int32_t kWidth = 6000, kHeight = 4000;

// Codes lie between 300 and 3362: the ramp wraps at 3000 and the top six bits of seed add 0 to 63,
// so they stay within 12 bits and fit a short. The fixed seed gives the same frame on every run.
DroskSmartPtr<ImaRectBuffer> frame() {
  DroskSmartPtr<ImaRectBuffer> buffer(
      new ImaRectBuffer(kWidth, kHeight, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  std::uint32_t seed = 7;
  for (std::int32_t b = 0; b < 3; ++b) {
    const ImaPlaneView<short> plane(*buffer, b);
    for (std::int32_t y = 0; y < kHeight; ++y)
      for (std::int32_t x = 0; x < kWidth; ++x) {
        seed = seed * 1664525u + 1013904223u;
        plane.at(x, y) = static_cast<short>((x / 3 + y / 5 + 200 * b) % 3000 + 300 + (seed >> 26));
      }
  }
  return buffer;
}

void restore(benchmark::State &state) {
  const DroskSmartPtr<ImaRectBuffer> input = frame();
  const DroskSmartPtr<Ima2DImage> image(new Ima2DImage(input));
  const DroskSmartPtr<ImaRectBuffer> output(
      new ImaRectBuffer(kWidth, kHeight, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  ImaDyefadeParams p;
  p.autoGoRedLo = 1.05f;
  p.autoGoGrnLo = 1.0f;
  p.autoGoBluLo = 0.95f;
  // This offset is on the 8-bit scale, 16 codes to a unit, so -4 takes 64 codes off red.
  p.autoRedHi = -4;
  p.param8_0 = 1;
  p.param5_2 = p.param5_3 = p.param5_4 = 180;
  p.variCurveR0 = p.variCurveG0 = p.variCurveB0 = 10;
  p.variCurveR1 = p.variCurveG1 = p.variCurveB1 = 0.95f;
  p.redSlope = 1.02f;
  p.whiteGain = 1.3f;
  p.neutralGamma = 0.9f;
  // A coefficient above 0 switches the saturation step on; at 0 the low-pass size would make no
  // difference.
  p.satMatrixCoeff = 0.2f;
  p.satLpfSize = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    // The op is built anew in each pass, so its construction is timed too; the frame and the
    // output are allocated once, outside the loop.
    ImaI16DyefadeOp op(image, p);
    op.genRect(*output, 0);
    benchmark::DoNotOptimize(output->data());
  }
}
BENCHMARK(restore)->Arg(3)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace ima_dyefade_benchmark

BENCHMARK_MAIN();
