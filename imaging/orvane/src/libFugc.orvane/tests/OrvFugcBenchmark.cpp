// The installation of a film-contrast folder of 50 table files (4096 rows
// each), a mapping that names them all and a parameter file: every file
// read, checked and stored in the cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "OrvCache.h"
#include "OrvFugcCapability.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_fugc_benchmark {

constexpr int kTables = 50;

// Table t turns row i into i * (100 + t) / 100 in its second column, capped at 4095: for t = 49,
// row 3000 would give 4470 and is written as 4095. The contrasts run from 1.00 to 1.98 in steps of
// 0.02, so no two tables share one, and the default film's 1.00 is that of table 0.
void writeFolder(korvel::testing::TempDir &dir) {
  std::string map = "key = fugc-lutMap\nfilm = X X X 1.00\n";
  for (int t = 0; t < kTables; ++t) {
    std::string table = "key = t\nversion = 1\naTableDmin = 500 500 500\n";
    for (int i = 0; i < 4096; ++i)
      table += std::to_string(i) + " " + std::to_string((i * (100 + t)) / 100 > 4095 ? 4095 : (i * (100 + t)) / 100) +
               " " + std::to_string(i) + " " + std::to_string(i) + "\n";
    const std::string name = "fugc-t" + std::to_string(t) + ".lut";
    dir.write("install/dataPathItems/fugc/" + name, table);
    map += "contrast = " + std::to_string(1.0 + t * 0.02) + " " + name + "\n";
  }
  dir.write("install/dataPathItems/fugc/fugc-lutMap.map", map);
  dir.write("install/dataPathItems/fugc/fugc-default-default.dpi", "key = d\n");
}

void initializeFolderOf50Tables(benchmark::State &state) {
  korvel::testing::TempDir dir;
  writeFolder(dir);
  std::filesystem::create_directory(dir / "cache");
  orvInstallFolder() = (dir / "install").string();
  for (auto _ : state) {
    // A new cache object per iteration, though the iterations share one cache directory on disk.
    OrvCache cache(64u << 20, (dir / "cache").string());
    orvEngineCache = &cache;
    if (OrvFugcCapability::initialize() != orvNoError) state.SkipWithError("initialize failed");
    // The cache dies at the end of this body, so the global pointer must let go of it first.
    orvEngineCache = nullptr;
  }
  orvInstallFolder().clear();
}
BENCHMARK(initializeFolderOf50Tables)->Unit(benchmark::kMillisecond);

}  // namespace orv_fugc_benchmark

BENCHMARK_MAIN();
