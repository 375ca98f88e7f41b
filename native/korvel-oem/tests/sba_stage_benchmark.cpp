// A 36-frame roll through the emulated scene-balance stage, with the roll's
// order statistics, without and with SCP tables, and on the shipped
// resource folder. Run by hand.
#include <benchmark/benchmark.h>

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

// The shipped parameter file, pcode, SFS definition and SCP options.
void shippedRollOf36(benchmark::State &state) {
  const std::filesystem::path sba = KORVEL_SHIPPED_SBA;
  std::vector<AnalysisImage> frames;
  for (int i = 0; i < 36; ++i) frames.push_back(testing::testFrame(i % 9));
  const std::optional<SbaOptions> scp = oem_sba_load(oem_scplut_dpi_path(sba));
  for (auto _ : state) {
    SbaRollResult result =
        oem_sba_analyze_roll(KORVEL_IMAU_TEST_DLL, sba, frames, oem_sba_map_load(sba), {}, {}, scp);
    benchmark::DoNotOptimize(result.balance.data());
  }
}
BENCHMARK(shippedRollOf36)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace korvel

BENCHMARK_MAIN();
