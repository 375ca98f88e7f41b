// The dye-fade kernel over signed 16-bit RGB images of 12-bit codes. It
// restores faded material in four table-driven steps, in place on the
// output buffer:
//   1. per channel, a linear map (code / 16 times a slope plus an
//      intercept, on an 8-bit scale), above a threshold a cubic vari-curve;
//   2. per channel, slope and offset (only when mxbModifierValue is
//      exactly 1.0);
//   3. either a neutral tone curve whose colour gain follows the curve's
//      slope, or one gamma curve for all channels;
//   4. a saturation matrix whose colour differences come from a Gaussian
//      low-passed copy of the image (off for satMatrixCoeff <= 0).
// The pixel loops work in 14-bit fixed point (16384 is 1.0) and clamp
// through a 65536-entry table instead of branches. Tables indexed by a
// sample hold 4096 entries even for a smaller maxValue, their entries past
// maxValue repeating the one at maxValue. Whole images only.
#pragma once

#include <cstdint>
#include <vector>

#include "ImaDyefadeOpBase.h"
#include "ImaOutputInfo.h"
#include "ImaRectBuffer.h"

class ImaI16DyefadeOp : public ImaDyefadeOpBase {
 public:
  ImaI16DyefadeOp(const DroskSmartPtr<Ima2DImage> &image, const ImaDyefadeParams &params);
  ~ImaI16DyefadeOp() override;

  // The input's organisation over (0, 0, W, H); 603 "This op only works
  // with I16 data." and 414 "This op only works with 3 band data.".
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // The whole image into the 3-band buffer at (0, 0, W, H). Refused
  // before anything is written: 719 for the values, 203 for band counts or
  // a partial rectangle.
  void genRect(ImaRectBuffer &buffer, int n) override;
  // Only a buffer of the described organisation and of the image's size.
  bool acceptsBuffer(const ImaRectBuffer &buffer, int n) override;
  bool producesWholeImageOnly() const override { return true; }

  // The tables, the clamp table filled.
  virtual void allocateTables();
  // The steps, each over all samples of the 3-band buffer, in place.
  virtual void applyAutoCurves(ImaRectBuffer &buffer);
  virtual void applySlopeOffset(ImaRectBuffer &buffer);
  virtual void applyNeutralGamma(ImaRectBuffer &buffer);
  virtual void applyNeutralPlusSat(ImaRectBuffer &buffer);
  virtual void applySaturationMatrix(ImaRectBuffer &buffer);

  // The clamp table's value for v taken as a signed 16-bit value, a value
  // beyond 16 bits held at its end: 0 below 0, maxValue from maxValue up.
  std::int16_t clamped(std::int32_t v) const;
  // The tone curve of the neutral-plus-saturation step (maxValue + 1
  // entries, not clamped), filled by applyNeutralPlusSat.
  const std::vector<std::int16_t> &toneTable() const { return tone; }

 protected:
  std::vector<std::int16_t> tone;
  std::vector<std::int16_t> clamp;
  std::vector<std::int16_t> red;  // also the neutral table
  std::vector<std::int16_t> green;
  std::vector<std::int16_t> blue;
  std::vector<std::int16_t> autoRed;
  std::vector<std::int16_t> autoGreen;
  std::vector<std::int16_t> autoBlue;
  std::vector<std::int32_t> gain;
};
