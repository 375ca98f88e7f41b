// The base of the kernel that applies any (non-separable) kernel of any size
// to a tile: the input, the edge flags, the kernel and its anchors. Without
// `enlarge` the output has the input's size and only pixels whose whole
// window lies in the input are computed (the others are copied from the
// input with `copyEdges`, else left alone; an input smaller than the kernel
// is then no error); with it the input is larger than the output by the
// kernel size less one. `convolve` mirrors the kernel (else it correlates);
// `clip` clamps results to [low, high].
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaDataType.h"
#include "ImaImageOp.h"
#include "TscKernel.h"
#include "imaWindowRect.h"

class ImaConvolutionOp : public ImaImageOp {
 public:
  ImaConvolutionOp(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<TscKernel> &kernel, bool enlarge,
                   bool copyEdges, bool convolve, bool clip);
  ~ImaConvolutionOp() override;

  std::int32_t getAnchorX() const { return anchorX; }
  std::int32_t getAnchorY() const { return anchorY; }

 protected:
  // The input's description, checked: a kernel (13), samples of the
  // expected type (603), with `enlarge` an output of positive size (602),
  // with `clip` low not above high (13).
  bool outputInfo(ImaOutputInfo &info, const ImaDataType &expected, bool lowAboveHigh);
  ImaWindowGeometry geometry() const;

  DroskSmartPtr<Ima2DImage> image;
  bool enlarge;
  bool copyEdges;
  bool convolve;
  bool clip;
  ConstDroskSmartPtr<TscKernel> kernel;
  std::int32_t anchorX;
  std::int32_t anchorY;
  std::int32_t kernelWidth;
  std::int32_t kernelHeight;
};
