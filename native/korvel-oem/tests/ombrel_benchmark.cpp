// Seconds per 24-megapixel frame (6000 × 4000) of the infrared defect
// correction: the host build of the library, the same library's PE32 build in
// the emulated session (the guest work alone, and the whole dust-removal stage
// with its conversions and merge). Run by hand, never by ctest.
#include <benchmark/benchmark.h>

#include <vector>

#include "ombrel_api.h"
#include "ombrel_frames.h"
#include "ombrel_stage.h"

namespace {

constexpr std::int32_t kWidth = 6000, kHeight = 4000;

const ombrel::testing::Frame &dusty_frame() {
  static const ombrel::testing::Frame frame = [] {
    ombrel::testing::FrameSpec spec(kWidth, kHeight, 14, 0.1);
    for (int i = 0; i < 4000; ++i)
      spec.marks.push_back({(i * 97) % kWidth, (i * 31) % kHeight, i % 3, 0.3 + 0.01 * (i % 50)});
    return ombrel::testing::Frame(spec);
  }();
  return frame;
}

korvel::ImageOf<const std::uint16_t> colour_view(const ombrel::testing::Frame &frame) {
  const std::ptrdiff_t plane = static_cast<std::ptrdiff_t>(kWidth) * kHeight;
  return {frame.samples().data(), kHeight, kWidth, 3, kWidth, 1, plane};
}

korvel::ArrayView2<const std::uint16_t> infrared_view(const ombrel::testing::Frame &frame) {
  return korvel::ArrayView2<const std::uint16_t>::row_major(
      frame.samples().data() + 3 * static_cast<std::size_t>(kWidth) * kHeight, kHeight, kWidth);
}

// Correction and count, as the stage asks the library for them.
void BM_HostBuild(benchmark::State &state) {
  const ombrel::testing::Frame &original = dusty_frame();
  ombrel::OmbrelEngine *engine = ombrel::begin(101, ombrel::testing::static_record(14));
  std::uint32_t total = 0, defects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::uint16_t> planes = original.samples();
    state.ResumeTiming();
    const auto info = ombrel::testing::dynamic_record(kWidth, kHeight);
    ombrel::process(engine, info, planes.data());
    ombrel::defect_count(engine, info, planes.data(), &total, &defects);
    benchmark::DoNotOptimize(planes.data());
  }
  ombrel::end(engine);
  state.counters["Mpixel/s"] =
      benchmark::Counter(1e-6 * kWidth * kHeight, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HostBuild)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

// The guest work alone: planes into guest memory, PelluxOmbrelProcess with
// its worker thread, PelluxOmbrelDefectCount, planes back.
void BM_EmulatedLibrary(benchmark::State &state) {
  const ombrel::testing::Frame &frame = dusty_frame();
  korvel::OmbrelBegun begun = korvel::oem_ombrel_begin(KORVEL_OMBREL_TEST_DLL);
  for (auto _ : state) {
    korvel::OmbrelProcessed result =
        korvel::oem_ombrel_process(*begun.session, begun.engine, colour_view(frame), infrared_view(frame), 0);
    benchmark::DoNotOptimize(result.planes.samples.data());
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(1e-6 * kWidth * kHeight, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EmulatedLibrary)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

// The whole stage on a 16-bit frame: conversions, guest work, mask and merge.
void BM_EmulatedStage(benchmark::State &state) {
  const ombrel::testing::Frame &frame = dusty_frame();
  korvel::Array3<std::uint16_t> visible(kHeight, kWidth, 3);
  korvel::Array2<std::uint16_t> infrared(kHeight, kWidth);
  const auto colour = colour_view(frame);
  const auto ir = infrared_view(frame);
  for (std::size_t y = 0; y < kHeight; ++y)
    for (std::size_t x = 0; x < kWidth; ++x) {
      for (std::size_t c = 0; c < 3; ++c)
        visible.view().at(y, x, c) = static_cast<std::uint16_t>(colour.at(y, x, c) * 4 + 300);
      infrared.view().at(y, x) = static_cast<std::uint16_t>(ir.at(y, x) * 4);
    }
  std::size_t changed = 0;
  for (auto _ : state) {
    korvel::OmbrelFrame result =
        korvel::oem_ombrel_frame(KORVEL_OMBREL_TEST_DLL, visible.view(), infrared.view(), 0);
    changed = result.changed_pixels;
    benchmark::DoNotOptimize(result.image.samples.data());
  }
  state.counters["changed%"] = 100.0 * static_cast<double>(changed) / (static_cast<double>(kWidth) * kHeight);
}
BENCHMARK(BM_EmulatedStage)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
