/*
 * Finds maxima, peaks, valleys and level crossings in integer histograms, smooths profiles and
 * evaluates a trapezoid. The directional searches share two helpers: extremum follows rises and
 * falls, walk tests bins one by one. Both read the start bin from position and overwrite it with
 * the hit or -1, so a caller must set it again before another search after a miss.
 */
#include "DRprofileSearch.h"

#include "DRstatus.h"

namespace DRprofileSearchFile {

// sign +1 walks to a peak, -1 to a valley; step +1 forwards, -1 backwards.
// First leave the slope that leads away from the extremum, then climb and
// keep the first index of the highest plateau before the first fall.
int32_t extremum(const int32_t* h, int32_t bins, int32_t* position, int32_t sign, int32_t step) {
  // With {5, 3, 4, 6, 6, 2} and a forward peak search from bin 1, the first loop steps to bin 2,
  // the climb marks bin 3, the equal bin 4 does not replace it, and the fall at bin 5 confirms 3.
  // A rise that runs to the end without a fall reports -1.
  if (!h || !position) return kDRbadArgument;
  int32_t p = *position;
  *position = -1;
  if (p < 0 || p >= bins) return kDRok;
  const int32_t start = step > 0 ? 0 : bins - 1;
  auto inside = [&](int32_t i) { return i >= 0 && i < bins; };
  // The first bin in walking direction has no predecessor to compare with, so it is taken as it is
  // and can itself be the extremum.
  if (p != start) {
    while (inside(p) && sign * (h[p] - h[p - step]) <= 0) p += step;
    if (!inside(p)) return kDRok;
  }
  int32_t best = p;
  for (int32_t i = p + step; inside(i); i += step) {
    const int32_t d = sign * (h[i] - h[i - step]);
    if (d < 0) {
      *position = best;
      return kDRok;
    }
    if (d > 0) best = i;
  }
  return kDRok;
}

// The start bin is tested too, so a caller looking for the next hit must first move position past
// the last one.
template <class Test>
int32_t walk(const int32_t* h, int32_t bins, int32_t* position, int32_t step, Test test) {
  if (!h || !position) return kDRbadArgument;
  int32_t p = *position;
  *position = -1;
  if (p < 0) return kDRok;
  for (; p >= 0 && p < bins; p += step)
    if (test(h[p])) {
      *position = p;
      break;
    }
  return kDRok;
}

} // namespace DRprofileSearchFile

int32_t DRhistogramArgMax(const int32_t* histogram, int32_t bins, int32_t first, int32_t last, int32_t* out) {
  if (!histogram || !out) return kDRbadArgument;
  // A negative bound selects the whole histogram. last is inclusive, and a reversed or overlong
  // range is refused before out is written.
  if (first < 0 || last < 0) {
    first = 0;
    last = bins - 1;
  } else if (first > last || last >= bins) {
    return kDRlineRegion;
  }
  *out = -1;
  // Starting at -1 lets a count of 0 win, while negative entries are ignored. The strict
  // comparison keeps the first of equal maxima.
  int32_t best = -1;
  for (int32_t i = first; i <= last; ++i)
    if (histogram[i] >= 0 && histogram[i] > best) {
      best = histogram[i];
      *out = i;
    }
  return kDRok;
}

int32_t DRhistogramNextAbove(const int32_t* histogram, int32_t bins, int32_t level, int32_t* position) {
  return DRprofileSearchFile::walk(histogram, bins, position, 1, [level](int32_t v) { return v > level; });
}

int32_t DRhistogramNextBelow(const int32_t* histogram, int32_t bins, int32_t level, int32_t* position) {
  return DRprofileSearchFile::walk(histogram, bins, position, 1, [level](int32_t v) { return v < level; });
}

int32_t DRhistogramBackBelow(const int32_t* histogram, int32_t bins, int32_t level, int32_t* position) {
  return DRprofileSearchFile::walk(histogram, bins, position, -1, [level](int32_t v) { return v < level; });
}

int32_t DRhistogramNextPeak(const int32_t* histogram, int32_t bins, int32_t* position) {
  return DRprofileSearchFile::extremum(histogram, bins, position, 1, 1);
}

int32_t DRhistogramNextValley(const int32_t* histogram, int32_t bins, int32_t* position) {
  return DRprofileSearchFile::extremum(histogram, bins, position, -1, 1);
}

int32_t DRhistogramPrevPeak(const int32_t* histogram, int32_t bins, int32_t* position) {
  return DRprofileSearchFile::extremum(histogram, bins, position, 1, -1);
}

int32_t DRhistogramPrevValley(const int32_t* histogram, int32_t bins, int32_t* position) {
  return DRprofileSearchFile::extremum(histogram, bins, position, -1, -1);
}

// Same centred window and edge rule as the box filter of the sample planes:
// partial windows at both ends, means rounded half up.
int32_t DRprofileSmooth(const int32_t* profile, int32_t length, int32_t window, int32_t* out) {
  // out must not overlap profile, because the sliding sum still subtracts entries behind the
  // output position.
  if (!profile || !out || length < 1 || window < 1) return kDRbadArgument;
  const int32_t n = length;
  int32_t w = window, h = window / 2;
  if (h > n) h = n;
  if (w > n) w = n;
  int64_t sum = 0;
  for (int32_t i = 0; i < h; ++i) sum += profile[i];
  // Half a window already spans the profile, so all outputs are the overall mean.
  if (h >= n) {
    for (int32_t i = 0; i < n; ++i) out[i] = static_cast<int32_t>((sum + h / 2) / h);
    return kDRok;
  }
  int32_t next = h, oldest = 0, at = 0, q = h;
  // The window grows at the start, slides at full width, then shrinks. With window 5 and 10
  // entries, out[0] averages entries 0 to 2, out[2] entries 0 to 4, and out[9] entries 7 to 9.
  for (int32_t i = 0; i < w - h; ++i) {
    sum += profile[next++];
    ++q;
    out[at++] = static_cast<int32_t>((sum + q / 2) / q);
  }
  for (int32_t i = 0; i < n - w; ++i) {
    sum += profile[next++] - profile[oldest++];
    out[at++] = static_cast<int32_t>((sum + h) / w);
  }
  for (q = w - 1; at < n; --q) {
    sum -= profile[oldest++];
    out[at++] = static_cast<int32_t>((sum + q / 2) / q);
  }
  return kDRok;
}

// Feet at 0 and 30 with shoulders at 10 and 20 give 0.5 for both 5 and 25. The order of the tests
// allows a foot to equal its shoulder: the sloping branch is then never reached, so nothing
// divides by zero.
double DRfuzzyTrapezoid(double v, double foot1, double shoulder1, double shoulder2, double foot2) {
  if (v <= foot1) return 0.0;
  if (v < shoulder1) return (v - foot1) / (shoulder1 - foot1);
  if (v <= shoulder2) return 1.0;
  if (v < foot2) return (foot2 - v) / (foot2 - shoulder2);
  return 0.0;
}
