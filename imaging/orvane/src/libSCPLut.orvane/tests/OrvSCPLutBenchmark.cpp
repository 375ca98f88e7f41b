// One frame's scanner tables on the host, and a 40-frame order's worth of
// them, with the tables on (zero pivot, full strength).
#include <benchmark/benchmark.h>

#include "OrvSCPLutCapabilityImpl.h"

namespace {

void buildTables(benchmark::State &state) {
  OrvSCPLutCapabilityImpl impl{OrvScenePtr()};
  impl.m_dpi.m_useSCPLut = true;
  impl.m_dpi.m_offsetOption = 2;
  impl.m_dpi.m_proportionalCorrection = 1.0;
  impl.m_dpi.m_slopeDeltaThreshold = 2.0;
  const int frames = static_cast<int>(state.range(0));
  for (auto _ : state)
    for (int frame = 0; frame < frames; ++frame) {
      const OrvErrorPtr error = impl.analyze(1200, 30, -800, 20, 100, 200, 300, true);
      benchmark::DoNotOptimize(error.get());
      benchmark::DoNotOptimize(impl.m_pLutParams->pLut.get());
    }
}
BENCHMARK(buildTables)->Arg(1)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
