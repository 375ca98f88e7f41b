/*
 * Computes how far a frame's colour shifts are moved for its lighting and turns the result into
 * lookup tables. A key chosen from the scene context gives the parameters, in the constructor and
 * again in each analysis. The analysis makes a one-band neutral image, gathers a histogram and
 * centre statistics from it, and derives one bias for each of two lighting types. The chosen bias
 * is added to the input shifts, and exportPack builds its tables from those output shifts, so
 * analyze has to run first.
 */
#include "OrvLightingAdjustCapabilityImpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "OrvInitializeMapping.h"
#include "OrvLightingAdjustDPI.h"
#include "orvExportLut.h"
#include "orvGuard.h"
#include "orvLightingAdjustMapping.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_lighting_adjust_capability_impl {

const char *const kOrvLightingAdjustCapabilityImplFile =
    "src\\libLightingAdjust.orvane\\OrvLightingAdjustCapabilityImpl";

OrvErrorPtr refuse(const char *function, const char *message) {
  return OrvError::create(105, function, message, kOrvLightingAdjustCapabilityImplFile, __LINE__);
}

// The lower edge of the bin where the running count reaches p percent.
std::int16_t percentileEdge(const OrvLightingAdjustHistogram &histogram, std::int32_t percent) {
  // The product is formed in 64 bits because a large image exceeds 32: 30,000,000 pixels times 90
  // is 2,700,000,000.
  const std::int64_t scaled = static_cast<std::int64_t>(histogram.total) * percent;
  // Rounds to the nearest count, halves upwards: 10 percent of 255 is 25.5 and gives 26.
  const std::int64_t target = scaled / 100 + (scaled % 100 >= 50 ? 1 : 0);
  std::int32_t k = 0;
  if (target > 0) {
    std::int64_t running = 0;
    while (k < histogram.numBins && running < target) running += histogram.bins[static_cast<std::size_t>(k++)];
  }
  // The loop leaves k one past the bin that reached the target. With bins 5, 20, 75, a scale of 10
  // and 10 percent, the target is 10; the count passes it in the second bin, k is 2 and the edge
  // is 10.
  return static_cast<std::int16_t>((k - 1) * histogram.scale);
}

// The sum is formed as an int and cut back to 16 bits, without clamping: a shift of 100 with a
// bias of -30 gives 70.
std::int16_t adjusted(std::int16_t shift, std::int32_t bias) {
  return static_cast<std::int16_t>(shift + static_cast<std::int16_t>(bias));
}

}  // namespace orv_lighting_adjust_capability_impl

using orv_lighting_adjust_capability_impl::kOrvLightingAdjustCapabilityImplFile;

OrvLightingAdjustCapabilityImpl::OrvLightingAdjustCapabilityImpl(const OrvScenePtr &scene) {
  const char *const function = "OrvLightingAdjustCapabilityImpl::OrvLightingAdjustCapabilityImpl";
  // The null test must come first, as the second test calls through the pointer.
  if (!scene || scene->getOwningOrder() == nullptr) {
    setStatus(OrvError::create(1, function, "Scene does not belong to an order", kOrvLightingAdjustCapabilityImplFile,
                               __LINE__));
    return;
  }
  setStatus(selectParams(scene, function));
}

OrvErrorPtr OrvLightingAdjustCapabilityImpl::selectParams(const OrvScenePtr &scene, const char *function) {
  OrvSceneContextPtr context;
  if (scene->getSceneContext(context) != orvNoError || !context)
    return OrvError::create(1, function, "Can't get scene context", kOrvLightingAdjustCapabilityImplFile, __LINE__);
  OrvLightingAdjustMapping &mapping = orvLightingAdjustMapping();
  // Filled locally, so params changes only after a successful selection; on an error the earlier
  // parameters stay.
  OrvLightingAdjustDPI dpi;
  if (OrvErrorPtr error =
          OrvInitializeMapping<OrvLightingAdjustDPI>::selectDpi(context, mapping.keySelector, mapping.lock, dpi);
      error != orvNoError)
    return orvPropagateError(error, function, kOrvLightingAdjustCapabilityImplFile, __LINE__);
  params = dpi.params;
  return orvNoError;
}

OrvErrorPtr OrvLightingAdjustCapabilityImpl::analyze(const OrvScenePtr &scene, const OrvImageData &image,
                                                     std::int16_t lightingType) {
  const char *const function = "OrvLightingAdjustCapabilityImpl::analyze";
  return orvGuard({function, kOrvLightingAdjustCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene) return orv_lighting_adjust_capability_impl::refuse(function, "The scene is NULL.");
    // The scene given here need not be the one from the constructor, so the parameters are chosen
    // again before the histogram size and scale are used.
    if (OrvErrorPtr error = selectParams(scene, function); error != orvNoError) return error;
    OrvImageData neutral;
    neutral.metric = image.metric;
    neutral.layout = image.layout;
    neutral.width = image.width;
    neutral.height = image.height;
    neutral.bitsPerPixel = image.bitsPerPixel;
    neutral.packing = ORV_SINGLE_16;
    neutral.nBands = 1;
    neutral.lineStride = 0;
    // Frees the neutral image on every way out of the lambda, early returns and exceptions
    // included. It is declared before the allocation, so releaseMemory also runs after
    // allocateMemory has failed.
    struct Release {
      OrvImageData &image;
      ~Release() { image.releaseMemory(); }
    } release{neutral};
    if (OrvErrorPtr error = neutral.allocateMemory(); error != orvNoError)
      return orvPropagateError(error, function, kOrvLightingAdjustCapabilityImplFile, __LINE__);
    if (OrvErrorPtr error = OrvImageData(image).calcUspaceNeutral(neutral); error != orvNoError)
      return orvPropagateError(error, function, kOrvLightingAdjustCapabilityImplFile, __LINE__);
    // Must precede the switch, which uses the biases computed here. The statistics are filled for
    // type 0 too, although that type passes the input shifts through unchanged.
    if (OrvErrorPtr error = computeStatistics(neutral); error != orvNoError)
      return orvPropagateError(error, function, kOrvLightingAdjustCapabilityImplFile, __LINE__);
    switch (lightingType) {
      case 0:
        results.outputRedShift = results.inputRedShift;
        results.outputGreenShift = results.inputGreenShift;
        results.outputBlueShift = results.inputBlueShift;
        return orvNoError;
      case 1:
      case 2: {
        // Type 1 takes the bias made from the backlit coefficients, type 2 the one from the
        // frontlit coefficients; all three colours move by the same amount.
        const std::int32_t bias = lightingType == 1 ? results.biasBL : results.biasFL;
        results.outputRedShift = orv_lighting_adjust_capability_impl::adjusted(results.inputRedShift, bias);
        results.outputGreenShift = orv_lighting_adjust_capability_impl::adjusted(results.inputGreenShift, bias);
        results.outputBlueShift = orv_lighting_adjust_capability_impl::adjusted(results.inputBlueShift, bias);
        return orvNoError;
      }
      default:
        return OrvError::create(1, function, "lighting value is not 0, 1, or 2.", kOrvLightingAdjustCapabilityImplFile,
                                __LINE__);
    }
  });
}

OrvErrorPtr OrvLightingAdjustCapabilityImpl::computeStatistics(const OrvImageData &neutral) {
  using orv_lighting_adjust_capability_impl::refuse;
  const char *const function = "OrvLightingAdjustCapabilityImpl::computeStatistics";
  const std::int32_t size = params.histSize;
  const std::int32_t scale = params.histScale;
  // A side below 4 would make e or f zero, and with it the divisor of the centre average.
  if (neutral.width < 4 || neutral.height < 4 || neutral.image == nullptr)
    return refuse(function, "The image is too small for the lighting statistics.");
  if (scale < 1) return refuse(function, "The histogram scale must be at least 1.");
  OrvLightingAdjustHistogram &histogram = results.histogram;
  // The bins are allocated once, with the first size used. A later parameter set may use fewer of
  // them but not more: after 256 bins, 128 is accepted and 512 refused. numBins holds the number
  // in use.
  if (size < 1 || (!histogram.bins.empty() && static_cast<std::size_t>(size) > histogram.bins.size()))
    return refuse(function, "The histogram size does not fit the histogram's bins.");
  if (histogram.bins.empty()) histogram.bins.assign(static_cast<std::size_t>(size), 0);
  std::fill(histogram.bins.begin(), histogram.bins.end(), 0);
  histogram.numBins = size;
  histogram.scale = scale;
  histogram.total = 0;
  // Starts at 0, so a centre with only negative values reports a maximum of 0.
  results.region5NeuMax = 0;

  const std::int32_t e = neutral.width / 4;
  const std::int32_t f = neutral.height / 4;
  std::ptrdiff_t lineStep = 0, pixelStep = 0;
  // Pixels are reached through the image's own steps rather than its width, so the loop does not
  // assume that rows or pixels lie next to each other.
  neutral.getIncrements(lineStep, pixelStep);
  orvPixel_t *first = nullptr;
  neutral.getPixelAddress(0, 0, 0, first);
  std::int32_t centreSum = 0;
  for (std::int32_t y = 0; y < neutral.height; ++y) {
    const orvPixel_t *row = first + y * lineStep;
    for (std::int32_t x = 0; x < neutral.width; ++x) {
      const std::int16_t v = row[x * pixelStep];
      std::int32_t bin = v / scale;
      // Values outside the histogram are counted in its end bins, so the total stays equal to the
      // number of pixels. With 100 bins and a scale of 10, a value of 1234 falls in bin 123 and is
      // counted in bin 99.
      bin = bin < 0 ? 0 : bin > size - 1 ? size - 1 : bin;
      ++histogram.bins[static_cast<std::size_t>(bin)];
      ++histogram.total;
      // Picks the middle of the frame, both edges included: for a width of 100, e is 25 and the
      // columns are 25 to 75.
      if (x >= e && x <= 3 * e && y >= f && y <= 3 * f) {
        if (v > results.region5NeuMax) results.region5NeuMax = v;
        centreSum += v;
      }
    }
  }
  results.region5NeuAvg = static_cast<std::int16_t>(centreSum / (4 * e * f));
  results.cumDen10Pred = orv_lighting_adjust_capability_impl::percentileEdge(histogram, 10);
  results.frameNeuMax = orv_lighting_adjust_capability_impl::percentileEdge(histogram, params.cumDenFrameMax);
  results.contrast = static_cast<std::int16_t>(results.frameNeuMax - results.cumDen10Pred);
  // tanh keeps the factor between -1 and 1 however far the centre maximum lies above the average.
  // A difference of 500 with a scalar of 2 gives tanh(1), about 0.762.
  const double t = std::tanh(static_cast<double>(results.region5NeuMax - results.region5NeuAvg) *
                             static_cast<double>(params.backlitScalar) * static_cast<double>(0.001f));
  results.ht5x5a_8 = static_cast<float>(t);
  // Uses the double, not the rounded float stored above. With a contrast of 800 the example gives
  // about 609.3; a coefficient of 0.5 and an offset of 10 then make 314.6, which the cast below
  // cuts to 314.
  const double q = t * results.contrast;
  results.cont_ht5x5a = static_cast<float>(q);
  results.biasBL = static_cast<std::int32_t>(q * params.backlitCoeff + params.backlitOffset);
  results.biasFL = static_cast<std::int32_t>(q * params.frontlitCoeff + params.frontlitOffset);
  return orvNoError;
}

OrvErrorPtr OrvLightingAdjustCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvLightingAdjustCapabilityImpl::export";
  // Emptied before any work, so a failed export does not leave the caller with an earlier pack.
  pack = OrvCapabilityParameterPackPtr();
  return orvGuard({function, kOrvLightingAdjustCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    constexpr std::int32_t kEntries = 4096;
    std::vector<std::int16_t> table(3 * kEntries);
    const std::int16_t shifts[3] = {results.outputRedShift, results.outputGreenShift, results.outputBlueShift};
    for (std::int32_t band = 0; band < 3; ++band) {
      bool clamped = false;
      for (std::int32_t i = 0; i < kEntries; ++i) {
        std::int16_t value = static_cast<std::int16_t>(shifts[band] + i);
        // The flag keeps the rest of the band at 4095 once the limit is passed. A shift of 30000
        // is clamped at entry 0; from entry 2768 on, the 16-bit sum would turn negative and slip
        // under the comparison alone.
        if (clamped || value > 4095) {
          clamped = true;
          value = 4095;
        }
        // The bands lie one after another: entry 5 of the third band is at 2 * 4096 + 5 = 8197.
        table[static_cast<std::size_t>(band * kEntries + i)] = value;
      }
    }
    return orvExportLut("lighting", "lighting", kEntries, 3, table.data(), function,
                        kOrvLightingAdjustCapabilityImplFile, pack);
  });
}
