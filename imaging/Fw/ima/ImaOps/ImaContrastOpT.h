// The contrast kernel for T samples (unsigned char, short, float): every
// value v becomes 110.08 x (v / 110.08)^contrast, above 255 held at 255;
// integer results rounded half away from zero to their low bits, float
// results kept (a power with no real value stays not-a-number for float
// and stores 0 for short). The curve of every 8-bit and 16-bit value is
// tabled when the kernel is made; float samples are computed one by one.
#pragma once

#include <vector>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"

template <class T>
class ImaContrastOpT : public ImaImageOp {
 public:
  ImaContrastOpT(const DroskSmartPtr<Ima2DImage> &input, double contrast);
  ~ImaContrastOpT() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

  // The curve for one value, as the kernel maps it.
  static T curve(double v, double contrast);

 private:
  DroskSmartPtr<Ima2DImage> input;
  double contrast;
  // Integer samples: the curve of every value of T, from T's least.
  std::vector<T> table;
};

extern template class ImaContrastOpT<unsigned char>;
extern template class ImaContrastOpT<short>;
extern template class ImaContrastOpT<float>;
