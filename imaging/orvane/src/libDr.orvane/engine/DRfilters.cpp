/*
 * Provides the smoothing and comparison kernels that work on 16-bit sample planes. Its core is a
 * running median that follows a window along a line: the window grows at the start, slides through
 * the middle and shrinks at the end, and each step repairs the rank order without sorting again.
 * The directional median filter drives it along rows, columns or diagonals. The box and mode
 * filters keep a running sum or histogram for the same reason, so that a step costs only the
 * samples entering and leaving. The difference kernels work sample by sample.
 */
#include "DRfilters.h"

#include "DRstatus.h"

#include <cstdlib>

namespace DRfiltersFile {

// order maps ranks to slots, values is indexed by slot, and position maps slots back to ranks.
// Only the middle ranks are exact; the rest merely lie on the correct side.
inline int32_t valueAt(const DRrunningMedian* m, int32_t rank) { return m->values[m->order[rank]]; }

inline void swapRanks(DRrunningMedian* m, int32_t a, int32_t b) {
  if (a == b) return;
  const int32_t sa = m->order[a], sb = m->order[b];
  m->order[a] = sb;
  m->order[b] = sa;
  // position must stay the inverse of order, since slide and shrink use it to find the rank of a
  // departing sample.
  m->position[sb] = a;
  m->position[sa] = b;
}

// Rank of the largest value among ranks lo..hi, and of the smallest.
int32_t rankOfMax(const DRrunningMedian* m, int32_t lo, int32_t hi) {
  int32_t best = lo;
  for (int32_t r = lo + 1; r <= hi; ++r)
    if (valueAt(m, r) > valueAt(m, best)) best = r;
  return best;
}
int32_t rankOfMin(const DRrunningMedian* m, int32_t lo, int32_t hi) {
  int32_t best = lo;
  for (int32_t r = lo + 1; r <= hi; ++r)
    if (valueAt(m, r) < valueAt(m, best)) best = r;
  return best;
}

int32_t report(const DRrunningMedian* m) {
  if (m->count == 0) return 0;
  const int32_t mid = m->count / 2;
  if (m->count & 1) return valueAt(m, mid);
  // An even window averages its two middle values with halves up: 10 and 13 give 12. That needs
  // both ranks, mid - 1 and mid, to be exact.
  return (valueAt(m, mid - 1) + valueAt(m, mid) + 1) / 2;
}

// Puts the slot numbers in rank order around the median rank by quickselect
// with a median-of-three pivot; the halves stay unsorted.
void select(DRrunningMedian* m) {
  const int32_t n = m->count;
  if (n == 0) return;
  const int32_t mid = n / 2;
  int32_t left = 0, right = n - 1;
  while (right - left > 1) {
    const int32_t centre = (left + right) / 2;
    auto value = [&](int32_t r) { return m->values[m->order[r]]; };
    auto swapOrder = [&](int32_t a, int32_t b) {
      const int32_t t = m->order[a];
      m->order[a] = m->order[b];
      m->order[b] = t;
    };
    swapOrder(centre, left + 1);
    if (value(left) > value(right)) swapOrder(left, right);
    if (value(left + 1) > value(right)) swapOrder(left + 1, right);
    if (value(left) > value(left + 1)) swapOrder(left, left + 1);
    // The three exchanges leave the left value not above the pivot and the right one not below it.
    // Both act as stops, so the scans need no bounds check.
    const int32_t pivot = value(left + 1);
    int32_t i = left + 1, j = right;
    for (;;) {
      do ++i; while (value(i) < pivot);
      do --j; while (value(j) > pivot);
      if (j < i) break;
      swapOrder(i, j);
    }
    swapOrder(left + 1, j);
    // The pivot now has its final rank j, and only the part that contains mid is searched further.
    // If j equals mid, both ends move and the loop ends.
    if (j >= mid) right = j - 1;
    if (j <= mid) left = i;
  }
  if (right - left == 1 && m->values[m->order[right]] < m->values[m->order[left]]) {
    const int32_t t = m->order[left];
    m->order[left] = m->order[right];
    m->order[right] = t;
  }
  // The exchanges above changed order alone, so position is rebuilt in one go before swapRanks may
  // be used.
  for (int32_t r = 0; r < n; ++r) m->position[m->order[r]] = r;
  // Quickselect fixes rank mid only; an even window also needs the largest of the lower part at
  // mid - 1.
  if (!(n & 1) && mid >= 1) swapRanks(m, rankOfMax(m, 0, mid - 1), mid - 1);
}

// Restores the order after the value of the slot at rank p changed: at most
// a scan of one half and two exchanges.
void repair(DRrunningMedian* m, int32_t p) {
  const int32_t n = m->count, mid = n / 2;
  if (n & 1) {
    // Lower part 0..mid-1, median at mid, upper part mid+1..n-1.
    if (p < mid) {
      // The value is still on its own side, so the median stands.
      if (valueAt(m, p) <= valueAt(m, mid)) return;
      swapRanks(m, p, mid);
    } else if (p > mid) {
      if (valueAt(m, p) >= valueAt(m, mid)) return;
      swapRanks(m, p, mid);
    }
    if (mid > 0) {
      // The value now at mid may belong to either part. Lower {1, 3}, median 5, upper {7, 9}: when
      // 1 becomes 8, 8 and 5 change places, then 7 is found below 8 and becomes the median.
      const int32_t lowMax = rankOfMax(m, 0, mid - 1);
      if (valueAt(m, lowMax) > valueAt(m, mid)) {
        swapRanks(m, lowMax, mid);
        return;
      }
      const int32_t highMin = rankOfMin(m, mid + 1, n - 1);
      if (valueAt(m, highMin) < valueAt(m, mid)) swapRanks(m, highMin, mid);
    }
    return;
  }
  // Lower part 0..mid-1 with its largest at mid-1, upper part mid..n-1 with
  // its smallest at mid.
  if (p < mid) {
    // The value crossed the middle, so it trades places with the smallest of the upper part, whose
    // new smallest is then searched. Lower {2, 4}, upper {6, 8}: when 2 becomes 7, the parts
    // become {6, 4} and {7, 8}.
    if (valueAt(m, p) > valueAt(m, mid)) {
      swapRanks(m, p, mid);
      swapRanks(m, rankOfMin(m, mid, n - 1), mid);
    }
    swapRanks(m, rankOfMax(m, 0, mid - 1), mid - 1);
  } else {
    if (valueAt(m, p) < valueAt(m, mid - 1)) {
      swapRanks(m, p, mid - 1);
      swapRanks(m, rankOfMax(m, 0, mid - 1), mid - 1);
    }
    swapRanks(m, rankOfMin(m, mid, n - 1), mid);
  }
}

// Brings the window's slots into first-in-first-out order from slot 0,
// renumbering the slots the ranks point at: one pass.
void straighten(DRrunningMedian* m) {
  // Grow appends after the last slot and shrink drops slot 0, so both need the slots in order of
  // age.
  if (m->oldest == 0) return;
  const int32_t n = m->count, o = m->oldest;
  // Rotating by reversals needs no scratch space.
  auto reverse = [&](int32_t a, int32_t b) {
    for (; a < b; ++a, --b) {
      const int32_t t = m->values[a];
      m->values[a] = m->values[b];
      m->values[b] = t;
    }
  };
  // Example: 4 5 1 2 3 with the oldest at slot 2 becomes 5 4 1 2 3, then 5 4 3 2 1, then 1 2 3 4
  // 5.
  reverse(0, o - 1);
  reverse(o, n - 1);
  reverse(0, n - 1);
  for (int32_t r = 0; r < n; ++r) {
    m->order[r] = (m->order[r] - o + n) % n;
    m->position[m->order[r]] = r;
  }
  m->oldest = 0;
}

} // namespace DRfiltersFile

int32_t DRmedianInit(void* block, int32_t capacity, int32_t count) {
  // The block must hold the header and three arrays of capacity integers behind it. The pointers
  // lead into the block itself, so it cannot be copied elsewhere byte by byte.
  auto* m = static_cast<DRrunningMedian*>(block);
  auto* arrays = reinterpret_cast<int32_t*>(m + 1);
  m->values = arrays;
  m->order = arrays + capacity;
  m->position = arrays + 2 * capacity;
  m->capacity = capacity;
  return DRmedianReset(m, count);
}

int32_t DRmedianReset(DRrunningMedian* m, int32_t count) {
  if (count > m->capacity || count < 0) return kDRbadArgument;
  // Only the bookkeeping changes: the caller still has to fill the first count values and call
  // DRmedianStart before a result is valid.
  m->count = count;
  m->oldest = 0;
  return kDRok;
}

int32_t DRmedianStart(DRrunningMedian* m, int32_t* out) {
  for (int32_t s = 0; s < m->count; ++s) m->order[s] = s;
  DRfiltersFile::select(m);
  *out = DRfiltersFile::report(m);
  return kDRok;
}

// Growing and shrinking move the middle rank by one: the entering value or
// the gap it leaves is exchanged across the middle, and at most a scan of
// each half puts the largest of the lower and the smallest of the upper part
// in place.
int32_t DRmedianGrow(DRrunningMedian* m, int32_t value, int32_t* out) {
  using namespace DRfiltersFile;
  if (m->count == m->capacity) return kDRbadArgument;
  straighten(m);
  const int32_t n = m->count;
  m->values[n] = value;
  m->order[n] = n;
  m->position[n] = n;
  m->count = n + 1;
  const int32_t mid = n / 2;
  if (n & 1) {
    // The old median joins the lower part, the upper part gains a rank.
    if (value < valueAt(m, mid)) {
      // Lower {1}, median 5, upper {9}, entering 3: 3 takes rank 1, 5 goes to the end, and the
      // last exchange brings 5 to rank 2. The result is (3 + 5 + 1) / 2 = 4.
      swapRanks(m, n, mid);
      swapRanks(m, rankOfMax(m, 0, mid), mid);
    }
    swapRanks(m, rankOfMin(m, mid + 1, n), mid + 1);
  } else if (n > 0 && value < valueAt(m, mid)) {
    // The median becomes the entering value or the lower part's largest.
    if (value >= valueAt(m, mid - 1)) {
      swapRanks(m, n, mid);
    } else {
      // Two exchanges turn the lower part's largest into the median. Lower {2, 4}, upper {6, 8},
      // entering 3: 3 takes the rank of 4, then 4 takes the rank of 6, which moves to the end.
      swapRanks(m, n, mid - 1);
      swapRanks(m, n, mid);
    }
  }
  *out = report(m);
  return kDRok;
}

int32_t DRmedianShrink(DRrunningMedian* m, int32_t* out) {
  using namespace DRfiltersFile;
  if (m->count == 0) return kDRbadArgument;
  straighten(m);
  const int32_t n = m->count, p = m->position[0];
  // Closes the gap in rank order first, while the slot numbers are still the old ones; the loop
  // after the value shift lowers them all by one.
  for (int32_t r = p; r < n - 1; ++r) m->order[r] = m->order[r + 1];
  for (int32_t s = 1; s < n; ++s) m->values[s - 1] = m->values[s];
  m->count = n - 1;
  for (int32_t r = 0; r < n - 1; ++r) {
    --m->order[r];
    m->position[m->order[r]] = r;
  }
  // Removing a rank below the middle moves the old median to mid - 1, where it is the largest of
  // the lower part; removing one above leaves it at mid. An even window needs no exchange, because
  // the new median already is at the new middle.
  const int32_t mid = n / 2;
  if ((n & 1) && n > 1) {
    // An even window remains: the largest of the lower part goes to mid - 1,
    // the smallest of the upper part to mid, where they are not already.
    if (p >= mid) swapRanks(m, rankOfMax(m, 0, mid - 1), mid - 1);
    if (p <= mid) swapRanks(m, rankOfMin(m, mid, n - 2), mid);
  }
  *out = report(m);
  return kDRok;
}

int32_t DRmedianSlide(DRrunningMedian* m, int32_t value, int32_t* out) {
  if (m->count == 0) return kDRbadArgument;
  // The new sample overwrites the oldest in place, so the count stays the same and only one rank
  // can be wrong.
  const int32_t slot = m->oldest;
  m->values[slot] = value;
  m->oldest = (m->oldest + 1) % m->count;
  DRfiltersFile::repair(m, m->position[slot]);
  *out = DRfiltersFile::report(m);
  return kDRok;
}

namespace DRfiltersFile {

// Median of one line of n samples starting at (x, y) and stepping by
// (dx, dy), window 2k + 1.
int32_t medianLine(const int16_t* src, int16_t* dst, int32_t width, int32_t x, int32_t y, int32_t dx, int32_t dy,
                   int32_t n, int32_t k, DRrunningMedian* m) {
  // With 7 samples and k = 2 the windows hold 3, 4, 5, 5, 5, 4 and 3 samples, so nothing is padded
  // at the ends. The median's capacity must reach the full window wherever the line is that long,
  // or the call fails.
  const int32_t a = 2 * k + 1;
  auto at = [&](int32_t i) { return (y + i * dy) * width + x + i * dx; };
  const int32_t b = k + 1 < n ? k + 1 : n;
  if (DRmedianReset(m, b) != kDRok) return kDRfilterFailed;
  for (int32_t i = 0; i < b; ++i) m->values[i] = src[at(i)];
  int32_t med = 0;
  DRmedianStart(m, &med);
  dst[at(0)] = static_cast<int16_t>(med);
  // The line fits into the first window, so all its pixels share one median.
  if (n == b) {
    for (int32_t i = 1; i < n; ++i) dst[at(i)] = static_cast<int16_t>(med);
    return kDRok;
  }
  int32_t out = 1;
  const int32_t growEnd = n < a ? n : a;
  for (int32_t i = b; i < growEnd; ++i) {
    if (DRmedianGrow(m, src[at(i)], &med) != kDRok) return kDRfilterFailed;
    dst[at(out++)] = static_cast<int16_t>(med);
  }
  for (int32_t i = a; i < n; ++i) {
    DRmedianSlide(m, src[at(i)], &med);
    dst[at(out++)] = static_cast<int16_t>(med);
  }
  while (out < n) {
    DRmedianShrink(m, &med);
    dst[at(out++)] = static_cast<int16_t>(med);
  }
  return kDRok;
}

} // namespace DRfiltersFile

int32_t DRmedianFilter(const int16_t* source, int32_t width, int32_t height, DRrunningMedian* median, int32_t window,
                       int32_t direction, int16_t* target) {
  using DRfiltersFile::medianLine;
  if (direction < 0 || direction > 3) return kDRbadArgument;
  const int32_t k = window / 2;
  const int32_t plane = width * height;
  for (int b = 0; b < 3; ++b) {
    const int16_t* s = source + b * plane;
    int16_t* t = target + b * plane;
    int32_t status = kDRok;
    if (direction == 0) {
      for (int32_t y = 0; y < height && status == kDRok; ++y)
        status = medianLine(s, t, width, 0, y, 1, 0, width, k, median);
    } else if (direction == 2) {
      for (int32_t x = 0; x < width && status == kDRok; ++x)
        status = medianLine(s, t, width, x, 0, 0, 1, height, k, median);
    } else {
      // Diagonals start on the left column, then along the bottom (rising)
      // or top (falling) row.
      const int32_t dy = direction == 1 ? -1 : 1;
      // There are height + width - 1 diagonals. The second group starts at column 1, as the corner
      // in column 0 belongs to the first.
      for (int32_t start = 0; start < height + width - 1 && status == kDRok; ++start) {
        int32_t x0, y0;
        if (start < height) {
          x0 = 0;
          y0 = direction == 1 ? start : height - 1 - start;
        } else {
          x0 = start - height + 1;
          y0 = direction == 1 ? height - 1 : 0;
        }
        const int32_t rowsLeft = direction == 1 ? y0 + 1 : height - y0;
        // The diagonal ends at whichever border comes first. In a 4 by 3 image, rising from (1,
        // 2), three rows and three columns remain, so n is 3.
        const int32_t n = rowsLeft < width - x0 ? rowsLeft : width - x0;
        status = medianLine(s, t, width, x0, y0, 1, dy, n, k, median);
      }
    }
    if (status != kDRok) return status;
  }
  return kDRok;
}

namespace DRfiltersFile {

void boxLine(const int16_t* src, int16_t* dst, int32_t step, int32_t n, int32_t w) {
  // The sum is primed with half a window, so the first output already covers the samples to its
  // right. With w = 5 and 7 samples the outputs average 3, 4, 5, 5, 5, 4 and 3 samples.
  int32_t h = w / 2;
  if (h > n) h = n;
  if (w > n) w = n;
  int32_t sum = 0;
  for (int32_t i = 0; i < h; ++i) sum += src[i * step];
  if (h >= n) {
    for (int32_t i = 0; i < n; ++i) dst[i * step] = static_cast<int16_t>((sum + h / 2) / h);
    return;
  }
  int32_t next = h, oldest = 0, out = 0, q = h;
  for (int32_t i = 0; i < w - h; ++i) {
    sum += src[next++ * step];
    ++q;
    // Adding half the divisor rounds to nearest for sums that are not negative: 11 over 3 gives 4.
    dst[out++ * step] = static_cast<int16_t>((sum + q / 2) / q);
  }
  for (int32_t i = 0; i < n - w; ++i) {
    sum += src[next++ * step] - src[oldest++ * step];
    dst[out++ * step] = static_cast<int16_t>((sum + h) / w);
  }
  for (q = w - 1; out < n; --q) {
    sum -= src[oldest++ * step];
    dst[out++ * step] = static_cast<int16_t>((sum + q / 2) / q);
  }
}

} // namespace DRfiltersFile

int32_t DRboxFilter(const int16_t* source, int32_t width, int32_t height, int32_t horizontalWindow,
                    int32_t verticalWindow, int16_t* intermediate, int16_t* target) {
  // Columns go first into intermediate, then rows into target, which gives a rectangular mean from
  // two line passes. Only one plane is handled per call.
  for (int32_t x = 0; x < width; ++x)
    DRfiltersFile::boxLine(source + x, intermediate + x, width, height, verticalWindow);
  for (int32_t y = 0; y < height; ++y)
    DRfiltersFile::boxLine(intermediate + y * width, target + y * width, 1, width, horizontalWindow);
  return kDRok;
}

namespace DRfiltersFile {

// The mean over the value domain around v: bins v, then v - i and v + i
// together while both lie in the range, until d samples are taken.
int32_t valueDomainMean(const int32_t* hist, int32_t v, int32_t lo, int32_t hi, int32_t d) {
  int64_t total = hist[v - lo];
  // Enough samples share the centre's own value, so it stays as it is.
  if (total >= d) return v;
  int64_t weighted = static_cast<int64_t>(v) * total;
  // Both neighbours of a distance are taken before the count is tested, so neither side is
  // favoured. With v = 100, d = 10 and counts of 1, 2 and 7 for 99, 100 and 101, the mean is 1006
  // / 10, rounded to 101.
  for (int32_t i = 1; total < d && (v - i >= lo || v + i <= hi); ++i) {
    if (v - i >= lo) {
      total += hist[v - i - lo];
      weighted += static_cast<int64_t>(v - i) * hist[v - i - lo];
    }
    if (v + i <= hi) {
      total += hist[v + i - lo];
      weighted += static_cast<int64_t>(v + i) * hist[v + i - lo];
    }
  }
  if (total == 0) return v;
  return static_cast<int32_t>((weighted + total / 2) / total);
}

} // namespace DRfiltersFile

// Filters only pixels with a non-zero mask entry and copies the others. Source must be separate
// from target, since later windows read it again, but mask may be the same buffer as target. A
// border of half a window is left unwritten.
int32_t DRmaskedModeFilter(const int16_t* source, const int16_t* mask, int32_t width, int32_t height, int32_t window,
                           int32_t sampleCount, int32_t histogramSize, int32_t* histogram0, int32_t* histogram1,
                           int32_t* histogram2, int16_t* target) {
  const int32_t plane = width * height;
  const int32_t r = window / 2;
  int32_t lo[3], hi[3];
  int32_t* hist[3] = {histogram0, histogram1, histogram2};
  // Bins count from each plane's smallest value, which also admits negative samples: -20 to 235
  // needs 256 bins. A wider range than histogramSize is refused before anything is written.
  for (int b = 0; b < 3; ++b) {
    lo[b] = 32767;
    hi[b] = -32768;
    for (int32_t i = 0; i < plane; ++i) {
      const int32_t v = source[b * plane + i];
      if (v < lo[b]) lo[b] = v;
      if (v > hi[b]) hi[b] = v;
    }
    if (hi[b] - lo[b] + 1 > histogramSize) return kDRlineRegion;
  }
  auto column = [&](int b, int32_t x, int32_t y, int32_t delta) {
    for (int32_t yy = y - r; yy <= y + r; ++yy) hist[b][source[b * plane + yy * width + x] - lo[b]] += delta;
  };
  for (int32_t y = r; y < height - r; ++y) {
    bool previousFiltered = false;
    for (int32_t x = r; x < width - r; ++x) {
      const int32_t at = y * width + x;
      // One mask plane decides for all three sample planes.
      if (mask[at] == 0) {
        for (int b = 0; b < 3; ++b) target[b * plane + at] = source[b * plane + at];
        previousFiltered = false;
        continue;
      }
      for (int b = 0; b < 3; ++b) {
        // The histograms then belong to the pixel on the left, so one column leaves and one
        // enters. After a gap or at the start of a row they are rebuilt from the whole window.
        if (previousFiltered) {
          column(b, x - r - 1, y, -1);
          column(b, x + r, y, 1);
        } else {
          for (int32_t i = 0; i <= hi[b] - lo[b]; ++i) hist[b][i] = 0;
          for (int32_t xx = x - r; xx <= x + r; ++xx) column(b, xx, y, 1);
        }
      }
      for (int b = 0; b < 3; ++b)
        target[b * plane + at] =
            static_cast<int16_t>(DRfiltersFile::valueDomainMean(hist[b], source[b * plane + at], lo[b], hi[b], sampleCount));
      previousFiltered = true;
    }
  }
  return kDRok;
}

int32_t DRabsDifference(const int16_t* a, const int16_t* b, int32_t width, int32_t height, int32_t offset,
                        int32_t low, int32_t high, int16_t* target) {
  const int32_t n = 3 * width * height;
  for (int32_t i = 0; i < n; ++i) {
    // The sign is lost: with offset 128, both 100 against 130 and 130 against 100 give 158.
    int32_t v = offset + std::abs(a[i] - b[i]);
    v = v < low ? low : (v > high ? high : v);
    target[i] = static_cast<int16_t>(v);
  }
  return kDRok;
}

int32_t DRscaledDifference(const int16_t* a, const int16_t* b, int32_t width, int32_t height, double gain,
                           int32_t offset, int32_t low, int32_t high, int16_t* target) {
  const int32_t n = 3 * width * height;
  for (int32_t i = 0; i < n; ++i) {
    // Gain 1 stays in integers. Otherwise offset 128, gain 0.5 and a difference of -29 give 128 -
    // 14.5 + 0.5 = 114. Each sample depends only on its own index, so target may be one of the
    // inputs.
    int32_t v = gain == 1.0 ? a[i] - b[i] + offset : static_cast<int32_t>(offset + gain * (a[i] - b[i]) + 0.5);
    v = v < low ? low : (v > high ? high : v);
    target[i] = static_cast<int16_t>(v);
  }
  return kDRok;
}
