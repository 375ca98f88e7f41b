// Time of the library's entries in the emulated DLL beside their host twins.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace ima_guest_benchmark {

using ima_guest_testing::ImaGuestSession;

const std::string kRaw = "St6vectorIS_IiSaIiEESaIS1_EE";

void ReadableTypeNameHost(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(DroskReadableTypeName(kRaw.c_str()));
}
BENCHMARK(ReadableTypeNameHost);

void ReadableTypeNameEmulated(benchmark::State &state) {
  ImaGuestSession guest;
  const std::uint32_t raw = guest.putText(kRaw);
  for (auto _ : state) benchmark::DoNotOptimize(guest.call("DroskReadableTypeName", {raw}));
}
BENCHMARK(ReadableTypeNameEmulated);

void SimplifyTypeNameHost(benchmark::State &state) {
  std::vector<char> buffer(64);
  for (auto _ : state) benchmark::DoNotOptimize(DroskSimplifyTypeName(kRaw.c_str(), buffer.data(), 64));
}
BENCHMARK(SimplifyTypeNameHost);

void SimplifyTypeNameEmulated(benchmark::State &state) {
  ImaGuestSession guest;
  const std::uint32_t raw = guest.putText(kRaw), buffer = guest.reserve(64);
  for (auto _ : state) benchmark::DoNotOptimize(guest.call("DroskSimplifyTypeName", {raw, buffer, 64}));
}
BENCHMARK(SimplifyTypeNameEmulated);

// Appending 1000 bytes to a copy of 1000 bytes: two representations built.
void PtstringAppendHost(benchmark::State &state) {
  const std::string text(1000, 'a');
  std::vector<std::uint8_t> out(2100);
  for (auto _ : state)
    benchmark::DoNotOptimize(DroskPtstringAppend(text.data(), 1000, text.data(), 1000, out.data()));
}
BENCHMARK(PtstringAppendHost);

void PtstringAppendEmulated(benchmark::State &state) {
  ImaGuestSession guest;
  const std::uint32_t text = guest.putText(std::string(1000, 'a')), out = guest.reserve(2100);
  for (auto _ : state) {
    // The bump heap never reuses blocks: start every round from the same mark.
    const std::uint32_t mark = guest.session().heap_top;
    benchmark::DoNotOptimize(guest.call("DroskPtstringAppend", {text, 1000, text, 1000, out}));
    guest.session().heap_top = mark;
  }
}
BENCHMARK(PtstringAppendEmulated);

}  // namespace ima_guest_benchmark

BENCHMARK_MAIN();
