/*
 * Measures flare from two histograms and turns it into a correction table. calculateFlareLevel
 * fills the results through calculateAverageLuminance and then blackLevelLimiting;
 * generateFlareLut reads the mean exposure and the flare percentage from there, so it has to run
 * after the measurement. The steps share their state through params and results, and each runs
 * inside guarded. The first message that is not empty ends the measurement, and results written
 * before it stay in place.
 */
#include "Flare.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "DroskPlatform.h"
#include "IemError.h"
#include "IemHistogram.h"
#include "histogramPercentile.h"

namespace flare {

// Flare in percent of nominal white per unit of exposure ratio, and the
// exposure of nominal white over the mean (both of the film's tone model).
constexpr double kPercentPerRatio = 160.0 / 9.0;
constexpr double kWhiteOverMean = 5.625;

// Truncates toward zero and holds the result to 0 … top.
std::int32_t clampedCode(double value, std::int32_t top) {
  // Written as a negation so that NaN also gives 0 instead of reaching the cast.
  if (!(value > 0.0)) return 0;
  if (value >= top) return top;
  return static_cast<std::int32_t>(value);
}

// The histogram's bins, one "<bin>\t<count>" line each.
void writeHistogram(const std::string &path, const IemHistogram &histogram) {
  std::ofstream file(drosk_platform::systemPath(path));
  const std::int32_t *counts = histogram.getBody()->counts;
  for (std::uint32_t i = 0; i < histogram.getNumBins(); ++i) file << i << "\t" << counts[i] << "\n";
}

// Runs one step with the estimator's two catch-alls.
template <class Step>
std::string guarded(const char *operation, Step &&step) {
  // The IemError handler has to stand first, as the catch-all must be last. Whatever the step
  // stored before it threw is not rolled back.
  try {
    return step();
  } catch (const IemError &) {
    return std::string(operation) + " -- Caught an IEM error";
  } catch (...) {
    return std::string(operation) + " -- Caught an exception";
  }
}

}  // namespace flare

using namespace flare;

Flare::Flare(const ColorMetricPtr &metric) { params.m_colorMetric = metric; }

std::string Flare::setParameters(const FlareParameters &source) {
  // Leaves results alone: they still belong to the old settings until the next measurement.
  params = source;
  return std::string();
}

std::string Flare::calculateFlareLevel(const IemTPlane<short> &averagePlane, const IemTPlane<short> &sampledPlane,
                                       std::int32_t blackCodeValue, const char *debugPrefix) {
  const char *const operation = "Flare::calculateFlareLevel";
  return guarded(operation, [&]() -> std::string {
    if (params.m_colorMetric.isNull()) return std::string(operation) + " -- Color metric object is NULL";
    double factor = params.m_flareFactor;
    // A factor of zero, below zero or NaN switches the correction off and counts as success,
    // before the planes are even checked. Only the percentage is reset; the other results keep
    // their earlier values.
    if (!(factor > 0.0)) {
      results.m_flarePercent = 0.0;
      return std::string();
    }
    if (factor > 1.0) factor = 1.0;
    double limit = params.m_flareLimit;
    if (limit < 0.0) limit = 0.0;
    if (limit > 100.0) limit = 100.0;
    averagePlane.checkValid(operation);
    sampledPlane.checkValid(operation);
    // One bin for each code value, so that a bin's index can go straight into toExposure.
    const std::int32_t codes = params.m_colorMetric->codeValueCount();
    const IemHistogram average(averagePlane, static_cast<std::uint32_t>(codes), 0, codes - 1);
    const IemHistogram sampled(sampledPlane, static_cast<std::uint32_t>(codes), 0, codes - 1);
    std::string message =
        calculateAverageLuminance(average, sampled, averagePlane.getRows() * averagePlane.getCols(), debugPrefix);
    // The limiting scales the flare exposure in place and reads the minimum code value, so it has
    // to follow the luminance step and run once per measurement.
    if (message.empty()) message = blackLevelLimiting(blackCodeValue);
    if (!message.empty()) return message;
    // A frame without exposure has no flare ratio to take.
    if (!(results.m_meanExposureValue > 0.0)) return std::string(operation) + " -- Mean exposure value is 0";
    // A flare exposure of 0.001 over a mean of 0.1 with factor 1 gives 0.01 * 17.78 = 0.178
    // percent.
    double p = results.m_flareExposureValue / results.m_meanExposureValue * kPercentPerRatio * factor;
    if (p > limit) p = limit;
    if (p < 0.0) p = 0.0;
    // Stored negative, so that generateFlareLut gets an offset that subtracts light. The magnitude
    // is at least 0.00001, which keeps a measured frame distinct from the plain 0 of a
    // switched-off correction.
    results.m_flarePercent = -(p > 0.00001 ? p : 0.00001);
    return std::string();
  });
}

std::string Flare::calculateAverageLuminance(const IemHistogram &averageHistogram,
                                             const IemHistogram &sampledHistogram, std::int32_t pixelCount,
                                             const char *debugPrefix) {
  const char *const operation = "Flare::calculateAverageLuminance";
  return guarded(operation, [&]() -> std::string {
    if (params.m_colorMetric.isNull()) return std::string(operation) + " -- Color metric object is NULL";
    if (pixelCount < 1) return std::string(operation) + " -- The planes hold no pixels";
    const ColorMetric &metric = *params.m_colorMetric;
    // The share of a single pixel in percent, but at least 0.1: 500 pixels give 0.2, and from 1000
    // pixels on it stays at 0.1.
    double q = 100.0 / pixelCount;
    if (q < 0.1) q = 0.1;
    results.m_minCodeValue = static_cast<std::int32_t>(histogramPercentile(sampledHistogram, q));
    results.m_flareExposureValue = metric.toExposure(results.m_minCodeValue);
    if (results.m_flareExposureValue < 0.0) results.m_flareExposureValue = -0.00001;

    const std::int32_t *counts = averageHistogram.getBody()->counts;
    // Averages exposures and not code values, because the encodings are not linear; the mean code
    // value is then derived from the mean exposure.
    double weighted = 0.0, total = 0.0;
    for (std::uint32_t v = 0; v < averageHistogram.getNumBins(); ++v) {
      weighted += counts[v] * metric.toExposure(static_cast<std::int32_t>(v));
      total += counts[v];
    }
    // An empty histogram gives a mean of 0 instead of a division by zero, and calculateFlareLevel
    // answers that with a message.
    results.m_meanExposureValue = total > 0.0 ? weighted / total : 0.0;
    results.m_meanCodeValue = metric.toCodeValue(results.m_meanExposureValue);

    // A debug file that cannot be opened does not fail the measurement, since the streams only set
    // their own error state.
    if (debugPrefix != nullptr) {
      const std::string prefix(debugPrefix);
      std::ofstream exposures(drosk_platform::systemPath(prefix + "-ExposureValues.txt"));
      exposures << std::fixed << std::setprecision(6);
      for (std::uint32_t v = 0; v < averageHistogram.getNumBins(); ++v)
        exposures << "cv=" << v << " ==> ev=" << metric.toExposure(static_cast<std::int32_t>(v)) << "\th[cv]="
                  << counts[v] << "\n";
      writeHistogram(prefix + "-averageHistogram.txt", averageHistogram);
      writeHistogram(prefix + "-subsampledHistogram.txt", sampledHistogram);
    }
    return std::string();
  });
}

std::string Flare::blackLevelLimiting(std::int32_t blackCodeValue) {
  const char *const operation = "Flare::blackLevelLimiting";
  return guarded(operation, [&]() -> std::string {
    // Zero or less means no limiting, and also keeps the divisor below above zero.
    if (!(params.m_blackPreservation > 0.0)) return std::string();
    if (params.m_colorMetric.isNull()) return std::string(operation) + " -- Color metric object is NULL";
    const double above = results.m_minCodeValue > blackCodeValue
                             ? static_cast<double>(results.m_minCodeValue) - blackCodeValue
                             : 0.0;
    // With a button of 82 and a preservation of 1 the divisor is 102.5. A minimum 205 codes above
    // black gives d = 2 and keeps 1 - e^-2 = 86 percent of the flare; a minimum at or below black
    // gives d = 0 and removes it all.
    const double d = above / (params.m_colorMetric->buttonSize() * params.m_blackPreservation * 1.25);
    results.m_flareExposureValue *= 1.0 - std::exp(-d * d / 2.0);
    return std::string();
  });
}

std::string Flare::generateFlareLut(std::int32_t aimCodeValue) {
  const char *const operation = "Flare::generateFlareLut";
  return guarded(operation, [&]() -> std::string {
    if (params.m_colorMetric.isNull()) return std::string(operation) + " -- Color metric object is NULL";
    const ColorMetric &metric = *params.m_colorMetric;
    const std::int32_t n = metric.codeValueCount();
    // Since 160/9 * 5.625 * 0.01 = 1, this is the negated flare exposure times the factor, as long
    // as neither the limit nor the smallest magnitude took effect.
    const double offset = results.m_meanExposureValue * results.m_flarePercent * 0.01 * kWhiteOverMean;
    const double top = metric.maxExposure();
    if (top + offset == 0.0) return std::string(operation) + " -- The flare offset cancels the maximum exposure";
    // Stretches the shifted range so that the maximum exposure maps to itself: a maximum of 1 with
    // an offset of -0.001 gives 1 / 0.999.
    const double gain = top / (top + offset);
    IemLUT table(IemFloat, n, 0, 0.0, 1.0);
    IemTLUTData<float> &entries = *table.getTable();
    for (std::int32_t i = 0; i < n; ++i)
      entries.at(i) = static_cast<float>(clampedCode(metric.toCodeValue((metric.toExposure(i) + offset) * gain), n - 1));

    double weight = params.m_flareBalanceCorrection;
    if (weight > 0.0) {
      if (weight > 1.0) weight = 1.0;
      std::int32_t aim = aimCodeValue;
      if (aim < 1) aim = results.m_meanCodeValue > 0 ? results.m_meanCodeValue
                                                     : static_cast<std::int32_t>(metric.referenceCodeValue());
      // The entry at aim is read below, so an aim outside the table has to end the call here.
      if (aim < 0 || aim >= n) {
        std::ostringstream message;
        message << operation << " -- The balance reference code value " << aim << " is outside the table of " << n
                << " entries";
        return message.str();
      }
      // Shifts the whole table so that the aim moves back towards itself: aim 1000 mapped to 960
      // with weight 0.5 adds 20 to every entry. The shift is truncated to whole codes, and entries
      // pushed past either end stay at 0 or n - 1.
      const auto d = static_cast<std::int32_t>((aim - entries.at(aim)) * weight);
      if (d != 0)
        for (std::int32_t i = 0; i < n; ++i) entries.at(i) = static_cast<float>(clampedCode(entries.at(i) + d, n - 1));
    }
    // Stored only once complete, so a call that fails earlier leaves the previous table in place.
    results.m_flareLut = table;
    return std::string();
  });
}
