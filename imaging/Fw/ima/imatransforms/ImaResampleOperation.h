// "Resample": scales an unsigned 8-bit, signed 16-bit or float image to a
// target size by NEAREST, BILINEAR or BICUBIC interpolation (or a caller
// function), choosing per tile the fastest kernel the process settings and
// the data allow: the caller's function, the packed 14-bit kernel (3 or 4
// bands, with "Optimization", "IntegerKernel" and an MMX "Platform"), the
// sixteen-phase eight-bit kernel (BILINEAR, "optimized8bit", unless
// "noopt8" is "1"), fixed point ("integerMath", a range below 2^20 and a
// real change of size), then floating point.
#pragma once

#include "ImaResampleOperationBase.h"

class ImaResampleOperation : public ImaResampleOperationBase {
 public:
  // Width and height 0 in arbitrary units, NEAREST, SCALEXY.
  explicit ImaResampleOperation(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>());
  ImaResampleOperation(const ImaResampleOperation &other);
  ~ImaResampleOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaResampleOperation"; }
  // The base's set-up, then the input's sample type must be one the
  // operation switches on (603).
  void setupTransform() override;
  // ImaError 118 for another output sample type.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
