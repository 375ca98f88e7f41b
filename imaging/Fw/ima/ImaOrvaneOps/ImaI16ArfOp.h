// The Arf kernel over signed 16-bit RGB images: the luminance, the tone
// table's change of the smoothed luminance, and that change added to the
// three bands within [minValue, maxValue].
#pragma once

#include <cstdint>

#include "ImaArfOpBase.h"

class ImaI16ArfOp : public ImaArfOpBase {
 public:
  ImaI16ArfOp(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
              const ImaArfParams &params);
  ~ImaI16ArfOp() override;

  // The input's organisation over (0, 0, W, H); 603 "This op only works
  // with I16 data." and 414 "This op only works with 3 band data.".
  bool outputInfo(ImaOutputInfo &info, int n) override;

  // O_j = clamp(O_j + D, minValue, maxValue), the sum wrapping to 16 bits
  // first; D's band j, or its last band. Codes as the base says.
  std::int32_t addToneDifference(DroskSmartPtr<ImaRectBuffer> difference, DroskSmartPtr<ImaRectBuffer> scratch,
                                 DroskSmartPtr<ImaRectBuffer> output) override;
  // D = t[Y] - Y with the table's channel 0; a luminance outside the
  // table's indexes takes its nearest end. -1 without a 16-bit table.
  std::int32_t makeToneDifference(DroskSmartPtr<ImaRectBuffer> luminance,
                                  DroskSmartPtr<ImaRectBuffer> difference) override;
  // Y = (R + G + B + 1) / 3, truncated toward zero.
  std::int32_t makeLuminance(DroskSmartPtr<ImaRectBuffer> source, DroskSmartPtr<ImaRectBuffer> luminance) override;
};
