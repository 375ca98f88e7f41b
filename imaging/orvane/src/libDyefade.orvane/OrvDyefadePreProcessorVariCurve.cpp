// Vari-curve: slices the picture by brightness, measures each channel's
// typical value per slice with dominant hues and strong colours counting
// less, and fits per channel a cubic through the channel's black and white
// levels that maps it to the slice's neutral brightness. The curves are
// switched off for a genuine colour cast, after a strong autoGo correction
// that left the levels far apart, or when one would turn its channel's
// tones over.
#include <algorithm>
#include <cmath>
#include <vector>

#include "DyefadeMatrix.h"
#include "OrvDyefadePreProcessor.h"
#include "orvNoError.h"

namespace orv_dyefade_vari_curve {

const char *const kOrvDyefadePreProcessorVariCurveFile = "src\\libDyefade.orvane\\OrvDyefadePreProcessor";

constexpr std::int32_t kBins = 1000;
constexpr std::int32_t kHueBins = 300;
constexpr std::int32_t kFitSize = 10;

OrvErrorPtr fail(std::uint32_t code, const char *message, std::int32_t line) {
  return OrvError::create(code, "calculateVariCurve", message, kOrvDyefadePreProcessorVariCurveFile, line);
}

inline std::int32_t clampedBin(float value, std::int32_t bins) {
  const float t = std::trunc(value);
  if (!(t > 0.0f)) return 0;
  return t >= static_cast<float>(bins - 1) ? bins - 1 : static_cast<std::int32_t>(t);
}

// The inverse of the leading 2 x 2 part, taken through a 10 x 10 system
// that is the identity elsewhere; false for an all-zero column.
bool invert2(const double m[2][2], double out[2][2]) {
  DyefadeMatrix system(kFitSize, kFitSize);
  system.setIdentity(system);
  for (std::int32_t r = 0; r < 2; ++r)
    for (std::int32_t c = 0; c < 2; ++c) system.at(r, c) = static_cast<float>(m[r][c]);
  DyefadeMatrix inverse;
  system.invert(inverse);
  if (inverse.empty()) return false;
  for (std::int32_t r = 0; r < 2; ++r)
    for (std::int32_t c = 0; c < 2; ++c) out[r][c] = inverse.at(r, c);
  return true;
}

struct Slice {
  std::int64_t count = 0;
  double hueWeight = 0.0;
  double neutral = 0.0;
  double plain[3] = {0.0, 0.0, 0.0};
  double hued[3] = {0.0, 0.0, 0.0};
  double bright[3] = {0.0, 0.0, 0.0};
  double distance = 0.0;
};

struct Cannot {};

}  // namespace orv_dyefade_vari_curve

bool OrvDyefadePreProcessor::curveRises(const float c[4], float lo, float hi) {
  const auto slope = [&](double x) { return c[1] + 2.0 * c[2] * x + 3.0 * c[3] * x * x; };
  double least = std::min(slope(lo), slope(hi));
  // The slope is a parabola: its one turning point, when between the ends,
  // is where it is least or largest.
  if (c[3] != 0.0f) {
    const double turn = -static_cast<double>(c[2]) / (3.0 * c[3]);
    if (turn > lo && turn < hi) least = std::min(least, slope(turn));
  }
  return least > 0.0;
}

OrvErrorPtr OrvDyefadePreProcessor::calculateVariCurve() {
  using orv_dyefade_vari_curve::fail;
  OrvDyefadePlaneSet neutral;
  OrvDyefadePlaneSet hueChroma;
  OrvErrorPtr result = orvNoError;
  try {
    result = autoCrop(analysisPlanes);
    if (result != orvNoError) return result;
    if (!neutral.allocate(1, static_cast<std::size_t>(cropCount)))
      result = fail(202, "Can't allocate pTmpImg_w image", __LINE__);
    else if (!hueChroma.allocate(2, static_cast<std::size_t>(cropCount)))
      result = fail(202, "Can't allocate pTmpImg_hc image", __LINE__);
    else
      runVariCurve(neutral[0], hueChroma);
  } catch (...) {
    result = fail(1, "Can't calculate VariCurve", __LINE__);
  }
  cropPlanes.release();
  return result;
}

void OrvDyefadePreProcessor::runVariCurve(float *n, OrvDyefadePlaneSet &hueChroma) {
  using orv_dyefade_vari_curve::Cannot;
  using orv_dyefade_vari_curve::clampedBin;
  using orv_dyefade_vari_curve::invert2;
  using orv_dyefade_vari_curve::kBins;
  using orv_dyefade_vari_curve::kHueBins;
  using orv_dyefade_vari_curve::Slice;
  float *crop[3] = {cropPlanes[0], cropPlanes[1], cropPlanes[2]};
  const std::size_t count = static_cast<std::size_t>(cropCount);
  // Whatever cannot be measured leaves the curves off, and their
  // coefficients as they were.
  const auto curvesOff = [&] {
    variCurveOn = 0.0f;
    mxbFlag = 0;
  };

  // Per-pixel measures.
  float neutralSum = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    n[i] = (crop[0][i] + crop[1][i] + crop[2][i]) * 0.33333334f;
    neutralSum += n[i];
  }
  const float meanN = count > 0 ? neutralSum / static_cast<float>(count) : 0.0f;
  float largest = 0.0f;
  float smallest = 0.0f;
  findMinMax(n, count, largest, smallest);
  const std::int32_t start =
      (clampedBin(largest, kBins) + clampedBin(smallest, kBins)) / 2;
  std::int32_t runMin = start;
  std::int32_t runMax = start;
  excludeCropExtremes();
  float *hue = hueChroma[0];
  float *chroma = hueChroma[1];
  float hueHistogram[kHueBins] = {};
  std::int64_t included = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float r = crop[0][i];
    const float g = crop[1][i];
    const float b = crop[2][i];
    hue[i] = std::atan2(g - b, (r - (g + b) * 0.5f) * 1.1547005f) * 40.0f + 128.0f;
    chroma[i] = std::sqrt(std::fabs(r * r + g * g + b * b - r * g - r * b - g * b));
    if (!(r > 0.0f)) continue;
    hueHistogram[clampedBin(hue[i], kHueBins)] += 1.0f;
    ++included;
    const std::int32_t whole = clampedBin(n[i], kBins);
    if (n[i] < static_cast<float>(runMin)) runMin = whole;
    else if (n[i] > static_cast<float>(runMax)) runMax = whole;
  }
  if (included == 0) return curvesOff();
  const float pixels = static_cast<float>(included);

  // Hue weights: the hue histogram smoothed over 13 bins, wrapped at bin 218.
  float sequence[282] = {};
  std::copy(hueHistogram, hueHistogram + 218, sequence + 13);
  std::copy(hueHistogram, hueHistogram + 51, sequence + 231);
  for (std::int32_t i = 0; i < 256; ++i) {
    float s = 0.0f;
    for (std::int32_t q = i + 7; q <= i + 19; ++q) s += sequence[q];
    hueHistogram[i] = s / 13.0f;
  }
  float weightA[kHueBins];
  float weightB[kHueBins];
  for (std::int32_t i = 0; i < kHueBins; ++i) {
    const float h = hueHistogram[i] / pixels;
    weightA[i] = h > 0.002f ? 255.0f * 0.002f / h : 255.0f;
    weightB[i] = h < 0.02f ? 255.0f * h / 0.02f : 255.0f;
  }

  // Colour cast of the hue-weighted against the plain means.
  double weighted[3] = {0.0, 0.0, 0.0};
  double plain[3] = {0.0, 0.0, 0.0};
  double weightSum = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!(crop[0][i] > 0.0f)) continue;
    const float a = weightA[clampedBin(hue[i], kHueBins)];
    weightSum += a;
    for (std::int32_t c = 0; c < 3; ++c) {
      weighted[c] += a * crop[c][i];
      plain[c] += crop[c][i];
    }
  }
  double castDelta[3];
  for (std::int32_t c = 0; c < 3; ++c) {
    plain[c] /= static_cast<double>(included);
    castDelta[c] = (weightSum > 0.0 ? weighted[c] / weightSum : plain[c]) - plain[c];
  }
  const double plainTotal = plain[0] + plain[1] + plain[2];
  const double castSquare = castDelta[0] * castDelta[0] + castDelta[1] * castDelta[1] +
                            castDelta[2] * castDelta[2] - castDelta[0] * castDelta[1] -
                            castDelta[1] * castDelta[2] - castDelta[2] * castDelta[0];
  const double cast = plainTotal > 0.0 ? 300.0 * std::sqrt(std::fabs(castSquare)) / plainTotal : 0.0;

  // Per-pixel weights; an empty denominator takes the weight's neutral value.
  for (std::size_t i = 0; i < count; ++i) {
    if (!(crop[0][i] > 0.0f)) {
      hue[i] = 0.0f;
      chroma[i] = 0.0f;
      continue;
    }
    const std::int32_t hb = clampedBin(hue[i], kHueBins);
    const float ch = chroma[i];
    const float w2 = meanN + ch > 0.0f ? meanN / (meanN + ch) : 1.0f;
    const float hw = (256.0f - weightB[hb]) * w2 / 255.0f;
    const float below = ch * ch * ch * ch + meanN;
    float bw = below > 0.0f ? weightA[hb] * (n[i] * n[i] + meanN) / below / 255.0f : weightA[hb] / 255.0f;
    if (bw > 1.0f) bw = 1.0f;
    hue[i] = hw;
    chroma[i] = bw;
  }

  // Neutral slices.
  std::vector<Slice> bins(kBins);
  double brightWeight[kBins] = {};
  for (std::size_t i = 0; i < count; ++i) {
    if (!(crop[0][i] > 0.0f)) continue;
    Slice &bin = bins[clampedBin(n[i], kBins)];
    ++bin.count;
    bin.hueWeight += hue[i];
    brightWeight[clampedBin(n[i], kBins)] += chroma[i];
    for (std::int32_t c = 0; c < 3; ++c) {
      bin.plain[c] += crop[c][i];
      bin.hued[c] += crop[c][i] * static_cast<double>(hue[i]);
      bin.bright[c] += crop[c][i] * static_cast<double>(chroma[i]);
    }
  }
  float share[kBins] = {};
  for (std::int32_t b = runMin; b <= runMax; ++b) {
    Slice &bin = bins[b];
    if (bin.count > 0)
      for (std::int32_t c = 0; c < 3; ++c) {
        bin.plain[c] /= static_cast<double>(bin.count);
        bin.hued[c] = bin.hueWeight > 0.0 ? bin.hued[c] / bin.hueWeight : bin.plain[c];
        bin.bright[c] = brightWeight[b] > 0.0 ? bin.bright[c] / brightWeight[b] : bin.plain[c];
      }
    share[b] = static_cast<float>(bin.count) * 100.0f / pixels;
  }

  // Groups of at least 0.1 per cent; a group without pixels has no means
  // and is not kept.
  std::vector<Slice> groups(kBins);
  std::int32_t made = 0;
  float total = 0.0f;
  std::int32_t pointer = runMin - 1;
  while (total >= 0.0f && total <= 100.0f && pointer < kBins - 2 && made < kBins - 1) {
    ++pointer;
    Slice group;
    float s = 0.0f;
    while (s < 0.1f && pointer < kBins - 1) {
      const Slice &bin = bins[pointer];
      for (std::int32_t c = 0; c < 3; ++c) {
        group.plain[c] += static_cast<double>(bin.count) * bin.plain[c];
        group.hued[c] += bin.hueWeight * bin.hued[c];
        group.bright[c] += static_cast<double>(bin.count) * bin.bright[c];
      }
      group.count += bin.count;
      group.hueWeight += bin.hueWeight;
      group.neutral += static_cast<double>(bin.count) * pointer;
      total += share[pointer];
      s += share[pointer + 1];
      ++pointer;
    }
    --pointer;
    if (group.count == 0) continue;
    const double pixelsInGroup = static_cast<double>(group.count);
    group.neutral /= pixelsInGroup;
    double squared = 0.0;
    for (std::int32_t c = 0; c < 3; ++c) {
      group.plain[c] /= pixelsInGroup;
      group.bright[c] /= pixelsInGroup;
      group.hued[c] = group.hueWeight > 0.0 ? group.hued[c] / group.hueWeight : group.plain[c];
      squared += (group.plain[c] - group.hued[c]) * (group.plain[c] - group.hued[c]);
    }
    group.distance = std::sqrt(squared);
    groups[++made] = group;
  }

  // Fitting points: groups 2 .. G - 2. Fewer than two leave c2 and c3
  // undetermined.
  const std::int32_t pointCount = made - 3;
  if (pointCount < 2) return curvesOff();
  double distanceSum = 0.0;
  for (std::int32_t k = 2; k <= made - 2; ++k) distanceSum += groups[k].distance;
  const double meanDistance = distanceSum / pointCount;

  float fitted[3][4];
  for (std::int32_t c = 0; c < 3; ++c) {
    const double lo = loLevel[c];
    const double hi = hiLevel[c];
    // Equal end levels give no second end for the curve to pass through.
    if (!(std::fabs(hi - lo) > 1e-3)) return curvesOff();
    const double k[2][2] = {{1.0, lo}, {1.0, hi}};
    double ki[2][2];
    if (!invert2(k, ki)) throw Cannot{};
    const double a0 = ki[0][0] * lo + ki[0][1] * hi;
    const double a1 = ki[1][0] * lo + ki[1][1] * hi;
    const double e00 = ki[0][0] * lo * lo + ki[0][1] * hi * hi;
    const double e01 = ki[0][0] * lo * lo * lo + ki[0][1] * hi * hi * hi;
    const double e10 = ki[1][0] * lo * lo + ki[1][1] * hi * hi;
    const double e11 = ki[1][0] * lo * lo * lo + ki[1][1] * hi * hi * hi;
    double normal[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    double right[2] = {0.0, 0.0};
    for (std::int32_t g = 2; g <= made - 2; ++g) {
      const double x = groups[g].bright[c];
      const double y = groups[g].neutral - a0 - a1 * x;
      const double spread = std::max(groups[g].distance, 0.5);
      const double w = 1.0 / (spread * spread);
      const double phi[2] = {x * x - e00 - e10 * x, x * x * x - e01 - e11 * x};
      for (std::int32_t l = 0; l < 2; ++l) {
        right[l] += w * y * phi[l];
        for (std::int32_t q = 0; q < 2; ++q) normal[l][q] += w * phi[l] * phi[q];
      }
    }
    double ni[2][2];
    if (!invert2(normal, ni)) throw Cannot{};
    const double c2 = ni[0][0] * right[0] + ni[0][1] * right[1];
    const double c3 = ni[1][0] * right[0] + ni[1][1] * right[1];
    const double coefficients[4] = {a0 - e00 * c2 - e01 * c3, a1 - e10 * c2 - e11 * c3, c2, c3};
    for (std::int32_t i = 0; i < 4; ++i) {
      if (!std::isfinite(coefficients[i])) return curvesOff();
      fitted[c][i] = static_cast<float>(coefficients[i]);
    }
  }
  for (std::int32_t c = 0; c < 3; ++c) std::copy(fitted[c], fitted[c] + 4, curve[c]);

  // Decision.
  variCurveOn = 1.0f;
  if (strength > 0.5f && (lowSpread > 4.5f || highSpread > 12.0f)) variCurveOn = 0.0f;
  if (cast * meanDistance > 500.0) variCurveOn = 0.0f;
  // A curve that falls anywhere between its end levels would turn the
  // channel's tones over there: a picture whose colours change along its
  // tone range (a sunset, opposing ramps of colour, a teal sea) gives
  // points that a cubic through both ends can only follow by turning back,
  // as far as mapping a mid-tone below the channel's black (fresh slides
  // came out with their greys 0.29 to a full channel apart). Such curves
  // are kept but not used.
  for (std::int32_t c = 0; c < 3; ++c)
    if (!curveRises(curve[c], loLevel[c], hiLevel[c])) variCurveOn = 0.0f;
  mxbFlag = variCurveOn == 1.0f ? 1 : 0;
}
