/*
 * Finds the cuts of one region and draws them, with splitRegion calling the other methods in a
 * fixed order. Two contours run side by side: the traced one keeps pixel positions, the smoothed
 * one carries the geometry, and tracedIndex leads from the second back to the first. Derivatives
 * must be filled in before a curvature or tangent is asked for. A negative curvature means a
 * hollow only because followContour settles the direction of the walk. Planes, radii and
 * thresholds are members to be set beforehand; with the default neck radius of 0 no cut is found.
 */
#include "RegionSplitter.h"

#include <algorithm>
#include <cmath>

namespace RegionSplitterFile {

constexpr double kPi = 3.141592653589793;
// Start value of the minimum searches, so it must exceed the squared chord lengths compared with
// it; 1e10 is the square of 100000 pixels.
constexpr double kNoCost = 9999999999.9998;

// Position i on a closed contour of n points, n above 0. The second remainder is needed because %
// keeps the sign of i: for i = -1 and n = 10 it gives -1, then 9.
std::int32_t wrap(std::int64_t i, std::int64_t n) { return static_cast<std::int32_t>(((i % n) + n) % n); }

// Direction sign with a zero difference counting as rising.
std::int32_t signOf(double difference) { return difference < 0.0 ? -1 : 1; }

short pixel(const IemTPlane<short> &plane, std::int32_t row, std::int32_t column) {
  return plane.getRow(row)[column];
}

}  // namespace RegionSplitterFile

// Walks from pixel corner to pixel corner. Vertex (row, column) is the upper left corner of that
// pixel, so vertices run up to rows and cols inclusive. Headings are 0 up, 90 right, 180 down and
// 270 left. For a lone pixel at (2, 3) the walk is (3, 3), (2, 3), (2, 4), (3, 4) and back to (3,
// 3).
bool RegionSplitter::followContour(std::int32_t region, std::vector<ContourPoint> &points) const {
  using RegionSplitterFile::pixel;
  points.clear();
  const std::int32_t rows = boundaryPlane.getRows(), cols = boundaryPlane.getCols();
  std::int32_t startRow = -1, startColumn = -1;
  // The first hit in row order has no pixel of the region above it or to its left in the row, so
  // its left edge is an outer edge and the walk can start up along it.
  for (std::int32_t r = 0; r < rows && startRow < 0; ++r)
    for (std::int32_t c = 0; c < cols; ++c)
      if (pixel(boundaryPlane, r, c) == region) {
        startRow = r, startColumn = c;
        break;
      }
  if (startRow < 0) return false;
  const auto inRegion = [&](std::int32_t r, std::int32_t c) {
    return r >= 0 && c >= 0 && r < rows && c < cols && pixel(boundaryPlane, r, c) == region;
  };
  const std::int32_t vertexRow0 = startRow + 1, vertexColumn0 = startColumn;
  std::int32_t row = vertexRow0, column = vertexColumn0, heading = 0;
  std::int32_t previousRow = row, previousColumn = column;
  std::int64_t left = 0, right = 0;
  const std::int64_t most = std::int64_t(rows) * cols;
  for (std::int64_t step = 0;; ++step) {
    // Callers must check the result: after this return the points hold the unfinished walk.
    if (step > most) return false;
    // The offered point lags one vertex behind the walk, so steps 0 and 1 both offer the start
    // vertex.
    const std::int32_t offerRow = step < 2 ? vertexRow0 : previousRow;
    const std::int32_t offerColumn = step < 2 ? vertexColumn0 : previousColumn;
    // Vertices on the bottom or right border have no pixel of their own and are pulled back to the
    // last row or column.
    const std::int32_t r = std::min(offerRow, rows - 1), c = std::min(offerColumn, cols - 1);
    // A vertex whose pixel is 0 gives no point, so neighbouring points in the list may be more
    // than one step apart.
    if (pixel(boundaryPlane, r, c) > 0) points.push_back(ContourPoint::cartesian(c, r));
    // The four pixels around the vertex in the heading's frame.
    const bool upLeft = inRegion(row - 1, column - 1), upRight = inRegion(row - 1, column);
    const bool downLeft = inRegion(row, column - 1), downRight = inRegion(row, column);
    // f and b are ahead and behind, l and r left and right. Heading right, for example, the pixel
    // ahead on the left is the upper right one.
    bool fl = upLeft, fr = upRight, bl = downLeft, br = downRight;
    if (heading == 90) fl = upRight, fr = downRight, bl = upLeft, br = downLeft;
    if (heading == 180) fl = downRight, fr = downLeft, bl = upRight, br = upLeft;
    if (heading == 270) fl = downLeft, fr = upLeft, bl = downRight, br = upRight;
    std::int32_t turn = 0;
    // One lone pixel behind, or one lone gap behind, marks a corner, and the walk turns towards
    // it. All other patterns, diagonal contacts included, go straight on.
    if (!fl) {
      if (!fr && bl && !br) turn = -90;
      if (!fr && !bl && br) turn = 90;
    } else if (fr) {
      if (!bl && br) turn = -90;
      if (bl && !br) turn = 90;
    }
    heading = (heading + turn + 360) % 360;
    // Being back at the start vertex is not enough: at a diagonal contact the walk can cross it
    // with another heading. It closes when about to leave upwards again, as in step 0.
    const bool closing = step >= 1 && row == vertexRow0 && column == vertexColumn0 &&
                         (heading == 0 || (vertexRow0 == 0 && vertexColumn0 == 0));
    previousRow = row, previousColumn = column;
    std::int32_t leftRow = row, leftColumn = column, rightRow = row, rightColumn = column;
    switch (heading) {
      case 0:
        --row;
        leftRow = rightRow = row, leftColumn = column - 3, rightColumn = column + 3;
        break;
      case 90:
        ++column;
        leftColumn = rightColumn = column, leftRow = row - 3, rightRow = row + 3;
        break;
      case 180:
        ++row;
        leftRow = rightRow = row, leftColumn = column + 3, rightColumn = column - 3;
        break;
      default:
        --column;
        leftColumn = rightColumn = column, leftRow = row + 3, rightRow = row - 3;
        break;
    }
    const auto counts = [&](std::int32_t pr, std::int32_t pc) {
      return pr >= 0 && pc >= 0 && pr < rows && pc < cols && pixel(regionPlane, pr, pc) == region;
    };
    // Votes on which side the region lies, sampled three pixels either side of the vertex just
    // reached. They read regionPlane, not the boundaryPlane that is walked.
    left += counts(leftRow, leftColumn);
    right += counts(rightRow, rightColumn);
    if (closing) break;
  }
  // Reversing puts the region on the right of the walk, which makes hollows come out with negative
  // curvature. A tie keeps the order.
  if (left > right) std::reverse(points.begin(), points.end());
  return true;
}

// Circular moving average of angle and radius. A span of 50 covers positions i - 25 to i + 24; on
// a contour shorter than the span, points count more than once.
void RegionSplitter::smoothContour(std::vector<ContourPoint> &traced, std::vector<ContourPoint> &smoothed) const {
  using RegionSplitterFile::wrap;
  smoothed.clear();
  const auto n = static_cast<std::int32_t>(traced.size());
  if (n == 0 || smoothingSpan < 1) return;
  const std::int32_t before = smoothingSpan / 2;
  for (std::int32_t i = 0; i < n; ++i) {
    double angle = 0.0, radius = 0.0;
    for (std::int32_t k = 0; k < smoothingSpan; ++k) {
      ContourPoint &p = traced[wrap(std::int64_t(i) - before + k, n)];
      angle += p.Angle();
      radius += p.Radius();
    }
    ContourPoint point = ContourPoint::polar(angle / smoothingSpan, radius / smoothingSpan);
    // Skipped duplicates make the smoothed contour shorter than the traced one, so positions
    // differ and the link back has to be stored.
    point.tracedIndex = i;
    if (!smoothed.empty() && smoothed.back() == point) continue;
    smoothed.push_back(point);
  }
}

// Takes five samples 5 positions apart, from index - 10 to index + 10, since coordinates of direct
// neighbours differ too little. X values 0, 5, 10, 14, 17 give dx = (14 - 5) / 2 = 4.5 and ddx =
// (3.5 - 5) / 2 = -0.75.
void RegionSplitter::computeDerivatives(ContourPoint &point, std::vector<ContourPoint> &smoothed, std::int32_t index) {
  using RegionSplitterFile::wrap;
  const auto n = static_cast<std::int32_t>(smoothed.size());
  double X[5], Y[5];
  for (std::int32_t k = 0; k < 5; ++k) {
    ContourPoint &p = smoothed[wrap(std::int64_t(index) + 5 * (k - 2), n)];
    X[k] = p.X(), Y[k] = p.Y();
  }
  point.dx = (X[3] - X[1]) / 2;
  point.dy = (Y[3] - Y[1]) / 2;
  point.ddx = ((X[4] - X[2]) / 2 - (X[2] - X[0]) / 2) / 2;
  point.ddy = ((Y[4] - Y[2]) / 2 - (Y[2] - Y[0]) / 2) / 2;
  point.derivativesValid = 1;
}

// The sample spacing cancels out, so the result is one over the bend radius in pixels: a circle of
// radius 5 gives about 0.2. With rows growing downwards and the region on the right, bulges are
// positive and hollows negative.
double RegionSplitter::curvature(ContourPoint &p) {
  const double speed = p.dx * p.dx + p.dy * p.dy;
  // A point that does not move along the contour has no direction to bend.
  if (speed == 0.0) return 0.0;
  return (p.dx * p.ddy - p.dy * p.ddx) / std::pow(speed, 1.5);
}

// Angle of travel from about -pi/2 to 3pi/2, with up as positive, hence the minus before dy / dx.
// It is cached in the point, so the derivatives must be final before the first call.
double RegionSplitter::tangentAngle(ContourPoint &p) {
  if (p.tangentValid != 0) return p.tangentAngle;
  double angle;
  if (p.dx == 0.0)
    angle = std::atan(p.dy >= 0.0 ? -10000000.0 : 10000000.0);
  else
    angle = std::atan(p.dy == 0.0 ? 0.0 : -(p.dy / p.dx)) + (p.dx < 0.0 ? RegionSplitterFile::kPi : 0.0);
  p.tangentAngle = angle;
  p.tangentValid = 1;
  return angle;
}

// Half the distance of the vertex from the chord between its neighbours, times a weight: the chord
// length in mode 0 (the triangle's area), the two side lengths in mode 1, 2 otherwise (the plain
// distance). For (0, 0), (0, 10), (10, 10) mode 0 gives 50 and mode 1 about 70.7.
double RegionSplitter::vertexSignificance(std::vector<ContourPoint> &points, std::int32_t previous,
                                          std::int32_t current, std::int32_t next, std::int32_t mode) {
  ContourPoint &P = points[previous], &V = points[current], &N = points[next];
  const auto length = [](ContourPoint &a, ContourPoint &b) {
    return std::hypot(double(a.X() - b.X()), double(a.Y() - b.Y()));
  };
  const double w = mode == 0 ? length(P, N) : mode == 1 ? length(N, V) + length(P, V) : 2.0;
  // Level and upright chords are handled apart because the general formula divides by the slope
  // and by the difference in x.
  if (P.Y() == N.Y()) return w * std::abs(V.Y() - P.Y()) / 2;
  if (P.X() == N.X()) return w * std::abs(V.X() - P.X()) / 2;
  const double s = double(N.Y() - P.Y()) / (N.X() - P.X());
  // x of the foot of the perpendicular from the vertex to the chord; in the example above it is 5.
  const double u = (V.Y() + s * P.X() - P.Y() + V.X() / s) / (s + 1 / s);
  const double footY = P.Y() + s * (u - P.X());
  return w * std::hypot(V.X() - u, V.Y() - footY) / 2;
}

std::vector<std::int32_t> RegionSplitter::findCriticalPoints(std::vector<ContourPoint> &smoothed, double threshold,
                                                             std::int32_t mode) const {
  using RegionSplitterFile::signOf;
  using RegionSplitterFile::wrap;
  const auto n = static_cast<std::int32_t>(smoothed.size());
  std::vector<std::int32_t> candidates;
  if (n < 3) return candidates;
  for (std::int32_t i = 0; i < n; ++i) {
    ContourPoint &before = smoothed[wrap(i - 1, n)], &at = smoothed[i], &after = smoothed[wrap(i + 1, n)];
    // A turning point is where the rise or fall changes sign; a difference of 0 counts as rising,
    // so a plateau after a fall also makes a candidate.
    const bool angleTurns = signOf(at.Angle() - before.Angle()) != signOf(after.Angle() - at.Angle());
    const bool radiusTurns = signOf(at.Radius() - before.Radius()) != signOf(after.Radius() - at.Radius());
    if (angleTurns || radiusTurns) candidates.push_back(i);
  }
  // Turning points of the distance from each chord between consecutive
  // candidates.
  const std::vector<std::int32_t> first = candidates;
  const auto m = static_cast<std::int32_t>(first.size());
  for (std::int32_t c = 0; c < m && m >= 2; ++c) {
    const std::int32_t a = first[c], b = first[(c + 1) % m];
    const bool closing = c + 1 == m;
    if (!closing ? b - a <= 1 : (m - a + b) <= 1) continue;
    ContourPoint &A = smoothed[a], &B = smoothed[b];
    const double Ra = A.Radius(), Rb = B.Radius();
    // Chord length by the law of cosines. It is 0 when both ends coincide, and the distances are
    // then set to 0 instead of being divided by it.
    const double L = std::sqrt(Ra * Ra + Rb * Rb - 2 * Ra * Rb * std::cos(A.Angle() - B.Angle()));
    std::vector<std::int32_t> between;
    std::vector<double> distance;
    for (std::int32_t k = wrap(a + 1, n); k != b; k = wrap(k + 1, n)) {
      ContourPoint &K = smoothed[k];
      between.push_back(k);
      // The distance is signed, so points on opposite sides of the chord differ in sign and
      // crossing it is not mistaken for a turn.
      distance.push_back(
          L == 0.0 ? 0.0
                   : (Ra * Rb * std::sin(B.Angle() - A.Angle()) + double(B.X() - A.X()) * K.Y() +
                      double(A.Y() - B.Y()) * K.X()) /
                         L);
    }
    const auto count = static_cast<std::int32_t>(between.size());
    for (std::int32_t i = 0; i < count && count >= 3; ++i) {
      const double d0 = distance[wrap(i - 1, count)], d1 = distance[i], d2 = distance[wrap(i + 1, count)];
      if (signOf(d1 - d0) != signOf(d2 - d1)) candidates.push_back(between[i]);
    }
  }
  // The chord pass appended its finds out of order, while the pruning below takes neighbours in
  // the list as neighbours on the contour.
  std::sort(candidates.begin(), candidates.end());
  // Drop the least significant vertex until every one is significant.
  std::vector<double> significance(candidates.size());
  const auto recompute = [&](std::int32_t i) {
    const auto size = static_cast<std::int32_t>(candidates.size());
    significance[i] = vertexSignificance(smoothed, candidates[wrap(i - 1, size)], candidates[i],
                                         candidates[wrap(i + 1, size)], mode);
  };
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(candidates.size()) && candidates.size() >= 3; ++i)
    recompute(i);
  // Stops at two points, as a vertex needs two distinct neighbours to be judged.
  while (candidates.size() > 2) {
    const auto weakest =
        static_cast<std::int32_t>(std::min_element(significance.begin(), significance.end()) - significance.begin());
    if (!(significance[weakest] < threshold)) break;
    candidates.erase(candidates.begin() + weakest);
    significance.erase(significance.begin() + weakest);
    const auto size = static_cast<std::int32_t>(candidates.size());
    if (size > 2) {
      // Only the two neighbours of the dropped vertex have a new chord. If position 4 of 5 goes,
      // these are now positions 3 and, wrapped round, 0.
      recompute(wrap(weakest - 1, size));
      recompute(wrap(weakest, size));
    }
  }
  return candidates;
}

// Steps one pixel along the longer axis and a fraction along the other, cutting off decimals: (0,
// 0) to (2, 4) visits rows 0, 0, 1, 1, 2. Pixels may touch only at corners, so the line parts
// 4-connected regions but not 8-connected ones. Pixels outside the plane are left out.
void RegionSplitter::drawLine(IemTPlane<short> &plane, std::int32_t r1, std::int32_t c1, std::int32_t r2,
                              std::int32_t c2, short value) {
  const std::int32_t rows = plane.getRows(), cols = plane.getCols();
  const auto set = [&](double row, double column) {
    const auto r = static_cast<std::int32_t>(row), c = static_cast<std::int32_t>(column);
    if (r >= 0 && c >= 0 && r < rows && c < cols) plane.getRow(r)[c] = value;
  };
  if (r1 == r2 && c1 == c2) {
    set(r1, c1);
    return;
  }
  const std::int32_t dc = c2 - c1, dr = r2 - r1;
  double row = r1, column = c1;
  if (std::abs(dc) < std::abs(dr)) {
    const double rowStep = dr > 0 ? 1.0 : -1.0, columnStep = double(dc) / std::abs(dr);
    for (std::int32_t i = 0; i <= std::abs(dr); ++i, row += rowStep, column += columnStep) set(row, column);
  } else {
    const double columnStep = dc > 0 ? 1.0 : -1.0, rowStep = double(dr) / std::abs(dc);
    for (std::int32_t i = 0; i <= std::abs(dc); ++i, row += rowStep, column += columnStep) set(row, column);
  }
}

std::vector<RegionSplitter::CutCandidate> RegionSplitter::cutCandidates(std::vector<ContourPoint> &smoothed,
                                                                        const std::vector<std::int32_t> &critical,
                                                                        std::int32_t criticalIndex) {
  using RegionSplitterFile::wrap;
  const auto n = static_cast<std::int32_t>(smoothed.size());
  const auto count = static_cast<std::int32_t>(critical.size());
  const std::int32_t v = critical[criticalIndex];
  std::int32_t next = critical[wrap(criticalIndex + 1, count)];
  std::int32_t previous = critical[wrap(criticalIndex - 1, count)];
  const auto span = static_cast<std::int32_t>(minArcSpan);
  // Points close to v along the contour are near it without there being a neck, so the search
  // starts and ends at least the arc span away.
  if (wrap(next - v, n) < minArcSpan) next = wrap(std::int64_t(v) + span, n);
  if (wrap(v - previous, n) < minArcSpan) previous = wrap(std::int64_t(v) - span, n);
  ContourPoint &V = smoothed[v];
  std::vector<CutCandidate> found;
  std::int32_t skip = 0;
  for (std::int32_t p = next; p != previous; p = wrap(p + 1, n)) {
    if (skip > 0) {
      --skip;
      continue;
    }
    ContourPoint &P = smoothed[p];
    const double d2 = double(P.X() - V.X()) * (P.X() - V.X()) + double(P.Y() - V.Y()) * (P.Y() - V.Y());
    if (d2 < neckRadiusSquared) {
      // The arc is the shorter way round in contour positions. A chord of 10 over an arc of 40
      // gives 0.25 and is kept; over an arc of 25 it gives 0.4 and is dropped.
      const std::int32_t arc = std::min(wrap(p - v, n), wrap(v - p, n));
      if (arc > 0 && std::sqrt(d2) / arc < 0.3333) found.push_back({P.X(), P.Y(), d2, p});
    } else {
      // The next points cannot be within the radius yet, provided neighbours lie at most about
      // 1.41 pixels apart. At distance 30 with radius 10, 14 points are skipped. neckRadius and
      // neckRadiusSquared must therefore be changed together.
      skip = static_cast<std::int32_t>((std::sqrt(d2) - neckRadius) * 0.707106781223095);
    }
  }
  return found;
}

// Tests the chord's direction at v, then that the contour runs roughly the opposite way at the far
// end, as the two sides of a neck do.
bool RegionSplitter::passesDirections(std::vector<ContourPoint> &smoothed, std::int32_t v,
                                      const CutCandidate &candidate) {
  using RegionSplitterFile::kPi;
  ContourPoint &V = smoothed[v];
  ContourPoint &P = smoothed[candidate.contourIndex];
  const double tolerance = std::abs(curvature(V)) >= curvatureForWideTolerance ? threeQuarterPi : halfPi;
  // D is the gap between two angles, and nearly a full turn means nearly the same direction. With
  // a tolerance of pi/2, D = 1 and D = 6 pass, D = 3 fails.
  const auto passes = [&](double D) { return D < tolerance || D > 2 * kPi - tolerance; };
  double alpha = V.dx == 0.0 ? std::atan(0.0) : V.dy == 0.0 ? std::atan(10000000.0) : std::atan(V.dx / V.dy);
  if (V.dy > 0.0) alpha += kPi;
  const double ex = candidate.x - V.X(), ey = candidate.y - V.Y();
  double beta;
  if (ex == 0.0)
    beta = std::atan(ey > 0.0 ? -10000000.0 : 10000000.0);
  else
    beta = std::atan(-(ey / ex)) + (ex < 0.0 ? kPi : 0.0);
  if (!passes(std::abs(alpha - beta))) return false;
  double b = tangentAngle(V) + kPi;
  // Folds the reversed tangent back into the range tangentAngle returns: a tangent of pi becomes
  // 2pi, then 0.
  if (b >= 4.71238898038469) b -= 2 * kPi;
  return passes(std::abs(b - tangentAngle(P)));
}

// Returns without drawing when a stage leaves too little to work on. Cuts are first collected for
// all concave points and drawn at the end.
void RegionSplitter::splitRegion(std::int32_t region) {
  using RegionSplitterFile::kNoCost;
  using RegionSplitterFile::wrap;
  std::vector<ContourPoint> traced, smoothed;
  if (!followContour(region, traced) || static_cast<std::int32_t>(traced.size()) < minContourPoints) return;
  smoothContour(traced, smoothed);
  const auto n = static_cast<std::int32_t>(smoothed.size());
  // With fewer points, the arc spans kept clear on both sides of a point would overlap.
  if (n < 2 * minArcSpan || n < 3) return;
  // Needed for the whole contour, as the far end of a cut may be any point, not just a critical
  // one.
  for (std::int32_t i = 0; i < n; ++i) computeDerivatives(smoothed[i], smoothed, i);
  const std::vector<std::int32_t> critical = findCriticalPoints(smoothed, significanceThreshold, significanceMode);
  if (critical.size() < 2) return;
  if (diagnostics != 0) {
    for (ContourPoint &p : traced) markDiagnostic(0, p.Y(), p.X());
    for (const std::int32_t k : critical) {
      ContourPoint &p = traced[smoothed[k].tracedIndex];
      markDiagnostic(1, p.Y(), p.X());
    }
  }
  // Concave critical points, by their place in the critical list.
  std::vector<std::int32_t> concave;
  // Below -0.05 means a hollow with a bend radius under 20 pixels.
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(critical.size()); ++i)
    if (curvature(smoothed[critical[i]]) < -0.05) concave.push_back(i);
  if (concave.empty()) return;
  // Of each cluster of close concave points the most bent survive.
  std::vector<std::int32_t> survivors;
  for (std::size_t start = 0; start < concave.size();) {
    std::size_t end = start + 1;
    // A cluster holds concave points that follow each other in the critical list with small gaps;
    // it does not run on past the end of the list.
    while (end < concave.size() && concave[end] == concave[end - 1] + 1 &&
           critical[concave[end]] - critical[concave[end - 1]] <= neckRadius / 2)
      ++end;
    for (std::size_t i = start; i < end; ++i) {
      const double bend = std::abs(curvature(smoothed[critical[concave[i]]]));
      // Local peaks survive, so a cluster can keep several: bends 0.1, 0.3, 0.2, 0.4 leave 0.3 and
      // 0.4. Equal neighbours do not knock each other out.
      const bool beatsBefore = i == start || bend >= std::abs(curvature(smoothed[critical[concave[i - 1]]]));
      const bool beatsAfter = i + 1 == end || bend >= std::abs(curvature(smoothed[critical[concave[i + 1]]]));
      if (end - start == 1 || (beatsBefore && beatsAfter)) survivors.push_back(concave[i]);
    }
    start = end;
  }
  survivors.push_back(concave.back());

  std::vector<RegionCut> cuts;
  for (const std::int32_t criticalIndex : survivors) {
    const std::int32_t v = critical[criticalIndex];
    std::vector<CutCandidate> candidates;
    for (const CutCandidate &c : cutCandidates(smoothed, critical, criticalIndex))
      if (passesDirections(smoothed, v, c)) candidates.push_back(c);
    if (candidates.empty()) continue;
    std::size_t best = 0;
    double m = kNoCost;
    for (std::size_t i = 0; i < candidates.size(); ++i)
      if (candidates[i].distanceSquared < m) m = candidates[i].distanceSquared, best = i;
    // A concave point facing this one across the neck is preferred as the
    // far end.
    double cheapest = kNoCost;
    std::int32_t winner = -1;
    for (const std::int32_t other : survivors) {
      const std::int32_t q = critical[other];
      // Looks up to 5 positions either side, as the facing point itself may have failed the tests.
      // With a shortest squared distance of 100, candidates up to 120 qualify; one at offset 2
      // with 118 costs 120.
      for (std::int32_t o = -5; o <= 5; ++o) {
        const std::int32_t at = wrap(std::int64_t(q) + o, n);
        const auto match = std::find_if(candidates.begin(), candidates.end(),
                                        [at](const CutCandidate &c) { return c.contourIndex == at; });
        if (match == candidates.end() || match->distanceSquared > 1.2 * m) continue;
        const double cost = std::abs(o) + match->distanceSquared;
        if (cost < cheapest) cheapest = cost, winner = q;
      }
    }
    CutCandidate chosen = candidates[best];
    if (winner >= 0) {
      // The cut goes to the facing point itself, not to the match near it. If it is no candidate,
      // its entry is built here.
      const auto own = std::find_if(candidates.begin(), candidates.end(),
                                    [winner](const CutCandidate &c) { return c.contourIndex == winner; });
      if (own != candidates.end()) {
        chosen = *own;
      } else {
        ContourPoint &Q = smoothed[winner], &V = smoothed[v];
        chosen = {Q.X(), Q.Y(),
                  double(Q.X() - V.X()) * (Q.X() - V.X()) + double(Q.Y() - V.Y()) * (Q.Y() - V.Y()), winner};
      }
    }
    cuts.push_back({v, chosen});
  }

  const std::int32_t rows = regionPlane.getRows(), cols = regionPlane.getCols();
  for (const RegionCut &cut : cuts) {
    // Smoothing moves points off the region's edge, so the line joins the traced points they came
    // from and reaches the edge at both ends.
    ContourPoint &from = traced[smoothed[cut.candidate.contourIndex].tracedIndex];
    ContourPoint &to = traced[smoothed[cut.concaveIndex].tracedIndex];
    const bool inside = from.X() >= 0 && from.Y() >= 0 && from.X() < cols && from.Y() < rows && to.X() >= 0 &&
                        to.Y() >= 0 && to.X() < cols && to.Y() < rows;
    if (!inside) continue;
    drawLine(regionPlane, from.Y(), from.X(), to.Y(), to.X(), 0);
    drawLine(cutMask, from.Y(), from.X(), to.Y(), to.X(), 0);
  }
}
