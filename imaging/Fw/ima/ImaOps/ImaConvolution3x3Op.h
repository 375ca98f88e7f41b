// The base of the kernel for 3 x 3 kernels: the input, the edge flags and
// the kernel. Its window is always centred on the output pixel (both
// anchors 1); with `enlarge` the input is two samples wider and higher than
// the output. The typed kernel holds the nine coefficients.
#pragma once

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "TscKernel.h"
#include "imaWindowRect.h"

class ImaConvolution3x3Op : public ImaImageOp {
 public:
  ImaConvolution3x3Op(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<TscKernel> &kernel, bool enlarge,
                      bool copyEdges, bool clip);
  ~ImaConvolution3x3Op() override;

  // The input's description, checked: with `enlarge` an output of positive
  // size (602), a 3 x 3 kernel (13).
  bool outputInfo(ImaOutputInfo &info, int n) override;

 protected:
  ImaWindowGeometry geometry() const;

  DroskSmartPtr<Ima2DImage> image;
  bool enlarge;
  bool copyEdges;
  bool clip;
  ConstDroskSmartPtr<TscKernel> kernel;
};
