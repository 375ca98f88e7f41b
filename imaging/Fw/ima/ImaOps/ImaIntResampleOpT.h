// The fixed-point resampling kernel for samples of type T (unsigned char,
// short, unsigned short; float only to refuse it). BILINEAR and BICUBIC
// run a vertical then a horizontal pass, each adding half the unit and
// shifting right arithmetically, so a BILINEAR result is rounded twice and
// halves round toward plus infinity; BICUBIC results are clamped to
// [minValue, maxValue]. When the input is at least twice (BILINEAR) or four
// times (BICUBIC) as wide as the output, the vertical pass runs only on the
// columns the horizontal pass reads.
#pragma once

#include "ImaIntResampleOp.h"

template <class T>
class ImaIntResampleOpT : public ImaIntResampleOp {
 public:
  ImaIntResampleOpT(const DroskSmartPtr<Ima2DImage> &image, std::int32_t outWidth, std::int32_t outHeight,
                    std::int32_t resamplingType, T minValue, T maxValue);
  ~ImaIntResampleOpT() override;

  // The image's description at the output size: ImaError 603 for another
  // sample type and for float samples, 13 for a BICUBIC range whose maximum
  // is below its minimum or an output size below 1.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // ImaError 603 for float samples.
  void genRect(ImaRectBuffer &buffer, int n) override;

 private:
  void bilinear(ImaRectBuffer &buffer, const ImaRect &r, ImaRectBuffer &block) const;
  void bicubic(ImaRectBuffer &buffer, const ImaRect &r, ImaRectBuffer &block) const;

  T minValue, maxValue;
};
