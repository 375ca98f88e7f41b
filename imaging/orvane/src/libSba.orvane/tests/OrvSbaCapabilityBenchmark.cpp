// The scene balance of a 40-frame order on the host, on the shipped
// folder: the first pass on every frame, the order statistics, the second
// pass on every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "OrvSbaOrderFixture.h"

namespace {

using namespace orv_sba_order_fixture;

void balanceOrder(benchmark::State &state) {
  SbaOrder order(fs::path(KORVEL_ORVANE_PARAMETERS) / "sba");
  if (OrvSbaCapability::initialize() != orvNoError) {
    state.SkipWithError("the shipped folder does not install");
    return;
  }
  constexpr int kFrames = 40;
  std::vector<Frame> frames;
  std::vector<OrvSbaCapabilityPtr> balances;
  for (int i = 0; i < kFrames; ++i) {
    frames.emplace_back(1600 + 10 * i, (i % 9) * 10 - 40);
    OrvSbaCapabilityPtr sba;
    if (OrvSbaCapability::acquire(order.addScene(), "sba", sba) != orvNoError) {
      state.SkipWithError("acquire failed");
      return;
    }
    balances.push_back(sba);
  }
  OrvFosCapability *fos = order.fos();
  for (auto _ : state) {
    bool good = true;
    for (int i = 0; i < kFrames; ++i)
      good = good && balances[i]->analyzePass1(order.scenes[i], frames[i].image) == orvNoError;
    good = good && fos->analyze(order.order) == orvNoError;
    for (int i = 0; i < kFrames; ++i) good = good && balances[i]->analyzePass2(order.scenes[i], fos, false) == orvNoError;
    if (!good) {
      state.SkipWithError("a pass failed");
      return;
    }
  }
  state.counters["frames"] = kFrames;
}
BENCHMARK(balanceOrder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
