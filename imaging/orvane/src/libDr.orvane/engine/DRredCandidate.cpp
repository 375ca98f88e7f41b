/*
 * Scores pixels for redness, gathers them into candidate regions and ranks those regions.
 * DRgrowCandidate resets a candidate, lets DRregionGrow call back for the pixels it meets, and
 * then turns the sums into centre, eccentricity and mean score. Candidate lists are arrays whose
 * used entries come first; a count of 0 marks a free slot, and the list functions depend on that.
 * The histogram functions at the end work on red ratios in steps of 0.01.
 */
#include "DRredCandidate.h"

#include "DRpixels.h"
#include "DRhistogram.h"
#include "DRstatus.h"

#include <cmath>
#include <cstring>

namespace DRredCandidateFile {

// Window on the 0 to 65535 hue scale of DRrgbToHsl, about 59 to 181 degrees, centred on pure red
// at 21845.
constexpr int32_t kHueLow = 10794, kHueHigh = 32896;

int32_t maxOf(int32_t a, int32_t b) { return a > b ? a : b; }

// Bins the ratio of red to the larger other channel in hundredths: 150, 100, 80 belongs to bin
// 150. The last bin also collects larger ratios and red with no green or blue; black goes to bin
// 0.
int32_t ratioBin(int32_t r, int32_t g, int32_t b) {
  const int32_t m = maxOf(g, b);
  if (m == 0) return r == 0 ? 0 : kDRratioBins - 1;
  const double q = 100.0 * r / m;
  return q >= kDRratioBins - 1 ? kDRratioBins - 1 : static_cast<int32_t>(q);
}

} // namespace DRredCandidateFile

int32_t DRredPixelTest(double ratio, int32_t low, int32_t high, int32_t r, int32_t g, int32_t b) {
  const int32_t m = DRredCandidateFile::maxOf(g, b);
  // Compares the ratio when there is green or blue. Without them any red passes and black fails,
  // which avoids a division by zero.
  if (m != 0 ? static_cast<double>(r) / m < ratio : r == 0) return 0;
  int32_t h = 0, l = 0, s = 0;
  DRrgbToHsl(low, high, r, g, b, 0, 65535, &h, &l, &s);
  return h >= DRredCandidateFile::kHueLow && h <= DRredCandidateFile::kHueHigh ? 1 : 0;
}

// Sets bits and clears none, so marks already in the plane remain. image must have the plane's
// width and height.
int32_t DRclassifyRedPixels(const DRredEyeSettings* settings, int32_t low, int32_t high, const int16_t* image,
                            DRbitPlane* plane) {
  if (!settings || !image) return kDRbadArgument;
  if (!plane) return kDRnoPlane;
  const int32_t n = plane->width * plane->height;
  for (int32_t y = 0; y < plane->height; ++y)
    for (int32_t x = 0; x < plane->width; ++x) {
      const int32_t i = y * plane->width + x;
      if (DRredPixelTest(settings->adjRedRatio, low, high, image[i], image[n + i], image[2 * n + i]))
        DRplaneSetBitFast(plane, x, y, 1);
    }
  return kDRok;
}

// Product of four grades between 0 and 1, so one zero factor rejects the pixel. The ratio grade
// rises from the threshold to 1.5 times it: with 1.2, a ratio of 1.5 scores 0.5.
double DRredScore(const DRredEyeSettings* settings, int32_t low, int32_t high, int32_t r, int32_t g, int32_t b) {
  const double ratio = settings->adjRedRatio;
  const int32_t m = DRredCandidateFile::maxOf(g, b);
  double term = 1.0;
  if (m == 0) {
    if (r == 0) return 0.0;
  } else {
    const double q = static_cast<double>(r) / m;
    term = q > 3 ? 1.0 : DRfuzzyTrapezoid(q, ratio, 1.5 * ratio, 4, 4);
  }
  int32_t h = 0, l = 0, s = 0;
  DRrgbToHsl(low, high, r, g, b, 0, 65535, &h, &l, &s);
  // Hue is best near 21845, lightness in the middle, and saturation rises all the way to 65535;
  // its right edge at 65536 lies beyond the scale, so it never falls.
  return term * DRfuzzyTrapezoid(h, 10794, 20560, 23130, 32896) * DRfuzzyTrapezoid(l, 0, 17990, 37265, 65535) *
         DRfuzzyTrapezoid(s, 0, 65535, 65536, 65536);
}

// width and height must be set beforehand, since the empty bounding box starts inverted from them.
// meanScore is not touched: DRgrowSimilar compares against the value left from earlier while the
// new region grows.
int32_t DRcandidateReset(DRredCandidate* c) {
  if (!c) return kDRbadArgument;
  c->count = 0;
  c->minX = c->width;
  c->minY = c->height;
  c->maxX = c->maxY = 0;
  c->sumX = c->sumY = c->sumXX = c->sumXY = c->sumYY = 0;
  c->bestX = c->bestY = 0;
  c->bestScore = c->sumScore = 0.0;
  c->centreX = c->centreY = 0;
  c->eccentricity = 0.0;
  return kDRok;
}

int32_t DRcandidateAdd(DRredCandidate* c, int32_t x, int32_t y, double score) {
  if (!c) return kDRbadArgument;
  ++c->count;
  if (x < c->minX) c->minX = x;
  if (y < c->minY) c->minY = y;
  if (x > c->maxX) c->maxX = x;
  if (y > c->maxY) c->maxY = y;
  c->sumX += x;
  c->sumY += y;
  // Raw second moments about the origin; DRcandidateFinish subtracts the mean's share.
  c->sumXX += x * x;
  c->sumXY += x * y;
  c->sumYY += y * y;
  c->sumScore += score;
  // The first of equal best scores keeps its place. If no score exceeds 0, the best position stays
  // at (0, 0).
  if (score > c->bestScore) {
    c->bestScore = score;
    c->bestX = x;
    c->bestY = y;
  }
  return kDRok;
}

int32_t DRcandidateFinish(DRredCandidate* c) {
  if (!c) return kDRbadArgument;
  const double n = c->count;
  if (c->count <= 0) {
    c->meanScore = 0.0;
    c->eccentricity = 0.0;
    return kDRok;
  }
  const double sx = c->sumX, sy = c->sumY;
  // Sums of squared deviations from the centre. The roots (f + root) / 2 and (f - root) / 2 of
  // their matrix are the spreads along the long and short axis.
  const double sxx = c->sumXX - sx * sx / n, syy = c->sumYY - sy * sy / n, sxy = c->sumXY - sx * sy / n;
  const double f = sxx + syy;
  const double d = f * f - 4 * (sxx * syy - sxy * sxy);
  c->eccentricity = 0.0;
  if (d > 0 && std::sqrt(d) > 0) {
    const double root = std::sqrt(d);
    // One minus short over long spread, under a root. A filled 3 by 2 block has spreads 4 and 1.5,
    // giving about 0.79; a straight line gives 1 and a square block 0.
    c->eccentricity = f > 0 ? std::sqrt(1 - (f - root) / (f + root)) : std::sqrt(1 - (f + root) / (f - root));
  }
  c->centreX = static_cast<int32_t>(sx / n);
  c->centreY = static_cast<int32_t>(sy / n);
  c->meanScore = c->sumScore / n;
  if (c->settings && c->settings->centerWt >= 2) {
    const double hx = (c->width - 1) / 2.0, hy = (c->height - 1) / 2.0;
    const double dist = std::fabs(c->centreX - hx) + std::fabs(c->centreY - hy);
    // Fades linearly from full weight at the image centre to 0 at a corner, by summed x and y
    // distance. In a 101 by 101 image, a centre 25 pixels off gives 0.75, so centerWt 2 multiplies
    // the mean by 1.5.
    c->meanScore = DRfuzzyTrapezoid(dist, -1, 0, 0, hx + hy) * c->settings->centerWt * c->meanScore;
  }
  return kDRok;
}

int32_t DRgrowCandidate(DRbitPlane* region, DRbitPlane* source, DRbitPlane* frontier, int32_t seedX, int32_t seedY,
                        DRgrowCallback callback, DRredCandidate* candidate) {
  // Without a callback or a candidate the region is grown with no statistics.
  if (!callback || !candidate) return DRregionGrow(region, 1, source, 1, frontier, seedX, seedY, nullptr, nullptr);
  DRcandidateReset(candidate);
  // The candidate travels as the user pointer, so callback must treat it as a DRredCandidate. If
  // growing fails, the derived fields are not updated.
  const int32_t status = DRregionGrow(region, 1, source, 1, frontier, seedX, seedY, callback, candidate);
  if (status != kDRok) return status;
  return DRcandidateFinish(candidate);
}

namespace DRredCandidateFile {

double scoreAt(const DRredCandidate* c, int32_t x, int32_t y) {
  const int32_t n = c->width * c->height, i = y * c->width + x;
  return DRredScore(c->settings, c->low, c->high, c->image[i], c->image[n + i], c->image[2 * n + i]);
}

} // namespace DRredCandidateFile

// Accepts each pixel offered and adds it to the candidate's sums.
int32_t DRgrowAll(void* candidate, int32_t, int32_t, int32_t x, int32_t y) {
  auto* c = static_cast<DRredCandidate*>(candidate);
  DRcandidateAdd(c, x, y, DRredCandidateFile::scoreAt(c, x, y));
  return 1;
}

int32_t DRgrowSimilar(void* candidate, int32_t fromX, int32_t fromY, int32_t x, int32_t y) {
  auto* c = static_cast<DRredCandidate*>(candidate);
  const double score = DRredCandidateFile::scoreAt(c, x, y);
  // Refuses a pixel that is both below the earlier mean and more than 0.5 away from its neighbour.
  // With mean 0.6 and neighbour 0.9, a score of 0.3 is refused; with neighbour 0.7 it is accepted.
  // A fromX of -1 means there is no neighbour to compare with.
  if (fromX != -1 && score < c->meanScore &&
      std::fabs(score - DRredCandidateFile::scoreAt(c, fromX, fromY)) > 0.5)
    return 0;
  DRcandidateAdd(c, x, y, score);
  return 1;
}

int32_t DRcandidateShapeOk(const DRredCandidate* c) {
  if (!c) return 0;
  if (c->inRectangle != 1) return 1;
  // Applies where inRectangle is 1. An eccentricity of exactly 0, equal spread in all directions,
  // does not pass, and neither does a very elongated region.
  return c->count >= 5 && c->eccentricity > 0 && c->eccentricity <= 0.89 ? 1 : 0;
}

int32_t DRcandidatesClear(DRredCandidate* list, int32_t n) {
  if (!list || n < 0) return kDRbadArgument;
  std::memset(static_cast<void*>(list), 0, sizeof(DRredCandidate) * static_cast<size_t>(n));
  return kDRok;
}

int32_t DRcandidateCopy(DRredCandidate* destination, const DRredCandidate* source) {
  if (!destination || !source) return kDRbadArgument;
  *destination = *source;
  return kDRok;
}

// Uses the first free slot, or else the entry with the lowest mean. A free slot counts as 0, so a
// candidate must score above 0 to enter: 0.4 replaces 0.3 in a full list of 0.5, 0.3, 0.7.
int32_t DRcandidateKeepBest(DRredCandidate* list, const DRredCandidate* candidate, int32_t n) {
  if (!list || !candidate || n < 1) return kDRbadArgument;
  int32_t pick = -1;
  for (int32_t i = 0; i < n && pick < 0; ++i)
    if (list[i].count == 0) pick = i;
  if (pick < 0) {
    pick = 0;
    for (int32_t i = 1; i < n; ++i)
      if (list[i].meanScore < list[pick].meanScore) pick = i;
  }
  const double held = list[pick].count == 0 ? 0.0 : list[pick].meanScore;
  if (candidate->meanScore > held) list[pick] = *candidate;
  return kDRok;
}

int32_t DRcandidateRemove(DRredCandidate* list, int32_t index, int32_t n) {
  if (!list || index < 0 || index >= n) return kDRbadArgument;
  // The last used entry fills the gap and its old slot is cleared, so used entries stay together
  // but their order changes.
  int32_t last = index;
  for (int32_t i = index + 1; i < n && list[i].count != 0; ++i) last = i;
  if (last != index) list[index] = list[last];
  std::memset(static_cast<void*>(&list[last]), 0, sizeof(DRredCandidate));
  return kDRok;
}

// Moves entry first to slot 0, where it stays whatever its score, and orders the rest by falling
// mean up to keep. count comes back as the number of used entries and can exceed keep; those
// beyond keep are unordered.
int32_t DRcandidateSort(DRredCandidate* list, int32_t first, int32_t keep, int32_t* count) {
  if (!list || !count || first < 0 || first >= *count) return kDRbadArgument;
  if (first != 0) {
    const DRredCandidate held = list[0];
    list[0] = list[first];
    list[first] = held;
  }
  int32_t n = 0;
  while (n < *count && list[n].count != 0) ++n;
  *count = n;
  const int32_t limit = n < keep ? n : keep;
  for (int32_t j = 1; j < limit; ++j) {
    int32_t best = j;
    for (int32_t i = j + 1; i < n; ++i)
      if (list[i].meanScore > list[best].meanScore) best = i;
    // No positive mean is left, so the list ends here: means 0.2, 0.9, 0, 0.5 become 0.2, 0.9, 0.5
    // with a count of 3.
    if (list[best].meanScore == 0) {
      *count = j;
      return kDRok;
    }
    if (best != j) {
      const DRredCandidate held = list[j];
      list[j] = list[best];
      list[best] = held;
    }
  }
  return kDRok;
}

// Rates the other entries as partners of the one at index, whose own score stays. Against 20
// pixels, a candidate of 15 keeps half its mean and one of 30 drops to 0. Entries set to 0 are
// later cut by DRcandidateSort.
int32_t DRweighPairs(DRredCandidate* list, int32_t index) {
  if (!list || index < 0) return kDRbadArgument;
  const DRredCandidate& r = list[index];
  const double size = r.count;
  for (int32_t k = 0; k < kDRcandidateCount && list[k].count != 0; ++k) {
    if (k == index) continue;
    DRredCandidate& c = list[k];
    // Within 45 degrees of horizontal, as |atan2(dy, dx)| <= 0.7853981633975
    // or >= 2.3561944901925003 decides it: an exact diagonal counts only
    // towards positive dx, where atan2 gives pi/4 (below the first bound)
    // and not 3 pi/4 (below the second). Integer centres decide it exactly
    // and without the arc tangent.
    const int32_t dx = r.centreX - c.centreX, dy = r.centreY - c.centreY;
    const int32_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    if (ay < ax || (ay == ax && dx >= 0))
      c.meanScore *= DRfuzzyTrapezoid(c.count, 0.5 * size, size, size, 1.5 * size);
    else
      c.meanScore = 0.0;
  }
  return kDRok;
}

// rect is left, top, width and height; null takes the whole image. A rectangle outside the image
// is refused before the histogram is cleared.
int32_t DRredRatioHistogram(const int16_t* image, int32_t width, int32_t height, const int32_t* rect,
                            int32_t* histogram) {
  if (!image || !histogram) return kDRbadArgument;
  int32_t x0 = 0, y0 = 0, w = width, h = height;
  if (rect) x0 = rect[0], y0 = rect[1], w = rect[2], h = rect[3];
  if (x0 < 0 || y0 < 0 || w < 0 || h < 0 || x0 + w > width || y0 + h > height) return kDRbadArgument;
  std::memset(histogram, 0, sizeof(int32_t) * kDRratioBins);
  const int32_t n = width * height;
  for (int32_t y = y0; y < y0 + h; ++y)
    for (int32_t x = x0; x < x0 + w; ++x) {
      const int32_t i = y * width + x;
      ++histogram[DRredCandidateFile::ratioBin(image[i], image[n + i], image[2 * n + i])];
    }
  return kDRok;
}

// Walks down from the highest ratio until more than count pixels are passed. With 3 pixels in bin
// 200, 4 in bin 180 and count 5, the result is 1.8. It is -0.01 when the histogram holds no more
// than count pixels.
int32_t DRratioAtTopCount(const int32_t* histogram, int32_t count, double* out) {
  if (!histogram || !out) return kDRbadArgument;
  int64_t total = 0;
  for (int32_t k = kDRratioBins - 1; k >= 0; --k) {
    total += histogram[k];
    if (total > count) {
      *out = k * 0.01;
      return kDRok;
    }
  }
  *out = -0.01;
  return kDRok;
}

int32_t DRhistogramSum(const int32_t* histogram, int32_t bins, int32_t first, int32_t end, int32_t* out) {
  if (!histogram || !out) return kDRbadArgument;
  // end is excluded from the sum and must itself be a valid bin; first equal to end gives 0.
  if (first < 0 || first > end || end >= bins) return kDRlineRegion;
  int64_t sum = 0;
  for (int32_t i = first; i < end; ++i) sum += histogram[i];
  *out = static_cast<int32_t>(sum);
  return kDRok;
}
