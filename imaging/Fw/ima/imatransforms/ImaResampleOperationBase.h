// What the two resample operations share: the target size and fit mode and
// their attributes, the set-up that turns them into the output coordinate
// space, the input resolution and rectangle an output tile reads, and the
// saving of the attributes (the interpolation function is not persistent).
// The concrete classes choose the kernel per tile.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ImaInterpolationFunction.h"
#include "ImaOperation.h"
#include "ImaResamplingMode.h"
#include "ImaResamplingType.h"
#include "ImaSimpleAttribute.h"
#include "ImaTileId.h"
#include "ImaValue.h"
#include "ImaXyCoordSpace.h"
#include "ImaXyRegion.h"

class ImaResampleOperationBase : public ImaOperation {
 public:
  ~ImaResampleOperationBase() override;

  // The default set-up, then the output coordinate space of the target
  // size and mode (ImaError 600 when the input lists no resolution; a
  // target of no pixels leaves the coordinate space's error as the status).
  void setupTransform() override;
  // The input region an output region reads: at the input resolution the
  // output resolution requests, the kernel's source rectangle.
  DroskSmartPtr<ImaXyRegion> backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                     std::int32_t outputIndex, std::int32_t inputIndex) override;
  // The attribute block; "interpolationFcn" only outside mode 0 (as an
  // integer in mode 2, else 0), and ImaError 23 in mode 0 while it is set.
  bool saveAttributes(ImaSaveTransformVector &list, std::ostream &stream, std::int32_t option) override;

  // Both sizes and the mode; "fixedScaling" becomes true for a width in
  // pixels (and stays as it was otherwise).
  void setOutputSize(const ImaValue &width, const ImaValue &height, ImaResamplingMode::Enum mode);
  void setOptimizations(bool optimized8bit, bool integerMath);
  // Also drops the interpolation function.
  void setResamplingType(ImaResamplingType::Enum type);

  // The input resolution that serves an output of width x height pixels:
  // the requested size of an input that renders at any size (or, with
  // "forceResample", the same density in the input's units); else the
  // smallest listed resolution at least that large, or the largest one.
  // ImaError 205 "No resolutions available" when the input lists none.
  ImaXyCoordSpace::Resolution inputRequest(std::int32_t width, std::int32_t height);

  ImaSimpleAttribute<ImaValue> *width = nullptr;
  ImaSimpleAttribute<ImaValue> *height = nullptr;
  ImaSimpleAttribute<ImaResamplingMode::Enum> *mode = nullptr;
  ImaSimpleAttribute<double> *sizeScaleX = nullptr;
  ImaSimpleAttribute<double> *sizeScaleY = nullptr;
  ImaSimpleAttribute<double> *scaleX = nullptr;
  ImaSimpleAttribute<double> *scaleY = nullptr;
  ImaSimpleAttribute<bool> *fixedScaling = nullptr;
  ImaSimpleAttribute<bool> *optimized8bit = nullptr;
  ImaSimpleAttribute<bool> *integerMath = nullptr;
  ImaSimpleAttribute<bool> *forceResample = nullptr;
  ImaSimpleAttribute<ImaResamplingType::Enum> *resamplingType = nullptr;

 protected:
  ImaResampleOperationBase(const DroskSmartPtr<ImaTransform> &input, const ImaValue &width, const ImaValue &height,
                           ImaResamplingType::Enum type, ImaResamplingMode::Enum mode);
  ImaResampleOperationBase(const ImaResampleOperationBase &other);

  // What a kernel for one output resolution is made from.
  struct KernelInputs {
    DroskSmartPtr<Ima2DImage> image;
    std::int32_t width = 0, height = 0;
    std::int32_t type = 0;
    ImaInterpolationFunction function = nullptr;
    std::int32_t size = 0;
    std::int32_t inBands = 0, outBands = 0;
    double low = 0, high = 0;
  };
  // The input image at the tile's requested input resolution and the
  // attributes of the kernel choice; the range is the output colour
  // space's, or the sample type's without one.
  KernelInputs kernelInputs(const ImaTileId &id);
  // The kernel of both operations once the eight-bit kernels are passed
  // by: the caller's function; else fixed point for integer samples with
  // "integerMath", a range below 2^20 and a real change of size (at the
  // image's own size either kernel copies, so the set-up of the fixed
  // point tables is not worth it); else floating point. Instantiated for
  // unsigned 8-bit, signed and unsigned 16-bit and float samples.
  template <class T>
  DroskSmartPtr<ImaImageOp> interpolatingKernel(const KernelInputs &k) const;
  ImaInterpolationFunction interpolationFunction() const;
  std::int32_t interpolationSize() const;

 private:
  // Steps of the set-up: the target from the attributes and the input.
  void targetSize(const ImaXyCoordSpace &space, ImaValue &w, ImaValue &h) const;
  void fitToAspect(const ImaXyCoordSpace &input, ImaValue &w, ImaValue &h) const;
};
