// A 36-frame CN-Enhanced roll through the exports with the authored data:
// the roll's analysis (and its time per scene), and the balanced render of
// one full-size frame. Run by hand.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CnAuthoredInstall.h"
#include "CnSyntheticNegative.h"
#include "PIExports.h"
#include "temp_dir.h"

namespace cn_paths_benchmark {

namespace fs = std::filesystem;
using cn_testing::Negative;

// Both benchmarks open the engine on a temporary installation through a Session, then pass
// synthetic negatives through start, add, end and analyse, in that order. One times the analysis
// of a fresh roll per iteration; the other analyses once, untimed, and times repeated renders of
// scene 1. A failed setup is reported as a skipped benchmark.
constexpr int kFrames = 36;

struct Session {
  Session() {
    fs::create_directories(base / "Logs");
    fs::create_directories(base / "orvaneInstallDir" / "orvaneCacheDir");
    cn_testing::writeAuthoredInstall(base / "orvaneInstallDir");
    // As in the roll checks: the noise-table reduction off for the render.
    cn_testing::writeInstallFile(base / "KorvelIma.reg",
                                 "[SOFTWARE\\Korvel\\KorvelIma\\ColorNegStandard]\nnra=dword:0\n");
    const std::string folder = base.path().string();
    const std::u16string wide(folder.begin(), folder.end());
    // PIBegin signals success with 0, while the roll exports below signal it with 1. A constructor
    // cannot return the result, so both benchmarks test started before they call roll().
    started = PIBegin(wide.c_str(), 0, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr) == 0;
  }
  // Members are destroyed after this body, so base still exists while PIEnd runs.
  ~Session() { PIEnd(); }
  // A closed roll of the frames, type 1 (CN-Enhanced).
  bool roll(std::int32_t id, std::vector<std::unique_ptr<Negative>> &frames) {
    if (PIOrvaneStartNewRoll(id, 1) != 1) return false;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      frames[i]->record.rollType = 1;
      if (PIOrvaneAddScene(id, static_cast<std::int32_t>(i + 1), &frames[i]->record) != 1) return false;
    }
    return PIOrvaneEndRoll(id, 1) == 1;
  }
  korvel::testing::TempDir base;
  bool started = false;
};

std::vector<std::unique_ptr<Negative>> frames(std::int32_t width, std::int32_t height) {
  std::vector<std::unique_ptr<Negative>> made;
  // The last argument cycles through -1, -0.5, 0, 0.5 and 1; the final frame, i = 35, gets -1
  // again.
  for (int i = 0; i < kFrames; ++i) made.push_back(std::make_unique<Negative>(width, height, (i % 5 - 2) * 0.5));
  return made;
}

void analyzeRoll(benchmark::State &state) {
  Session session;
  auto negatives = frames(1536, 1024);
  std::int32_t id = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The negatives are reused, but each iteration needs a closed roll not yet analysed, hence a
    // new id and an untimed setup.
    if (!session.started || !session.roll(++id, negatives)) {
      state.SkipWithError("the roll could not be prepared");
      break;
    }
    state.ResumeTiming();
    if (PIOrvaneAnalyzeRoll(id) != 1) {
      state.SkipWithError("PIOrvaneAnalyzeRoll failed");
      break;
    }
    state.PauseTiming();
    PIOrvaneDeleteRoll(id);
    state.ResumeTiming();
  }
  // The rate is 36 scenes times the iterations over the elapsed time, then inverted to seconds per
  // scene: a 7.2 s analysis shows as 0.2 s.
  state.counters["per_scene"] = benchmark::Counter(
      static_cast<double>(kFrames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(analyzeRoll)->Unit(benchmark::kMillisecond)->UseRealTime();

void renderFullFrame(benchmark::State &state) {
  Session session;
  auto negatives = frames(600, 400);
  // Swapped in before roll(), which hands the engine pointers to the records.
  negatives[0] = std::make_unique<Negative>(6000, 4000, 0.0);
  if (!session.started || !session.roll(1, negatives) || PIOrvaneAnalyzeRoll(1) != 1) {
    state.SkipWithError("the roll could not be prepared");
    return;
  }
  for (auto _ : state)
    if (PIOrvaneColorSceneBalancePlanar(1, 1, &negatives[0]->record) != 1) {
      state.SkipWithError("the render failed");
      break;
    }
}
BENCHMARK(renderFullFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace cn_paths_benchmark

BENCHMARK_MAIN();
