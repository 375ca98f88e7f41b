// The pedestal-filter kernel over samples of type T (signed 16-bit:
// short): the whole picture into luminance and two colour-difference
// planes, the luminance split by the pyramid filter into a pedestal and a
// texture, the tone table applied to the pedestal with the texture added
// back, and the planes back into 3 bands held to 0..4095.
#pragma once

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "PfdParams.h"
#include "Tsc1DLut.h"

template <class T>
class ImaPfdOp : public ImaImageOp {
 public:
  // No record gives the defaults.
  ImaPfdOp(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
           const PfdParams *params = nullptr);
  ~ImaPfdOp() override;

  // The whole input; 603 "Input image data type does not match template
  // data type in ImaPfdOp::outputInfo()" for samples other than signed
  // 16-bit.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // Only the entire picture (ImaError 203 "The Pfd op can only produce
  // entire images."); 13 without a 16-bit tone table with entries; the
  // filter's IemError passes on.
  void genRect(ImaRectBuffer &buffer, int n) override;
  bool acceptsBuffer(const ImaRectBuffer &buffer, int n) override;
  bool producesWholeImageOnly() const override { return true; }

 private:
  DroskSmartPtr<Ima2DImage> image;
  ConstDroskSmartPtr<Tsc1DLut> toneLut;
  PfdParams params;
};

extern template class ImaPfdOp<short>;
