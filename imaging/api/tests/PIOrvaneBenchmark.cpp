// A session's cold start and end, and the balanced render of one 24 MP
// frame through the pass-through group of an empty pack; run by hand.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OrvAuthoredDataItems.h"
#include "OrvInit.h"
#include "PIExports.h"
#include "piTestPaths.h"
#include "temp_dir.h"

namespace pi_orvane_benchmark {

namespace fs = std::filesystem;

struct Installation {
  Installation() {
    // The folders must exist before the data items are written into them and before begin() is
    // given the base path.
    fs::create_directories(dir / "Logs");
    fs::create_directories(dir / "orvaneInstallDir" / "orvaneCacheDir");
    fs::create_directories(dir / "orvaneInstallDir" / "dataPathItems");
    // The library's paths set their capability classes up at start, from
    // the parameter folders.
    orv_testing::writeAuthoredDataItems(dir / "orvaneInstallDir" / "dataPathItems");
    const std::string path = dir.path().string();
    base.assign(path.begin(), path.end());
  }
  std::int32_t begin() const {
    return PIBegin(base.c_str(), 0, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  korvel::testing::TempDir dir;
  std::u16string base;
};

// The library's own paths, as a host starts it.
void beginAndEnd(benchmark::State &state) {
  // Built outside the loop, so creating folders and data files is not timed.
  const Installation installation;
  for (auto _ : state) {
    if (installation.begin() != 0) {
      state.SkipWithError("PIBegin failed");
      // After SkipWithError the loop has to be left by hand; the failed start gets no PIEnd.
      break;
    }
    PIEnd();
  }
}
BENCHMARK(beginAndEnd)->Unit(benchmark::kMillisecond);

void balanceFrame(benchmark::State &state) {
  const Installation installation;
  // Set before begin(), so that the session starts with the test paths, and put back at the end
  // because the table is shared by the whole process.
  OrvInitImpl::pathFactories = &pi_test_paths::kTestPaths;
  constexpr std::int32_t kWidth = 6000, kHeight = 4000;
  // 72 million samples, or 144 MB, in each buffer.
  std::vector<std::int16_t> in(static_cast<std::size_t>(kWidth) * kHeight * 3), out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::int16_t>(i % 4096);
  PIPlanarImage record{};
  record.inPlanes = in.data();
  record.outPlanes = out.data();
  record.width = kWidth;
  record.height = kHeight;
  record.rollType = 1;
  record.productCode = record.genCode = -1;
  // The chain stops at the first failing step. PIBegin answers 0 for success, the roll calls 1.
  // None of this preparation is timed.
  if (installation.begin() != 0 || PIOrvaneStartNewRoll(1, 1) != 1 || PIOrvaneAddScene(1, 1, &record) != 1 ||
      PIOrvaneEndRoll(1, 1) != 1 || PIOrvaneAnalyzeRoll(1) != 1) {
    state.SkipWithError("the roll could not be prepared");
  } else {
    for (auto _ : state)
      if (PIOrvaneColorSceneBalancePlanar(1, 1, &record) != 1) {
        state.SkipWithError("the render failed");
        break;
      }
    // Each iteration counts 24 megapixels and kIsRate divides by the time: 10 renders in 4 seconds
    // give 60.
    state.counters["MP/s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6 * state.iterations(),
                                                benchmark::Counter::kIsRate);
  }
  // Reached after a failed preparation too, so a partly built roll does not outlive the benchmark.
  PIEnd();
  OrvInitImpl::pathFactories = &OrvInitImpl::engineFactories;
}
BENCHMARK(balanceFrame)->Unit(benchmark::kMillisecond);

}  // namespace pi_orvane_benchmark

BENCHMARK_MAIN();
