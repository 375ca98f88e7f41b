// The restoration steps, the reversal renderer and the cube application on one
// synthetic 24-megapixel frame (6000 x 4000), on 1 core and on all cores.
// Reports megapixels per second. Not a test: run it by hand.
#include <benchmark/benchmark.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <cmath>
#include <random>
#include <string>

#include "ast.h"
#include "citras.h"
#include "looks.h"
#include "nra.h"
#include "pfd.h"
#include "slide.h"

#ifndef KORVEL_ASSETS_DIR
#error "KORVEL_ASSETS_DIR must name the source tree's resource folder"
#endif

namespace korvel {
namespace {

constexpr std::size_t kRows = 4000;
constexpr std::size_t kColumns = 6000;
// Also the figure behind the MP/s counter, so the rate follows the frame size.
constexpr std::size_t kPixels = kRows * kColumns;

// Working values of a smooth scene with grain, interleaved R, G, B.
const std::vector<std::int32_t> &scene() {
  // Built once, on the first call, and shared by the benchmarks as read-only input; those that
  // need another type or an editable buffer make their own copy.
  static const std::vector<std::int32_t> values = [] {
    std::vector<std::int32_t> v(3 * kPixels);
    tbb::parallel_for(std::size_t{0}, kRows, [&](std::size_t y) {
      // Seeding by row number makes the grain the same on every run, however the rows are shared
      // among threads.
      std::mt19937 grain(static_cast<unsigned>(y));
      std::uniform_int_distribution<int> noise(-30, 30);
      for (std::size_t x = 0; x < kColumns; ++x)
        for (std::size_t c = 0; c < 3; ++c) {
          // The sine term and the grain keep values within 470..3530, so they fit the signed and
          // unsigned 16-bit buffers filled from them below.
          const double base = 2000.0 + 1500.0 * std::sin(x * 0.002 + y * 0.0013 + c * 0.3);
          v[(y * kColumns + x) * 3 + c] = static_cast<std::int32_t>(base) + noise(grain);
        }
    });
    return v;
  }();
  return values;
}

// A logistic curve over 4096 entries that does not reach the ends of the scale: entry 0 is 194 and
// entry 4095 is 3901.
std::vector<std::uint16_t> s_curve() {
  std::vector<std::uint16_t> curve(4096);
  for (std::size_t i = 0; i < curve.size(); ++i)
    curve[i] = static_cast<std::uint16_t>(std::lround(4095.0 / (1.0 + std::exp(-(i / 4095.0 - 0.5) * 6.0))));
  return curve;
}

// Argument 0 stands for all cores; any other value is the thread count itself.
int threads_of(const benchmark::State &state) {
  return state.range(0) == 0 ? tbb::info::default_concurrency() : static_cast<int>(state.range(0));
}

// Runs the body inside an arena of the chosen size, which caps the TBB parallelism started within
// it. Everything in the body is timed, including the refilling of its input; what a benchmark
// prepares before calling run() is not.
template <typename Body>
void run(benchmark::State &state, Body &&body) {
  tbb::task_arena arena(threads_of(state));
  for (auto _ : state) arena.execute(body);
  state.counters["MP/s"] =
      benchmark::Counter(kPixels / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["threads"] = threads_of(state);
}

void BM_Pfd(benchmark::State &state) {
  const auto curve = s_curve();
  std::vector<std::int32_t> pixels;
  run(state, [&] {
    // Reloaded on each pass so that the filter starts from the same scene, not from its previous
    // result.
    pixels = scene();
    run_pfd(PfdParams{}, pixels.data(), pixels.size(), kColumns, kRows, curve);
    benchmark::DoNotOptimize(pixels.data());
  });
}

void BM_Citras(benchmark::State &state) {
  const auto curve = s_curve();
  std::vector<std::int16_t> neutral(kPixels);
  const auto &v = scene();
  // Adding 1 before dividing by 3 rounds the mean to the nearest integer: a sum of 5 gives 2, a
  // sum of 4 gives 1.
  for (std::size_t i = 0; i < kPixels; ++i) neutral[i] = static_cast<std::int16_t>((v[3 * i] + v[3 * i + 1] + v[3 * i + 2] + 1) / 3);
  run(state, [&] {
    auto corrections = run_citras(CitrasParams{}, neutral.data(), neutral.size(), kColumns, kRows, curve);
    benchmark::DoNotOptimize(corrections.data());
  });
}

void BM_Ast(benchmark::State &state) {
  const auto curve = s_curve();
  const auto gains = ast_gain_table(AstParams{}, curve);
  // Allocated once outside the timing; each pass only overwrites the rows with fresh scene values.
  std::vector<std::vector<float>> rows(kRows, std::vector<float>(3 * kColumns));
  run(state, [&] {
    const auto &v = scene();
    tbb::parallel_for(std::size_t{0}, kRows, [&](std::size_t y) {
      for (std::size_t i = 0; i < 3 * kColumns; ++i) rows[y][i] = static_cast<float>(v[y * 3 * kColumns + i]);
    });
    apply_ast_rows(rows, curve, gains);
    benchmark::DoNotOptimize(rows.data());
  });
}

void BM_Nra(benchmark::State &state) {
  const NoiseTable table = load_noise_table(std::string(KORVEL_ASSETS_DIR) + "/oem/orvane");
  std::vector<std::uint16_t> buffer(3 * kPixels);
  run(state, [&] {
    const auto &v = scene();
    // This plain loop runs on one thread at either core count, and its time is part of the result.
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint16_t>(v[i]);
    nra_filter(table, buffer.data(), buffer.size(), kColumns, kRows);
    benchmark::DoNotOptimize(buffer.data());
  });
}

void BM_RenderSlide(benchmark::State &state) {
  const ReversalData data =
      load_reversal_lut(default_colour_polynomial(), std::string(KORVEL_ASSETS_DIR) + "/profiles");
  Array3<std::uint16_t> scan(kRows, kColumns, 3);
  const auto &v = scene();
  // Stretches 470..3530 to 7640..44360, within 16 bits. The scan is filled once, before timing,
  // and each pass renders from it.
  for (std::size_t i = 0; i < scan.samples.size(); ++i) scan.samples[i] = static_cast<std::uint16_t>(v[i] * 12 + 2000);
  run(state, [&] {
    auto out = render_slide(scan.view(), data, std::nullopt);
    benchmark::DoNotOptimize(out.samples.data());
  });
}

void BM_ApplyCubeU16(benchmark::State &state) {
  const ColourCube cube =
      load_toning_look_table(std::string(KORVEL_ASSETS_DIR) + "/profiles", 2, 3, 33);
  std::vector<std::uint16_t> image(3 * kPixels);
  run(state, [&] {
    const auto &v = scene();
    // Scales working values towards the 16-bit range; the largest, 3530, becomes 56480. The cube
    // is applied to this buffer, hence the refill on each pass.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint16_t>(v[i] * 16);
    apply_cube_u16(image.data(), kRows, kColumns, cube);
    benchmark::DoNotOptimize(image.data());
  });
}

// Registers a benchmark for one core and for all cores, measured by wall clock, since CPU time
// would not show the gain from threads. The pass count is fixed at 2 instead of being chosen by
// the library.
#define KORVEL_ON_CORES(bm) \
  BENCHMARK(bm)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)

KORVEL_ON_CORES(BM_Pfd);
KORVEL_ON_CORES(BM_Citras);
KORVEL_ON_CORES(BM_Ast);
KORVEL_ON_CORES(BM_Nra);
KORVEL_ON_CORES(BM_RenderSlide);
KORVEL_ON_CORES(BM_ApplyCubeU16);

}  // namespace
}  // namespace korvel

BENCHMARK_MAIN();
