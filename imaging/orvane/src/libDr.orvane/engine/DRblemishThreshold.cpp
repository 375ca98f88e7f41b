/*
 * Chooses the redness value above which skin counts as blemished, and converts redness to weights
 * and weights to a mask. DRblemishThreshold starts from a valley behind the main histogram peak,
 * raises it by two percent points and an erosion test, then shifts it by the aggression setting.
 * The resulting threshold and upper value fit the arguments of DRweightMap, whose weights
 * DRmaskFromWeights can read.
 */
#include "DRblemishThreshold.h"

#include "DRhistogram.h"
#include "DRmorphology.h"
#include "DRstatus.h"

namespace DRblemishThresholdFile {

constexpr int32_t kBins = 256;

// The count of the first bin beyond v (walking by dir) that is higher than
// v's own, or the count of the end bin when there is none.
int32_t higherNeighbour(const int32_t* h, int32_t v, int32_t dir) {
  for (int32_t i = v + dir; i >= 0 && i < kBins; i += dir)
    if (h[i] > h[v]) return h[i];
  return h[dir > 0 ? kBins - 1 : 0];
}

// The best-scoring valley after the peak, or -1.
int32_t bestValley(const DRblemishSettings& s, const int32_t* h, int32_t peak) {
  int32_t best = -1;
  // Starting at zero with a strict comparison means a valley with a zero trapezoid factor is not
  // chosen, and of equal scores the lowest bin wins.
  double bestScore = 0.0;
  const double alpha = s.fomWeight;
  int32_t v = peak + 1;
  DRhistogramValleyAfterPeak(h, kBins, &v);
  while (v != -1) {
    const int32_t hv = h[v];
    // Mean height of the walls on both sides. The score mixes it with the drop from the peak: a
    // fomWeight of 0.7, a drop of 100 and sides of 50 give 70 + 15 = 85 before the trapezoid
    // factor.
    const int32_t sides = (higherNeighbour(h, v, -1) + higherNeighbour(h, v, 1)) / 2;
    const double score = DRfuzzyTrapezoid(v, s.lowBlemScore, s.lowMidBlemScore, s.highMidBlemScore, s.highBlemScore) *
                         (alpha * (h[peak] - hv) + (1.0 - alpha) * sides);
    if (score > bestScore) {
      bestScore = score;
      best = v;
    }
    v += 2;
    if (v >= kBins) break;
    DRhistogramValleyAfterPeak(h, kBins, &v);
  }
  return best;
}

// The first non-empty bin next to g, trying g + first, g - first, g + 2 first,
// ...; bounded by the histogram on both sides. g itself when none is.
int32_t nearestCounted(const int32_t* h, int32_t g, int32_t first) {
  // From 100 with first = -1 the search order is 99, 101, 98, 102, so first decides which side
  // wins at equal distance.
  g = g < 0 ? 0 : (g >= kBins ? kBins - 1 : g);
  if (h[g] != 0) return g;
  for (int32_t d = 1; d < kBins; ++d) {
    const int32_t a = g + first * d, b = g - first * d;
    if (a >= 0 && a < kBins && h[a] != 0) return a;
    if (b >= 0 && b < kBins && h[b] != 0) return b;
  }
  return g;
}

// Whether the pixels above g0 vanish within the erosion budget.
int32_t vanishes(const DRblemishSettings& s, const int16_t* values, DRbitPlane* w1, DRbitPlane* w2, int32_t width,
                 int32_t height, int32_t g0, int32_t* out) {
  *out = 0;
  int32_t status = DRplaneFill(w1, 0);
  if (status != kDRok) return status;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (values[y * width + x] > g0) DRplaneSetBitFast(w1, x, y, 1);
  DRbitPlane* from = w1;
  DRbitPlane* to = w2;
  // Each erosion reads one plane and writes the other, then they swap, so both work planes lose
  // their contents. With maxErosions at 0 nothing is tested and the answer stays 0.
  for (int32_t i = 0; i < s.maxErosions; ++i) {
    status = DRplaneErodeBlock(to, from, 1, 3, 3);
    if (status != kDRok) return status;
    int32_t empty = 0;
    DRplaneIsUniform(to, 0, &empty);
    if (empty) {
      *out = 1;
      return kDRok;
    }
    DRbitPlane* t = from;
    from = to;
    to = t;
  }
  return kDRok;
}

int32_t borderMargin(int32_t percent, int32_t size, int32_t minimum) {
  // Half the given percentage of the size, rounded: 5 percent of 300 gives (1500 + 100) / 200 = 8.
  // A margin that would reach the middle falls back to the minimum.
  const int32_t m = (percent * size + 100) / 200;
  return (m < minimum || m >= size / 2) ? minimum : m;
}

int32_t finish(DRblemishSettings* s, int32_t g, int32_t u, int32_t* threshold, int32_t* upper) {
  s->lowBlemThreshold = *threshold = g;
  s->highBlemThreshold = *upper = u;
  return kDRok;
}

} // namespace DRblemishThresholdFile

int32_t DRblemishThreshold(DRblemishSettings* settings, const int16_t* values, const DRbitPlane* skin,
                           DRbitPlane* work1, DRbitPlane* work2, int32_t width, int32_t height, int32_t* threshold,
                           int32_t* upper) {
  using namespace DRblemishThresholdFile;
  if (!settings || !values || !threshold || !upper) return kDRbadArgument;
  if (!skin || !work1 || !work2) return kDRnoPlane;
  const DRblemishSettings& s = *settings;
  int32_t h[kBins];
  int32_t status = DRhistogram(values, skin, width, height, 0, 255, 1, h);
  if (status != kDRok) return status;
  int32_t peak = 0;
  DRhistogramArgMax(h, kBins, -1, -1, &peak);
  // A peak redder than maxBlemMode is replaced by the nearest counted bin at or below that limit,
  // searched down to lowBlemScore. If that stretch is empty, the real peak stays.
  if (peak > s.maxBlemMode && s.maxBlemMode >= 0 && s.maxBlemMode < kBins) {
    int32_t i = s.maxBlemMode;
    while (i >= s.lowBlemScore && i > 0 && h[i] == 0) --i;
    if (i >= s.lowBlemScore) peak = i;
  }

  int32_t e = bestValley(s, h, peak);
  // Without a usable valley, the first counted bin from the peak on that is no higher than the
  // mean of the peak and the reddest counted bin serves instead: counts of 900 and 10 give a limit
  // of 455.
  if (e < 0) {
    int32_t highest = kBins - 1;
    while (highest > 0 && h[highest] == 0) --highest;
    const int64_t limit = (static_cast<int64_t>(h[highest]) + h[peak]) / 2;
    for (int32_t i = peak; i <= 254; ++i)
      if (h[i] > 0 && h[i] <= limit) {
        e = i;
        break;
      }
  }
  if (e < 0 || e >= 255) return finish(settings, kDRnoBlemishThreshold, kDRnoBlemishThreshold, threshold, upper);

  int32_t g0 = 0;
  DRhistogramPercentPoint(h, kBins, -1, s.nonBlemAreaPct, &g0);
  // From here on g0 can only rise: it becomes the largest of the valley, the percent point of all
  // skin and that of the border skin.
  if (g0 < e) g0 = e;

  // Skin near the rectangle's border is taken as unblemished.
  const int32_t mx = borderMargin(s.minBndPct, width, s.minBndPixels);
  const int32_t my = borderMargin(s.minBndPct, height, s.minBndPixels);
  status = DRplaneFill(work1, 1);
  if (status != kDRok) return status;
  // Clearing the inside leaves a frame of set pixels. When the margins leave no inside, the whole
  // plane stays set.
  if (mx <= width - mx - 1 && my <= height - my - 1) {
    status = DRplaneFillRect(work1, mx, my, width - mx - 1, height - my - 1, 0);
    if (status != kDRok) return status;
  }
  status = DRplaneCombine(work1, work1, skin, 1);
  if (status != kDRok) return status;
  int32_t border[kBins];
  status = DRhistogram(values, work1, width, height, 0, 255, 1, border);
  if (status != kDRok) return status;
  int32_t borderPoint = 0;
  DRhistogramPercentPoint(border, kBins, -1, s.nonBlemBndPct, &borderPoint);
  if (g0 < borderPoint) g0 = borderPoint;

  // Raise the threshold until what lies above it is thin enough to erode.
  for (;;) {
    // g0 grows by at least one each round, so the loop ends here at the latest, with no threshold.
    if (g0 > 255) return finish(settings, kDRnoBlemishThreshold, kDRnoBlemishThreshold, threshold, upper);
    int32_t ok = 0;
    status = vanishes(s, values, work1, work2, width, height, g0, &ok);
    if (status != kDRok) return status;
    if (ok) break;
    // Bins without skin pixels are skipped; the bound is tested before h[g0] is read.
    do ++g0;
    while (g0 <= 255 && h[g0] == 0);
  }

  int32_t g = g0;
  if (s.aggression < 50) {
    // Below 50 the threshold moves toward 254, which it reaches at 0: aggression 20 with g0 = 100
    // gives 100 + 4645 / 50 = 192.
    g = nearestCounted(h, g0 + ((50 - s.aggression) * (254 - g0) + 25) / 50, 1);
  } else if (s.aggression > 50) {
    // Above 50 it moves down toward p, reached at 100. Since g0 is at least the peak, the
    // difference is not negative: aggression 75, g0 = 120 and p = 80 give 120 - 20 = 100.
    const int32_t p = peak < s.lowMidBlemScore ? peak : s.lowMidBlemScore;
    g = nearestCounted(h, g0 - ((s.aggression - 50) * (g0 - p) + 25) / 50, -1);
  }
  // Full weight is reached no later than halfway from g to 255: g = 180 with a delta of 64 gives
  // min(244, 217) = 217.
  const int32_t a = g + s.blemThresholdDelta, b = (g + 255) / 2;
  return finish(settings, g, a < b ? a : b, threshold, upper);
}

int32_t DRweightMap(const int16_t* values, const DRbitPlane* skin, int32_t width, int32_t height, int32_t top,
                    int32_t threshold, int32_t upper, int16_t* weights, int32_t* count) {
  if (!values || !weights || !count) return kDRbadArgument;
  if (!skin) return kDRnoPlane;
  if (skin->width != width || skin->height != height) return kDRsizeMismatch;
  int32_t above = 0;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      // Weights outside the skin are left as they were, so the caller decides what they hold.
      if (!DRplaneGetBitFast(skin, x, y)) continue;
      const int32_t v = values[y * width + x];
      int32_t w = 0;
      if (v > threshold) {
        ++above;
        // An upper value at or below the threshold turns the ramp into a step and avoids dividing
        // by zero. Otherwise threshold 100, upper 140 and top 200 give a value of 110 the weight
        // 50.
        if (upper <= threshold || v >= upper)
          w = top;
        else
          w = static_cast<int32_t>(static_cast<double>(v - threshold) * top / (upper - threshold) + 0.5);
      }
      weights[y * width + x] = static_cast<int16_t>(w);
    }
  *count = above;
  return kDRok;
}

int32_t DRmaskFromWeights(const int16_t* weights, const DRbitPlane* skin, DRbitPlane* target) {
  if (!weights) return kDRbadArgument;
  if (!skin || !target) return kDRnoPlane;
  if (skin->width != target->width || skin->height != target->height) return kDRsizeMismatch;
  DRplaneFill(target, 0);
  for (int32_t y = 0; y < target->height; ++y)
    for (int32_t x = 0; x < target->width; ++x)
      if (DRplaneGetBitFast(skin, x, y) && weights[y * target->width + x] != 0) DRplaneSetBitFast(target, x, y, 1);
  return kDRok;
}
