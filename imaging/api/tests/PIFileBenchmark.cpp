// The file exports on a full 6000 x 4000 frame; run by hand:
//   saving 8-bit planes as an Exif JPEG of a film scan and as a TIFF;
//   opening that Exif JPEG into ROMM planes in direct mode and in balance
//   mode (the one-frame roll on the test engine's path, which hands the
//   picture back unchanged: the cost of the roll around it) (MP/s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OrvInit.h"
#include "PIFileExports.h"
#include "piTestPaths.h"
#include "pmtInitialize.h"
#include "temp_dir.h"

namespace pi_file_benchmark {

namespace fs = std::filesystem;

constexpr std::int32_t kWidth = 6000, kHeight = 4000;
constexpr std::size_t kPlane = static_cast<std::size_t>(kWidth) * kHeight;

struct Installation {
  Installation() {
    fs::create_directories(dir / "Logs");
    fs::create_directories(dir / "orvaneInstallDir" / "orvaneCacheDir");
    fs::copy(fs::path(KORVEL_ASSETS_DIR) / "imau" / "Config", dir / "Config", fs::copy_options::recursive);
    base = wide(dir.path().string());
    OrvInitImpl::pathFactories = &pi_test_paths::kTestPaths;
    ok = PIBegin(base.c_str(), 0, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr) == 0;
    pmtInitialize();
    // A smooth picture with detail, as a scan would give.
    planes.resize(kPlane * 3);
    std::size_t i = 0;
    for (std::int32_t b = 0; b < 3; ++b)
      for (std::int32_t y = 0; y < kHeight; ++y)
        for (std::int32_t x = 0; x < kWidth; ++x)
          planes[i++] = static_cast<std::uint8_t>((x / 7 + y / 5 + b * 40 + ((x * y) & 15)) & 0xFF);
  }
  ~Installation() {
    PIEnd();
    OrvInitImpl::pathFactories = &OrvInitImpl::engineFactories;
  }
  static std::u16string wide(const std::string &text) { return std::u16string(text.begin(), text.end()); }
  std::u16string file(const char *name) const { return wide((dir.path() / name).string()); }
  std::int32_t save(const char *name, std::int32_t type) const {
    PIImageInfo info{1, 1, 1, u"Scanner 4.1", u"Film", nullptr, 1};
    return PISaveFilePlanar_8(planes.data(), kWidth, kHeight, 3, file(name).c_str(), type, 90, 300, &info);
  }

  korvel::testing::TempDir dir;
  std::u16string base;
  std::vector<std::uint8_t> planes;
  bool ok = false;
};

Installation &installation() {
  static Installation once;
  return once;
}

void rate(benchmark::State &state) {
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(kPlane) / 1e6 * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate);
}

void saveFrame(benchmark::State &state, const char *name, std::int32_t type) {
  Installation &in = installation();
  if (!in.ok) return state.SkipWithError("PIBegin failed");
  for (auto _ : state)
    if (in.save(name, type) != 0) return state.SkipWithError("save failed");
  rate(state);
}

void BM_SaveExifJpeg(benchmark::State &state) { saveFrame(state, "frame.jpg", 4); }
BENCHMARK(BM_SaveExifJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveTiff(benchmark::State &state) { saveFrame(state, "frame.tif", 1); }
BENCHMARK(BM_SaveTiff)->Unit(benchmark::kMillisecond)->UseRealTime();

void openExifJpeg(benchmark::State &state, std::int32_t enhance) {
  Installation &in = installation();
  if (!in.ok || in.save("open.jpg", 4) != 0) return state.SkipWithError("no file to open");
  std::vector<std::int16_t> planes(kPlane * 3);
  PIImageInfo info{0, 0, 0, nullptr, nullptr, u"open", enhance};
  const std::u16string name = in.file("open.jpg");
  for (auto _ : state)
    if (PIFileOpenPlanar(planes.data(), name.c_str(), &info) != 0) return state.SkipWithError("open failed");
  rate(state);
}

void BM_OpenExifJpegDirect(benchmark::State &state) { openExifJpeg(state, 0); }
BENCHMARK(BM_OpenExifJpegDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenExifJpegBalanced(benchmark::State &state) { openExifJpeg(state, 1); }
BENCHMARK(BM_OpenExifJpegBalanced)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace pi_file_benchmark

BENCHMARK_MAIN();
