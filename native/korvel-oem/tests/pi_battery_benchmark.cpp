// Host and emulated time of each entry of the interface's battery, and the
// emulated-to-host ratio; the session's start (the DLL's start-up) apart.
// Each side runs the battery three times, in order, each time over a fresh
// installation in a fresh session; an entry's time is its least of the
// three (the machine is shared). The figures are reported as manual times.
// Run by hand.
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

constexpr int kRuns = 3;

// The least time of each entry, and of the session's start, over the runs.
struct SideTimes {
  std::vector<double> entries;
  double start = 1e9;
};

template <class OpenSide>
SideTimes least_of_runs(OpenSide open_side) {
  SideTimes least;
  for (int run = 0; run < kRuns; ++run) {
    korvel::testing::TempDir base;
    pi_battery_install(base.path());
    const Clock::time_point opened = Clock::now();
    const std::unique_ptr<PiSide> side = open_side(base.path());
    least.start = std::min(least.start, seconds_since(opened));
    const std::vector<double> times = timed_run(*side);
    if (least.entries.empty()) least.entries = times;
    for (std::size_t k = 0; k < times.size(); ++k) least.entries[k] = std::min(least.entries[k], times[k]);
  }
  return least;
}

void register_battery() {
  const std::vector<double> host = least_of_runs([](const auto &base) { return pi_host_side(base); }).entries;
  const SideTimes guest_times =
      least_of_runs([](const auto &base) { return pi_guest_side(KORVEL_IMAU_TEST_DLL, base); });
  const std::vector<double> &guest = guest_times.entries;
  const double start_up = guest_times.start;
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
