// DC-Premium's analysis of one camera frame through the roll exports, over
// the authored parameter data; run by hand.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OrvAuthoredDataItems.h"
#include "OrvInit.h"
#include "PIExports.h"
#include "temp_dir.h"

namespace dc_premium_roll_benchmark {

namespace fs = std::filesystem;

void analyzeCameraFrame(benchmark::State &state) {
  korvel::testing::TempDir dir;
  fs::create_directories(dir / "Logs");
  const fs::path items = dir / "orvaneInstallDir" / "dataPathItems";
  fs::create_directories(dir / "orvaneInstallDir" / "orvaneCacheDir");
  fs::create_directories(items);
  orv_testing::writeAuthoredDataItems(items);
  const std::string path = dir.path().string();
  // Each byte becomes one UTF-16 unit, so the temporary path is taken to be plain ASCII.
  const std::u16string base(path.begin(), path.end());
  // The folders and the authored items are written before this call, so the engine starts over a
  // complete install tree.
  if (PIBegin(base.c_str(), 0, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr) != 0) {
    state.SkipWithError("PIBegin failed");
    return;
  }
  constexpr std::int32_t kWidth = 1536, kHeight = 1024;
  std::vector<std::int16_t> in(static_cast<std::size_t>(kWidth) * kHeight * 3), out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const std::size_t pixel = i % (static_cast<std::size_t>(kWidth) * kHeight);
    // Taking i modulo the plane size gives all three bands the same value, so the scene is
    // neutral. The first pixel is 600 and the last is 600 + 2398 + 599 = 3597, which still fits 12
    // bits.
    in[i] = static_cast<std::int16_t>(600 + (2400 * (pixel % kWidth)) / kWidth + (600 * (pixel / kWidth)) / kHeight);
  }
  PIPlanarImage record{};
  record.inPlanes = in.data();
  record.outPlanes = out.data();
  record.width = kWidth;
  record.height = kHeight;
  record.rollType = 0;
  record.productCode = record.genCode = -1;
  std::int32_t roll = 0;
  // Building and deleting the roll happen with the clock paused, so the reported time is that of
  // PIOrvaneAnalyzeRoll.
  for (auto _ : state) {
    state.PauseTiming();
    ++roll;
    // The && chain stops at the first step that fails, and the result is tested after the clock
    // resumes.
    const bool ready = PIOrvaneStartNewRoll(roll, 0) == 1 && PIOrvaneAddScene(roll, 1, &record) == 1 &&
                       PIOrvaneEndRoll(roll, 0) == 1;
    state.ResumeTiming();
    if (!ready || PIOrvaneAnalyzeRoll(roll) != 1) {
      state.SkipWithError("the roll failed");
      break;
    }
    state.PauseTiming();
    PIOrvaneDeleteRoll(roll);
    state.ResumeTiming();
  }
  PIEnd();
}
BENCHMARK(analyzeCameraFrame)->Unit(benchmark::kMillisecond);

}  // namespace dc_premium_roll_benchmark

BENCHMARK_MAIN();
