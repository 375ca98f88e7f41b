/*
 * Turns a picture into a few colour, contrast and detail measures and combines them by fixed
 * weights into one number, xValue. The constructor copies three bands into float planes,
 * calculateXvalue resets the result and runs predict, and copyResults hands the number on, so they
 * must be called in that order. Errors in construction are not reported there: the planes stay
 * empty and predict returns the error. A fit with further terms is used only when the results
 * passed in carry a positive saturation mask and goodness of fit.
 */
#include "OrvDyefadePredictX.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "OrvImageData.h"
#include "orvNoError.h"

namespace orv_dyefade_predict_x {

const char *const kOrvDyefadePredictXFile = "src\\libDyefade.orvane\\OrvDyefadePredictX";

// The smallest divisor of a measure: a picture without channel differences,
// spread or detail takes the measure's limit instead of an undefined value.
constexpr double kSmallestDivisor = 1e-6;

// Keeps the sign of a tiny divisor and replaces its size with 1e-6, so 100 over 0 gives 1e8 and
// not infinity; a divisor of exactly zero counts as positive.
double quotient(double numerator, double denominator) {
  if (std::fabs(denominator) < kSmallestDivisor) denominator = denominator < 0 ? -kSmallestDivisor : kSmallestDivisor;
  return numerator / denominator;
}

struct Statistics {
  double largest = 0, smallest = 0, mean = 0, deviation = 0;
};

// No values give all zeros. The extremes start from the first value rather than 0, so a set lying
// wholly above or below zero still gets its true range.
Statistics statisticsOf(const float *values, std::size_t count) {
  Statistics s;
  if (count == 0) return s;
  s.largest = s.smallest = values[0];
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    s.largest = std::max<double>(s.largest, values[i]);
    s.smallest = std::min<double>(s.smallest, values[i]);
    sum += values[i];
  }
  s.mean = sum / static_cast<double>(count);
  double squares = 0;
  for (std::size_t i = 0; i < count; ++i) squares += (values[i] - s.mean) * (values[i] - s.mean);
  // Sample deviation, dividing by count - 1; a single value has no spread and would otherwise
  // divide by zero.
  s.deviation = count > 1 ? std::sqrt(squares / static_cast<double>(count - 1)) : 0.0;
  return s;
}

OrvErrorPtr cannotAllocate(const char *message, std::int32_t line) {
  return OrvError::create(202, "calculateXvalue", message, kOrvDyefadePredictXFile, line);
}

}  // namespace orv_dyefade_predict_x

// A constructor has no error to return, so an unusable size, fewer than three bands or a failed
// allocation leaves planes empty, which predict checks first.
OrvDyefadePredictX::OrvDyefadePredictX(const OrvImageData &image, const OrvDyefadeResults &results)
    : saturationMask(results.saturationMask),
      numberOfPixels(results.numberOfPixels),
      gof(results.gof),
      gofRatio(results.gofRatio),
      percentCorrection(results.percentageCorrection),
      height(image.height),
      width(image.width),
      pixelCount(image.height > 0 && image.width > 0 ? image.height * image.width : 0),
      bands(image.nBands) {
  if (pixelCount <= 0 || bands < 3 || !planes.allocate(3, static_cast<std::size_t>(pixelCount))) return;
  for (std::int32_t b = 0; b < 3; ++b) {
    orvPixel_t *first = nullptr;
    image.getPixelAddress(0, 0, b, first);
    if (first == nullptr) {
      // Drops bands already copied, so planes holds either all three or none.
      planes.release();
      return;
    }
    // Reads the whole band from its first pixel, which relies on the rows following one another
    // without padding.
    for (std::int32_t i = 0; i < pixelCount; ++i) planes[b][i] = first[i];
  }
}

// The weights add up to zero (1.0625 - 4 x 0.15625 - 4 x 0.109375), so a flat area gives 0
// whatever its level. Source and target must be different buffers, since neighbours are read after
// earlier pixels have been written.
void OrvDyefadePredictX::highPass(const float *source, float *target) const {
  const auto at = [&](std::int32_t r, std::int32_t c) { return source[static_cast<std::size_t>(r) * width + c]; };
  for (std::int32_t r = 1; r + 1 < height; ++r)
    for (std::int32_t c = 1; c + 1 < width; ++c)
      target[static_cast<std::size_t>(r) * width + c] =
          1.0625f * at(r, c) - 0.15625f * (at(r, c - 1) + at(r, c + 1) + at(r - 1, c) + at(r + 1, c)) -
          0.109375f * (at(r - 1, c - 1) + at(r - 1, c + 1) + at(r + 1, c - 1) + at(r + 1, c + 1));
  if (height < 3 || width < 3) {
    // No interior: nothing to tell detail from.
    std::fill(target, target + static_cast<std::size_t>(pixelCount), 0.0f);
    return;
  }
  const std::size_t row = static_cast<std::size_t>(width);
  // The outermost pixels lack neighbours and take the nearest interior result. Rows go first: the
  // column pass below then also fills the corners, which the row copies leave without a valid
  // value.
  std::copy(target + row, target + 2 * row, target);
  std::copy(target + (height - 2) * row, target + (height - 1) * row, target + (height - 1) * row);
  for (std::int32_t r = 0; r < height; ++r) {
    target[r * row] = target[r * row + 1];
    target[r * row + width - 1] = target[r * row + width - 2];
  }
}

// xValue is cleared before the run and again on any failure, so no result of an earlier call
// survives; exceptions become an error object here.
OrvErrorPtr OrvDyefadePredictX::calculateXvalue() {
  xValue = 0;
  try {
    const OrvErrorPtr result = predict();
    if (result != orvNoError) xValue = 0;
    return result;
  } catch (...) {
    xValue = 0;
    return OrvError::create(1, "calculateXvalue", "Exception occurred!", orv_dyefade_predict_x::kOrvDyefadePredictXFile,
                            __LINE__);
  }
}

OrvErrorPtr OrvDyefadePredictX::predict() {
  using namespace orv_dyefade_predict_x;
  if (planes.empty())
    return OrvError::create(1, "calculateXvalue", "Exception occurred!", kOrvDyefadePredictXFile, __LINE__);
  const std::size_t n = static_cast<std::size_t>(pixelCount);
  OrvDyefadePlaneSet rgb, detail, detailMean, tmp1, tmp2, tmp3, colourDetail, cmn, cmc, headroom, tone;
  if (!rgb.allocate(3, n)) return cannotAllocate("Can't allocate pRGB image", __LINE__);
  if (!detail.allocate(3, n)) return cannotAllocate("Can't allocate pAbp image", __LINE__);
  if (!detailMean.allocate(1, n)) return cannotAllocate("Can't allocate pNeu image plane", __LINE__);
  if (!tmp1.allocate(3, n)) return cannotAllocate("Can't allocate pTmp1 image", __LINE__);
  if (!tmp2.allocate(3, n)) return cannotAllocate("Can't allocate pTmp2 image", __LINE__);
  if (!tmp3.allocate(3, n)) return cannotAllocate("Can't allocate pTmp3 image", __LINE__);
  if (!colourDetail.allocate(3, n)) return cannotAllocate("Can't allocate pTmp_abp image", __LINE__);
  if (!cmn.allocate(3, n)) return cannotAllocate("Can't allocate pCmn image", __LINE__);
  if (!cmc.allocate(3, n)) return cannotAllocate("Can't allocate pCmc image", __LINE__);
  if (!headroom.allocate(3, n)) return cannotAllocate("Can't allocate pX1 image", __LINE__);
  // Neutral, chroma and saturation.
  if (!tone.allocate(3, n))
    return OrvError::create(1, "calculateXvalue", "Exception occurred!", kOrvDyefadePredictXFile, __LINE__);

  // The constants added further down (25, 280, 55 and 30) apply to values on this divided scale.
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::size_t i = 0; i < n; ++i) rgb[b][i] = planes[b][i] / 16.0f;
  for (std::int32_t b = 0; b < 3; ++b) highPass(rgb[b], detail[b]);
  for (std::size_t i = 0; i < n; ++i) detailMean[0][i] = (detail[0][i] + detail[1][i] + detail[2][i]) * 0.33333334f;
  // Detail shared equally by the three channels cancels, so a grey edge gives 0 and only coloured
  // detail remains.
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::size_t i = 0; i < n; ++i) colourDetail[b][i] = std::fabs(detail[b][i] - detailMean[0][i]);

  float *neutral = tone[0], *chroma = tone[1], *saturation = tone[2];
  for (std::size_t i = 0; i < n; ++i) neutral[i] = (rgb[0][i] + rgb[1][i] + rgb[2][i]) * 0.33333334f;
  const Statistics neutralStats = statisticsOf(neutral, n);
  const double nMin = neutralStats.smallest, nMax = neutralStats.largest;
  if (nMin < 0)
    for (std::int32_t b = 0; b < 3; ++b)
      for (std::size_t i = 0; i < n; ++i) rgb[b][i] -= static_cast<float>(nMin);

  for (std::size_t i = 0; i < n; ++i) {
    const float r = rgb[0][i], g = rgb[1][i], b = rgb[2][i];
    for (std::int32_t c = 0; c < 3; ++c) {
      cmn[c][i] = rgb[c][i] - neutral[i];
      tmp1[c][i] = cmn[c][i] * cmn[c][i];
    }
    cmc[0][i] = r - g;
    cmc[1][i] = g - b;
    cmc[2][i] = b - r;
    for (std::int32_t c = 0; c < 3; ++c) tmp2[c][i] = cmc[c][i] * cmc[c][i];
    // The added 30 keeps the saturation divisor above zero for black and damps it in dark pixels.
    // For 100, 50, 50 the saturation is 70.7 / 230, about 0.31.
    tmp3[0][i] = r + g + b + 30.0f;
    chroma[i] = std::sqrt(tmp1[0][i] + tmp1[1][i] + tmp1[2][i]);
    saturation[i] = std::sqrt(tmp2[0][i] + tmp2[1][i] + tmp2[2][i]) / tmp3[0][i];
  }
  // The limits lie beyond the neutral range, at least 25 above and 55 below. With limits 280 and
  // -55, the pixel 100, 50, 50 gives 100 / 180 = 0.56 and -50 / -105 = 0.48; a grey pixel gives 0
  // for both.
  const double hiLimit = std::max(nMax + 25.0, 280.0);
  const double loLimit = nMin - 55.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = rgb[0][i], g = rgb[1][i], b = rgb[2][i];
    const double vMax = std::max({r, g, b}), vMin = std::min({r, g, b}), s = r + g + b;
    headroom[0][i] = static_cast<float>(quotient(3 * vMax - s, hiLimit - vMax));
    headroom[1][i] = static_cast<float>(quotient(3 * vMin - s, loLimit - vMin));
    headroom[2][i] = headroom[0][i] * headroom[1][i];
  }

  const Statistics chromaStats = statisticsOf(chroma, n);
  const Statistics saturationStats = statisticsOf(saturation, n);
  double largestDifference = 0, smallestCmnDeviation = 0, detailSum = 0;
  for (std::int32_t c = 0; c < 3; ++c) {
    const Statistics difference = statisticsOf(cmc[c], n);
    // Negating the smallest value makes this the largest absolute difference between two channels.
    largestDifference = std::max({largestDifference, difference.largest, -difference.smallest});
    const double deviation = statisticsOf(cmn[c], n).deviation;
    // The first channel sets the value, because the initial 0 would win every minimum.
    smallestCmnDeviation = c == 0 ? deviation : std::min(smallestCmnDeviation, deviation);
    detailSum += statisticsOf(colourDetail[c], n).largest;
  }
  const Statistics p0 = statisticsOf(headroom[0], n), p1 = statisticsOf(headroom[1], n),
                   p01 = statisticsOf(headroom[2], n);

  const double fd = quotient(neutralStats.deviation, chromaStats.mean);
  const double fe = quotient(100.0, largestDifference);
  const double ff = quotient(100.0, neutralStats.mean * smallestCmnDeviation);
  const double fg = quotient(50.0, detailSum);
  // Falls from 1 to 0 as the largest channel difference grows: 100 gives fe = 1 and a weight of
  // 0.9, while about 143 or more gives 0.
  const double fw = std::clamp(3.0 * (fe - 0.7), 0.0, 1.0);
  // The floor of 1 keeps the logarithm from going negative, so fc is never above zero.
  const double fb = std::max(fg * fg * ff * fd * fd, 1.0);
  const double fc = -0.1 * std::log(fb) * fw;
  // A wholly grey picture has a largest value of 0 here, and a is a divisor in the formula below.
  const double a = p0.largest == 0 ? 1.0 : p0.largest;
  const double meanN = neutralStats.mean;
  double x0 = 1.15 * (0.0041 * fd - 0.0861 * fe - 0.000696 * meanN + 0.6843 * fd * fe * meanN / (20000 * a) +
                      0.2746 / a - 0.0542 / (a * a) + 0.0271 * ff + 0.0304 * fg);
  // Finiteness is tested first because clamping would let a NaN through.
  x0 = std::isfinite(x0) ? std::clamp(x0, static_cast<double>(kLowestBaseX), static_cast<double>(kHighestBaseX))
                         : static_cast<double>(kLowestBaseX);
  const double m = std::max({a, p1.largest, p01.largest});
  const double maxSaturation = saturationStats.largest;

  // These terms are stored only once all measures exist; after an earlier failure they keep their
  // previous values, unlike xValue.
  logTerm = static_cast<float>(fc);
  spreadRatio = static_cast<float>(fd);
  differenceTerm = static_cast<float>(fe);
  deviationTerm = static_cast<float>(ff);
  detailTerm = static_cast<float>(fg);
  differenceWeight = static_cast<float>(fw);
  baseX = static_cast<float>(x0);
  baseXScaled = 25.0f * baseX;

  double x = x0;
  // Both values are divisors below, so without them the clamped base value is the result. The
  // fitted result is not clamped again.
  if (saturationMask > 0 && gof > 0) {
    const double mask = saturationMask, fit = gof;
    x = 0.134669 * x0 - 0.070732 * maxSaturation + 0.100418 / mask - 0.177624 * fc - 0.013439 / std::sqrt(fit) +
        0.000116 / fit + 0.007231 * m - 0.002482 * gofRatio + 0.087604 * percentCorrection + 0.056907 * x0 / mask +
        0.077591;
  }
  // A non-finite result becomes 0 and still counts as success.
  xValue = std::isfinite(x) ? static_cast<float>(x) : 0.0f;
  return orvNoError;
}

// Both fields receive the same number, which is 0 after a failed calculation.
OrvErrorPtr OrvDyefadePredictX::copyResults(OrvDyefadeResults &results) const {
  results.matrixCoeff = xValue;
  results.rawMatrixCoeff = xValue;
  return orvNoError;
}
