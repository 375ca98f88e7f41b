// De-rendering a 1500 x 1000 analysis image through the process-wide
// transform, against the same device link run by lcms2 directly over
// interleaved 16-bit pixels. Run by hand.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "OrvDeRender.h"
#include "orvNoError.h"

namespace de_render_benchmark {

constexpr std::int32_t kWidth = 1500;
constexpr std::int32_t kHeight = 1000;

// Written once per process, on first use, because the static's initializer runs a single time.
// Both benchmarks read this one file, so they evaluate the same three curves, and the process id
// in the name keeps simultaneous runs apart.
const std::string &linkPath() {
  static const std::string path = [] {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("de_render_benchmark_" + std::to_string(::getpid()) + ".icc");
    cmsToneCurve *curves[3] = {cmsBuildGamma(nullptr, 2.2), cmsBuildGamma(nullptr, 1.8), cmsBuildGamma(nullptr, 0.6)};
    cmsHPROFILE link = cmsCreateLinearizationDeviceLink(cmsSigRgbData, curves);
    // The link holds its own copies of the curves, so they can go before it is saved.
    cmsFreeToneCurveTriple(curves);
    cmsSaveProfileToFile(link, file.string().c_str());
    cmsCloseProfile(link);
    return file.string();
  }();
  return path;
}

// Repeatable scatter of 12-bit codes: the odd multiplier spreads neighbouring indices and the
// remainder stays within 0 to 4095. Index 1 gives 2481 and index 2 gives 866.
std::vector<orvPixel_t> samples(std::size_t count) {
  std::vector<orvPixel_t> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<orvPixel_t>((i * 2654435761u) % 4096);
  return values;
}

void DeRenderPlanar12Bit(benchmark::State &state) {
  DroskSmartPtr<OrvDeRender> transform;
  if (OrvDeRender::instance(transform, linkPath()) != orvNoError) {
    state.SkipWithError("no transform");
    return;
  }
  std::vector<orvPixel_t> pixels = samples(static_cast<std::size_t>(kWidth) * kHeight * 3);
  OrvImageData image;
  image.layout = ORV_BAND_INTERLEAVED;
  image.packing = ORV_SINGLE_16;
  image.width = kWidth;
  image.height = kHeight;
  image.nBands = 3;
  image.bitsPerPixel = 12;
  image.image = pixels.data();
  for (auto _ : state) {
    // Source and destination are the same image, so each round converts the output of the round
    // before it.
    if (transform->deRender(image, image) != orvNoError) state.SkipWithError("deRender failed");
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  // Makes a repeated run of this function load the profile again, outside the timed loop.
  OrvDeRender::releaseInstance();
}
BENCHMARK(DeRenderPlanar12Bit)->Unit(benchmark::kMillisecond);

void LcmsInterleaved16Bit(benchmark::State &state) {
  cmsHPROFILE link = cmsOpenProfileFromFile(linkPath().c_str(), "r");
  // A device link carries both ends of the conversion, hence no output profile. The flag keeps
  // lcms2's one-pixel cache out of the measurement.
  cmsHTRANSFORM transform = cmsCreateTransform(link, TYPE_RGB_16, nullptr, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC,
                                               cmsFLAGS_NOCACHE);
  std::vector<orvPixel_t> pixels = samples(static_cast<std::size_t>(kWidth) * kHeight * 3);
  std::vector<cmsUInt16Number> in(pixels.begin(), pixels.end());
  // Input and output are separate here, so each round reads the same samples.
  std::vector<cmsUInt16Number> out(in.size());
  for (auto _ : state) {
    cmsDoTransform(transform, in.data(), out.data(), static_cast<cmsUInt32Number>(kWidth) * kHeight);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  cmsDeleteTransform(transform);
  cmsCloseProfile(link);
}
BENCHMARK(LcmsInterleaved16Bit)->Unit(benchmark::kMillisecond);

}  // namespace de_render_benchmark

BENCHMARK_MAIN();
