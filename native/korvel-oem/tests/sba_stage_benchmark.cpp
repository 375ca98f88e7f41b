// A 36-frame roll through the emulated scene-balance stage, with the roll's
// order statistics, without and with SCP tables, and rolls of 8 and 36
// frames on the shipped resource folder; the analysis image of a
// 24-megapixel frame. Run by hand.
#include <benchmark/benchmark.h>
#include <tbb/task_arena.h>

#include <random>

#include "density.h"

#include "oem_paths.h"
#include "sba_stage.h"
#include "sba_stage_fixture.h"
#include "scp_tables.h"

namespace korvel {
namespace {

void rollOf36(benchmark::State &state) {
  testing::SbaFolder folder(testing::parameterFile(1, 36));
  std::vector<AnalysisImage> frames;
  for (int i = 0; i < 36; ++i) frames.push_back(testing::testFrame(i % 9));
  std::optional<SbaOptions> scp;
  if (state.range(0) != 0) {
    scp = SbaOptions{};
    scp->use_scp_lut = true;
    scp->offset_option = 1;
    scp->proportional_correction = 0.8;
    scp->slope_delta_threshold = 0.5;
  }
  for (auto _ : state) {
    SbaRollResult result =
        oem_sba_analyze_roll(KORVEL_IMAU_TEST_DLL, folder.dir.path(), frames, "test.dpi", {}, {}, scp);
    benchmark::DoNotOptimize(result.balance.data());
  }
}
BENCHMARK(rollOf36)->Arg(0)->Arg(1)->ArgNames({"scp"})->Unit(benchmark::kMillisecond)->Iterations(2);

// The shipped parameter file, pcode, SFS definition and SCP options, on a
// roll of 8 frames (the road's bench roll) and of 36.
void shippedRoll(benchmark::State &state) {
  const std::filesystem::path sba = KORVEL_SHIPPED_SBA;
  std::vector<AnalysisImage> frames;
  for (int i = 0; i < state.range(0); ++i) frames.push_back(testing::testFrame(i % 9));
  const std::optional<SbaOptions> scp = oem_sba_load(oem_scplut_dpi_path(sba));
  for (auto _ : state) {
    SbaRollResult result =
        oem_sba_analyze_roll(KORVEL_IMAU_TEST_DLL, sba, frames, oem_sba_map_load(sba), {}, {}, scp);
    benchmark::DoNotOptimize(result.balance.data());
  }
}
BENCHMARK(shippedRoll)->Arg(8)->Arg(36)->ArgNames({"frames"})->Unit(benchmark::kMillisecond)->Iterations(3);

// The analysis image of a 6000 × 4000 frame of grainy counts, on 1 thread
// or all (0), lying as it is read or turned (as a ribbon holds a landscape
// frame: 6000 rows of 4000 samples), its counts those of a camera's 14 bits
// or spread over 16 (whose cells' sums pass what a float holds exactly).
void frameImage(benchmark::State &state) {
  const bool turned = state.range(1) != 0;
  const std::size_t rows = turned ? 6000 : 4000, columns = turned ? 4000 : 6000;
  const auto grain = [](int least, int most) {
    std::vector<std::uint16_t> s(6000 * 4000 * 3);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> count(least, most);
    for (std::uint16_t &v : s) v = static_cast<std::uint16_t>(count(random));
    return s;
  };
  static const std::vector<std::uint16_t> counts14 = grain(500, 16383), counts16 = grain(9000, 50000);
  const std::vector<std::uint16_t> &samples = state.range(2) == 14 ? counts14 : counts16;
  const ImageOf<const std::uint16_t> frame = ImageOf<const std::uint16_t>::row_major(samples.data(), rows, columns, 3);
  const DensityTable table = density_table();
  const ColourPolynomial polynomial = default_colour_polynomial();
  const int threads = state.range(0) == 0 ? tbb::info::default_concurrency() : static_cast<int>(state.range(0));
  tbb::task_arena arena(threads);
  for (auto _ : state) {
    arena.execute([&] {
      AnalysisImage image = oem_sba_frame_image(frame, polynomial, table, kSbaImageRows, kSbaImageColumns);
      benchmark::DoNotOptimize(image.samples.data());
    });
  }
}
BENCHMARK(frameImage)
    ->ArgsProduct({{1, 0}, {0, 1}, {14, 16}})
    ->ArgNames({"threads", "turned", "bits"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace korvel

BENCHMARK_MAIN();
