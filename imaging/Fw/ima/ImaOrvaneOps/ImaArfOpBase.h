// The Arf filter's kernel: a tone table applied through an edge-preserving
// smoothing of the luminance. The luminance is smoothed in place by
// recursive directional passes, each blending a pixel with its already
// smoothed neighbour by a weight that falls where a low-pass guide image
// (block means, a Gaussian, enlarged back) changes steeply; the table's
// change of the smoothed luminance is then added to the three bands. So
// the tone change follows the image's smooth structure while fine detail
// keeps its contrast. Whole images only.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaArfParams.h"
#include "ImaError.h"
#include "ImaImageOp.h"
#include "ImaPlaneView.h"
#include "ImaRectBuffer.h"
#include "Tsc1DLut.h"
#include "TscKernel.h"

class ImaArfOpBase : public ImaImageOp {
 public:
  // Blend weights in 13-bit fixed point (8192 is 1.0) for the guide
  // differences -gmax to gmax; symmetric.
  struct BlurTable {
    explicit BlurTable(std::int32_t gmax);
    // A difference beyond the table takes its end: the guide is only held
    // inside [minValue, maxValue] when a low-pass filter runs.
    std::int32_t at(std::int32_t difference) const;
    std::int32_t gmax;
    std::vector<std::int32_t> weights;
  };

  ImaArfOpBase(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
               const ImaArfParams &params);
  ~ImaArfOpBase() override;

  // Code 1 "No error." or 719 with the first rule broken (a pass's rules
  // prefixed "In pass <i>, "). Never throws.
  static ImaError checkParams(const ImaArfParams &params);
  // The whole image into the 3-band buffer at (0, 0, W, H). Refused before
  // anything is written: 719 for the settings or a missing 16-bit tone
  // table, 203 for band counts or a partial rectangle.
  void genRect(ImaRectBuffer &buffer, int n) override;
  // Only a buffer of the described organisation and of the image's size.
  bool acceptsBuffer(const ImaRectBuffer &buffer, int n) override;
  bool producesWholeImageOnly() const override { return true; }

  // The table of pass i, unless pass i - 1 has the same table settings
  // (its table is then left as it is).
  void buildBlurTable(std::size_t i, BlurTable &table) const;
  // The pass run in place over the luminance, guided by `guide` (same size).
  static void filterPass(const ImaPlaneView<std::int16_t> &guide, const ImaArfPass &pass, const BlurTable &table,
                         const ImaPlaneView<std::int16_t> &luminance);

  // 0; -1 without difference or output; -2 for either not signed 16-bit;
  // -3 for sizes that differ or are not positive, an output of other than
  // 3 bands or a difference of more.
  virtual std::int32_t addToneDifference(DroskSmartPtr<ImaRectBuffer> difference, DroskSmartPtr<ImaRectBuffer> scratch,
                                         DroskSmartPtr<ImaRectBuffer> output) = 0;
  virtual std::int32_t makeToneDifference(DroskSmartPtr<ImaRectBuffer> luminance,
                                          DroskSmartPtr<ImaRectBuffer> difference) = 0;
  virtual std::int32_t makeLuminance(DroskSmartPtr<ImaRectBuffer> source, DroskSmartPtr<ImaRectBuffer> luminance) = 0;

  const ImaArfParams &getParams() const { return params; }

 protected:
  DroskSmartPtr<Ima2DImage> image;
  ConstDroskSmartPtr<Tsc1DLut> toneLut;
  ImaArfParams params;

  // The guide of the W x H luminance: block means, low pass, enlarged; may
  // lie in `scratch` or be the luminance itself.
  DroskSmartPtr<ImaRectBuffer> makeGuide(const DroskSmartPtr<ImaRectBuffer> &luminance,
                                         const DroskSmartPtr<ImaRectBuffer> &scratch, std::int32_t lowPassSize) const;
};
