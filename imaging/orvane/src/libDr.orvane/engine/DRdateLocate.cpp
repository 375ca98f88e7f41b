/*
 * Folds the display bands into one plane in which the imprint stands out, then finds the band of
 * text in it and masks its pixels. DRdateLocate lowers a threshold until the count of mask pixels
 * per line shows a strong enough peak, and grows a band around that peak. It then lowers the
 * threshold further until the band holds enough separate runs to look like a string. A last step
 * shifts the threshold by the aggression setting. The mask is rebuilt for each threshold, and both
 * profile arrays are reused, so the order of the steps matters.
 */
#include "DRdateLocate.h"

#include "DRfilters.h"
#include "DRpixels.h"
#include "DRhistogram.h"
#include "DRstatus.h"

#include <algorithm>
#include <cstring>

namespace DRdateLocateFile {

// Stretches the imprint plane so that it spans 0..255.
int32_t stretch(int16_t* plane, int32_t n) {
  // Thresholds such as 64 or 240 thus mean the same in dull and strong pictures. Values from 20 to
  // 71 get a scale of 5; a flat plane gets 1, which avoids a division by zero.
  int32_t lo = 0, hi = 0;
  const int32_t status = DRminMax(plane, n, &lo, &hi);
  if (status != kDRok) return status;
  const double scale = hi > lo ? 255.0 / (hi - lo) : 1.0;
  return DRstretchFromLow(plane, n, lo, scale, plane);
}

// The mask pixels along one line of the profile: rows for horizontal text.
struct Geometry {
  // For horizontal text in a 600 x 400 plane, length() is 400 and extent() is 600; for vertical
  // text they change places.
  bool horizontal;
  int32_t width, height;
  int32_t length() const { return horizontal ? height : width; }  // across the band
  int32_t extent() const { return horizontal ? width : height; }  // along the band
};

// Needs length() entries in counts. For horizontal text, entry y is the number of mask pixels in
// row y, so a line of text shows as a hump.
void profileAcross(const DRbitPlane* mask, const Geometry& g, int32_t* counts) {
  std::memset(counts, 0, sizeof(int32_t) * g.length());
  for (int32_t y = 0; y < g.height; ++y)
    for (int32_t x = 0; x < g.width; ++x)
      if (DRplaneGetBitFast(mask, x, y)) ++counts[g.horizontal ? y : x];
}

// Needs extent() entries. Run on a mask cropped to the band, it shows characters as humps with
// gaps between them.
void profileAlong(const DRbitPlane* mask, const Geometry& g, int32_t* counts) {
  std::memset(counts, 0, sizeof(int32_t) * g.extent());
  for (int32_t y = 0; y < g.height; ++y)
    for (int32_t x = 0; x < g.width; ++x)
      if (DRplaneGetBitFast(mask, x, y)) ++counts[g.horizontal ? x : y];
}

// The mask is cleared first because DRthresholdPlane sets bits but clears none; pixels of an
// earlier, lower threshold would otherwise remain.
int32_t mark(const int16_t* imprint, const Geometry& g, int32_t t, DRbitPlane* mask) {
  DRplaneFill(mask, 0);
  return DRthresholdPlane(imprint, g.width, g.height, t, mask);
}

// Works in place and keeps lines k to j, both included, over the full extent of the text
// direction.
int32_t cropToBand(DRbitPlane* mask, const Geometry& g, int32_t k, int32_t j) {
  return g.horizontal ? DRplaneKeepRect(mask, mask, 0, k, g.width - 1, j, 0)
                      : DRplaneKeepRect(mask, mask, k, 0, j, g.height - 1, 0);
}

// Counts the runs of the along-band profile above the level; true when
// enough were found or one runs on to the end.
bool enoughRuns(const int32_t* smoothed, int32_t n, int32_t level, int32_t required) {
  // When required is 0 the answer is true even for a profile with no run at all.
  int32_t runs = 0, p = 0;
  for (;;) {
    DRhistogramNextAbove(smoothed, n, level, &p);
    if (p < 0) return runs >= required;
    if (++runs >= required) return true;
    DRhistogramNextBelow(smoothed, n, level, &p);
    if (p < 0) return true;
  }
}

// Moves one end of the band out to the valley beyond it; false when it
// cannot move.
bool widenToValley(const int32_t* s, int32_t n, int32_t& end, bool backwards) {
  // The search starts one step outside the present end, so that the valley it already stands in is
  // not found again.
  int32_t v = backwards ? end - 1 : end + 1;
  if (backwards)
    DRhistogramPrevValley(s, n, &v);
  else
    DRhistogramNextValley(s, n, &v);
  if (v < 0 || v == end) return false;
  end = v;
  return true;
}

} // namespace DRdateLocateFile

// Samples equal to the threshold are marked too. Bits already set stay set, so a caller that wants
// a fresh mask must clear it first.
int32_t DRthresholdPlane(const int16_t* plane, int32_t width, int32_t height, int32_t threshold, DRbitPlane* mask) {
  if (!plane || !mask) return kDRnoPlane;
  if (mask->width != width || mask->height != height) return kDRsizeMismatch;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (plane[y * width + x] >= threshold) DRplaneSetBitFast(mask, x, y, 1);
  return kDRok;
}

// Expects the bands as planes one after the other and reads the first two. The sums are not
// divided, since the stretch brings them to 0..255 anyway; at most they reach 3 * 255 = 765, which
// fits the 16-bit target.
int32_t DRdateBandsPlain(const int16_t* display, int32_t width, int32_t height, const DRdateSettings* settings,
                         int16_t* target) {
  if (!display || !settings || !target) return kDRbadArgument;
  const int32_t n = width * height;
  const int16_t *r = display, *g = display + n;
  for (int32_t i = 0; i < n; ++i) {
    int32_t v = r[i];
    if (settings->color == 2) v = 2 * r[i] + g[i];
    else if (settings->color == 3) v = r[i] + g[i];
    else if (settings->color == 4) v = g[i];
    target[i] = static_cast<int16_t>(v);
  }
  return DRdateLocateFile::stretch(target, n);
}

// Subtracts from each pixel the local mean of its colour, scaled by how far blue lies above or
// below its own mean. With means of 100, a pixel of 250 with blue at 100 keeps 150, while one with
// blue at 250 drops to 0.
int32_t DRdateBandsContrast(const int16_t* display, int32_t width, int32_t height, const DRdateSettings* settings,
                            int16_t* work, int16_t* target) {
  if (!display || !settings || !work || !target) return kDRbadArgument;
  const int32_t n = width * height;
  const int16_t *r = display, *g = display + n, *b = display + 2 * n;
  // Work is cut into three planes of n samples, so it must hold 3 * n.
  int16_t *v = work, *scratch = work + n, *mean = work + 2 * n;
  for (int32_t i = 0; i < n; ++i) {
    int32_t c = r[i];
    if (settings->color == 2) c = (2 * r[i] + g[i] + 1) / 3;
    else if (settings->color == 3) c = (r[i] + g[i] + 1) / 2;
    else if (settings->color == 4) c = g[i];
    v[i] = static_cast<int16_t>(c);
  }
  // The imprint's background share is taken to follow blue: where blue rises
  // with the imprint band (a bright neutral area) the contrast stays low.
  int32_t status = DRboxFilter(v, width, height, settings->kernelWidth, settings->kernelHeight, scratch, mean);
  if (status != kDRok) return status;
  // The blue mean borrows target to save a plane. In the loop below each entry is read before the
  // result replaces it.
  int16_t* meanBlue = target;
  status = DRboxFilter(b, width, height, settings->kernelWidth, settings->kernelHeight, scratch, meanBlue);
  if (status != kDRok) return status;
  for (int32_t i = 0; i < n; ++i) {
    int32_t c = v[i];
    const int32_t mb = meanBlue[i], m = mean[i];
    if (mb != 0) {
      c -= m * b[i] / mb;
      if (c < 0) c = 0;
    } else if (m == 0) {
      // With a blue mean of 0 there is nothing to scale by: the value is kept as it is, or set to
      // 0 when its own mean is 0 too.
      c = 0;
    }
    target[i] = static_cast<int16_t>(c);
  }
  return DRdateLocateFile::stretch(target, n);
}

int32_t DRdateLocate(const int16_t* imprint, int32_t width, int32_t height, int32_t* profiles,
                     const DRdateSettings* settings, DRbitPlane* mask, int32_t* bandFound) {
  using namespace DRdateLocateFile;
  // Cleared before the checks, so an error also reads as no band found.
  if (bandFound) *bandFound = 0;
  if (!imprint || !profiles || !settings) return kDRbadArgument;
  if (!mask) return kDRnoPlane;
  if (width < 1 || height < 1) return kDRbadArgument;
  if (mask->width != width || mask->height != height) return kDRsizeMismatch;
  const DRdateSettings& st = *settings;
  // Without a fixed orientation the text is taken to run along the longer side, and along the
  // width in a square.
  const bool horizontal = st.orientation == 1 || (st.orientation != 2 && width >= height);
  const Geometry geo{horizontal, width, height};
  const int32_t L = geo.length(), E = geo.extent();
  int32_t* counts = profiles;
  int32_t* smoothed = profiles + std::max(width, height);

  // The smoothing window is a tenth of the character height, or a twentieth of the length when
  // that is unknown, but at least histSmoothDim. It is then made odd: a height of 40 gives 4, then
  // 5.
  int32_t window = st.charHeight > 0 ? static_cast<int32_t>(st.charHeight * 0.1 + 0.5)
                                     : static_cast<int32_t>(L * 0.05 + 0.5);
  if (window < st.histSmoothDim) window = st.histSmoothDim;
  window |= 1;

  // A band with no text in it must not be repaired: leave the mask empty.
  auto noBand = [&]() {
    DRplaneFill(mask, 0);
    return kDRok;
  };

  int32_t t = st.threshold, peak = -1, status = kDRok;
  const int32_t margin = static_cast<int32_t>(L * st.edgeFactor);
  const int32_t minPeak = static_cast<int32_t>(E * st.minModeCountFactor + 0.5);
  while (t > 0) {
    if ((status = mark(imprint, geo, t, mask)) != kDRok) return status;
    profileAcross(mask, geo, counts);
    if ((status = DRprofileSmooth(counts, L, window, smoothed)) != kDRok) return status;
    // Peaks are sought from both margins inwards, and the highest between the two wins, which
    // keeps bright picture edges out.
    int32_t a = margin, b = L - margin - 1, top = -1;
    DRhistogramNextPeak(smoothed, L, &a);
    DRhistogramPrevPeak(smoothed, L, &b);
    // A peak below the minimum count is no band: lowering the threshold
    // further may still raise one, and if none comes there is no date.
    if (a >= 0 && b >= 0 && a <= b && DRhistogramArgMax(smoothed, L, a, b, &top) == kDRok && top >= 0 &&
        smoothed[top] >= minPeak) {
      peak = top;
      break;
    }
    // The factor must be below 1 for the loop to end. The cast rounds down, so 64 with 0.75 passes
    // through 48, 36, 27 and finally 0.
    t = static_cast<int32_t>(t * st.thresholdAdjFactor);
  }
  if (peak < 0) return noBand();

  const int32_t edgeLevel = static_cast<int32_t>(smoothed[peak] * st.stringWidthRatio);
  int32_t k = peak - 1, j = peak + 1;
  // From the peak the search goes back to where the profile falls below the edge level, then on to
  // the next valley. If it does not fall that low, the band reaches the edge of the plane; if no
  // valley follows, there is no band.
  DRhistogramBackBelow(smoothed, L, edgeLevel, &k);
  if (k < 0) {
    k = 0;
  } else {
    DRhistogramPrevValley(smoothed, L, &k);
    if (k < 0) return noBand();
  }
  DRhistogramNextBelow(smoothed, L, edgeLevel, &j);
  if (j < 0) {
    j = L - 1;
  } else {
    DRhistogramNextValley(smoothed, L, &j);
    if (j < 0) return noBand();
  }

  const int32_t minBand = st.charHeight > 0 ? static_cast<int32_t>(st.charHeight * st.heightSlopFactor)
                                            : static_cast<int32_t>(L * st.minHeightFactor);
  while (j - k < minBand) {
    // The end with the higher profile is tried first, as it is more likely to cut through text.
    // When neither end can move, the band is accepted although it is too narrow.
    const bool lowerAtEnd = smoothed[j] < smoothed[k];
    const bool moved = lowerAtEnd ? (widenToValley(smoothed, L, k, true) || widenToValley(smoothed, L, j, false))
                                  : (widenToValley(smoothed, L, j, false) || widenToValley(smoothed, L, k, true));
    if (!moved) break;
  }

  const double stringLength = st.stringWidth > 0 ? st.stringWidth * st.widthSlopFactor : E * st.minWidthFactor;
  // Assumes characters about as wide as the band is high: a string length of 240 and a band of 30
  // require 8 runs.
  const int32_t required = static_cast<int32_t>(stringLength) / std::max(j - k, 1);

  int32_t runLevel = -1;
  for (;;) {
    if ((status = cropToBand(mask, geo, k, j)) != kDRok) return status;
    profileAlong(mask, geo, counts);
    // Overwrites the profile across the band, so everything derived from it has to be settled
    // before this loop.
    if ((status = DRprofileSmooth(counts, E, window, smoothed)) != kDRok) return status;
    // The level is fixed on the first pass. The mask grows as the threshold falls, and a level
    // that rose along with it could hide the gain.
    if (runLevel < 0) runLevel = static_cast<int32_t>(*std::max_element(smoothed, smoothed + E) * st.charHeightRatio);
    if (enoughRuns(smoothed, E, runLevel, required)) break;
    t = static_cast<int32_t>(t * st.thresholdAdjFactor);
    // Running out of thresholds is not a failure: the band still counts as found, with the mask
    // cropped at the top of this pass.
    if (t <= 0) break;
    if ((status = mark(imprint, geo, t, mask)) != kDRok) return status;
  }

  // 50 keeps the threshold, 1 raises it to 255 and 100 lowers it to 1. From 64, a setting of 25
  // gives 161 and one of 75 gives 32.
  const int32_t a = st.aggression;
  if (a != 50) {
    if (a < 50)
      t += ((a - 50) * (t - 255) + 24) / 49;
    else
      t += ((a - 50) * (t - 1) + 25) / -50;
    if ((status = mark(imprint, geo, t, mask)) != kDRok) return status;
    // Marking covers the whole plane again, so the band has to be cut out once more.
    if ((status = cropToBand(mask, geo, k, j)) != kDRok) return status;
  }
  if (bandFound) *bandFound = 1;
  return kDRok;
}
