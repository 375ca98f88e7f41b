// Citras's kernel over signed 16-bit RGB images: the neutral plane, the
// change of neutral value that the tone table makes at each pixel's blend
// of its own value and its smoothed neighbourhood mean, and that change
// added to the three channels.
#pragma once

#include <cstdint>

#include "ImaCitrasOpBase.h"

class ImaI16CitrasOp : public ImaCitrasOpBase {
 public:
  ImaI16CitrasOp(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                 const ImaCitrasParams &params);
  ~ImaI16CitrasOp() override;

  // The input's organisation over (0, 0, W, H); 603 "This op only works
  // with I16 data." and 414 "This op only works with 3 band data.".
  bool outputInfo(ImaOutputInfo &info, int n) override;

  // O_j = O_j + D (D's band j, or its last band) wrapping to 16 bits, then
  // held to [minValue, maxValue] when clipping. 0; -1 without delta or
  // output; -2 for either not signed 16-bit; -3 for sizes that differ, an
  // output of other than 3 bands or a delta of more. The scratch plane only
  // tells whether a clamp table pays.
  std::int32_t addToneDelta(DroskSmartPtr<ImaRectBuffer> delta, DroskSmartPtr<ImaRectBuffer> scratch,
                            DroskSmartPtr<ImaRectBuffer> output) override;
  // D = T[z] - z at each pixel's blend z of N and M by its weight; a blend
  // outside the table takes the table's nearest index.
  std::int32_t computeToneDelta(DroskSmartPtr<ImaRectBuffer> mean, DroskSmartPtr<ImaRectBuffer> weights,
                                DroskSmartPtr<ImaRectBuffer> neutral, DroskSmartPtr<ImaRectBuffer> delta) override;
  // N = (R + G + B + 1) / 3.
  std::int32_t computeNeutral(DroskSmartPtr<ImaRectBuffer> rgb, DroskSmartPtr<ImaRectBuffer> neutral) override;
};
