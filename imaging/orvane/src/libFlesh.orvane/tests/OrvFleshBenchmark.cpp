// One frame's flesh analysis at the flesh stage's size (128 × 192), in the
// plain mode with the test DLL's plain skin detector: on the host, and
// through the entry of the emulated DLL; with the small analysis image
// (argument 1) and without (0).
#include <benchmark/benchmark.h>

#include "FleshGuestRun.h"

namespace {

using flesh_guest_run::Case;

Case stageCase(bool small) {
  return Case{"stage frame", 128, 192, [small](FleshParams &p) {
                p.useSmallAnalysisImage = small;
                p.clipAmount = 0.3;
              },
              {12, -8, 20}, 0.0f, true, true, 150, 128};
}

void hostAnalysis(benchmark::State &state) {
  const Case c = stageCase(state.range(0) != 0);
  flesh_frame::Frame frame = flesh_guest_run::mixedFrame(c.rows, c.cols);
  FleshBatteryInstallSkinSeam(1, c.margin, c.threshold);
  OrvFleshCapabilityImpl flesh{OrvScenePtr()};
  flesh.model = FleshModel();
  flesh_frame::plainSettings(flesh.model.params);
  c.settings(flesh.model.params);
  OrvImageData record = frame.record();
  for (auto _ : state) {
    const OrvErrorPtr error =
        flesh.analyze(OrvScenePtr(), &record, &record, c.shifts.data(), c.exposure, c.clipDetection, false);
    if (error != orvNoError) state.SkipWithError(error->getMessage());
    benchmark::DoNotOptimize(flesh.model.results.weightedAverage);
  }
  FleshBatteryInstallSkinSeam(0, 0, 0);
}
BENCHMARK(hostAnalysis)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void emulatedAnalysis(benchmark::State &state) {
  const Case c = stageCase(state.range(0) != 0);
  flesh_frame::Frame frame = flesh_guest_run::mixedFrame(c.rows, c.cols);
  flesh_guest_run::GuestFlesh guest(KORVEL_FLESH_BATTERY_TEST_DLL);
  guest.prepare(c, frame, true);
  for (auto _ : state) benchmark::DoNotOptimize(guest.analyze());
  if (guest.read().code != 0) state.SkipWithError("the emulated analysis failed");
}
BENCHMARK(emulatedAnalysis)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
