// The pixel exports on full 6000 x 4000 frames; run by hand:
//   colour-negative correction, SSE2 and portable (MP/s);
//   colour adjust to 8-bit sRGB, with and without the tone stage, from RPD
//   and from ROMM planes;
//   bicubic scale to 3000 x 2000 with a quarter turn, with the peak of the
//   memory the call allocates beyond the host's block ("peak MB").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "OrvInit.h"
#include "PIExports.h"
#include "colNegKernel.h"
#include "piTestPaths.h"
#include "temp_dir.h"

namespace pi_pixel_benchmark {

namespace fs = std::filesystem;

// One plane is 24,000,000 samples, so three 16-bit planes take 144 MB. The cast comes before the
// product so that the multiplication is done in std::size_t.
constexpr std::int32_t kWidth = 6000, kHeight = 4000;
constexpr std::size_t kPlane = static_cast<std::size_t>(kWidth) * kHeight;

// Bytes held through operator new, and their high-water mark since the
// last reset.
std::atomic<std::size_t> held{0};
// Constant-initialised, so allocations made by other static initialisers before main already find
// valid counters.
std::atomic<std::size_t> peak{0};

// Starts the mark at the bytes held now, not at zero, so that peak minus held gives only the
// growth after the reset.
void resetPeak() { peak = held.load(); }

// A session over a temporary folder, ended with the object. The folder is a member, so it outlives
// the PIEnd call in the destructor's body. When PIBegin returns non-zero, ok stays false.
struct Installation {
  Installation() {
    fs::create_directories(dir / "Logs");
    fs::create_directories(dir / "orvaneInstallDir" / "orvaneCacheDir");
    fs::copy(fs::path(KORVEL_ASSETS_DIR) / "imau" / "Config", dir / "Config", fs::copy_options::recursive);
    const std::string path = dir.path().string();
    base.assign(path.begin(), path.end());
    OrvInitImpl::pathFactories = &pi_test_paths::kTestPaths;
    ok = PIBegin(base.c_str(), 0, 0, nullptr, 0, 0, 0, u"\\Config\\ColorCorrection\\Romm.pf",
                 u"\\Config\\ColorCorrection\\Rpd.pf", u"\\Config\\ColorCorrection\\sRGB.pf",
                 u"\\Config\\ColorCorrection\\ColRevLut1.pf", nullptr) == 0;
  }
  ~Installation() {
    PIEnd();
    // The factory table is shared by the whole process, so the engine's own is put back once the
    // session has ended.
    OrvInitImpl::pathFactories = &OrvInitImpl::engineFactories;
  }
  korvel::testing::TempDir dir;
  std::u16string base;
  bool ok = false;
};

// Call after the timing loop, when the iteration count is complete. Each iteration counts as 24
// MP, and kIsRate divides by the elapsed time: 10 iterations in 2 s give 120 MP/s.
void rate(benchmark::State &state) {
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(kPlane) / 1e6 * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate);
}

void colNegCorrection(benchmark::State &state) {
  const ColNegKernelMode mode = state.range(0) == 0 ? ColNegKernelMode::Portable : ColNegKernelMode::Simd;
  std::vector<std::uint32_t> table(16384);
  // The ramp repeats four times over the 16384 entries and multiplies before halving: entry 3
  // holds 4, entry 4095 holds 6142 and entry 4096 holds 0 again.
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint32_t>((i % 4096) * 3 / 2);
  PIColorCorrectParams params{};
  const std::int16_t diagonal[3][3] = {{30000, -3000, 1000}, {-2000, 28000, 500}, {0, -4000, 32000}};
  // All four j slots of a pair get the same coefficient; coefficients[0][1][0] to [0][1][3] are
  // all -3000.
  for (int o = 0; o < 3; ++o)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) params.coefficients[o][i][j] = diagonal[o][i];
  std::vector<std::uint16_t> planes(3 * kPlane);
  for (std::size_t i = 0; i < planes.size(); ++i) planes[i] = static_cast<std::uint16_t>(i % 4096);
  // Width 6001 would leave a tail; the frame's own width has none, as the
  // export measures the fixed-point part.
  for (auto _ : state) {
    colNegKernel(planes.data(), kWidth, kHeight, params, table.data(), mode);
    benchmark::DoNotOptimize(planes.data());
  }
  // A build without SIMD gets its own label, so that its figure for argument 1 isn't read as an
  // SSE2 one.
  state.SetLabel(state.range(0) == 0 ? "portable" : (colNegKernelHasSimd() ? "SSE2" : "portable (no SSE2)"));
  rate(state);
}
BENCHMARK(colNegCorrection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void colNegExport(benchmark::State &state) {
  const Installation installation;
  std::vector<std::uint32_t> table(16384);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint32_t>(i % 4096);
  PIColorCorrectParams params{};
  // Only the o == i terms are set; the value initialisation above leaves the cross terms zero.
  for (int o = 0; o < 3; ++o)
    for (int j = 0; j < 4; ++j) params.coefficients[o][o][j] = 32767;
  std::vector<std::uint16_t> planes(3 * kPlane, 1234);
  for (auto _ : state)
    if (PIColorCorrectColNegPlanarScan(planes.data(), kWidth, kHeight, &params, table.data()) != 0) {
      state.SkipWithError("the correction failed");
      break;
    }
  rate(state);
}
BENCHMARK(colNegExport)->Unit(benchmark::kMillisecond);

// The first argument switches the tone settings on, the second is the roll type: 1 is labelled
// RPD, 0 ROMM. So {0, 1} runs the profiles only, from RPD planes.
void colorAdjust(benchmark::State &state) {
  const Installation installation;
  std::vector<std::int16_t> in(3 * kPlane);
  // 7 shares no factor with 4096, so each run of 4096 samples takes every value once: index 585
  // gives 4095, index 586 gives 6.
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::int16_t>((i * 7) % 4096);
  std::vector<std::uint8_t> out(3 * kPlane);
  PIColorAdjustParams params{};
  params.inPlanes = in.data();
  params.outPlanes = out.data();
  params.width = kWidth;
  params.height = kHeight;
  params.rollType = static_cast<std::int32_t>(state.range(1));
  params.saturation = 2;
  if (state.range(0) != 0) {
    params.toneAdjust = 1;
    params.redOffset = 40;
    params.contrast = 30;
    params.sharpenAmount = 80;
  }
  for (auto _ : state)
    if (!installation.ok || PIColorAdjustPlanar(&params) != 0) {
      state.SkipWithError("the adjustment failed");
      break;
    }
  state.SetLabel(std::string(state.range(1) == 0 ? "ROMM, " : "RPD, ") +
                 (state.range(0) != 0 ? "tone, contrast and sharpening" : "profiles only"));
  rate(state);
}
BENCHMARK(colorAdjust)->Args({0, 1})->Args({1, 1})->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

void scaleAndRotate(benchmark::State &state) {
  const Installation installation;
  std::vector<std::uint16_t> planes(3 * kPlane);
  const std::vector<std::uint16_t> frame = [] {
    std::vector<std::uint16_t> f(3 * kPlane);
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint16_t>((i * 13) % 4096);
    return f;
  }();
  std::size_t most = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The call works in the host's block, so the source frame is restored before each iteration,
    // outside the timing.
    std::copy(frame.begin(), frame.end(), planes.begin());
    resetPeak();
    const std::size_t before = held.load();
    state.ResumeTiming();
    if (PIScaleAndRotatePlanar(planes.data(), 1, kWidth, kHeight, 3000, 2000, 3, 90, 2) != 0) {
      state.SkipWithError("the scale and turn failed");
      break;
    }
    // Keeps the largest growth of any iteration: with 300 MB held before the call and a peak of
    // 340 MB, it is 40 MB.
    most = std::max(most, peak.load() - before);
  }
  state.counters["peak MB"] = static_cast<double>(most) / 1e6;
  // The size of the scaled 16-bit result, 36 MB, as a yardstick for the peak.
  state.counters["result MB"] = 3000.0 * 2000 * 3 * 2 / 1e6;
}
BENCHMARK(scaleAndRotate)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace pi_pixel_benchmark

// Every allocation of the program counted, with its size ahead of it.
namespace {
// Offsetting by the strictest fundamental alignment keeps the returned pointer as aligned as
// malloc's own. The header must also be large enough for a std::size_t.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void *counted(std::size_t size) {
  void *block = std::malloc(size + kHeader);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t *>(block) = size;
  // The atomic += returns the new total, so each thread compares the sum its own allocation
  // produced. The header bytes aren't counted.
  const std::size_t now = pi_pixel_benchmark::held += size;
  std::size_t high = pi_pixel_benchmark::peak.load();
  // A failed exchange reloads high. If now is 500 and another thread has just raised the peak from
  // 400 to 600, the loop ends and 600 stays.
  while (now > high && !pi_pixel_benchmark::peak.compare_exchange_weak(high, now)) {
  }
  return static_cast<char *>(block) + kHeader;
}

// Takes only pointers that counted returned, since it reads the size from the header in front of
// them. Null is ignored, as delete requires.
void release(void *pointer) {
  if (pointer == nullptr) return;
  void *block = static_cast<char *>(pointer) - kHeader;
  pi_pixel_benchmark::held -= *static_cast<std::size_t *>(block);
  std::free(block);
}
}  // namespace

void *operator new(std::size_t size) { return counted(size); }
void *operator new[](std::size_t size) { return counted(size); }
void operator delete(void *pointer) noexcept { release(pointer); }
void operator delete[](void *pointer) noexcept { release(pointer); }
// The sized forms drop their size argument because the header already holds it.
void operator delete(void *pointer, std::size_t) noexcept { release(pointer); }
void operator delete[](void *pointer, std::size_t) noexcept { release(pointer); }

BENCHMARK_MAIN();
