/*
 * Counts the samples of one image band per value and derives measures from the counts: statistics,
 * the work a lookup table does, and how far it moves the distribution. The bins live in a buffer
 * that is either allocated here or rented from the caller, and only the former is freed or
 * enlarged. Calls normally start with calcHistogram, which sets the limits, clears and counts; a
 * caller who fills a rented buffer uses count to bring the sample total up to date. The calc
 * methods that follow read the bins and first pass through measuredRange, which settles the part
 * of the range to use. Errors come back as return values, with orvNoError for success.
 */
#include "OrvHistogram.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <string>

#include "IemExtendedPrecision.h"
#include "orvNoError.h"

namespace orv_histogram {

const char *const kOrvHistogramFile = "src\\libToneHelper.orvane\\OrvHistogram";

// The line is a parameter so that __LINE__ expands at the failing check and not in here.
OrvErrorPtr fail(std::uint32_t code, const char *function, const char *message, std::int32_t line) {
  return OrvError::create(code, function, message, kOrvHistogramFile, line);
}

// Bins of lowest … highest, in 64 bits so that no range overflows.
std::int64_t binsOf(std::int32_t lowest, std::int32_t highest) {
  // Widening the first operand makes the whole expression 64-bit: 0 to 4095 gives 4096, and the
  // full 32-bit range gives 4294967296, which init then refuses.
  return static_cast<std::int64_t>(highest) - lowest + 1;
}

}  // namespace orv_histogram

using namespace orv_histogram;

// Rents the caller's buffer, which must outlive its use here and is not cleared. Unusable
// arguments leave the histogram without the buffer and raise no error. Whether the bins suffice
// for the range is not checked here but by binsCoverRange in the methods that read them.
OrvHistogram::OrvHistogram(std::int32_t bins, std::int32_t *buffer, std::int32_t minValue,
                           std::int32_t maxValue) noexcept {
  if (buffer == nullptr || minValue >= maxValue || bins < 1) return;
  nBins = bins;
  paHist = buffer;
  m_minValue = minValue;
  m_maxValue = maxValue;
  ownsBuffer = false;
}

OrvHistogram::~OrvHistogram() { reset(); }

// Returns to the empty state. A rented buffer is only forgotten, and ownership goes back to true
// so that a later init or setlimits may allocate.
void OrvHistogram::reset() noexcept {
  if (ownsBuffer) delete[] paHist;
  paHist = nullptr;
  nBins = 0;
  nSamples = 0;
  m_minValue = 0;
  m_maxValue = 0;
  ownsBuffer = true;
}

OrvErrorPtr OrvHistogram::init(std::int32_t lowest, std::int32_t highest) {
  const std::int64_t bins = binsOf(lowest, highest);
  // The count has to fit the 32-bit nBins. A reversed range gives fewer than 1 bin and ends in the
  // same error as a failed allocation.
  std::int32_t *made = bins >= 1 && bins <= 0x7fffffff ? new (std::nothrow) std::int32_t[static_cast<std::size_t>(bins)]
                                                       : nullptr;
  if (made == nullptr) return fail(202, "OrvHistogram::init", "Failed in 'new'.", __LINE__);
  // Only after the allocation has succeeded, so a failure leaves the previous bins and limits
  // usable. The new bins are not zeroed; clear has to run before anything is counted into them.
  reset();
  paHist = made;
  nBins = static_cast<std::int32_t>(bins);
  m_minValue = lowest;
  m_maxValue = highest;
  return orvNoError;
}

OrvErrorPtr OrvHistogram::setlimits(std::int32_t lowest, std::int32_t highest) {
  if (highest < lowest) return fail(105, "OrvHistogram::setlimits", "maxValue < minValue.", __LINE__);
  // A buffer that is large enough is kept: with 4096 bins, limits of 0 to 1023 need 1024 and
  // allocate nothing. Old counts and nSamples stay, so they mean nothing under the new limits
  // until clear runs.
  if (paHist != nullptr && binsOf(lowest, highest) <= nBins) {
    m_minValue = lowest;
    m_maxValue = highest;
    return orvNoError;
  }
  // A rented buffer cannot grow, as its memory belongs to the caller; the old limits remain in
  // force.
  if (!ownsBuffer)
    return fail(105, "OrvHistogram::setlimits", "Desired size is larger than size of (rented) buffer.", __LINE__);
  return init(lowest, highest);
}

OrvErrorPtr OrvHistogram::clear() {
  nSamples = 0;
  // Clears all bins and not just those of the current limits, so a later, wider range within the
  // same buffer starts at zero too.
  for (std::int32_t i = 0; i < nBins && paHist != nullptr; ++i) paHist[i] = 0;
  return orvNoError;
}

// False for a rented buffer that is too short, for example 256 bins with limits 0 to 4095. Methods
// that walk the range ask this first, or they would read past the buffer.
bool OrvHistogram::binsCoverRange() const { return binsOf(m_minValue, m_maxValue) <= nBins; }

// Rebuilds nSamples from the bins, for counts that did not come from calcHistogram.
OrvErrorPtr OrvHistogram::count() {
  if (paHist == nullptr)
    return fail(1, "OrvHistogram::count", "Histogram was not initialized (paHist == NULL).", __LINE__);
  if (!binsCoverRange())
    return fail(105, "OrvHistogram::count", "Desired size is larger than size of (rented) buffer.", __LINE__);
  std::int64_t total = 0;
  for (std::int32_t v = m_minValue; v <= m_maxValue; ++v) total += bin(v);
  nSamples = static_cast<std::int32_t>(total);
  return orvNoError;
}

OrvErrorPtr OrvHistogram::calcHistogram(std::int32_t lowest, std::int32_t highest, const OrvImageData &image,
                                        std::int32_t band, const std::int32_t *rect) {
  const char *const function = "OrvHistogram::calcHistogram";
  if (band < 0 || band >= image.nBands) {
    const std::string message = "rImage does not have a band " + std::to_string(band) + ".";
    return OrvError::createFromString(105, function, message, kOrvHistogramFile, __LINE__);
  }
  std::int32_t firstColumn = 0, lastRow = image.height - 1, lastColumn = image.width - 1, firstRow = 0;
  if (rect != nullptr) {
    // The order is left, bottom, right, top, with rows counted downwards and all four edges
    // included. Without a rectangle the whole image is used.
    firstColumn = rect[0];
    lastRow = rect[1];
    lastColumn = rect[2];
    firstRow = rect[3];
  }
  // Also catches an empty image: width 0 makes lastColumn -1, which is less than firstColumn.
  if (firstColumn < 0 || firstColumn > lastColumn || lastColumn >= image.width || firstRow < 0 ||
      firstRow > lastRow || lastRow >= image.height)
    return fail(105, function, "Rectangle is invalid.", __LINE__);
  if (image.image == nullptr) return fail(105, function, "rImage has no samples.", __LINE__);
  // The limits change only after the image and the rectangle have passed, so a bad argument leaves
  // the earlier counts intact.
  OrvErrorPtr error = setlimits(lowest, highest);
  if (!error.isNull()) return error;
  clear();
  std::ptrdiff_t lineStep = 0, pixelStep = 0;
  image.getIncrements(lineStep, pixelStep);
  // The steps between rows, pixels and bands come from the image, so the same loop serves
  // different sample layouts.
  const orvPixel_t *const first = image.image + band * image.getBandIncrement();
  for (std::int32_t y = firstRow; y <= lastRow; ++y) {
    const orvPixel_t *sample = first + y * lineStep + firstColumn * pixelStep;
    for (std::int32_t x = firstColumn; x <= lastColumn; ++x, sample += pixelStep) {
      // Samples outside the limits are left out of nSamples as well, which keeps it equal to the
      // sum of the bins. With limits 100 to 200, the samples 50, 150 and 250 count as one.
      if (*sample < lowest || *sample > highest) continue;
      ++bin(*sample);
      ++nSamples;
    }
  }
  return orvNoError;
}

OrvErrorPtr OrvHistogram::measuredRange(const char *function, std::int32_t &from, std::int32_t &to) const {
  if (!binsCoverRange())
    return fail(105, function, "Desired size is larger than size of (rented) buffer.", __LINE__);
  // An empty or reversed range asks for the whole histogram and is replaced in the caller's
  // variables. So from = to = 5 does not select the single bin 5.
  if (from >= to) {
    from = m_minValue;
    to = m_maxValue;
    return orvNoError;
  }
  if (from < m_minValue) return fail(105, function, "The parameter 'from' is less than m_minValue.", __LINE__);
  if (to > m_maxValue) return fail(105, function, "The parameter 'to' is greater than m_maxValue.", __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvHistogram::calcWork(const std::int16_t *lut, std::int32_t from, std::int32_t to, std::int32_t *sum,
                                   float *work) const {
  const char *const function = "OrvHistogram::calcWork";
  if (sum == nullptr && work == nullptr) return fail(105, function, "All output parameter pointers are NULL.", __LINE__);
  if (paHist == nullptr) return fail(1, function, "Histogram was not initialized.", __LINE__);
  if (lut == nullptr) return fail(105, function, "The paLut parameter is NULL.", __LINE__);
  OrvErrorPtr error = measuredRange(function, from, to);
  if (!error.isNull()) return error;
  IemExtendedPrecision extended;
  std::int64_t samples = 0;
  long double moved = 0;
  for (std::int32_t v = from; v <= to; ++v) {
    const std::int64_t h = bin(v);
    samples += h;
    // The table is indexed by the sample value itself, not by its distance from the lowest value,
    // so it must cover from to to. Each bin adds its count times the shift: 3 samples at 10 with
    // lut[10] = 14 add 12.
    moved += static_cast<long double>(h * std::llabs(static_cast<std::int64_t>(lut[v]) - v));
  }
  if (sum != nullptr) *sum = static_cast<std::int32_t>(samples);
  if (work != nullptr) *work = static_cast<float>(moved);
  return orvNoError;
}

OrvErrorPtr OrvHistogram::calcStats(std::int32_t from, std::int32_t to, std::int32_t *count, float *average,
                                    float *avgDev, float *stdDev, float *skew, float *kurtosis) const {
  const char *const function = "OrvHistogram::calcStats";
  if (count == nullptr && average == nullptr && avgDev == nullptr && stdDev == nullptr && skew == nullptr &&
      kurtosis == nullptr)
    return fail(105, function, "All output parameter pointers are NULL.", __LINE__);
  if (paHist == nullptr) return fail(1, function, "Histogram was not initialized.", __LINE__);
  OrvErrorPtr error = measuredRange(function, from, to);
  if (!error.isNull()) return error;
  IemExtendedPrecision extended;
  std::int64_t n = 0;
  long double weighted = 0;
  for (std::int32_t v = from; v <= to; ++v) {
    n += bin(v);
    weighted += static_cast<long double>(static_cast<std::int64_t>(v) * bin(v));
  }
  const float total = static_cast<float>(weighted);
  // These values stand when there are fewer than two samples: the mean is then the one sample's
  // value, or 0 for none, and the spread measures are 0.
  float mean = total, meanDeviation = 0.0f, deviation = 0.0f, skewness = 0.0f, excess = 0.0f;
  if (n >= 2) {
    const float r = 1.0f / static_cast<float>(n);
    mean = total * r;
    // Below the mean the deviations are negative: the two halves keep the
    // absolute sum free of a test per bin. A rounded mean never moves the
    // split past the range.
    std::int64_t split = static_cast<std::int64_t>(std::floor(mean));
    if (split > to) split = to;
    double absolute = 0.0, second = 0.0, third = 0.0, fourth = 0.0;
    for (std::int64_t v = from; v <= to; ++v) {
      const double h = bin(static_cast<std::int32_t>(v));
      const double d = static_cast<double>(v) - mean;
      // With one sample each at 1, 2 and 6 the mean is 3 and the split 3: the deviations 2, 1, 0
      // and 3 add up to 6, for a mean deviation of 2.
      absolute += v <= split ? -d * h : d * h;
      second += d * d * h;
      third += d * d * d * h;
      fourth += d * d * d * d * h;
    }
    meanDeviation = static_cast<float>(absolute * r);
    // The variance divides by n - 1, skewness and kurtosis by n. For 1, 2 and 6 the squares sum to
    // 14, which gives 7.
    const double variance = second / static_cast<double>(n - 1);
    // Zero when no sample deviates from the mean; the divisions below would then be by zero, so
    // the three results keep their 0.
    if (variance != 0.0) {
      const double sigma = std::sqrt(variance);
      deviation = static_cast<float>(sigma);
      skewness = static_cast<float>(third / (static_cast<double>(n) * sigma * variance));
      // Subtracting 3 puts the normal distribution at 0.
      excess = static_cast<float>(fourth / (static_cast<double>(n) * variance * variance) - 3.0);
    }
  }
  if (count != nullptr) *count = static_cast<std::int32_t>(n);
  if (average != nullptr) *average = mean;
  if (avgDev != nullptr) *avgDev = meanDeviation;
  if (stdDev != nullptr) *stdDev = deviation;
  if (skew != nullptr) *skew = skewness;
  if (kurtosis != nullptr) *kurtosis = excess;
  return orvNoError;
}

// Sends the counts through the table into output and compares both histograms bin by bin. Output
// must be another object than this one, because its bins are cleared before the counts here are
// read.
OrvErrorPtr OrvHistogram::calcDistance(const std::int16_t *lut, std::int32_t from, std::int32_t to,
                                       OrvHistogram &output, float *distance, float *intersection) const {
  const char *const function = "OrvHistogram::calcDistance";
  if (paHist == nullptr) return fail(1, function, "The input histogram was not initialized.", __LINE__);
  if (output.paHist == nullptr) return fail(1, function, "The output histogram was not initialized.", __LINE__);
  if (distance == nullptr && intersection == nullptr)
    return fail(105, function, "All output parameter pointers are NULL.", __LINE__);
  if (lut == nullptr) return fail(105, function, "The paLut parameter is NULL.", __LINE__);
  // Equal limits make the same value stand for matching bins in both histograms.
  if (output.m_minValue != m_minValue || output.m_maxValue != m_maxValue)
    return fail(1, function, "The input and output histograms have different ranges.", __LINE__);
  if (!output.binsCoverRange())
    return fail(105, function, "Desired size is larger than size of (rented) buffer.", __LINE__);
  OrvErrorPtr error = measuredRange(function, from, to);
  if (!error.isNull()) return error;
  // A pass of its own, since the table may send a value to a bin further on, which must not be
  // cleared after it has received counts.
  for (std::int32_t v = from; v <= to; ++v) output.bin(v) = 0;
  for (std::int32_t v = from; v <= to; ++v) {
    std::int32_t target = lut[v];
    // Clamping keeps the target inside the bins; table values beyond the limits collect in the
    // first or last one.
    if (target < m_minValue) target = m_minValue;
    if (target > m_maxValue) target = m_maxValue;
    output.bin(target) += bin(v);
  }
  IemExtendedPrecision extended;
  long double apart = 0, gained = 0;
  for (std::int32_t v = from; v <= to; ++v) {
    const std::int64_t d = static_cast<std::int64_t>(output.bin(v)) - bin(v);
    apart += static_cast<long double>(d < 0 ? -d : d);
    // Only growing bins count as gained, while apart takes both directions. Bins 2, 1, 0, 0 with
    // the table 1, 2, 3, 3 become 0, 2, 1, 0: apart is 4, gained 2.
    if (d >= 0) gained += static_cast<long double>(d);
  }
  if (distance != nullptr) *distance = static_cast<float>(apart);
  if (intersection != nullptr) *intersection = static_cast<float>(gained);
  return orvNoError;
}
