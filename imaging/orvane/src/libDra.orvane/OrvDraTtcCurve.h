// A tone-transfer curve of the dynamic-range adjustment: up to a hundred
// points in relative coordinates (0 to 10, where 1 is the whole span from a
// fixed point to the end of the range), each with the slope of the segment
// that starts there. A plain record of 1204 bytes, exchanged as it lies.
#pragma once

#include <cstddef>
#include <cstdint>

struct OrvDraTtcCurve {
  static constexpr std::int32_t kMaxPoints = 100;

  std::int32_t nPoints;
  float x[kMaxPoints];
  float y[kMaxPoints];
  // slope[i] runs from point i to point i + 1; the last point's is 1.
  float slope[kMaxPoints];

  // The curve's value at u: flat before the first and after the last point,
  // else on the first segment that contains u. A count outside 1 to 100
  // counts as the nearest of those.
  float valueAt(float u) const;
};

static_assert(sizeof(OrvDraTtcCurve) == 1204, "a curve record is 1204 bytes");
