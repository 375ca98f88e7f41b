/*
 * Turns a frame, or two ready histograms, into tone metrics and a triage decision. For a frame the
 * path is neutral plane, luminance histogram, Laplacian, smoothed Laplacian histogram, knee, edge
 * threshold and edge histogram; both forms then share calcMetrics and the decision tree. The steps
 * communicate through the member buffers and m_results, so their order matters: allocateMemory
 * zeroes the record and sizes the buffers before anything is stored. The record holds raw pointers
 * into the vectors, and showBuffers renews them after the buffers are allocated or released. The
 * Dei tree is walked separately, on the metrics left by the last analysis.
 */
#include "OrvToneHelperCapabilityImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "OrvHistogram.h"
#include "OrvInitializeMapping.h"
#include "OrvSceneContext.h"
#include "OrvToneHelperDpi.h"
#include "cnaFindKnee.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvSmoothGaussian.h"
#include "orvToneHelperMapping.h"
#include "orvWarning.h"

namespace orv_tone_helper_capability_impl {

const char *const kOrvToneHelperCapabilityImplFile = "src\\libToneHelper.orvane\\OrvToneHelperCapabilityImpl";

OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvToneHelperCapabilityImplFile, line);
}

// An error's description on one line, for a warning.
std::string oneLine(const OrvErrorPtr &error) {
  // A null error gives an empty text.
  std::string text = error ? error->getMessage() : "";
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Gives back a buffer's memory, not only its contents.
template <class T>
void release(std::vector<T> &buffer) {
  // Clearing would keep the capacity; swapping with an empty temporary lets the temporary's
  // destructor free the storage.
  std::vector<T>().swap(buffer);
}

template <class T>
T *dataOf(std::vector<T> &buffer) {
  // data() of an empty vector need not be null, so emptiness is tested to make the result record
  // show a plain null.
  return buffer.empty() ? nullptr : buffer.data();
}

// A one-band 12-bit view of `samples`, width × height without gaps.
OrvImageData planeOf(std::int16_t *samples, std::int32_t width, std::int32_t height) {
  OrvImageData plane;
  plane.layout = ORV_PIXEL_INTERLEAVED;
  plane.packing = ORV_SINGLE_16;
  plane.width = width;
  plane.height = height;
  plane.nBands = 1;
  plane.bitsPerPixel = 12;
  plane.image = samples;
  return plane;
}

// trunc(x + 0.5) as an integer.
std::int32_t roundHalfUp(double value) {
  const double rounded = std::trunc(value + 0.5);
  // Converting a double outside the 32-bit range to an integer is undefined, so such values
  // saturate. The condition is negated so that a value that is not a number lands here as well; it
  // compares false with 0 and gives the lowest integer. An ordinary 2.5 gives 3.
  if (!(rounded > -2147483648.0 && rounded < 2147483647.0)) return rounded > 0 ? 2147483647 : -2147483647 - 1;
  return static_cast<std::int32_t>(rounded);
}

}  // namespace orv_tone_helper_capability_impl

namespace impl_here = orv_tone_helper_capability_impl;

OrvToneHelperCapabilityImpl::OrvToneHelperCapabilityImpl(OrvScenePtr scene, const std::string &,
                                                         const OrvToneHelperParams *params)
    : m_results(OrvToneHelperResults::zeroed()) {
  const char *const function = "OrvToneHelperCapabilityImpl::OrvToneHelperCapabilityImpl";
  // A constructor returns nothing, so the outcome of the whole set-up is kept as the object's
  // status.
  setStatus(orvGuard({function, impl_here::kOrvToneHelperCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (params != nullptr) {
      m_params = *params;
    } else {
      if (!scene || scene->getOwningOrder() == nullptr)
        return impl_here::fail(1, function, "Scene does not belong to an order.", __LINE__);
      OrvSceneContextPtr context;
      if (OrvErrorPtr error = scene->getSceneContext(context); error != orvNoError) return error;
      OrvToneHelperDpi dpi;
      OrvToneHelperMapping &mapping = orvToneHelperMapping();
      const OrvErrorPtr selected =
          context ? OrvInitializeMapping<OrvToneHelperDpi>::selectDpi(context, mapping.mappingKeySelector,
                                                                       mapping.mappingLock, dpi)
                  : impl_here::fail(1, function, "The scene has no context.", __LINE__);
      // Only a failed selection is softened to a warning. A scene without an order, or a failing
      // getSceneContext, has already returned its error above.
      if (selected == orvNoError) {
        m_params = dpi.params;
      } else {
        // The scene goes on with the defaults; say so, so that a missing
        // or broken tone-helper folder does not pass unnoticed.
        orvWarning("the tone helper found no parameter file for the scene and uses its defaults: " +
                   impl_here::oneLine(selected));
        m_params = OrvToneHelperDpi().params;
      }
    }
    // Runs for passed, selected and default parameters alike, so each source has to meet the same
    // ranges.
    if (const std::int32_t field = checkParameters(); field != 0) return badField(function, field);
    return orvNoError;
  }));
}

OrvToneHelperCapabilityImpl::~OrvToneHelperCapabilityImpl() = default;

std::int32_t OrvToneHelperCapabilityImpl::checkParameters() const {
  // Written so that a value that is not a number passes every bound.
  const auto outside = [](float value, double low, double high) { return value < low || value > high; };
  const OrvToneHelperParams &p = m_params;
  if (p.maxValue < 0) return 1;
  if (outside(p.thresholdMultiplier, 1.0, 2.0)) return 2;
  // The upper bound is the float 0.999f widened to double, the same conversion the parameter
  // undergoes. Against the double literal 0.999 a parameter of exactly 0.999f would compare as
  // greater and be refused.
  if (outside(p.thresholdReductionFactor, 0.5, static_cast<double>(0.999f))) return 3;
  if (p.minEdgeThreshold < 0) return 4;
  if (outside(p.minEdgeRatio, 0.0, 1.0)) return 5;
  if (outside(p.smoothingSizeFactor, 1.0, 10.0)) return 6;
  if (outside(p.smoothingSigma, 1.0, 50.0)) return 7;
  return 0;
}

OrvErrorPtr OrvToneHelperCapabilityImpl::badField(const char *function, std::int32_t field) const {
  return impl_here::fail(105, function,
                         "Bad field(#" + std::to_string(field) + ") in OrvToneHelperParams structure!", __LINE__);
}

// Derives the kernel's half width from sigma times the size factor: 4.0 × 2.5 gives 10, hence a
// kernel of 2 × 10 + 1 = 21 entries and a histogram padded by 10 on each side. allocateMemory and
// analyzeImage both call this, so the buffer sizes and the smoothing agree as long as m_params
// does not change between them.
std::int32_t OrvToneHelperCapabilityImpl::halfWidth() const {
  // A value that is not a number passes the check; it smooths with none.
  const double width = static_cast<double>(m_params.smoothingSigma) * m_params.smoothingSizeFactor;
  // Only a value that is not a number differs from itself; it takes the 0 branch.
  return width == width ? std::max(0, impl_here::roundHalfUp(width)) : 0;
}

// Sizes the histograms and the table from maxValue, so 4095 gives 4096 entries, one for each value
// from 0. Sizes below 1 mean there is no frame, and the planes and smoothing buffers then stay as
// they were, which is empty after freeMemory.
OrvErrorPtr OrvToneHelperCapabilityImpl::allocateMemory(std::int32_t width, std::int32_t height) {
  m_results = OrvToneHelperResults::zeroed();
  const std::size_t n = static_cast<std::size_t>(m_params.maxValue) + 1;
  try {
    if (width >= 1 && height >= 1) {
      // Widened before multiplying: 50000 × 50000 is 2500000000, beyond 32 bits, and must be seen
      // as too large and not wrap. The exception thrown for it shares the handler for real
      // allocation failures.
      const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
      // The pixel count is a 32-bit field.
      if (pixels > std::numeric_limits<std::int32_t>::max()) throw std::bad_alloc();
      const auto h = static_cast<std::size_t>(halfWidth());
      neutralPlane.assign(static_cast<std::size_t>(pixels), 0);
      laplacianPlane.assign(static_cast<std::size_t>(pixels), 0);
      paddedHistogram.assign(n + 2 * h, 0.0f);
      gaussianKernel.assign(2 * h + 1, 0.0f);
      smoothedHistogram.assign(n, 0.0f);
      magnitudeCounts.assign(kMagnitudes, 0);
    }
    luminanceHist.assign(n, 0);
    edgeHist.assign(n, 0);
    // Needed without a frame too, because calcMetrics remaps histograms into it.
    edgeMagnitudeHist.assign(n, 0);
    toneLut.assign(n, 0);
  } catch (...) {
    // An allocation may fail halfway, so the buffers already obtained are released and the
    // record's pointers go back to null.
    freeMemory();
    return impl_here::fail(202, "OrvToneHelperCapabilityImpl::allocateMemory", "Failed in 'new'.", __LINE__);
  }
  showBuffers();
  return orvNoError;
}

// Assigning or releasing a vector can move or end its storage, which would leave the record's
// pointers dangling. This has to run after each such change.
void OrvToneHelperCapabilityImpl::showBuffers() {
  m_results.neutralPlane = impl_here::dataOf(neutralPlane);
  m_results.laplacianPlane = impl_here::dataOf(laplacianPlane);
  m_results.paddedHistogram = impl_here::dataOf(paddedHistogram);
  m_results.gaussianKernel = impl_here::dataOf(gaussianKernel);
  m_results.smoothedHistogram = impl_here::dataOf(smoothedHistogram);
  m_results.LuminanceHist = impl_here::dataOf(luminanceHist);
  m_results.EdgeHist = impl_here::dataOf(edgeHist);
  m_results.edgeMagnitudeHist = impl_here::dataOf(edgeMagnitudeHist);
  m_results.ToneLut = impl_here::dataOf(toneLut);
  // Follows the luminance histogram, so it falls to 0 once freeMemory has released that buffer.
  m_results.nEntries = static_cast<std::int32_t>(luminanceHist.size());
}

// Leaves the luminance histogram, the edge histogram and the tone table alone, so the record still
// points at them after an analysis that does not keep its work buffers.
void OrvToneHelperCapabilityImpl::freeWorkMemory() {
  impl_here::release(neutralPlane);
  impl_here::release(laplacianPlane);
  impl_here::release(paddedHistogram);
  impl_here::release(gaussianKernel);
  impl_here::release(edgeMagnitudeHist);
  impl_here::release(smoothedHistogram);
  impl_here::release(magnitudeCounts);
  showBuffers();
}

void OrvToneHelperCapabilityImpl::freeMemory() {
  freeWorkMemory();
  impl_here::release(luminanceHist);
  impl_here::release(edgeHist);
  impl_here::release(toneLut);
  showBuffers();
}

OrvErrorPtr OrvToneHelperCapabilityImpl::analyze(const OrvImageData &image, const float *exposureLevel,
                                                 const std::int16_t *lut, bool keepBuffers) {
  const char *const function = "OrvToneHelperCapabilityImpl::analyze";
  return orvGuard({function, impl_here::kOrvToneHelperCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // m_params is a public member and may have changed since construction, so it is checked again
    // before it sizes buffers.
    if (const std::int32_t field = checkParameters(); field != 0) return badField(function, field);
    if (lut == nullptr) return impl_here::fail(105, function, "The tone look-up table is NULL.", __LINE__);
    // The old buffers go before the table is copied, so lut must not be the ToneLut pointer of
    // this object's own results.
    freeMemory();
    if (OrvErrorPtr error = allocateMemory(image.width, image.height); error != orvNoError) return error;
    // Has to follow allocateMemory, which zeroes the whole record.
    m_results.expLevel = exposureLevel != nullptr ? *exposureLevel : 0.0f;
    if (OrvErrorPtr error = analyzeImage(image); error != orvNoError) {
      freeMemory();
      return error;
    }
    // Reads maxValue + 1 entries from the caller. The copy must be in place before calcMetrics,
    // which works from the member and not from the argument.
    std::copy(lut, lut + toneLut.size(), toneLut.begin());
    // A threshold under the minimum means too few pixels had a strong enough Laplacian, or the
    // knee itself was that low. The metrics then stay as allocateMemory set them, and the outcome
    // is fixed without walking the tree.
    if (m_results.threshold >= m_params.minEdgeThreshold) {
      if (OrvErrorPtr error = calcMetrics(); error != orvNoError) return error;
      if (OrvErrorPtr error = evaluateDecisionTree(); error != orvNoError) return error;
    } else {
      m_results.aggressiveness = ORV_LOW_TONE_AGGRESSIVENESS;
      m_results.triageResult = ORV_TONE_TRIAGE_NO_FD_EQUIVALENT;
    }
    if (!keepBuffers) freeWorkMemory();
    return orvNoError;
  });
}

OrvErrorPtr OrvToneHelperCapabilityImpl::analyze(const std::int32_t *luminance, const std::int32_t *edges,
                                                 const float *exposureLevel, const std::int16_t *lut,
                                                 bool keepBuffers) {
  const char *const function = "OrvToneHelperCapabilityImpl::analyze";
  return orvGuard({function, impl_here::kOrvToneHelperCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (const std::int32_t field = checkParameters(); field != 0) return badField(function, field);
    if (luminance == nullptr || edges == nullptr || lut == nullptr)
      return impl_here::fail(105, function, "A histogram or the tone look-up table is NULL.", __LINE__);
    // The inputs are read only after this release, so they must not be pointers taken from this
    // object's own results.
    freeMemory();
    // Negative sizes request no planes and no smoothing buffers.
    if (OrvErrorPtr error = allocateMemory(-1, -1); error != orvNoError) return error;
    m_results.expLevel = exposureLevel != nullptr ? *exposureLevel : 0.0f;
    std::copy(luminance, luminance + luminanceHist.size(), luminanceHist.begin());
    std::copy(edges, edges + edgeHist.size(), edgeHist.begin());
    std::copy(lut, lut + toneLut.size(), toneLut.begin());
    // With the edge histogram supplied there is no threshold to search or test, so the metrics and
    // the tree always follow here.
    if (OrvErrorPtr error = calcMetrics(); error != orvNoError) return error;
    if (OrvErrorPtr error = evaluateDecisionTree(); error != orvNoError) return error;
    if (!keepBuffers) freeWorkMemory();
    return orvNoError;
  });
}

// Fills the luminance and edge histograms from the frame and leaves the chosen threshold in the
// record. allocateMemory must already have run for the same width and height, since every step
// writes into its buffers.
OrvErrorPtr OrvToneHelperCapabilityImpl::analyzeImage(const OrvImageData &image) {
  const std::int32_t width = image.width, height = image.height;
  const std::int32_t maxValue = m_params.maxValue;
  const std::int32_t n = maxValue + 1;
  // A record with sizes that no frame has gets no buffers and fails below;
  // its product must not overflow first.
  m_results.pixelCnt = static_cast<std::int32_t>(static_cast<std::int64_t>(width) * height);

  OrvImageData neutral = impl_here::planeOf(impl_here::dataOf(neutralPlane), width, height);
  if (OrvErrorPtr error = const_cast<OrvImageData &>(image).calcUspaceNeutral(neutral); error != orvNoError)
    return error;
  // The inner pixels only: the border has no Laplacian.
  const std::int32_t inner[4] = {1, height - 2, width - 2, 1};
  // The histogram rents the member's bins, so counting fills luminanceHist directly and the
  // destructor leaves it alone. For a 6 × 5 frame the rectangle is columns 1 to 4 and rows 1 to 3,
  // the same 12 pixels that get a Laplacian.
  OrvHistogram luminance(n, luminanceHist.data(), 0, maxValue);
  if (OrvErrorPtr error = luminance.calcHistogram(0, maxValue, neutral, 0, inner); error != orvNoError) return error;

  calcLaplacian(width, height);
  // Centres the bins on zero: with maxValue 4095 they cover -2048 to 2047, and a Laplacian of 0
  // falls in bin n / 2 = 2048. Signed values outside that span are not counted.
  const std::int32_t lowest = -(n / 2), highest = n - n / 2 - 1;
  // The plane is two smaller each way because calcLaplacian writes the inner pixels without gaps.
  const OrvImageData laplacian = impl_here::planeOf(laplacianPlane.data(), width - 2, height - 2);
  OrvHistogram magnitudes(n, edgeMagnitudeHist.data(), lowest, highest);
  if (OrvErrorPtr error = magnitudes.calcHistogram(lowest, highest, laplacian, 0, nullptr); error != orvNoError)
    return error;

  // The counts are copied as floats and then smoothed in place, with the padded buffer as the work
  // area, so the integer counts stay unsmoothed.
  std::copy(edgeMagnitudeHist.begin(), edgeMagnitudeHist.end(), smoothedHistogram.begin());
  orvSmoothGaussian(smoothedHistogram.data(), n, m_params.smoothingSigma, halfWidth(), gaussianKernel.data(),
                    paddedHistogram.data(), smoothedHistogram.data());
  // The search starts one bin above zero and so uses only the positive half of the histogram.
  // Subtracting n / 2 turns the bin index back into a Laplacian value: bin 2100 of 4096 becomes
  // 52.
  const std::int32_t knee = cnaFindKnee(smoothedHistogram.data(), n / 2 + 1, maxValue - 2);
  searchThreshold(width, height, knee - n / 2);
  return orvNoError;
}

// Takes the four direct neighbours less four times the centre, so a flat area gives 0 and a pixel
// of 90 among neighbours of 100 gives 40. The loops leave out the outermost rows and columns,
// whose neighbours would lie outside the plane.
void OrvToneHelperCapabilityImpl::calcLaplacian(std::int32_t width, std::int32_t height) {
  const std::int16_t *const plane = neutralPlane.data();
  std::int16_t *out = laplacianPlane.data();
  for (std::int32_t y = 1; y < height - 1; ++y)
    for (std::int32_t x = 1; x < width - 1; ++x) {
      const std::int16_t *const at = plane + static_cast<std::ptrdiff_t>(y) * width + x;
      // 16-bit arithmetic: the sum wraps as the samples' type does.
      *out++ = static_cast<std::int16_t>(at[-1] + at[-width] + at[width] + at[1] - 4 * at[0]);
    }
}

// Lowers a threshold from the knee until enough pixels lie beyond it, then builds the edge
// histogram for that threshold. A knee of 40 with multiplier 1.5 starts at 60, and a reduction
// factor of 0.9 continues with 54, 49 and 44. It ends at the first value with enough edges, or
// gives up when the next one would fall below minEdgeThreshold.
void OrvToneHelperCapabilityImpl::searchThreshold(std::int32_t width, std::int32_t height, std::int32_t kneeValue) {
  const OrvToneHelperParams &p = m_params;
  const std::int32_t innerWidth = width - 2, innerHeight = height - 2;
  // Each pass counts the pixels whose Laplacian lies beyond ±t and whose
  // grey has a bin. Those counts for every t come from one count of the
  // Laplacians' magnitudes, so the passes cost nothing per pixel; the
  // edge histogram is filled once, for the last pass's threshold.
  std::fill(magnitudeCounts.begin(), magnitudeCounts.end(), 0);
  // Both the counting and the filling pass go through this visitor, so they see the same pixels.
  // The Laplacian pointer advances even for a pixel that is skipped; otherwise it would lose step
  // with the grey row, which still has its border columns.
  const auto eachEdgeCandidate = [&](auto &&visit) {
    const std::int16_t *laplacian = laplacianPlane.data();
    for (std::int32_t y = 1; y <= innerHeight; ++y) {
      const std::int16_t *const row = neutralPlane.data() + static_cast<std::ptrdiff_t>(y) * width;
      for (std::int32_t x = 1; x <= innerWidth; ++x) {
        const std::int32_t value = *laplacian++;
        // An edge pixel whose grey lies outside the histogram has no bin.
        const std::int32_t grey = row[x];
        // The sign is dropped in 32 bits, where -32768 becomes 32768. That is the largest index
        // used and the reason the count table has 32769 entries.
        if (grey >= 0 && grey <= p.maxValue) visit(value < 0 ? -value : value, grey);
      }
    }
  };
  eachEdgeCandidate([&](std::int32_t magnitude, std::int32_t) { ++magnitudeCounts[static_cast<std::size_t>(magnitude)]; });
  // beyond[m]: the candidates whose magnitude is above m.
  std::int64_t above = 0;
  // Runs from the top down and stores the sum before adding the entry's own count, so the bound is
  // exclusive: counts 5, 3, 2 become 5, 2, 0, and above ends as the total, 10.
  for (std::size_t m = magnitudeCounts.size(); m-- > 0;) {
    const std::int64_t here = magnitudeCounts[m];
    magnitudeCounts[m] = above;
    above += here;
  }
  const auto edgesBeyond = [&](std::int32_t t) -> std::int64_t {
    // No magnitude is negative, so every candidate lies beyond a negative threshold; above the
    // table's last entry there are none.
    if (t < 0) return above;
    return t < static_cast<std::int32_t>(magnitudeCounts.size()) ? magnitudeCounts[static_cast<std::size_t>(t)] : 0;
  };

  std::int32_t t = impl_here::roundHalfUp(static_cast<double>(kneeValue) * p.thresholdMultiplier);
  // The share refers to the inner pixels: 1000 × 800 of them at a ratio of 0.01 ask for 8000
  // edges.
  const std::int32_t minEdges =
      impl_here::roundHalfUp(static_cast<double>(innerWidth) * innerHeight * p.minEdgeRatio);
  // Remembers the last threshold really tested. When the search gives up, the record holds the
  // next, lower value instead, and the edge histogram must not be built from that one.
  std::int32_t passThreshold = t;
  for (;;) {
    passThreshold = t;
    m_results.threshold = t;
    if (edgesBeyond(t) >= minEdges) break;
    std::int32_t k = impl_here::roundHalfUp(static_cast<double>(t) * p.thresholdReductionFactor);
    // Rounding can stall the descent: 4 × 0.9 = 3.6 rounds back to 4. Stepping down by one in that
    // case makes the threshold fall on each pass, so the loop ends.
    if (k >= t) k = t - 1;
    // Storing the value below the minimum is what tells analyze to skip the metrics and the tree;
    // the node of -1 marks that no leaf was reached.
    if (k < p.minEdgeThreshold) {
      m_results.threshold = k;
      m_results.terminalNode = -1;
      break;
    }
    t = k;
  }
  std::fill(edgeHist.begin(), edgeHist.end(), 0);
  eachEdgeCandidate([&](std::int32_t magnitude, std::int32_t grey) {
    // Strictly greater, as in the count table, so the histogram's total equals
    // edgesBeyond(passThreshold).
    if (magnitude > passThreshold) ++edgeHist[static_cast<std::size_t>(grey)];
  });
}

OrvErrorPtr OrvToneHelperCapabilityImpl::calcMetrics() {
  // The luminance histogram is measured first and the edge histogram second, both against the same
  // tone table, and each fills its own metrics record.
  if (OrvErrorPtr error = calcMetrics(luminanceHist.data(), m_results.lumData); error != orvNoError) return error;
  return calcMetrics(edgeHist.data(), m_results.edgeData);
}

OrvErrorPtr OrvToneHelperCapabilityImpl::calcMetrics(std::int32_t *histogram, OrvToneHelperMetrics &m) {
  const std::int32_t maxValue = m_params.maxValue;
  const std::int32_t n = maxValue + 1;
  const OrvHistogram measured(n, histogram, 0, maxValue);
  // Limits of 0 and 0 are not rising, which selects the whole range.
  if (OrvErrorPtr error = measured.calcStats(0, 0, &m.pixelCnt, &m.average, &m.avgDev, &m.stdDev, &m.skew,
                                             &m.kurtosis);
      error != orvNoError)
    return error;
  // Pairs each tone range with a reference to its field, so the loops below write straight into
  // the metrics.
  const struct {
    const OrvToneRange &range;
    float &work;
  } ranges[] = {{m_params.lowToneRange, m.workLow},
                {m_params.midLowToneRange, m.workMidLow},
                {m_params.midHighToneRange, m.workMidHigh},
                {m_params.highToneRange, m.workHigh}};
  std::int64_t inRanges = 0;
  for (const auto &r : ranges) {
    std::int32_t count = 0;
    // A range whose limits do not rise is measured over all values, and pixels in overlapping
    // ranges count once for each range.
    if (OrvErrorPtr error = measured.calcWork(toneLut.data(), r.range.from, r.range.to, &count, &r.work);
        error != orvNoError)
      return error;
    inRanges += count;
  }
  // Ranges without pixels did no work: their zeros stay.
  if (inRanges != 0) {
    // All four works are divided by the common count and not by their own, so they can be added.
    // Works of 200 and 600 from 100 and 300 pixels become 0.5 and 1.5, and their total of 2.0 is
    // the mean shift per counted pixel.
    const float scale = 1.0f / static_cast<float>(inRanges);
    for (const auto &r : ranges) r.work *= scale;
  }
  m.workSumLow = m.workLow + m.workMidLow;
  m.workSumHigh = m.workMidHigh + m.workHigh;
  m.workTotal = m.workSumLow + m.workSumHigh;

  // Reuses the Laplacian histogram's bins as the output, which is possible because the threshold
  // search no longer needs them. Once both calls are done, edgeMagnitudeHist holds the remapped
  // edge histogram and not the Laplacian counts.
  OrvHistogram remapped(n, edgeMagnitudeHist.data(), 0, maxValue);
  if (OrvErrorPtr error = measured.calcDistance(toneLut.data(), 0, 0, remapped, &m.distance, &m.intersection);
      error != orvNoError)
    return error;
  // Makes both sums independent of the frame's size; an empty histogram keeps them undivided to
  // avoid a division by zero.
  if (m.pixelCnt != 0) {
    m.distance /= static_cast<float>(m.pixelCnt);
    m.intersection /= static_cast<float>(m.pixelCnt);
  }
  return orvNoError;
}

double OrvToneHelperCapabilityImpl::metricValue(std::int32_t metric, double current) const {
  // The codes lie end to end: luminance measures from 2, then as many edge measures, then one code
  // for the exposure level. Code 2 is luminance measure 0, and 2 + kMeasures is edge measure 0. A
  // change of kMeasures therefore shifts the edge and exposure codes that stored trees use.
  constexpr std::int32_t kFirstLuminance = 2, kFirstEdge = kFirstLuminance + OrvToneHelperMetrics::kMeasures;
  constexpr std::int32_t kExposure = kFirstEdge + OrvToneHelperMetrics::kMeasures;
  if (metric >= kFirstLuminance && metric < kFirstEdge) return m_results.lumData.measure(metric - kFirstLuminance);
  if (metric >= kFirstEdge && metric < kExposure) return m_results.edgeData.measure(metric - kFirstEdge);
  if (metric == kExposure) return m_results.expLevel;
  // A code outside these blocks leaves the walk's current value unchanged.
  return current;
}

OrvErrorPtr OrvToneHelperCapabilityImpl::evaluateDecisionTree() {
  const OrvDecisionTree &tree = m_params.DecisionTree;
  // The node index that the walk returns is used below without a bounds check, so the tree is
  // verified before it is walked.
  if (OrvErrorPtr error = OrvToneHelperParams::verifyDecisionTree(tree); error != orvNoError) return error;
  const std::int32_t terminal = tree.walk([this](std::int32_t metric, double current) {
    return metricValue(metric, current);
  });
  const std::int32_t value = tree.nodes[static_cast<std::size_t>(terminal)].value;
  m_results.terminalNode = terminal;
  // Leaf values below ORV_TONE_TRIAGE_FD are taken as the triage result itself with low
  // aggressiveness; that value and those above it all give the one FD result with high
  // aggressiveness.
  if (value < ORV_TONE_TRIAGE_FD) {
    m_results.aggressiveness = ORV_LOW_TONE_AGGRESSIVENESS;
    m_results.triageResult = static_cast<OrvToneTriage>(value);
  } else {
    m_results.aggressiveness = ORV_HIGH_TONE_AGGRESSIVENESS;
    m_results.triageResult = ORV_TONE_TRIAGE_FD;
  }
  return orvNoError;
}

// Reads only the metrics and the exposure level in the record, so it still works after the work
// buffers are released. If the tree fails verification, value is left untouched.
OrvErrorPtr OrvToneHelperCapabilityImpl::evaluateDeiDecisionTree(float &value) {
  return orvGuard({"OrvToneHelperCapabilityImpl::evaluateDeiDecisionTree", impl_here::kOrvToneHelperCapabilityImplFile,
                   __LINE__},
                  [&]() -> OrvErrorPtr {
                    const OrvDecisionTree &tree = m_params.DeiDecisionTree;
                    if (OrvErrorPtr error = OrvToneHelperParams::verifyDecisionTree(tree); error != orvNoError)
                      return error;
                    const std::int32_t terminal = tree.walk([this](std::int32_t metric, double current) {
                      return metricValue(metric, current);
                    });
                    m_results.terminalNodeDei = terminal;
                    value = static_cast<float>(tree.nodes[static_cast<std::size_t>(terminal)].value);
                    return orvNoError;
                  });
}

OrvErrorPtr OrvToneHelperCapabilityImpl::getParams(OrvToneHelperParams &params) const {
  params = m_params;
  return orvNoError;
}

OrvErrorPtr OrvToneHelperCapabilityImpl::getResults(OrvToneHelperResults &results) const {
  // The copy refers to this object's buffers and does not own them; its pointers hold only until
  // the next analysis releases them or the object is destroyed.
  results = m_results;
  return orvNoError;
}
