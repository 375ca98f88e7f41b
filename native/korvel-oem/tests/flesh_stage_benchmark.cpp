// Time of the flesh stage: its load (library and its start-up,
// parameters and tables) and one frame of 128 x 192 through the emulated
// library, beside the host build of the same analysis. Run by hand.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "flesh_host_twin.h"
#include "flesh_stage.h"
#include "flesh_test_frame.h"

namespace korvel {
namespace {

const std::filesystem::path kDll = KORVEL_IMAU_TEST_DLL;
const std::filesystem::path kFlesh = std::filesystem::path(KORVEL_SHIPPED_ORVANE) / "flesh";
constexpr std::size_t kRows = 128, kColumns = 192;

void FleshLoad(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(oem_flesh_load(kDll, kFlesh, kRows * kColumns));
}
BENCHMARK(FleshLoad)->Unit(benchmark::kMillisecond);

void FleshEmulatedFrame(benchmark::State &state) {
  FleshStage stage = oem_flesh_load(kDll, kFlesh, kRows * kColumns);
  const AnalysisImage frame = testing::flesh_frame(kRows, kColumns, state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(oem_flesh_analyze(*stage, frame, {10, -5, 20}));
}
BENCHMARK(FleshEmulatedFrame)->Arg(1)->Arg(0)->ArgName("skin")->Unit(benchmark::kMillisecond);

void FleshHostFrame(benchmark::State &state) {
  testing::FleshHostTwin twin(kFlesh);
  const AnalysisImage frame = testing::flesh_frame(kRows, kColumns, state.range(0) != 0);
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(twin.analyze(frame, {10, -5, 20}, error));
}
BENCHMARK(FleshHostFrame)->Arg(1)->Arg(0)->ArgName("skin")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel

BENCHMARK_MAIN();
