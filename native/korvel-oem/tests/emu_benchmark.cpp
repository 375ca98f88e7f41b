// How fast guest code runs: emulated instructions per second of a counting
// loop, and the cost of one guest call of a floating-point routine beside
// the same source built for the host.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "emu.h"
#include "emu_crt.h"
#include "float_kernel.h"

namespace {

using namespace korvel;

std::unique_ptr<EmuSession> open_guest() {
  return emu_context_new(KORVEL_TEST_GUEST_DLL, nullptr, emu_import_handler("benchmark"));
}

// guest_loop(n) runs 3n + 5 instructions.
void BM_GuestLoop(benchmark::State &state) {
  auto session = open_guest();
  const std::uint32_t entry = emu_export_address(*session, "guest_loop");
  const auto iterations = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(emu_call(*session, entry, {iterations}));
  state.counters["instructions/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * (3.0 * iterations + 5), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GuestLoop)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

std::vector<double> kernel_inputs(std::size_t n) {
  std::vector<double> inputs(n);
  for (std::size_t i = 0; i < n; ++i) inputs[i] = static_cast<double>(i) * 0.37 - 100.0;
  return inputs;
}

void BM_FloatKernelEmulated(benchmark::State &state) {
  auto session = open_guest();
  const auto inputs = kernel_inputs(static_cast<std::size_t>(state.range(0)));
  std::vector<std::uint8_t> bytes(inputs.size() * 8);
  std::memcpy(bytes.data(), inputs.data(), bytes.size());
  const std::uint32_t in = emu_heap_alloc(*session, bytes);
  const std::uint32_t out = emu_heap_alloc(*session, static_cast<std::uint32_t>(bytes.size()));
  const std::uint32_t entry = emu_export_address(*session, "guest_float_kernel");
  for (auto _ : state)
    benchmark::DoNotOptimize(emu_call(*session, entry, {in, static_cast<std::uint32_t>(inputs.size()), out}));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FloatKernelEmulated)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_FloatKernelHost(benchmark::State &state) {
  const auto inputs = kernel_inputs(static_cast<std::size_t>(state.range(0)));
  std::vector<double> out(inputs.size());
  for (auto _ : state) {
    korvel_float_kernel(inputs.data(), static_cast<unsigned>(inputs.size()), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FloatKernelHost)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Session creation: reading the library, mapping and stubbing it.
void BM_SessionCreation(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(open_guest());
}
BENCHMARK(BM_SessionCreation)->Unit(benchmark::kMillisecond);

// The cost of the call limit: one short guest call with the limit's timer
// (range 1) and without a limit (range 0).
void BM_CallLimit(benchmark::State &state) {
  auto session = open_guest();
  session->call_limit_seconds = state.range(0) != 0 ? kEmuDefaultCallLimitSeconds : 0.0;
  const std::uint32_t entry = emu_export_address(*session, "guest_add");
  for (auto _ : state) benchmark::DoNotOptimize(emu_call(*session, entry, {2, 3}));
}
BENCHMARK(BM_CallLimit)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
