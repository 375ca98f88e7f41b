// User-kernel resampling of samples of type T (unsigned char, short,
// unsigned short, float): results are clamped to [minValue, maxValue], then
// integers are rounded half away from zero.
#pragma once

#include "ImaResampleUserOp.h"

template <class T>
class ImaResampleUserOpT : public ImaResampleUserOp {
 public:
  ImaResampleUserOpT(const DroskSmartPtr<Ima2DImage> &image, std::int32_t outWidth, std::int32_t outHeight,
                     Function xKernel, std::int32_t xTaps, Function yKernel, std::int32_t yTaps, T minValue,
                     T maxValue);
  ~ImaResampleUserOpT() override;

  // The image's description at the output size: ImaError 603 for another
  // sample type; 13 without functions, for tap counts or an output size
  // below 1.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 private:
  T minValue, maxValue;
};
