// The Quorix 2.4 scene balance over rolls of 36 and 100 analysis frames
// (250 × 375) on the shipped resources, with the guest heap a roll needs,
// and each guest operation beside the host build of the same routines.
// Run by hand.
#include <benchmark/benchmark.h>

#include "oem_paths.h"
#include "tcdfs_frames.h"
#include "tcdfs_host_twin.h"
#include "tcdfs_film_base.h"
#include "tcdfs_stage.h"

namespace korvel {
namespace {

// A resource folder laid out as the engine finds it, with the authored
// setup file and pcode.
const std::filesystem::path kAuthored = std::filesystem::path(KORVEL_SHIPPED_RESOURCES) / "oem";
const std::filesystem::path kData = [] {
  namespace fs = std::filesystem;
  const fs::path resources = fs::temp_directory_path() / "korvel-tcdfs-benchmark";
  const fs::path data = oem_tcdfs_data_dir(resources), pcode = oem_tcdfs_data_path(data, "dls_1.7.pcode");
  fs::create_directories(data);
  fs::create_directories(pcode.parent_path());
  fs::copy_file(kAuthored / "quorix24" / "TCDFS" / "tcdfs.su", data / "tcdfs.su", fs::copy_options::overwrite_existing);
  fs::copy_file(kAuthored / "orvane" / "sba" / "Pcode" / "pcode-dls_1.7", pcode, fs::copy_options::overwrite_existing);
  return data;
}();
const std::filesystem::path kPcode = kAuthored / "orvane" / "sba" / "Pcode" / "pcode-dls_1.7";

// The whole stage: session, setup, LUT pass, chunks; the counter is the
// guest heap the run took.
void tcdfsRoll(benchmark::State &state) {
  const std::vector<TcdfsFrame> frames =
      tcdfs_test_roll(static_cast<std::size_t>(state.range(0)), kTcdfsImageRows, kTcdfsImageColumns);
  const TcdfsDmin dmin = oem_tcdfs_film_base(frames, std::nullopt);
  std::uint32_t heap = 0;
  for (auto _ : state) {
    TcdfsSetup setup = oem_tcdfs_read_setup(KORVEL_IMAU_QUORIX24_TEST_DLL, kData);
    const TcdfsBalance result = oem_tcdfs_balance(setup, frames, {}, dmin, true);
    benchmark::DoNotOptimize(result.balance.data());
    heap = setup.session->heap_top - emu_layout::kHeapBase;
  }
  state.counters["heap_MB"] = heap / 1048576.0;
}
BENCHMARK(tcdfsRoll)->Arg(36)->Arg(100)->ArgNames({"frames"})->Unit(benchmark::kSecond)->Iterations(1);

void setupEmulated(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(oem_tcdfs_read_setup(KORVEL_IMAU_QUORIX24_TEST_DLL, kData).pcode);
}
BENCHMARK(setupEmulated)->Unit(benchmark::kMillisecond);

void setupHost(benchmark::State &state) {
  for (auto _ : state) {
    TcdfsHostTwin twin(kPcode, kData / "tcdfs.su");
    benchmark::DoNotOptimize(&twin);
  }
}
BENCHMARK(setupHost)->Unit(benchmark::kMillisecond);

// One frame's first pass (createAlgData, _sbaCalcDens, Sba pass 1).
void firstPassEmulated(benchmark::State &state) {
  TcdfsSetup setup = oem_tcdfs_read_setup(KORVEL_IMAU_QUORIX24_TEST_DLL, kData);
  const TcdfsFrame frame = tcdfs_test_frame(kTcdfsImageRows, kTcdfsImageColumns, 1);
  for (auto _ : state) benchmark::DoNotOptimize(oem_tcdfs_analyze_frame(setup, frame.view(), 0).work);
}
BENCHMARK(firstPassEmulated)->Unit(benchmark::kMillisecond)->Iterations(20);

void firstPassHost(benchmark::State &state) {
  TcdfsHostTwin twin(kPcode, kData / "tcdfs.su");
  const TcdfsFrame frame = tcdfs_test_frame(kTcdfsImageRows, kTcdfsImageColumns, 1);
  for (auto _ : state) benchmark::DoNotOptimize(&twin.analyze(frame, 0));
}
BENCHMARK(firstPassHost)->Unit(benchmark::kMillisecond)->Iterations(20);

// A 36-frame roll pass in balance mode (SbaCalcFosResults, then per frame
// Sba pass 2 and Preference) over frames analysed once.
void rollPassEmulated(benchmark::State &state) {
  TcdfsSetup setup = oem_tcdfs_read_setup(KORVEL_IMAU_QUORIX24_TEST_DLL, kData);
  std::vector<TcdfsFrameData> data;
  for (const TcdfsFrame &frame : tcdfs_test_roll(36, kTcdfsImageRows, kTcdfsImageColumns))
    data.push_back(oem_tcdfs_analyze_frame(setup, frame.view(), 0));
  for (auto _ : state) benchmark::DoNotOptimize(oem_tcdfs_roll_pass(setup, data, false).triples.data());
}
BENCHMARK(rollPassEmulated)->Unit(benchmark::kMillisecond)->Iterations(3);

void rollPassHost(benchmark::State &state) {
  TcdfsHostTwin twin(kPcode, kData / "tcdfs.su");
  std::vector<TcdfsHostTwin::Frame *> frames;
  for (const TcdfsFrame &frame : tcdfs_test_roll(36, kTcdfsImageRows, kTcdfsImageColumns))
    frames.push_back(&twin.analyze(frame, 0));
  for (auto _ : state) benchmark::DoNotOptimize(twin.roll_pass(frames, false).triples.data());
}
BENCHMARK(rollPassHost)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace korvel

BENCHMARK_MAIN();
