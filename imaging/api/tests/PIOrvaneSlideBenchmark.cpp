// The analysis of a one-frame slide roll (roll type 4, the CP-Balance path)
// through the exports, with the engine's own paths over the authored
// parameter data; the frame is a 3000 x 2000 scan. Run by hand.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OrvAuthoredDataItems.h"
#include "PIExports.h"
#include "temp_dir.h"

namespace pi_orvane_slide_benchmark {

namespace fs = std::filesystem;

// One session for the process, with the engine's default capability
// states: the benchmark runs its function more than once.
struct Session {
  Session() {
    fs::create_directories(dir / "Logs");
    fs::create_directories(dir / "orvaneInstallDir" / "orvaneCacheDir");
    fs::create_directories(dir / "orvaneInstallDir" / "dataPathItems");
    orv_testing::writeAuthoredDataItems(dir / "orvaneInstallDir" / "dataPathItems");
    const std::string path = dir.path().string();
    const std::u16string base(path.begin(), path.end());
    open = PIBegin(base.c_str(), 0, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr) == 0;
  }
  ~Session() { PIEnd(); }
  std::string log() const {
    std::ifstream stream(dir / "Logs" / "KorvelErrorLogPI.txt");
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  }
  korvel::testing::TempDir dir;
  bool open = false;
};

void analyseSlideRoll(benchmark::State &state) {
  static Session session;
  constexpr std::int32_t kWidth = 3000, kHeight = 2000;
  std::vector<std::int16_t> in(static_cast<std::size_t>(kWidth) * kHeight * 3), out(in.size());
  const std::size_t plane = static_cast<std::size_t>(kWidth) * kHeight;
  for (std::size_t i = 0; i < plane; ++i)
    for (std::size_t band = 0; band < 3; ++band)
      in[band * plane + i] = static_cast<std::int16_t>(800 + (i % kWidth) * 2400 / kWidth + 100 * band);
  PIPlanarImage record{};
  record.inPlanes = in.data();
  record.outPlanes = out.data();
  record.width = kWidth;
  record.height = kHeight;
  record.rollType = 4;
  record.productCode = record.genCode = -1;

  if (!session.open) {
    state.SkipWithError("PIBegin failed");
    return;
  }
  static std::int32_t roll = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++roll;
    const bool ready = PIOrvaneStartNewRoll(roll, 4) == 1 && PIOrvaneAddScene(roll, 1, &record) == 1 &&
                       PIOrvaneEndRoll(roll, 4) == 1;
    state.ResumeTiming();
    if (!ready || PIOrvaneAnalyzeRoll(roll) != 1) {
      state.SkipWithError(("the slide roll did not analyse: " + session.log()).c_str());
      break;
    }
    state.PauseTiming();
    PIOrvaneDeleteRoll(roll);
    state.ResumeTiming();
  }
}
BENCHMARK(analyseSlideRoll)->Unit(benchmark::kMillisecond);

}  // namespace pi_orvane_slide_benchmark

BENCHMARK_MAIN();
