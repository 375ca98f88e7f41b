/*
 * Turns a colour frame into a plane of region numbers. Each pixel's colour is reduced to three
 * bins, which look up a likelihood either in the 3-D table or as a product of one-dimensional
 * tables. The likelihoods are then thresholded into a mask, which is smoothed and perhaps grown
 * before it is copied out or labelled. Each step works on the result of the one before, so their
 * order matters.
 */
#include "sRGBSkinRegionDetection.h"

#include "EdgeValleyThreshold.h"
#include "FilterSmallRegions.h"
#include "GrowProbability.h"
#include "IemError.h"
#include "LabelPlane.h"
#include "MajorityFilter.h"
#include "reportSkinTableFailure.h"
#include "iemConvert.h"

namespace skin_region_detection {

// The bin 0 .. 31 of an axis value: its distance above the offset in bins
// of the scale (rounded to single precision), truncated.
short binOf(std::int32_t value, std::int16_t offset, double scale) {
  const std::int32_t above = value - offset;
  if (above < 0) return 0;
  const float quotient = static_cast<float>(above) / static_cast<float>(scale);
  // Value 300 with offset 100 and scale 10 gives bin 20. The negated test also catches a quotient
  // that is infinite or not a number, as from scale 0, before the cast to short.
  if (!(quotient < 31.0f)) return 31;
  return static_cast<short>(quotient);
}

}  // namespace skin_region_detection

IemTPlane<short> sRGBSkinRegionDetection::skinLikelihood(const IemImage &input, const Iem3DLut &lut,
                                                         const Settings &s) {
  const IemTPlane<short> red(input.getPlane(0)), green(input.getPlane(1)), blue(input.getPlane(2));
  const std::int32_t rows = input.getRows(), cols = input.getCols();
  IemImage bins(IemShort, 3, rows, cols);
  // These handles must share the samples of `bins`: the bins are written through them, but the 3-D
  // table reads `bins`.
  IemTPlane<short> lb(bins.getPlane(0)), sb(bins.getPlane(1)), tb(bins.getPlane(2));
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j) {
      // A pixel of 200, 150, 100 gives the axis values 450, 100 and 0; any grey pixel gives 0 on
      // the last two.
      const std::int32_t r = red.getRow(i)[j], g = green.getRow(i)[j], b = blue.getRow(i)[j];
      lb.getRow(i)[j] = skin_region_detection::binOf(r + g + b, s.loff, s.lscale);
      sb.getRow(i)[j] = skin_region_detection::binOf(r - b, s.soff, s.sscale);
      tb.getRow(i)[j] = skin_region_detection::binOf(2 * g - r - b, s.toff, s.tscale);
    }
  if (!s.oneDTable) {
    try {
      return IemTPlane<short>(lut.apply(bins).getPlane(0));
    } catch (...) {
      reportSkinTableFailure();
      throw;
    }
  }

  if (s.lCondProb == nullptr || s.sCondProb == nullptr || s.tCondProb == nullptr)
    throw IemError(IemErrEmptyObject, "sRGBSkinRegionDetection: no probability tables", "sdSkinDetection",
                   __LINE__);
  IemTPlane<float> scaled(rows, cols);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j) {
      // Factors of 0.5, 0.4 and 0.5 give 0.1, stored as 25.5 before the conversion to short. With
      // `stOnly` the third factor is left out.
      double p = s.tCondProb[tb.getRow(i)[j]] * s.sCondProb[sb.getRow(i)[j]];
      if (!s.stOnly) p *= s.lCondProb[lb.getRow(i)[j]];
      if (p < 0.001) p = 0;
      scaled.getRow(i)[j] = static_cast<float>(p) * 255.0f;
    }
  return IemTPlane<short>(iemConvert(scaled, IemShort));
}

sRGBSkinRegionDetection::sRGBSkinRegionDetection(const IemImage &input, IemTPlane<short> &regions,
                                                 IemPlane &likelihood, std::int32_t *threshold, const Iem3DLut &lut,
                                                 const Settings &s, DebugHandler *debug,
                                                 const std::string &frameName) {
  const IemTPlane<short> skinProbability = skinLikelihood(input, lut, s);
  const std::int32_t rows = skinProbability.getRows(), cols = skinProbability.getCols();
  // Checked before `likelihood` is assigned, so a mismatch leaves the caller's planes unchanged.
  if (regions.getRows() != rows || regions.getCols() != cols)
    throw IemError(IemErrDimensionMismatch, "sRGBSkinRegionDetection", "sdSkinDetection", __LINE__);
  likelihood = skinProbability;
  if (s.writeIntermediateImages && debug != nullptr)
    debug->writePlane(skinProbability, (frameName + ".skinprob").c_str());

  std::int32_t t = 0;
  const IemTPlane<unsigned char> skin = EdgeValleyThreshold(skinProbability, s.useAdvanced != 0, t);
  if (threshold != nullptr) *threshold = t;
  IemTPlane<short> mask(iemConvert(skin, IemShort));
  MajorityFilter(mask);
  // Growing needs the 3-D path and a threshold strictly between 0 and 1; a setting of 0 or 1 turns
  // it off.
  if (!s.oneDTable && s.growThreshold > 0 && s.growThreshold < 1)
    mask = GrowProbability(mask, IemImage(skinProbability), 3, s.growThreshold);

  if (!s.useAdvanced) {
    for (std::int32_t i = 0; i < rows; ++i)
      for (std::int32_t j = 0; j < cols; ++j) regions.getRow(i)[j] = mask.getRow(i)[j];
    return;
  }
  const IemTPlane<float> maskValues(iemConvert(mask, IemFloat));
  const LabelPlane<float> labelling(maskValues, 8, nullptr, true, true);
  IemTPlane<short> labels(iemConvert(labelling.getLabels(), IemShort));
  FilterSmallRegions(labels, static_cast<float>(s.regionThreshold));
  // The mask test keeps any number the labelling gave to areas of zero mask out of `regions`.
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j)
      regions.getRow(i)[j] = mask.getRow(i)[j] != 0 ? labels.getRow(i)[j] : short(0);
}
