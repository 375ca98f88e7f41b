// Time to verify one eye pair (cut, features, codes and the 17 attribute
// scores) with the red-eye settings, on designed tables.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "FDDesignedData.h"
#include "FDFaceDetector.h"
#include "IemTImage.h"

namespace {

FDTrainingDesign benchmarkDesign() {
  FDTrainingDesign design;
  design.code = [](std::int32_t a, std::int32_t v, std::int32_t p) {
    return static_cast<std::uint8_t>((v * 131 + p * 17 + a * 7) % 251);
  };
  design.decoder = [](std::int32_t a, std::int32_t k) { return static_cast<float>((k * 37 + a) % 19) - 9.0f; };
  return design;
}

void verifyOneEyePair(benchmark::State &state) {
  FDDesignedData data(benchmarkDesign());
  data->useRedEyeSettings();
  if (!data->isReady()) {
    state.SkipWithError("designed training data did not load");
    return;
  }
  IemTImage<unsigned char> image(3, 600, 800);
  for (std::int32_t p = 0; p < 3; ++p)
    for (std::int32_t r = 0; r < 600; ++r)
      for (std::int32_t c = 0; c < 800; ++c)
        image.getTPlane(p).getRow(r)[c] = static_cast<unsigned char>((r * 3 + c * 5 + p * 40 + (r * c) % 29) % 256);
  FDFaceDetector detector(data.get());
  float shift = 0.0f;
  for (auto _ : state) {
    data->eyePairs().setPair(300.0f + shift, 380.0f, 302.0f, 421.0f - shift);
    std::unique_ptr<FDFaceCandidateList> found = detector.verifyEyePairs(image);
    benchmark::DoNotOptimize(found->currentScore());
    shift = shift > 10.0f ? 0.0f : shift + 0.5f;
  }
}

// Only the scoring of a ready patch.
void scoreOnePatch(benchmark::State &state) {
  FDDesignedData data(benchmarkDesign());
  data->useRedEyeSettings();
  IemTPlane<short> patch(56, 56);
  for (std::int32_t r = 0; r < 56; ++r)
    for (std::int32_t c = 0; c < 56; ++c) patch.getRow(r)[c] = static_cast<short>((r * 7 + c * c) % 200);
  data->setPatch(patch, 0);
  for (auto _ : state) benchmark::DoNotOptimize(data->score(0));
}

}  // namespace

// The whole-image conversion to 16 bits is part of every call, as the
// red-eye detector makes it.
BENCHMARK(verifyOneEyePair)->Unit(benchmark::kMicrosecond);
BENCHMARK(scoreOnePatch)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
