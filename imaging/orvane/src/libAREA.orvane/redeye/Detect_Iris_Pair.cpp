/*
 * Measures iris and pupil for both eyes of a pair, starting from their given centres, then
 * classifies the pair. Each eye gets a directed edge map around its centre, which is filtered and
 * thinned before the best supported circle is searched, refitted and used to measure the pupil.
 * The centres arrive 1-based, the search runs in window coordinates, and the stored circles are in
 * 0-based picture coordinates.
 */
#include <cmath>

#include "IrisCircleSearch.h"
#include "IrisEdgeMap.h"
#include "IrisPairFit.h"
#include "IrisPupil.h"
#include "RE_Parameters.h"

template <class T>
void Detect_Iris_Pair(const JImage<T> &picture, const RE_Parameters &parameters, std::int32_t column1,
                      std::int32_t row1, std::int32_t column2, std::int32_t row2, IrisPair &pair,
                      std::int32_t &found) {
  pair = IrisPair();
  // With mode 0 the pair is reset but found keeps the caller's value.
  if (parameters.Iris_mode == 0) return;
  found = 0;
  pair.Clear_Trim_Classes();
  pair.pairHigh = parameters.Iris_trimPupilProb;
  pair.pairLow = parameters.Iris_trimIrisProb;
  pair.singleHigh = parameters.Iris_promoteToTrimPupil;
  pair.singleLow = parameters.Iris_promoteToTrimIris;

  const HPoint E1(static_cast<float>(column1 - 1), static_cast<float>(row1 - 1), 1.0f);
  const HPoint E2(static_cast<float>(column2 - 1), static_cast<float>(row2 - 1), 1.0f);
  const auto d = static_cast<float>(E1.distance(E2));
  pair.centerDistance = d;
  // Eyes closer than the minimum leave with found 0; centerDistance is already set, eyeDistance is
  // not.
  if (d < static_cast<float>(parameters.Iris_minIDD)) return;
  found = 1;
  pair.eyeDistance = d;

  // The radius limits grow with the eye distance: d = 110 gives rSmall 8 (8.6 truncated), rLarge
  // 17 and rMin 6 (8 / 1.414 + 0.5 truncated).
  const std::int32_t rSmall = irisTrunc(0.06 * d + 2.0);
  const std::int32_t rLarge = irisTrunc(0.14 * d + 2.0);
  const std::int32_t rMin = irisTrunc(rSmall / std::sqrt(2.0) + 0.5);
  const std::int32_t rMax = rLarge;

  IrisStats measured;
  IrisAngleTable weights{};
  for (std::uint32_t m = 0; m < 2; ++m) {
    pair.currentEye = m;
    const HPoint &E = m == 0 ? E1 : E2;
    const HPoint &O = m == 0 ? E2 : E1;
    HPoint lo, hi;
    Iris_Search_Window(lo, hi, parameters, E, O);

    IemTPlane<std::int16_t> directions, magnitudes;
    // Window and picture coordinates convert through the planes' own
    // whole-pixel origin, which the map may have moved inside the picture.
    const HPoint origin = Iris_Edge_Map(directions, magnitudes, picture, 0.6f, lo, hi, parameters);
    // Filtering comes before thinning, because thinning removes pixels and would change the counts
    // the filter judges by.
    Filter_Edge_Components(directions, 4, 0.5);
    Thin_Edges(directions, magnitudes, 1);
    Iris_Angle_Weights(weights, E, O);

    const std::int32_t x0 = irisTrunc(origin.x);
    const std::int32_t y0 = irisTrunc(origin.y);
    const std::int32_t cx = irisTrunc(E.x - x0 + 0.5);
    const std::int32_t cy = irisTrunc(E.y - y0 + 0.5);
    Circle best;
    std::int32_t score = 0;
    Find_Iris_Circle(best, directions, weights, rMin, rMax, parameters.Iris_preventOvergrow, cx, cy, score);
    pair.Current_Eye().score = score;

    Circle iris;
    Refine_Iris_Circle(iris, directions, best);
    // The window origin is added back here, since Measure_Pupil takes this circle together with
    // the whole picture.
    iris.Translate(x0, y0);
    pair.Current_Eye().iris = iris;

    const float pupilRadius = Measure_Pupil(picture, iris, directions, x0, y0, measured);
    pair.Set_Eye_Stats(measured);
    pair.Current_Eye().pupil = Circle::From_Center(iris.Center_X(), iris.Center_Y(), pupilRadius);
  }
  pair.Classify(parameters);
}

template void Detect_Iris_Pair<std::uint8_t>(const JImage<std::uint8_t> &, const RE_Parameters &, std::int32_t,
                                             std::int32_t, std::int32_t, std::int32_t, IrisPair &, std::int32_t &);
template void Detect_Iris_Pair<std::int16_t>(const JImage<std::int16_t> &, const RE_Parameters &, std::int32_t,
                                             std::int32_t, std::int32_t, std::int32_t, IrisPair &, std::int32_t &);
