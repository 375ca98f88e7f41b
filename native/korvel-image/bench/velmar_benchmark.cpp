// Seconds per frame of the native infrared defect removal on one
// 24-megapixel frame (6000 × 4000) with scattered dust. Run by hand, never
// by ctest.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "velmar.h"

namespace {

// A colour scan and its infrared channel, with the same rows and columns.
struct Frame {
  korvel::Array3<std::uint16_t> image;
  korvel::Array2<std::uint16_t> infrared;
};

// Builds smooth colour ramps with dust that halves the light at the same pixels in all channels
// and in infrared.
Frame dusty_frame(std::size_t rows, std::size_t columns) {
  Frame f{korvel::Array3<std::uint16_t>(rows, columns, 3), korvel::Array2<std::uint16_t>(rows, columns)};
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      const double fx = static_cast<double>(x) / columns, fy = static_cast<double>(y) / rows;
      // A repeating pattern, not a random one: any 997 neighbouring pixels of a row hold exactly
      // five dusty ones, about 0.5 %.
      const bool dust = ((x * 7 + y * 13) % 997) < 5;
      const double light = dust ? 0.5 : 1.0;
      const double red = 8000 + 30000 * fx;
      f.image.view().at(y, x, 0) = static_cast<std::uint16_t>(red * light + 300);
      f.image.view().at(y, x, 1) = static_cast<std::uint16_t>((12000 + 20000 * fy) * light + 300);
      f.image.view().at(y, x, 2) = static_cast<std::uint16_t>((30000 - 15000 * fx) * light + 300);
      // Mixes 8 % of the red code, taken before dust dims it, with 92 % of a constant, so the
      // infrared carries a faint trace of the picture.
      const double code = 0.08 * korvel::to_log16(static_cast<float>(red)) + 0.92 * korvel::to_log16(58000.0f);
      f.infrared.view().at(y, x) = static_cast<std::uint16_t>((std::exp2(code / 4095.9375) - 1) * light);
    }
  return f;
}

void BM_RemoveDefects(benchmark::State &state) {
  const Frame frame = dusty_frame(4000, 6000);
  // One entry per column, all 1.
  const std::vector<float> noise(6000, 1.0f);
  const auto resolution = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    korvel::VelmarResult result = korvel::velmar_remove_defects(frame.image.view(), frame.infrared.view(), noise, resolution);
    benchmark::DoNotOptimize(result.image.data);
  }
  // 24.0e6 is 4000 × 6000 and must follow the frame size above; the flag multiplies it by the
  // iteration count.
  state.counters["pixels/s"] = benchmark::Counter(24.0e6, benchmark::Counter::kIsIterationInvariantRate);
}
// The argument is passed on as the resolution, and each one is timed over a single pass.
BENCHMARK(BM_RemoveDefects)->Arg(500)->Arg(2400)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
