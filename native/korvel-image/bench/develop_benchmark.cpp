// Develops one synthetic 24-megapixel frame (6000 × 4000) through the full
// pipeline on 1, 2 and all cores (and as a camera raw's, its colour noise
// smoothed; and that smoothing alone), beside a plain copy of the same scan
// as the memory floor. Not a test: run it by hand.
#include <benchmark/benchmark.h>
#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <cmath>
#include <cstring>
#include <random>

#include "colour_noise.h"
#include "develop.h"

namespace korvel {
namespace {

constexpr std::size_t kRows = 4000;
constexpr std::size_t kColumns = 6000;
constexpr double kMegapixels = kRows * kColumns / 1e6;

// Everything the roll would pass for one frame.
struct Frame {
  Array3<std::uint16_t> scan{kRows, kColumns, 3};
  DensityTable table = density_table();
  ColourPolynomial polynomial = default_colour_polynomial();
  ColourCube cube;
  ChannelCurves curves = ChannelCurves(3 * kCurveLength);
  ToneCurve tone = ToneCurve(kCurveLength);
  GainOffset gain_offset{{1.08f, 1.0f, 0.93f}, {-12.0f, 0.0f, 20.0f}};
  FalloffParams falloff{250.0f, 4095.0f, 1.0f};
  EditValues edit{40, -10, 25, 30, 200, 133, 0, 0};

  Frame() {
    // A smooth negative with grain, so every stage sees varied values.
    tbb::parallel_for(std::size_t{0}, kRows, [&](std::size_t y) {
      std::mt19937 grain(static_cast<unsigned>(y));
      std::uniform_int_distribution<int> noise(-400, 400);
      for (std::size_t x = 0; x < kColumns; ++x)
        for (std::size_t c = 0; c < 3; ++c) {
          const double base = 9000.0 + 40000.0 * (0.5 + 0.5 * std::sin(x * 0.001 + y * 0.0007 + c));
          scan.samples[(y * kColumns + x) * 3 + c] = static_cast<std::uint16_t>(base + noise(grain));
        }
    });
    const std::uint32_t n = 52;
    cube.points = n;
    cube.values.resize(3 * n * n * n);
    for (std::uint32_t r = 0; r < n; ++r)
      for (std::uint32_t g = 0; g < n; ++g)
        for (std::uint32_t b = 0; b < n; ++b) {
          const std::size_t at = ((r * n + g) * n + b) * 3;
          const float scale = 1.0f / static_cast<float>(n - 1);
          cube.values[at] = std::pow(r * scale, 0.8f);
          cube.values[at + 1] = g * scale;
          cube.values[at + 2] = std::pow(b * scale, 1.1f);
        }
    for (std::size_t i = 0; i < curves.size(); ++i)
      curves[i] = static_cast<std::uint16_t>(std::min<std::size_t>(4095, (i % kCurveLength) * (20 + i / kCurveLength) / 21));
    for (std::size_t i = 0; i < kCurveLength; ++i) tone[i] = 4095.0f * std::pow(i / 4095.0f, 0.9f);
  }

  Image16 develop(DevelopStep step, std::size_t colour_radius = 0) const {
    return develop_frame(scan.view(), polynomial, table, cube, &curves, gain_offset, falloff, step, tone, nullptr,
                         edit, false, 1, colour_radius);
  }
};

const Frame &frame() {
  static const Frame f;
  return f;
}

int threads_of(const benchmark::State &state) {
  return state.range(0) == 0 ? tbb::info::default_concurrency() : static_cast<int>(state.range(0));
}

void report(benchmark::State &state) {
  state.counters["MP/s"] = benchmark::Counter(kMegapixels * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["threads"] = threads_of(state);
}

void BM_DevelopFrame(benchmark::State &state) {
  const Frame &f = frame();
  const auto step = static_cast<DevelopStep>(state.range(1));
  tbb::task_arena arena(threads_of(state));
  for (auto _ : state) {
    arena.execute([&] {
      Image16 out = f.develop(step);
      benchmark::DoNotOptimize(out.data);
    });
  }
  report(state);
}

// A camera raw's render: the same with its colour noise smoothed (5 × 5).
void BM_DevelopCameraFrame(benchmark::State &state) {
  const Frame &f = frame();
  tbb::task_arena arena(threads_of(state));
  for (auto _ : state) {
    arena.execute([&] {
      Image16 out = f.develop(kStepToneCurve, colour_noise_radius(1));
      benchmark::DoNotOptimize(out.data);
    });
  }
  report(state);
}

// The colour smoothing alone, on the working rows of the same frame (each
// run smooths a fresh copy; the copy is not timed).
void BM_SmoothColourNoise(benchmark::State &state) {
  static const WorkingRows working = [] {
    const Frame &f = frame();
    WorkingRows rows(kRows, WorkingRow(kColumns * 3));
    tbb::parallel_for(std::size_t{0}, kRows, [&](std::size_t y) {
      for (std::size_t j = 0; j < kColumns * 3; ++j) rows[y][j] = f.scan.samples[y * kColumns * 3 + j] / 16.0f;
    });
    return rows;
  }();
  tbb::task_arena arena(threads_of(state));
  for (auto _ : state) {
    state.PauseTiming();
    WorkingRows rows = working;
    state.ResumeTiming();
    arena.execute([&] { smooth_colour_noise(rows, kColumns, colour_noise_radius(1)); });
    benchmark::DoNotOptimize(rows.data());
  }
  report(state);
}

// The floor: reading the scan and writing an image of the same size.
void BM_CopyScan(benchmark::State &state) {
  const Frame &f = frame();
  tbb::task_arena arena(threads_of(state));
  for (auto _ : state) {
    arena.execute([&] {
      Image16 out = Image16::zeros(kRows, kColumns, 3);
      tbb::parallel_for(tbb::blocked_range<std::size_t>(0, kRows), [&](const tbb::blocked_range<std::size_t> &r) {
        const std::size_t row = kColumns * 3;
        std::memcpy(out.data + r.begin() * row, f.scan.samples.data() + r.begin() * row,
                    (r.end() - r.begin()) * row * sizeof(std::uint16_t));
      });
      benchmark::DoNotOptimize(out.data);
    });
  }
  report(state);
}

// Threads 0 = all cores. Step 0 is the full pipeline this library builds
// itself; steps 1 to 3 add the restoration steps.
BENCHMARK(BM_DevelopFrame)
    ->ArgsProduct({{1, 2, 0}, {kStepToneCurve}})
    ->Args({0, kStepNone})
    ->Args({0, kStepCitras})
    ->Args({0, kStepAst})
    ->Args({0, kStepPfd})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DevelopCameraFrame)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmoothColourNoise)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyScan)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace korvel

BENCHMARK_MAIN();
