// Host and emulated time of each entry of the interface's battery, and the
// emulated-to-host ratio; the session's start (the DLL's start-up) apart.
// Each side runs the battery once, in order, over an installation of its
// own; the figures are reported as manual times. Run by hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "pi_battery.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds per entry of one run of the battery on the side.
std::vector<double> timed_run(PiSide &side) {
  std::vector<double> times;
  for (const PiBatteryEntry &entry : pi_battery()) {
    PiResults results;
    const Clock::time_point start = Clock::now();
    entry.run(side, results);
    times.push_back(seconds_since(start));
  }
  return times;
}

void register_battery() {
  korvel::testing::TempDir host_base, guest_base;
  pi_battery_install(host_base.path());
  pi_battery_install(guest_base.path());
  const std::vector<double> host = timed_run(*pi_host_side(host_base.path()));
  const Clock::time_point opened = Clock::now();
  const std::unique_ptr<PiSide> guest_side = pi_guest_side(KORVEL_IMAU_TEST_DLL, guest_base.path());
  const double start_up = seconds_since(opened);
  const std::vector<double> guest = timed_run(*guest_side);
  std::vector<double> ratios;
  std::printf("%-36s %12s %12s %8s\n", "entry", "host ms", "emulated ms", "ratio");
  std::printf("%-36s %12s %12.1f %8s\n", "session start (DLL start-up)", "-", 1e3 * start_up, "-");
  for (std::size_t k = 0; k < host.size(); ++k) {
    const double ratio = guest[k] / std::max(host[k], 1e-9);
    ratios.push_back(ratio);
    std::printf("%-36s %12.2f %12.1f %8.1f\n", pi_battery()[k].name.c_str(), 1e3 * host[k], 1e3 * guest[k], ratio);
    for (const auto &[side, seconds] : {std::pair{"host", host[k]}, std::pair{"emulated", guest[k]}})
      benchmark::RegisterBenchmark((pi_battery()[k].name + "/" + side).c_str(),
                                   [seconds = seconds, ratio](benchmark::State &state) {
                                     for (auto _ : state) state.SetIterationTime(seconds);
                                     state.counters["ratio"] = ratio;
                                   })
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("median emulated/host ratio %.1f\n", ratios[ratios.size() / 2]);
}

}  // namespace
}  // namespace korvel

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  korvel::register_battery();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
