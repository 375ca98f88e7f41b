/*
 * Turns pairs of sample and residual images into a table of noise sigmas by code-value bin and
 * band. `setup` derives the bin layout, the empty histograms and two look-up tables from the
 * settings, and must have run before anything is counted. `estimateNoise` then clears the
 * histograms, lets `accumulate` count each pair and lets `computeSigmas` turn the counts into
 * sigmas. With masking it does so twice, since the sigmas of the first pass decide which pixels
 * the second one counts. The passes share `results` and overwrite it, so one object serves one run
 * at a time.
 */
#include "Ane.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "IemElement.h"
#include "IemError.h"
#include "aneFilterCorrection.h"
#include "aneRobustSigma.h"

namespace ane_estimator {

// |s - 1| within this is no scaling at all.
constexpr double kUnitScale = 1.1920929e-7;

// The sample and residual planes of one pair must line up sample for
// sample; an empty image is reported as the toolkit reports a missing
// plane.
void checkPair(const IemTImage<short> &x, const IemTImage<short> &r, std::int32_t bands) {
  // An image without a body has no planes, so this is tested before a plane or a size is asked
  // for.
  for (const IemTImage<short> *image : {&x, &r})
    if (image->getBody() == nullptr)
      throw IemError(IemErrDepthMismatch, "Attempt to access plane 0 in a 0-plane image", "Ane", __LINE__);
  // Each plane is held against its partner and against the size of `x`. `accumulate` takes its
  // loop limits from `x` alone and reads through row pointers, so a smaller plane would be read
  // past its end.
  for (std::int32_t b = 0; b < bands; ++b) {
    const IemTPlane<short> &sample = x.getTPlane(b), &residual = r.getTPlane(b);
    if (sample.getRows() != residual.getRows() || sample.getCols() != residual.getCols() ||
        sample.getRows() != x.getRows() || sample.getCols() != x.getCols())
      throw IemError(IemErrDimensionMismatch, "Sample and residual images differ in size.", "Ane", __LINE__);
  }
}

// Runs the body and lets exceptions leave under the name "Ane". An IemError keeps its type and
// message; anything else, such as a failed allocation, becomes an unspecified IemError without its
// own text.
template <class Body>
void rethrowAsAne(Body &&body) {
  try {
    body();
  } catch (const IemError &caught) {
    throw IemError(caught.getErrorType(), caught.message, "Ane", __LINE__);
  } catch (...) {
    throw IemError(IemErrUnspecified, "Caught non-IEM exception.", "Ane", __LINE__);
  }
}

}  // namespace ane_estimator

Ane::Ane() { setup(); }
Ane::Ane(const AneParams &given) { configure(given); }
Ane::~Ane() = default;

// The settings are tested before they are stored, so a refused call leaves the old parameters,
// tables and image count as they were.
void Ane::configure(const AneParams &given) {
  const std::string fault = given.layoutFault();
  if (!fault.empty()) throw IemError(IemErrBadArgument, fault, "Ane", __LINE__);
  params = given;
  setup();
  // `setup` leaves the image count alone, so it is reset here.
  results.nInputImages = 0;
}

void Ane::setup() {
  // The vectors are filled by appending. Without these clears, a second `configure` would put the
  // new layout behind the old one, and the indexes would still reach the old entries.
  results.table.clear();
  results.residualHistograms.clear();
  results.imageHistograms.clear();
  results.maskHistograms.clear();
  // Whole-number division, and the width must be at least 1 because it divides below. Codes 0 to
  // 4095 in 64 bins give a width of 64. In 100 bins they give 40, and the codes from 4000 up,
  // which would fall past bin 99, are held in the last bin.
  params.binWidth = (params.codeValueMax - params.codeValueMin + 1) / params.codeValueBins;
  params.lastBin = params.codeValueBins - 1;
  // The residual range is symmetric with one bin per whole value: a resMax of 100 gives -100 to
  // 100 in 201 bins, with 0 in the middle.
  params.resMin = -params.resMax;
  params.resBins = 2 * params.resMax + 1;
  // Column 0 holds the bin centres, so band b is column 1 + b wherever the table is used.
  results.tableCount = params.nBands + 1;
  for (std::int32_t a = 0; a < results.tableCount; ++a) results.table.emplace_back(params.codeValueBins, 0.0);
  // The centre in whole numbers: with a width of 64 from code 0, bin 2 gets 128 + 32 = 160.
  for (std::int32_t k = 0; k < params.codeValueBins; ++k)
    results.table[0].at(k) = k * params.binWidth + params.binWidth / 2 + params.codeValueMin;
  const auto bins = static_cast<std::uint32_t>(params.codeValueBins);
  for (std::int32_t b = 0; b < params.nBands; ++b) {
    results.imageHistograms.emplace_back(bins, params.codeValueMin, params.codeValueMax);
    results.maskHistograms.emplace_back(bins, params.codeValueMin, params.codeValueMax);
  }
  // One histogram per band and code-value bin, at b * codeValueBins + k. `accumulate` and
  // `computeSigmas` compute the same index, so the order must not change on one side only.
  results.residualHistogramCount = params.nBands * params.codeValueBins;
  for (std::int32_t i = 0; i < results.residualHistogramCount; ++i)
    results.residualHistograms.emplace_back(static_cast<std::uint32_t>(params.resBins), params.resMin, params.resMax);
  results.codeValueMin = params.codeValueMin;
  results.binWidth = params.binWidth;
  results.codeValueBins = params.codeValueBins;
  results.resMin = params.resMin;
  results.resMax = params.resMax;
  results.resBins = params.resBins;
  codeBins.resize(65536);
  histogramBins.resize(65536);
  // Takes the layout from the first image histogram, which needs at least one band. The bands
  // share the same layout, so one look-up table serves them all.
  const IemHistogramData &layout = *results.imageHistograms.front().getBody();
  const std::int32_t last = static_cast<std::int32_t>(layout.binCount) - 1;
  for (std::int32_t v = -32768; v < 32768; ++v) {
    // Values outside the range count in the end bins. Division truncates towards zero, so a value
    // just below codeValueMin gives 0 at once, and one further below gives a negative bin that is
    // raised to 0.
    const std::int32_t bin = (v - params.codeValueMin) / params.binWidth;
    codeBins[static_cast<std::size_t>(v + 32768)] = bin < 0 ? 0 : bin > params.lastBin ? params.lastBin : bin;
    // As the histogram itself places a value.
    const std::int32_t counted = iemTruncateToInt32((v - layout.minValue) / layout.binWidth);
    histogramBins[static_cast<std::size_t>(v + 32768)] = counted < 0 ? 0 : counted > last ? last : counted;
  }
  clearHistograms();
}

// Empties the counts but keeps the layout, so a run can start over without `setup`. The sigma
// table stays, which the masked pass relies on.
void Ane::clearHistograms() {
  for (auto *histograms : {&results.residualHistograms, &results.imageHistograms, &results.maskHistograms})
    for (IemHistogram &histogram : *histograms) histogram.fill(0);
}

// The value must fit in 16 bits, as the shift by 32768 maps exactly -32768 to 32767 onto the
// table.
std::int32_t Ane::binOf(std::int32_t value) const { return codeBins[static_cast<std::size_t>(value + 32768)]; }

// The sigma of the whole bin, without interpolation. It is 0 until `computeSigmas` has run, since
// the table is laid out with zeros.
double Ane::sigmaAt(std::int32_t band, std::int32_t value) const {
  return results.table[static_cast<std::size_t>(1 + band)].get(binOf(value));
}

void Ane::accumulate(const IemTImage<short> &x, const IemTImage<short> &r, const IemTImage<unsigned char> *mask) {
  ane_estimator::checkPair(x, r, params.nBands);
  const std::int32_t rows = x.getRows(), cols = x.getCols();
  for (std::int32_t b = 0; b < params.nBands; ++b) {
    const IemTPlane<short> &samples = x.getTPlane(b), &residuals = r.getTPlane(b);
    const IemTPlane<unsigned char> *marks = mask != nullptr ? &mask->getTPlane(b) : nullptr;
    // The counts are raised through plain pointers with no check on the index. This holds because
    // the look-up tables and the clamp below keep each index within its histogram.
    std::int32_t *const image = results.imageHistograms[static_cast<std::size_t>(b)].getBody()->counts;
    std::int32_t *const masked = results.maskHistograms[static_cast<std::size_t>(b)].getBody()->counts;
    IemHistogram *const residualBase = &results.residualHistograms[static_cast<std::size_t>(b) * params.codeValueBins];
    const std::int32_t lastResidualBin = params.resBins - 1;
    for (std::int32_t y = 0; y < rows; ++y) {
      const short *sampleRow = samples.getRow(y), *residualRow = residuals.getRow(y);
      const unsigned char *markRow = marks != nullptr ? marks->getRow(y) : nullptr;
      for (std::int32_t c = 0; c < cols; ++c) {
        const std::int32_t v = sampleRow[c];
        const std::int32_t histogramBin = histogramBins[static_cast<std::size_t>(v + 32768)];
        // Counted ahead of the mask test, so the image histogram covers all pixels in the masked
        // pass too.
        ++image[histogramBin];
        if (markRow != nullptr && markRow[c] != 1) continue;
        // Residual histograms have one bin per whole residual from resMin.
        std::int32_t bin = residualRow[c] - params.resMin;
        // Large residuals gather in the end bins instead of being dropped. With a resMax of 100, a
        // residual of 250 gives 350 and is held at 200. Each counted pixel thus adds to the sample
        // count that pooling looks at.
        bin = bin < 0 ? 0 : bin > lastResidualBin ? lastResidualBin : bin;
        ++residualBase[binOf(v)].getBody()->counts[bin];
        if (markRow != nullptr) ++masked[histogramBin];
      }
    }
  }
}

void Ane::computeSigmas(double scale, bool correct) {
  const std::int32_t bins = params.codeValueBins;
  // Sums of many 32-bit histograms, hence 64 bits.
  std::vector<std::int64_t> pooled(static_cast<std::size_t>(params.resBins));
  const auto add = [&](std::int32_t band, std::int32_t bin) {
    const std::int32_t *counts = results.residualHistograms[static_cast<std::size_t>(band * bins + bin)].getBody()->counts;
    for (std::size_t i = 0; i < pooled.size(); ++i) pooled[i] += counts[i];
  };
  for (std::int32_t b = 0; b < params.nBands; ++b) {
    for (std::int32_t k = 0; k < bins; ++k) {
      std::fill(pooled.begin(), pooled.end(), 0);
      add(b, k);
      std::int64_t n = 0;
      for (const std::int64_t count : pooled) n += count;
      // Neighbour bins join on both sides, one step at a time, until the
      // pool is wide and full enough or there is nothing left to join.
      for (std::int32_t j = 0; j < params.cWidth || n < params.minSamples; ++j) {
        // With a cWidth of 2, bin 5 takes in bins 4 and 6, then 3 and 7, and goes on to 2 and 8
        // only while it has fewer than minSamples.
        const std::int32_t lower = k - 1 - j, upper = k + 1 + j;
        // Stops only when both sides are used up, so a bin near an edge goes on growing on its
        // other side. Without this, images with fewer than minSamples pixels would keep the loop
        // running for ever. Such bins get their sigma from what there is.
        if (lower < 0 && upper >= bins) break;
        if (lower >= 0) add(b, lower);
        if (upper < bins) add(b, upper);
        n = 0;
        for (const std::int64_t count : pooled) n += count;
      }
      results.table[static_cast<std::size_t>(1 + b)].at(k) =
          aneRobustSigma(pooled.data(), params.resBins, params.alpha);
    }
  }
  // Works on the sigmas before they are scaled, and only for filter mode 0.
  if (correct && params.filterMode == 0 && params.nBands > 0)
    for (std::int32_t b = 0; b < params.nBands; ++b)
      for (std::int32_t k = 0; k < bins; ++k) {
        double &sigma = results.table[static_cast<std::size_t>(1 + b)].at(k);
        sigma = aneFilterCorrection(sigma, params.tau);
      }
  // Starts at column 1 + b, because the bin centres in column 0 are code values and must not be
  // scaled.
  if (std::fabs(scale - 1.0) > ane_estimator::kUnitScale)
    for (std::int32_t b = 0; b < params.nBands; ++b)
      for (std::int32_t k = 0; k < bins; ++k) results.table[static_cast<std::size_t>(1 + b)].at(k) *= scale;
}

void Ane::color_correlation_mask(const IemTImage<short> &x, const IemTImage<short> &r,
                                 IemTImage<unsigned char> &mask) {
  // The marking below writes only ones, so the planes must be zero beforehand. As this precedes
  // the checks, a call that fails on them leaves nothing marked.
  if (mask.getBody() != nullptr)
    for (std::int32_t b = 0; b < mask.getNumPlanes(); ++b) {
      IemTPlane<unsigned char> &plane = mask.getTPlane(b);
      std::fill(plane.getData(), plane.getData() + plane.getNumPixels(), static_cast<unsigned char>(0));
    }
  if (x.getBody() == nullptr || x.getNumPlanes() < 3) std::fputs("color_correlation_mask(): x must have 3 channels\n", stderr);
  // Three bands are used whatever nBands says, and the sigma of band 2 is read from table column
  // 3, so the estimator must be set up for at least three bands.
  ane_estimator::checkPair(x, r, 3);
  if (mask.getBody() == nullptr)
    throw IemError(IemErrDepthMismatch, "Attempt to access plane 0 in a 0-plane image", "Ane", __LINE__);
  const IemTPlane<short> *xs[3] = {&x.getTPlane(0), &x.getTPlane(1), &x.getTPlane(2)};
  const IemTPlane<short> *rs[3] = {&r.getTPlane(0), &r.getTPlane(1), &r.getTPlane(2)};
  IemTPlane<unsigned char> *ms[3] = {&mask.getTPlane(0), &mask.getTPlane(1), &mask.getTPlane(2)};
  const std::int32_t rows = x.getRows(), cols = x.getCols();
  for (IemTPlane<unsigned char> *plane : ms)
    if (plane->getRows() != rows || plane->getCols() != cols)
      throw IemError(IemErrDimensionMismatch, "The mask differs in size from the samples.", "Ane", __LINE__);
  std::int64_t marked = 0;
  for (std::int32_t y = 0; y < rows; ++y) {
    const short *x0 = xs[0]->getRow(y), *x1 = xs[1]->getRow(y), *x2 = xs[2]->getRow(y);
    const short *r0s = rs[0]->getRow(y), *r1s = rs[1]->getRow(y), *r2s = rs[2]->getRow(y);
    unsigned char *m0 = ms[0]->getRow(y), *m1 = ms[1]->getRow(y), *m2 = ms[2]->getRow(y);
    for (std::int32_t c = 0; c < cols; ++c) {
      const double s0 = sigmaAt(0, x0[c]), s1 = sigmaAt(1, x1[c]), s2 = sigmaAt(2, x2[c]);
      // Written as a negated test, so a sigma that is not a number is skipped along with zero. It
      // also keeps the divisions below defined.
      if (!(s0 > 0.0 && s1 > 0.0 && s2 > 0.0)) continue;
      const double r0 = r0s[c], r1 = r1s[c], r2 = r2s[c];
      // The mean of the three pairwise products of residual over sigma. With all sigmas 2,
      // residuals 4, 4, 4 give (4 + 4 + 4) / 3 = 4, a shared detail; 4, -4, 0 give (-4 + 0 + 0) /
      // 3, about -1.33. The sign does not matter to the test that follows.
      const double q = (r1 * r0 / (s0 * s1) + r2 * r0 / (s0 * s2) + r2 * r1 / (s1 * s2)) / 3.0;
      if (!(params.tau >= std::fabs(q))) continue;
      m0[c] = m1[c] = m2[c] = 1;
      ++marked;
    }
  }
  // Multiplied as doubles, so a large image cannot overflow, and an empty area gives 0 instead of
  // a division by zero. The fraction is set anew by each call and describes the last image masked.
  const double all = static_cast<double>(rows) * cols;
  results.maskAreaFraction = all > 0.0 ? static_cast<double>(marked) / all : 0.0;
}

void Ane::estimateNoise(const Images &samples, const Images &residuals) {
  // A run that fails used no images: its partial histograms give no table.
  struct Failed {
    AneResults &results;
    bool done = false;
    ~Failed() {
      if (!done) results.nInputImages = 0;
    }
  } failed{results};
  ane_estimator::rethrowAsAne([&] {
    // Tested before the histograms are cleared: a refused call sets the image count to 0 through
    // the guard, but leaves the earlier table and counts.
    if (samples.empty() || residuals.empty() || samples.size() != residuals.size())
      throw IemError(IemErrBadArgument, "Empty or mismatched sample/residual vectors.", "Ane", __LINE__);
    clearHistograms();
    results.nInputImages = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      accumulate(samples[i], residuals[i], nullptr);
      ++results.nInputImages;
    }
    if (params.useMasking) {
      // Always with the filter correction, whatever the settings say, because the mask divides by
      // these sigmas. It has to come before the clearing, which removes the counts that it is
      // computed from.
      computeSigmas(params.scaleFactor, true);
      clearHistograms();
      for (std::size_t i = 0; i < samples.size(); ++i) {
        IemTImage<unsigned char> mask(3, samples[i].getRows(), samples[i].getCols());
        color_correlation_mask(samples[i], residuals[i], mask);
        accumulate(samples[i], residuals[i], &mask);
      }
    }
    // Computes each sigma afresh from the counts, so the scale of the first pass is not applied a
    // second time.
    computeSigmas(params.scaleFactor, params.correctForFilter);
  });
  // Reached only when nothing was thrown; otherwise the guard resets the image count while the
  // exception passes through.
  failed.done = true;
}

void Ane::getNoiseTable(IemTPlane<float> &out) const {
  ane_estimator::rethrowAsAne([&] {
    if (results.table.empty()) return;
    const std::int32_t rows = params.codeValueBins, cols = static_cast<std::int32_t>(results.table.size());
    IemTPlane<float> plane(rows, cols);
    for (std::int32_t k = 0; k < rows; ++k)
      for (std::int32_t a = 0; a < cols; ++a)
        plane.getRow(k)[a] = static_cast<float>(results.table[static_cast<std::size_t>(a)].get(k));
    // Assigned once the local plane is complete, so an exception on the way leaves the caller's
    // plane untouched.
    out = plane;
  });
}

void Ane::print(std::ostream &stream, std::int32_t level) const {
  params.print(stream, level);
  results.print(stream, level);
}
