// The sum of two images as ImaAddNoClipOpTT, each sum formed in 32 bits and
// held to [lower, upper].
#pragma once

#include "ImaAddNoClipOpTT.h"

template <class T1, class T2>
class ImaAddClipOpTT : public ImaAddNoClipOpTT<T1, T2> {
 public:
  ImaAddClipOpTT(const DroskSmartPtr<Ima2DImage> &input1, const DroskSmartPtr<Ima2DImage> &input2, T1 lower, T1 upper,
                 bool broadcast);
  ~ImaAddClipOpTT() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 private:
  T1 lower;
  T1 upper;
};

extern template class ImaAddClipOpTT<short, short>;
