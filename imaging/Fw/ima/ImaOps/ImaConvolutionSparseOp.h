// The base of the kernel that visits only a kernel's non-zero coefficients:
// the input, the edge flags, the anchors and the taps, one per non-zero
// coefficient (a NaN counts), each a coefficient with its position relative
// to the output pixel. A tap's offset in samples follows the strides of the
// input buffer it last read; since genRect rewrites the offsets, one lock
// of the kernel covers each whole rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaDataType.h"
#include "ImaImageOp.h"
#include "TscKernel.h"
#include "imaWindowRect.h"

class ImaConvolutionSparseOp : public ImaImageOp {
 public:
  struct Tap {
    std::int32_t offset;
    double coefficient;
  };
  struct TapPosition {
    std::int32_t dx, dy;
  };

  ImaConvolutionSparseOp(const DroskSmartPtr<Ima2DImage> &source, const ConstDroskSmartPtr<TscKernel> &kernel,
                         bool enlarge, bool copyEdges, bool convolve, bool clip);
  ~ImaConvolutionSparseOp() override;

  const std::vector<Tap> &getTaps() const { return taps; }
  const std::vector<TapPosition> &getTapPositions() const { return tapPositions; }

 protected:
  // The input's description, checked: samples of the expected type (603,
  // and the type set), a kernel (13), when clipping low not above high
  // (13), with `enlarge` an output of positive size (602).
  bool outputInfo(ImaOutputInfo &info, const ImaDataType &expected, bool lowAboveHigh);
  // Sets the taps' offsets for an input of these strides (in samples).
  void updateOffsets(std::int32_t pixel, std::int32_t line);
  ImaWindowGeometry geometry() const;

  DroskSmartPtr<Ima2DImage> source;
  ConstDroskSmartPtr<TscKernel> kernel;
  bool enlarge;
  bool copyEdges;
  bool convolve;
  bool clip;
  std::int32_t anchorX;
  std::int32_t anchorY;
  std::int32_t kernelWidth;
  std::int32_t kernelHeight;
  DroskMutex lock;
  std::vector<Tap> taps;
  std::vector<TapPosition> tapPositions;
  std::int32_t pixelStride = 0;
  std::int32_t lineStride = 0;
};
