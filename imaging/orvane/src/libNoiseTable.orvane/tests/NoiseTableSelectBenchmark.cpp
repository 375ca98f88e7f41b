// Choosing a scene's noise table: warm (the key's table already handed
// out: one selection and one map look-up), cold (the first request of a
// key: the table rebuilt from the cache and copied) and warm from eight
// threads at once; run by hand.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "OrvCache.h"
#include "OrvNoiseTableCapabilityImpl.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace noise_table_select_benchmark {

constexpr int kColdKeys = 256;

// An install folder of kColdKeys + 1 tables of 4096 codes x 3 bands, the
// mapping choosing table <sourceType> (0 for any other), and the cache.
struct Engine {
  korvel::testing::TempDir dir;
  OrvCache *cache = nullptr;

  Engine() {
    const std::filesystem::path folder = dir / "install" / "dataPathItems" / "noiseTable";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directory(dir / "cache");
    std::string mapping = "key = noiseTable.map\nmapping\nsourceType i32\n";
    for (int i = 0; i <= kColdKeys; ++i) {
      const std::string key = "table-" + std::to_string(i);
      dir.write("install/dataPathItems/noiseTable/noiseTable-" + std::to_string(i) + ".tbl",
                "key = " + key + "\nbands = 3\nmaxCodeValue = 4095\nnoiseTable\n0 1 2 3\n4095 30 40 50\n");
      if (i > 0) mapping += std::to_string(i) + " " + key + "\n";
    }
    dir.write("install/dataPathItems/noiseTable/noiseTable.map", mapping + "any table-0\n");
    cache = new OrvCache(64u << 20, (dir / "cache").string());
    orvEngineCache = cache;
    orvInstallFolder() = (dir / "install").string();
    if (OrvNoiseTableCapabilityImpl::initialize() != orvNoError) std::abort();
  }
};

Engine &engine() {
  static Engine made;
  return made;
}

OrvSceneContextPtr contextOf(std::int32_t sourceType) {
  OrvSceneContextPtr context(new OrvSceneContext());
  context->insert("sourceType", 4, &sourceType, true);
  return context;
}

void warm(benchmark::State &state) {
  engine();
  const OrvSceneContextPtr context = contextOf(0);
  OrvNoiseTablePtr table;
  OrvNoiseTableCapabilityImpl::selectNoiseTable(context, table);
  for (auto _ : state) {
    if (OrvNoiseTableCapabilityImpl::selectNoiseTable(context, table) != orvNoError) state.SkipWithError("failed");
    benchmark::DoNotOptimize(table.get());
  }
}
BENCHMARK(warm)->Unit(benchmark::kMicrosecond);
BENCHMARK(warm)->Threads(8)->Unit(benchmark::kMicrosecond);

// Each iteration asks for a key no one has asked for yet.
void cold(benchmark::State &state) {
  engine();
  std::int32_t next = 1;
  for (auto _ : state) {
    OrvNoiseTablePtr table;
    if (next > kColdKeys ||
        OrvNoiseTableCapabilityImpl::selectNoiseTable(contextOf(next++), table) != orvNoError)
      state.SkipWithError("failed");
    benchmark::DoNotOptimize(table.get());
  }
}
BENCHMARK(cold)->Iterations(kColdKeys)->Unit(benchmark::kMicrosecond);

}  // namespace noise_table_select_benchmark

BENCHMARK_MAIN();
