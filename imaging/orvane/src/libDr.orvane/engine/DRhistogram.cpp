/*
 * Reduces 16-bit samples to bin counts and finds positions in them: cumulative levels, the largest
 * bin, the next count past a level, peaks and valleys. The directional searches are thin wrappers
 * that pass a direction and a test or sense to scan or extremum. An input position outside the
 * bins, such as the -1 of a failed search, gives -1 again with kDRok, so searches can be chained
 * and tested once at the end. Nothing is kept between calls, and the caller owns the arrays.
 */
#include "DRhistogram.h"

#include "DRstatus.h"

namespace DRhistogramFile {

// Walks from the position in steps of dir (+1 or -1) over bins while the
// count does not move against `sense` (+1: a peak, -1: a valley), then climbs
// the slope; the position ends on the first bin of the best plateau before
// the slope turns. Running off either end finds nothing.
int32_t extremum(const int32_t* h, int32_t bins, int32_t* position, int32_t dir, int32_t sense) {
  if (!h || !position) return kDRbadArgument;
  int32_t p = *position;
  *position = -1;
  if (p < 0 || p >= bins) return kDRok;
  // The bin a walk would enter first has no predecessor to compare with, so a search from there
  // starts climbing at once. For a peak forward from bin 0, {5, 2} therefore reports bin 0.
  const int32_t edge = dir > 0 ? 0 : bins - 1;
  auto inside = [&](int32_t i) { return i >= 0 && i < bins; };
  // sense * (h[i] - h[previous]) > 0 means the count moves toward the extremum.
  auto toward = [&](int32_t i) { return sense * (static_cast<int64_t>(h[i]) - h[i - dir]) > 0; };
  if (p != edge) {
    while (inside(p) && !toward(p)) p += dir;
    if (!inside(p)) return kDRok;
  }
  // Equal counts leave best alone, which keeps the first bin of a plateau: {1, 3, 5, 5, 2} from
  // bin 0 moves best to 1 and 2, passes 3, and the fall at 4 confirms 2. Without that fall, as in
  // {1, 3, 5}, there is no peak.
  int32_t best = p;
  for (int32_t i = p + dir;; i += dir) {
    if (!inside(i)) return kDRok;
    if (sense * (static_cast<int64_t>(h[i]) - h[i - dir]) < 0) break;
    if (toward(i)) best = i;
  }
  *position = best;
  return kDRok;
}

// The starting bin is tested too, so to get past a hit the caller must step the position on before
// searching again.
int32_t scan(const int32_t* h, int32_t bins, int32_t* position, int32_t dir, bool (*hit)(int32_t, int32_t),
             int32_t level) {
  if (!h || !position) return kDRbadArgument;
  int32_t p = *position;
  *position = -1;
  for (; p >= 0 && p < bins; p += dir)
    if (hit(h[p], level)) {
      *position = p;
      break;
    }
  return kDRok;
}

bool above(int32_t count, int32_t level) { return count > level; }
bool below(int32_t count, int32_t level) { return count < level; }

} // namespace DRhistogramFile

int32_t DRhistogram(const int16_t* values, const DRbitPlane* mask, int32_t width, int32_t height, int32_t low,
                    int32_t high, int32_t binWidth, int32_t* histogram) {
  if (!values || !histogram || binWidth < 1 || high < low) return kDRbadArgument;
  if (mask && (mask->width != width || mask->height != height)) return kDRsizeMismatch;
  // The last bin may cover fewer values: 0..255 with width 10 gives 26 bins, the last for
  // 250..255. The histogram array must have room for all of them.
  const int32_t bins = (high - low) / binWidth + 1;
  for (int32_t i = 0; i < bins; ++i) histogram[i] = 0;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      if (mask && !DRplaneGetBitFast(mask, x, y)) continue;
      int32_t v = values[y * width + x];
      v = v < low ? low : (v > high ? high : v);
      ++histogram[(v - low) / binWidth];
    }
  return kDRok;
}

// Returns the first bin whose running total reaches the target, or bins, one past the last, when
// the counts do not suffice. A target of 0 or less is met at bin 0 even if that is empty.
int32_t DRhistogramCountTo(const int32_t* histogram, int32_t bins, int64_t target, int32_t* out) {
  if (!histogram || !out) return kDRbadArgument;
  int64_t total = 0;
  for (int32_t i = 0; i < bins; ++i) {
    total += histogram[i];
    if (total >= target) {
      *out = i;
      return kDRok;
    }
  }
  *out = bins;
  return kDRok;
}

int32_t DRhistogramPercentPoint(const int32_t* histogram, int32_t bins, int64_t total, int32_t percent,
                                int32_t* out) {
  if (!histogram || !out) return kDRbadArgument;
  if (total == -1) {
    total = 0;
    for (int32_t i = 0; i < bins; ++i) total += histogram[i];
  }
  // Adding 50 rounds the share to the nearest count: 5 percent of 30 gives (150 + 50) / 100 = 2,
  // which {1, 3, 26} reaches in bin 1.
  return DRhistogramCountTo(histogram, bins, (static_cast<int64_t>(percent) * total + 50) / 100, out);
}

int32_t DRhistogramArgMax(const int32_t* histogram, int32_t bins, int32_t first, int32_t last, int32_t* out) {
  if (!histogram || !out) return kDRbadArgument;
  // A negative bound at either end selects the whole histogram, whatever the other one is.
  if (first < 0 || last < 0) {
    first = 0;
    last = bins - 1;
  } else if (first > last || last >= bins) {
    return kDRlineRegion;
  }
  int32_t best = -1;
  // Starting below zero lets an empty bin win, so an all-zero range gives its first bin. The
  // strict comparison keeps the lowest bin among equals.
  int64_t bestCount = -1;
  for (int32_t i = first; i <= last; ++i)
    if (histogram[i] > bestCount) {
      bestCount = histogram[i];
      best = i;
    }
  *out = best;
  return kDRok;
}

int32_t DRhistogramNextAbove(const int32_t* histogram, int32_t bins, int32_t level, int32_t* position) {
  return DRhistogramFile::scan(histogram, bins, position, 1, DRhistogramFile::above, level);
}

int32_t DRhistogramNextBelow(const int32_t* histogram, int32_t bins, int32_t level, int32_t* position) {
  return DRhistogramFile::scan(histogram, bins, position, 1, DRhistogramFile::below, level);
}

int32_t DRhistogramBackBelow(const int32_t* histogram, int32_t bins, int32_t level, int32_t* position) {
  return DRhistogramFile::scan(histogram, bins, position, -1, DRhistogramFile::below, level);
}

int32_t DRhistogramNextPeak(const int32_t* histogram, int32_t bins, int32_t* position) {
  return DRhistogramFile::extremum(histogram, bins, position, 1, 1);
}

int32_t DRhistogramNextValley(const int32_t* histogram, int32_t bins, int32_t* position) {
  return DRhistogramFile::extremum(histogram, bins, position, 1, -1);
}

int32_t DRhistogramPrevPeak(const int32_t* histogram, int32_t bins, int32_t* position) {
  return DRhistogramFile::extremum(histogram, bins, position, -1, 1);
}

int32_t DRhistogramPrevValley(const int32_t* histogram, int32_t bins, int32_t* position) {
  return DRhistogramFile::extremum(histogram, bins, position, -1, -1);
}

// Finds the lowest counted bin between a peak and the next rise. {0, 4, 9, 0, 6, 2, 5} from bin 2
// starts at bin 1, sees the highest count 9, takes bin 4 as first below it, moves down to bin 5,
// and the 5 in bin 6 confirms bin 5. Without a later rise the position stays -1.
int32_t DRhistogramValleyAfterPeak(const int32_t* histogram, int32_t bins, int32_t* position) {
  if (!histogram || !position) return kDRbadArgument;
  const int32_t* h = histogram;
  const int32_t p = *position;
  *position = -1;
  if (p < 0 || p >= bins) return kDRok;
  int32_t current;
  if (p == 0 && h[0] != 0) {
    current = 0;
  } else {
    // Empty bins take no part: find the first counted bin, then climb to the
    // first counted bin below the highest count seen.
    int32_t i = p == 0 ? 0 : p - 1;
    while (h[i] == 0)
      if (++i >= bins) return kDRok;
    int32_t highest = h[i];
    for (;;) {
      if (++i >= bins) return kDRok;
      if (h[i] == 0) continue;
      if (h[i] > highest) highest = h[i];
      if (h[i] < highest) break;
    }
    current = i;
  }
  for (int32_t i = current + 1; i < bins; ++i) {
    if (h[i] == 0) continue;
    if (h[i] > h[current]) {
      *position = current;
      return kDRok;
    }
    if (h[i] < h[current]) current = i;
  }
  return kDRok;
}

// Moving average whose window shrinks at both ends, each mean divided by the samples it really
// holds. With length 5 and window 3 the outputs average samples 0-1, 0-2, 1-3, 2-4 and 3-4. The
// output must be a separate array, because samples are still subtracted after their index has been
// written.
int32_t DRprofileSmooth(const int32_t* profile, int32_t length, int32_t window, int32_t* out) {
  if (!profile || !out || window < 1) return kDRbadArgument;
  const int32_t n = length;
  if (n <= 0) return kDRok;
  int32_t h = window / 2;
  if (h > n) h = n;
  const int32_t w = window < n ? window : n;
  int64_t sum = 0;
  for (int32_t i = 0; i < h; ++i) sum += profile[i];
  // Half a window already spans the profile, so each output is the mean of everything.
  if (h >= n) {
    for (int32_t i = 0; i < n; ++i) out[i] = static_cast<int32_t>((sum + h / 2) / h);
    return kDRok;
  }
  int32_t next = h, oldest = 0, at = 0;
  for (int32_t q = h + 1; q <= w; ++q) {
    sum += profile[next++];
    out[at++] = static_cast<int32_t>((sum + q / 2) / q);
  }
  for (int32_t i = 0; i < n - w; ++i) {
    sum += profile[next++] - profile[oldest++];
    // This loop runs only when the window is shorter than the profile; h is then w / 2 and serves
    // as the rounding term.
    out[at++] = static_cast<int32_t>((sum + h) / w);
  }
  for (int32_t q = w - 1; q >= w - h; --q) {
    sum -= profile[oldest++];
    out[at++] = static_cast<int32_t>((sum + q / 2) / q);
  }
  return kDRok;
}

// Expects the four corners in ascending order. With 10, 20, 30, 50 a value of 15 gives 0.5 and 45
// gives 0.25. Where a foot equals its shoulder, the earlier tests catch the value and no division
// by zero is reached.
double DRfuzzyTrapezoid(double v, double foot1, double shoulder1, double shoulder2, double foot2) {
  if (v <= foot1) return 0.0;
  if (v < shoulder1) return (v - foot1) / (shoulder1 - foot1);
  if (v <= shoulder2) return 1.0;
  if (v < foot2) return (foot2 - v) / (foot2 - shoulder2);
  return 0.0;
}
