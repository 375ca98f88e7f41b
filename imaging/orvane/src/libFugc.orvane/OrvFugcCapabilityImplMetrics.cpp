// The work metrics: how far the output table moves the frame's pixels in
// three density ranges, measured on the neutral plane of the analysis
// image; the ranges follow the frame's base density.
#include <new>

#include "OrvFugcCapabilityImpl.h"
#include "OrvHistogram.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_fugc_metrics {

const char *const kOrvFugcCapabilityImplMetricsFile = "src\\libFugc.orvane\\OrvFugcCapabilityImplMetrics";

OrvErrorPtr passOn(const OrvErrorPtr &error, const char *function, std::int32_t line) {
  return orvPropagateError(error, function, kOrvFugcCapabilityImplMetricsFile, line);
}

// Writes to a separate array, so the ranges in `params` stay as configured and repeated calls do
// not add up their offsets.
void shifted(const std::int32_t (&range)[2], std::int32_t offset, std::int32_t (&adjusted)[2]) {
  adjusted[0] = range[0] + offset;
  adjusted[1] = range[1] + offset;
}

}  // namespace orv_fugc_metrics

// Expects the six ends in rising order, as it stops at the first one already inside. Only one side
// is treated per call: the top is looked at only when the lowest end is not below the minimum.
void OrvFugcCapabilityImpl::fitWorkRanges() {
  const std::int32_t min = params.minValue, max = params.maxValue;
  std::int32_t *ends[6] = {&results.LowWorkRangeAdj[0], &results.LowWorkRangeAdj[1], &results.MidWorkRangeAdj[0],
                           &results.MidWorkRangeAdj[1], &results.HighWorkRangeAdj[0], &results.HighWorkRangeAdj[1]};
  if (*ends[0] < min) {
    // From the bottom: each range's first end onto the histogram, its last
    // end one above, until a range already reaches in.
    *ends[0] = min;
    // With a minimum of 0, ranges -300..-100, -100..200 and 200..900 become 0..1, 0..200 and
    // 200..900. A last end must lie above the minimum, a first end may equal it, so no range
    // collapses to a single value.
    for (int i = 1; i < 6; ++i) {
      const bool last = i % 2 == 1;
      if (last ? *ends[i] > min : *ends[i] >= min) return;
      *ends[i] = last ? min + 1 : min;
    }
  } else {
    // The mirror case from the top. With a maximum of 4095, ranges 3900..4200 and 4200..4500
    // become 3900..4095 and 4094..4095, and the walk stops at 3900.
    for (int i = 5; i >= 0; --i) {
      const bool last = i % 2 == 1;
      if (last ? *ends[i] <= max : *ends[i] < max) return;
      *ends[i] = last ? max : max - 1;
    }
  }
}

// Reads `results.aOutputLut`, so the tables must be built first; analyze therefore calls it last.
OrvErrorPtr OrvFugcCapabilityImpl::calcFugcMetrics(const OrvImageData *imageData, const std::int16_t *aShiftValue) {
  const char *const function = "OrvFugcCapabilityImpl::calcFugcMetrics";
  if (imageData == nullptr || aShiftValue == nullptr)
    return OrvError::create(105, function, "imageData or aShiftValue is NULL.",
                            orv_fugc_metrics::kOrvFugcCapabilityImplMetricsFile, __LINE__);
  // The work table has 4096 entries and the histogram needs a rising
  // range: values outside it would be read past the table.
  if (params.minValue < 0 || params.maxValue > OrvFugcResults::kLutSize - 1 || params.minValue > params.maxValue)
    return OrvError::create(105, function, "minValue and maxValue must lie within 0 .. 4095, in rising order.",
                            orv_fugc_metrics::kOrvFugcCapabilityImplMetricsFile, __LINE__);
  // An offset of 0 is treated as not worked out yet: the given shift is stored and
  // computeBalancedDmin runs before the ranges are moved. Any other offset is used as it stands.
  if (results.workRangeOffset == 0) {
    for (int k = 0; k < 3; ++k) results.aShiftValue[k] = aShiftValue[k];
    computeBalancedDmin();
  }
  // Starts from the configured ranges each time: 100..300 with an offset of 50 gives 150..350. The
  // fit comes after all three are moved, because it works across them.
  orv_fugc_metrics::shifted(params.lowWorkRange, results.workRangeOffset, results.LowWorkRangeAdj);
  orv_fugc_metrics::shifted(params.midWorkRange, results.workRangeOffset, results.MidWorkRangeAdj);
  orv_fugc_metrics::shifted(params.highWorkRange, results.workRangeOffset, results.HighWorkRangeAdj);
  fitWorkRanges();
  if (OrvErrorPtr error = allocateMemory(imageData->width, imageData->height); error != orvNoError)
    return orv_fugc_metrics::passOn(error, function, __LINE__);
  if (OrvErrorPtr error = generateHistogram(*imageData); error != orvNoError) {
    // A histogram that failed halfway is dropped, so that no partial counts stay in `results`.
    freeMetricBuffers();
    return orv_fugc_metrics::passOn(error, function, __LINE__);
  }
  if (OrvErrorPtr error = calcWorkMetrics(); error != orvNoError)
    return orv_fugc_metrics::passOn(error, function, __LINE__);
  return orvNoError;
}

void OrvFugcCapabilityImpl::freeMetricBuffers() {
  // Gives up this object's share only; another holder of the same shared vector keeps its data.
  results.workHistogram.reset();
  results.workImage.reset();
}

OrvErrorPtr OrvFugcCapabilityImpl::allocateMemory(std::int32_t width, std::int32_t height) {
  const char *const function = "OrvFugcCapabilityImpl::allocateMemory()";
  // The old buffers go before the new ones are made, so both sets are not held at once.
  freeMetricBuffers();
  const OrvErrorPtr error = orvGuard({function, orv_fugc_metrics::kOrvFugcCapabilityImplMetricsFile, __LINE__}, [&] {
    // Widened before multiplying, since 50000 by 50000 already exceeds 32 bits. A width or height
    // of zero or less gives an empty image instead of a huge size.
    const std::size_t samples =
        width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
    // One bin per value, both ends included: 0..4095 gives 4096 bins. The vector starts with
    // zeros, so counts from an earlier image can't leak in.
    results.workHistogram =
        std::make_shared<std::vector<std::int32_t>>(static_cast<std::size_t>(params.maxValue - params.minValue) + 1);
    results.workImage = std::make_shared<std::vector<std::int16_t>>(samples);
    results.workHistogramFirst = params.minValue;
    results.workHistogramLast = params.maxValue;
    return orvNoError;
  });
  // If only the second allocation failed, the histogram already exists; releasing both avoids a
  // half-filled pair.
  if (error != orvNoError) freeMetricBuffers();
  return error;
}

OrvErrorPtr OrvFugcCapabilityImpl::generateHistogram(const OrvImageData &imageData) {
  const char *const function = "OrvFugcCapabilityImpl::generateHistogram";
  // Describes workImage as a one-band image. Width and height must be those given to
  // allocateMemory, because the neutral plane is written straight into that buffer.
  OrvImageData neutral;
  neutral.metric = imageData.metric;
  neutral.layout = ORV_PIXEL_INTERLEAVED;
  neutral.packing = ORV_SINGLE_16;
  neutral.width = imageData.width;
  neutral.height = imageData.height;
  neutral.nBands = 1;
  neutral.bitsPerPixel = 12;
  // An empty vector's data pointer need not be null, so an image without samples is marked
  // explicitly.
  neutral.image = results.workImage->empty() ? nullptr : results.workImage->data();
  OrvImageData source = imageData;
  if (OrvErrorPtr error = source.calcUspaceNeutral(neutral); error != orvNoError)
    return orv_fugc_metrics::passOn(error, function, __LINE__);
  std::vector<std::int32_t> &bins = *results.workHistogram;
  // Counts into the vector held by `results`, which is how the counts outlast this local object
  // and reach calcWorkMetrics.
  OrvHistogram histogram(static_cast<std::int32_t>(bins.size()), bins.data(), params.minValue, params.maxValue);
  // The one-pixel border is left out: first column, last row, last column,
  // first row.
  const std::int32_t inner[4] = {1, imageData.height - 2, imageData.width - 2, 1};
  if (OrvErrorPtr error = histogram.calcHistogram(params.minValue, params.maxValue, neutral, 0, inner);
      error != orvNoError)
    return orv_fugc_metrics::passOn(error, function, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvFugcCapabilityImpl::calcWorkMetrics() {
  const char *const function = "OrvFugcCapabilityImpl::calcWorkMetrics";
  std::vector<std::int32_t> &bins = *results.workHistogram;
  // Wraps the bins filled by generateHistogram, which must have run before.
  OrvHistogram histogram(static_cast<std::int32_t>(bins.size()), bins.data(), params.minValue, params.maxValue);
  // Comes before nSamples is read, the divisor for all percentages and averages below.
  if (OrvErrorPtr error = histogram.count(); error != orvNoError) return error;
  const std::int32_t total = histogram.nSamples;
  // NEUTRAL has a single table at the start of aOutputLut. In RGB mode the parameter picks one of
  // three, each 4096 entries long, so channel 1 starts at entry 4096; it has to lie within 0..2.
  const std::int32_t channel = results.mode == OrvFugcParams::kNeutral ? 0 : params.rgbWorkLut;
  const std::int16_t *table = results.aOutputLut.data() + channel * OrvFugcResults::kLutSize;
  struct Range {
    const std::int32_t *ends;
    float *work;
    float *percent;
  };
  const Range ranges[3] = {{results.LowWorkRangeAdj, &results.fugcLowWork, &results.expCorrLow},
                           {results.MidWorkRangeAdj, &results.fugcMidWork, &results.expCorrMid},
                           {results.HighWorkRangeAdj, &results.fugcHighWork, &results.expCorrHigh}};
  for (const Range &range : ranges) {
    std::int32_t count = 0;
    if (OrvErrorPtr error = histogram.calcWork(table, range.ends[0], range.ends[1], &count, range.work);
        error != orvNoError)
      return orv_fugc_metrics::passOn(error, function, __LINE__);
    // The share of counted pixels in this range: 250 of 1000 gives 25.0. Without any pixels the
    // division is skipped and the earlier percentage stays.
    if (total != 0) *range.percent = static_cast<float>(static_cast<double>(count) / total * 100.0);
  }
  // Turns each sum into an average per counted pixel, so images of different size compare: a work
  // of 5000 over 1000 pixels becomes 5.0.
  if (total != 0) {
    const float scale = 1.0f / static_cast<float>(total);
    for (const Range &range : ranges) *range.work *= scale;
  }
  return orvNoError;
}

OrvErrorPtr OrvFugcCapabilityImpl::getWorkTotal(const OrvImageData *imageData, const std::int16_t *aShiftValue,
                                                float &total) {
  // If the arguments are refused, the works of the previous run are still in `results` and are
  // summed below.
  calcFugcMetrics(imageData, aShiftValue);
  // High, mid and low works of 2, 3 and 1 with multipliers 0.5, 1 and 2 give 1 + 3 + 2 = 6. The
  // sum is formed in the wider type and rounded to float once, at the end.
  const long double sum = static_cast<long double>(results.fugcHighWork) * params.highRangeMultiplier +
                          static_cast<long double>(results.fugcMidWork) * params.midRangeMultiplier +
                          static_cast<long double>(results.fugcLowWork) * params.lowRangeMultiplier;
  total = static_cast<float>(sum);
  return orvNoError;
}
