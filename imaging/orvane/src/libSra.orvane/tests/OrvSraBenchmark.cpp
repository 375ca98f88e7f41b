// One frame's rendering tables on the host: the standard construction and
// the switched mode after it, with the default tuning.
#include <benchmark/benchmark.h>

#include <memory>

#include "OrvSraCapabilityImpl.h"

namespace {

void buildTables(benchmark::State &state) {
  OrvSraCapabilityImpl builder(std::make_unique<OrvSraParams>());
  const std::int16_t shifts[3] = {12, -7, 30};
  const bool useDp2 = state.range(0) != 0;
  for (auto _ : state) {
    const OrvErrorPtr error = builder.buildTables(shifts, 2690.5, 13.25, -41.5, 10.0f, useDp2);
    benchmark::DoNotOptimize(error.get());
    benchmark::DoNotOptimize(builder.lut.get());
  }
}
BENCHMARK(buildTables)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void defaultTables(benchmark::State &state) {
  for (auto _ : state) {
    OrvSraParams params;
    benchmark::DoNotOptimize(params.m_pForwardLut.get());
  }
}
BENCHMARK(defaultTables)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
