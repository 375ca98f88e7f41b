/*
 * Searches for the circle best supported by directed edge pixels. The pixels are listed in row
 * order, and sampled pairs are put through cheap tests of direction, distance and symmetry before
 * a centre is computed. Candidates with an acceptable radius are rated by Circle_Support, and the
 * highest rating wins.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "CircleFit.h"
#include "HPoint.h"
#include "IrisCircleSearch.h"

namespace Find_Iris_CircleFile {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kSymmetryTolerance = 0.1308997f;  // 7.5 degrees
constexpr float kAngleTolerance = 0.0872665f;     // 5 degrees
constexpr float kDistanceTolerance = 0.7f;

// An edge pixel in window coordinates; direction is in hundredths of a radian, so 157 is 1.57.
struct Edge {
  HPoint point;
  std::int32_t direction;
};

// The line through p along which the centre lies: normal (cos, sin) of the
// edge direction.
HPoint radialLine(const Edge &e) {
  const double theta = static_cast<float>(e.direction * 0.01);
  const float c = static_cast<float>(std::cos(theta));
  const float s = static_cast<float>(std::sin(theta));
  // The last term makes the line pass through the edge point.
  return HPoint(c, s, -(e.point.x * c + e.point.y * s));
}

}  // namespace Find_Iris_CircleFile

void Find_Iris_Circle(Circle &circle, const IemTPlane<std::int16_t> &P, const IrisAngleTable &table,
                      std::int32_t rMin, std::int32_t rMax, std::int32_t seedCheck, std::int32_t cx, std::int32_t cy,
                      std::int32_t &score, std::int64_t *pairTests) {
  namespace f = Find_Iris_CircleFile;
  std::vector<f::Edge> edges;
  for (std::int32_t r = 0; r < P.getRows(); ++r) {
    const std::int16_t *d = P.getRow(r);
    for (std::int32_t c = 0; c < P.getCols(); ++c)
      if (d[c] >= 0) edges.push_back({HPoint(static_cast<float>(c), static_cast<float>(r), 1.0f), d[c]});
  }
  // Set before the search, so these values stand when no candidate gains support.
  circle = Circle();
  score = 0;
  std::int64_t tests = 0;
  const auto n = static_cast<std::int64_t>(edges.size());
  float best = 0.0f;

  const float F = static_cast<float>(n * (n - 1) / 2);
  // The step grows by one for each 40 000 possible pairs: 1000 edges make 499 500 pairs and a step
  // of 13.
  const std::int64_t step = irisTrunc(F * 0.000025f + 1.0f);
  const double twoRMax = 2.0 * rMax;
  for (std::int64_t i = 0; i + 1 < n; ++i) {
    // Shortens the partner range instead of widening the stride. With n = 1000, step 13 and i = 0,
    // end is 154, and the stride of 2 tests 77 partners, about 999 / 13.
    const std::int64_t end = step <= 1 ? n : std::min(n, (2 * n - 2 - 2 * i) / step + i + 1);
    const f::Edge &ei = edges[static_cast<std::size_t>(i)];
    for (std::int64_t j = i + 1; j < end; j += 2) {
      ++tests;
      const f::Edge &ej = edges[static_cast<std::size_t>(j)];
      std::int32_t dd = std::abs(ei.direction - ej.direction);
      // Directions half a turn apart describe the same line, so a difference of 320 counts as 6.
      // Below 12 the radial lines are nearly parallel and fix no steady centre.
      if (dd > 314) dd -= 314;
      if (dd < 12) continue;
      const float ax = std::fabs(ei.point.x - ej.point.x);
      const float ay = std::fabs(ei.point.y - ej.point.y);
      // A chord cannot be longer than the largest diameter; the axis checks spare most far pairs
      // the square root.
      if (ax > twoRMax || ay > twoRMax) continue;
      if (ax <= 4.0f && ay <= 4.0f) continue;
      if (ei.point.distance(ej.point) > twoRMax) continue;

      // The chord's direction must lie halfway between the two edge
      // directions, as it does for two points of one circle.
      const HPoint L = ei.point.cross(ej.point);
      float thetaL = std::atan2(L.y, L.x);
      if (thetaL < 0.0f) thetaL += f::kTwoPi;
      // Edge directions are perpendicular to the radius, so their mean runs along the chord and
      // thetaL, its normal, is a quarter turn away. Doubling makes that pi: directions 157 and 314
      // with thetaL 3.93 give X = 3.15.
      float X = 2.0f * thetaL - static_cast<float>((ei.direction + ej.direction) * 0.01);
      if (X < 0.0f) X += f::kTwoPi;
      if (X > f::kTwoPi) X -= f::kTwoPi;
      if (std::fabs(X - f::kPi) > f::kSymmetryTolerance) continue;

      // Centre: where the chord's perpendicular bisector meets the two
      // radial lines, averaged.
      const HPoint M = (ei.point + ej.point).scaled(0.5f);
      const HPoint T(L.y, -L.x, L.x * M.y - L.y * M.x);
      HPoint Qi = T.cross(f::radialLine(ei));
      HPoint Qj = T.cross(f::radialLine(ej));
      Qi.normalize();
      Qj.normalize();
      const HPoint Q = (Qi + Qj).scaled(0.5f);
      const double r = Q.distance(ei.point);
      // Written as a negated range so that a NaN radius is rejected too.
      if (!(r >= rMin && r <= rMax)) continue;

      const Circle candidate = Circle::From_Center(Q.x, Q.y, r);
      if (seedCheck != 0 && candidate.Classify_Point(cx, cy) == -1) continue;
      const float S = Circle_Support(P, candidate, table, f::kAngleTolerance, f::kDistanceTolerance);
      // The strict comparison keeps the earliest of equally supported circles.
      if (S > best) {
        best = S;
        circle = candidate;
      }
    }
  }
  score = irisTrunc(best);
  if (pairTests != nullptr) *pairTests = tests;
}
