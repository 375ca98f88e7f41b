// Time of the CNA analysis and the DRA table per frame (a 128 × 192
// analysis image), in the host build and in the emulated library through
// the stages, and of a 36-frame roll through both stages. Run by hand.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "CnaFrames.h"
#include "OrvCnaCapabilityImpl.h"
#include "OrvDraCapabilityImpl.h"
#include "cna_stage.h"
#include "dra_stage.h"

namespace korvel {
namespace {

const std::filesystem::path kDll = KORVEL_IMAU_TEST_DLL;
const std::filesystem::path kOrvane = KORVEL_SHIPPED_ORVANE;

// Copies the samples in their stored order. The cast to unsigned would wrap a negative sample, -1
// becoming 65535.
AnalysisImage imageOf(const cna_testing::CnaFrame &frame) {
  AnalysisImage image(static_cast<std::size_t>(frame.height), static_cast<std::size_t>(frame.width), 3);
  for (std::size_t i = 0; i < frame.samples.size(); ++i) image.samples[i] = static_cast<std::uint16_t>(frame.samples[i]);
  return image;
}

void CnaHostFrame(benchmark::State &state) {
  cna_testing::CnaFrame frame = cna_testing::texturedFrame(192, 128);
  OrvCnaCapabilityImpl impl(OrvCnaParams::cleared());
  OrvErrorPtr error;
  // Allocated once outside the loop, so the time covers runAnalysis alone, on buffers that are
  // used again in each round.
  impl.allocateMemory(error, 192, 128);
  const OrvImageData image = frame.record();
  for (auto _ : state) {
    impl.runAnalysis(error, image);
    // Reading one entry of the result keeps the compiler from treating the analysis as unused
    // work.
    benchmark::DoNotOptimize(impl.results.ToneScaleLut[1000]);
  }
}
BENCHMARK(CnaHostFrame)->Unit(benchmark::kMillisecond);

void CnaEmulatedFrame(benchmark::State &state) {
  // Loading stays outside the timed loop. The last argument is the pixel count of the frame, 192 ×
  // 128 = 24576.
  CnaStage stage = oem_cna_load(kDll, kOrvane / "cna" / "orvane-cna-default-default.dpi", 192 * 128);
  const AnalysisImage image = imageOf(cna_testing::texturedFrame(192, 128));
  for (auto _ : state) benchmark::DoNotOptimize(oem_cna_analyze(*stage, image, {0, 0, 0}));
}
BENCHMARK(CnaEmulatedFrame)->Unit(benchmark::kMillisecond);

// The histograms and curve the CNA stage gives for the frame.
struct DraInput {
  std::vector<std::uint32_t> luminance, edges;
  std::vector<std::uint16_t> curve;
};

DraInput draInput() {
  CnaStage stage = oem_cna_load(kDll, kOrvane / "cna" / "orvane-cna-default-default.dpi", 192 * 128);
  DraInput input;
  // The analysis has to run before the histograms are read, since they are what it leaves in the
  // stage for this frame.
  input.curve = oem_cna_analyze(*stage, imageOf(cna_testing::texturedFrame(192, 128)), {0, 0, 0});
  CnaHistograms histograms = oem_cna_read_histograms(*stage);
  input.luminance = std::move(histograms.luminance);
  input.edges = std::move(histograms.edges);
  return input;
}

void DraHostFrame(benchmark::State &state) {
  const DraInput input = draInput();
  std::vector<std::int16_t> remap(input.curve.begin(), input.curve.end());
  for (auto _ : state) {
    // Built anew in each round, so the time includes construction, allocation and the histogram
    // copy as well as the table itself.
    OrvDraCapabilityImpl impl(OrvDraParams::cleared());
    OrvErrorPtr error;
    impl.allocateMemory(error, 4096, true, true);
    // The comma joins both assignments into one loop body. Each histogram must hold at least 4096
    // entries, as the index isn't checked.
    for (int i = 0; i < 4096; ++i)
      impl.results.lumHist[i] = static_cast<std::int32_t>(input.luminance[i]),
      impl.results.edgeHist[i] = static_cast<std::int32_t>(input.edges[i]);
    impl.generateLut(error, 0, remap.data());
    benchmark::DoNotOptimize(impl.results.DraLut[1000]);
  }
}
BENCHMARK(DraHostFrame)->Unit(benchmark::kMillisecond);

void DraEmulatedFrame(benchmark::State &state) {
  const DraInput input = draInput();
  // Loaded once before timing, so this figure leaves out the constructor, while DraHostFrame
  // includes its own. Keep that in mind when comparing the two.
  DraStage stage = oem_dra_load(kDll, kOrvane / "dra" / "orvane-dra-default-default.dpi");
  for (auto _ : state) benchmark::DoNotOptimize(oem_dra_generate_lut(*stage, input.luminance, input.edges, input.curve));
}
BENCHMARK(DraEmulatedFrame)->Unit(benchmark::kMillisecond);

// Both stages loaded (the DRA constructor runs there) and 36 frames through
// them.
void Roll36Emulated(benchmark::State &state) {
  std::vector<AnalysisImage> frames;
  for (int f = 0; f < 36; ++f) {
    // The third argument is true for frames 0, 5, 10 and so on up to 35, eight of the 36.
    cna_testing::CnaFrame frame = cna_testing::texturedFrame(192, 128, f % 5 == 0);
    // Each frame is 10 units brighter than the one before, up to 350 for the last, so the frames
    // differ in level.
    for (std::int16_t &s : frame.samples) s = static_cast<std::int16_t>(s + 10 * f);
    frames.push_back(imageOf(frame));
  }
  // The frames are prepared beforehand, but both loads are timed along with the roll.
  for (auto _ : state) {
    CnaStage cna = oem_cna_load(kDll, kOrvane / "cna" / "orvane-cna-default-default.dpi", 192 * 128);
    DraStage dra = oem_dra_load(kDll, kOrvane / "dra" / "orvane-dra-default-default.dpi");
    for (const AnalysisImage &frame : frames) {
      const std::vector<std::uint16_t> curve = oem_cna_analyze(*cna, frame, {0, 0, 0});
      // Must follow the analysis of the same frame and precede that of the next, or the DRA table
      // would pair a curve with another frame's histograms.
      const CnaHistograms histograms = oem_cna_read_histograms(*cna);
      benchmark::DoNotOptimize(oem_dra_generate_lut(*dra, histograms.luminance, histograms.edges, curve));
    }
  }
}
BENCHMARK(Roll36Emulated)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace korvel

BENCHMARK_MAIN();
