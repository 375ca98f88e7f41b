// Engine start-up and end over an install tree of twelve parameter folders
// of 10 to 50 files each: every path installs its folder through the plain
// folder scan into the engine's cache, as the capabilities' facades do; run
// by hand.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "OrvInit.h"
#include "OrvPathDouble.h"
#include "orvInstallPlainFolder.h"
#include "orvNoError.h"
#include "OrvTextDpi.h"
#include "temp_dir.h"

namespace orv_init_benchmark {

namespace fs = std::filesystem;

constexpr int kFolders = 12;

std::string folderOf(int index) { return "capability" + std::to_string(index); }

// Path i installs folder i; the thirteenth path has no folder of its own.
struct InstallingPath : OrvPathDouble {
  InstallingPath(std::string pathName, int folder) : name(std::move(pathName)), folder(folder) {}
  std::string getName() override { return name; }
  OrvErrorPtr initialize(const std::string &, const std::list<std::string> &, OrvRegisterName &) override {
    if (folder >= kFolders) return orvNoError;
    static const OrvPlainFolderSite site{"OrvBenchCapability::initialize", "bench", "Can't find install directory."};
    return orvInstallPlainFolder<TextDpi>(folderOf(folder), "bench", site);
  }
  std::string name;
  int folder;
};

template <std::size_t N>
OrvProcessingPath *makePath() {
  return new InstallingPath(OrvInitImpl::engineFactories[N].className, static_cast<int>(N));
}

template <std::size_t... N>
OrvInitImpl::PathFactoryTable pathTable(std::index_sequence<N...>) {
  return {{{OrvInitImpl::engineFactories[N].className, &makePath<N>}...}};
}

const OrvInitImpl::PathFactoryTable kPaths = pathTable(std::make_index_sequence<OrvInitImpl::kPathCount>());

// Folder i holds 10 + 40 i / 11 files of about 2 KiB of name = value lines.
void startAndEnd(benchmark::State &state) {
  korvel::testing::TempDir install;
  fs::create_directory(install / "orvaneCacheDir");
  std::string text;
  for (int line = 0; line < 100; ++line) text += "parameter" + std::to_string(line) + " = 1.25 2.5 5\n";
  int files = 0;
  for (int folder = 0; folder < kFolders; ++folder) {
    const int count = 10 + 40 * folder / (kFolders - 1);
    for (int file = 0; file < count; ++file, ++files)
      install.write("dataPathItems/" + folderOf(folder) + "/orvane-bench-" + std::to_string(file) + ".dpi", text);
  }
  OrvInitImpl::pathFactories = &kPaths;
  for (auto _ : state) {
    const auto engine = std::make_unique<OrvInit>(install.path().string().c_str());
    if (engine->getError() != orvNoError) {
      state.SkipWithError(engine->getError()->getMessage());
      break;
    }
  }
  OrvInitImpl::pathFactories = &OrvInitImpl::engineFactories;
  state.counters["files"] = files;
}
BENCHMARK(startAndEnd)->Unit(benchmark::kMillisecond);

}  // namespace orv_init_benchmark

BENCHMARK_MAIN();
