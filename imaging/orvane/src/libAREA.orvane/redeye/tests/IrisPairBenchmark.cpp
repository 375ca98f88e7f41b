// Time of the iris and pupil fit of one eye pair at three eye distances,
// with the number of edge pixels and pair tests of the first eye's search.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "IrisCircleSearch.h"
#include "IrisEdgeMap.h"
#include "IrisPairFit.h"
#include "IrisTestPictures.h"
#include "RE_Parameters.h"

namespace {

// Two eyes on a skin texture busy enough to give the edge map many pixels.
std::unique_ptr<JImage8> texturedPair(std::int32_t distance, std::int32_t &x1, std::int32_t &x2, std::int32_t &y) {
  // Both side margins come out equal: at distance 70 the picture is 180 x 90 with the eyes at
  // 0-based x 55 and 125, so neither search window has more room than the other.
  const std::int32_t width = 2 * distance + 40;
  const std::int32_t height = distance + 20;
  x1 = distance / 2 + 20;
  x2 = x1 + distance;
  y = height / 2;
  const double iris = 0.1 * distance;
  const double pupil = 0.04 * distance;
  auto image = IrisTestPictures::eyePicture<std::uint8_t>(width, height, x1, y, pupil, iris);
  IrisTestPictures::addEye(*image, x2, y, pupil, iris);
  for (std::int32_t r = 1; r <= height; ++r)
    for (std::int32_t c = 1; c <= width; ++c)
      for (std::int32_t p = 1; p <= 3; ++p) {
        // The noise depends on the pixel's position alone, so repeated runs get the same picture
        // and all three planes shift together by -20 to 20. Unsigned products may wrap without
        // undefined behaviour.
        const std::uint32_t hash = (static_cast<std::uint32_t>(c) * 73856093u) ^ (static_cast<std::uint32_t>(r) * 19349663u);
        const std::int32_t v = image->at(c, r, p) + static_cast<std::int32_t>((hash >> 7) % 41) - 20;
        image->at(c, r, p) = static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
      }
  return image;
}

// Counting happens before the timing loop, so its cost stays out of the reported time.
void irisPairFit(benchmark::State &state) {
  const auto distance = static_cast<std::int32_t>(state.range(0));
  std::int32_t x1 = 0, x2 = 0, y = 0;
  const auto image = texturedPair(distance, x1, x2, y);
  RE_Parameters parameters;
  // With the mode off, Detect_Iris_Pair resets the pair and fits nothing, so the loop would time
  // an idle call.
  parameters.Iris_mode = 1;

  // The first eye's search alone, to count its work.
  {
    HPoint lo, hi;
    const HPoint E(static_cast<float>(x1), static_cast<float>(y), 1.0f);
    const HPoint O(static_cast<float>(x2), static_cast<float>(y), 1.0f);
    Iris_Search_Window(lo, hi, parameters, E, O);
    IemTPlane<std::int16_t> directions, magnitudes;
    Iris_Edge_Map(directions, magnitudes, *image, 0.6f, lo, hi, parameters);
    Filter_Edge_Components(directions, 4, 0.5);
    Thin_Edges(directions, magnitudes, 1);
    std::int64_t edges = 0;
    // Direction 0 is a real angle index and -1 marks a pixel without an edge, hence the test for
    // >= 0.
    for (std::int32_t r = 0; r < directions.getRows(); ++r)
      for (std::int32_t c = 0; c < directions.getCols(); ++c) edges += directions.getRow(r)[c] >= 0 ? 1 : 0;
    IrisAngleTable weights;
    Iris_Angle_Weights(weights, E, O);
    const float d = static_cast<float>(distance);
    const std::int32_t rSmall = static_cast<std::int32_t>(0.06 * d + 2);
    Circle circle;
    std::int32_t score = 0;
    std::int64_t pairTests = 0;
    // At distance 70, rSmall is 6.2 cut to 6, the lower radius 4.74 cut to 4 and the upper one
    // 11.8 cut to 11. The seed check is off, so the seed (0, 0) has no effect.
    Find_Iris_Circle(circle, directions, weights, static_cast<std::int32_t>(rSmall / 1.4142135623730951 + 0.5),
                     static_cast<std::int32_t>(0.14 * d + 2), 0, 0, 0, score, &pairTests);
    state.counters["edgePixels"] = static_cast<double>(edges);
    state.counters["pairTests"] = static_cast<double>(pairTests);
  }

  for (auto _ : state) {
    IrisPair pair;
    std::int32_t found = 0;
    // The centres above are 0-based, while this call takes 1-based picture coordinates.
    Detect_Iris_Pair(*image, parameters, x1 + 1, y + 1, x2 + 1, y + 1, pair, found);
    // Using a result of the fit keeps the compiler from dropping the work as unused.
    benchmark::DoNotOptimize(pair.eye1.score);
  }
}

BENCHMARK(irisPairFit)->Arg(70)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
