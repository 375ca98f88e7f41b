// The adaptive sharpening kernel over samples of type T (signed 16-bit:
// short). It holds a copy of the settings taken when the node made it and
// checks them again before use. What it computes from them and the noise
// table is not built into this library yet: a request is refused with
// ImaError 10 after the checks.
#pragma once

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaAdaptSharpOpBase.h"
#include "ImaAdaptSharpParams.h"
#include "ImaImageOp.h"

template <class T>
class ImaAdaptSharpOpT : public ImaAdaptSharpOpBase, public ImaImageOp {
 public:
  ImaAdaptSharpOpT(const DroskSmartPtr<Ima2DImage> &image, const ImaAdaptSharpParams &params);
  ~ImaAdaptSharpOpT() override;

  // The input's description; false with the check's 719 for invalid
  // settings, 603 "This op only works with I16 data." for other samples.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // The check's 719 thrown; the Gaussian of sigma built.
  void genRect(ImaRectBuffer &buffer, int n) override;

  const ImaAdaptSharpParams &getParams() const { return params; }

 private:
  DroskSmartPtr<Ima2DImage> image;
  ImaAdaptSharpParams params;
};

extern template class ImaAdaptSharpOpT<short>;
