// The skin regions of one 128 x 192 analysis frame, host build beside the
// emulated DLL: the detection in advanced mode, then the eight evidences of
// the regions found. Run by hand.
#include <benchmark/benchmark.h>

#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"
#include "SkinFrame.h"

namespace {

constexpr std::int32_t kRows = 128, kCols = 192;
constexpr std::size_t kPixels = static_cast<std::size_t>(kRows) * kCols;
const std::vector<double> kSettings = {0, 0, -1200, 250, 100, 100, 1, 0.3, 1, 0, 1};

void detectionHost(benchmark::State &state) {
  const std::vector<std::int16_t> rgb = skin_frame::frame(kRows, kCols, 7);
  const std::vector<double> tables = skin_frame::peakedTables();
  const double cube[8] = {};
  std::vector<std::int16_t> regions(kPixels), likelihood(kPixels);
  std::vector<double> values(20 * 255);
  for (auto _ : state) {
    benchmark::DoNotOptimize(OrvSkinRegionDetect(rgb.data(), kRows, kCols, kSettings.data(), tables.data(), cube,
                                                 regions.data(), likelihood.data()));
    benchmark::DoNotOptimize(OrvSkinRegionEvidence(regions.data(), likelihood.data(), kRows, kCols, values.data()));
  }
}
BENCHMARK(detectionHost)->Unit(benchmark::kMillisecond);

void detectionEmulated(benchmark::State &state) {
  const std::vector<std::int16_t> rgb = skin_frame::frame(kRows, kCols, 7);
  const std::vector<double> tables = skin_frame::peakedTables();
  const double cube[8] = {};
  ima_guest_testing::ImaGuestSession guest;
  const std::uint32_t input = guest.put(rgb.data(), rgb.size() * 2);
  const std::uint32_t settings = guest.put(kSettings.data(), kSettings.size() * 8);
  const std::uint32_t tableBlock = guest.put(tables.data(), tables.size() * 8);
  const std::uint32_t cubeBlock = guest.put(cube, sizeof cube);
  const std::uint32_t regions = guest.reserve(kPixels * 2), likelihood = guest.reserve(kPixels * 2);
  const std::uint32_t values = guest.reserve(20 * 255 * 8);
  const std::uint32_t mark = guest.session().heap_top;
  for (auto _ : state) {
    guest.session().heap_top = mark;
    benchmark::DoNotOptimize(guest.call("OrvSkinRegionDetect", {input, kRows, kCols, settings, tableBlock, cubeBlock,
                                                                regions, likelihood}));
    benchmark::DoNotOptimize(guest.call("OrvSkinRegionEvidence", {regions, likelihood, kRows, kCols, values}));
  }
}
BENCHMARK(detectionEmulated)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
