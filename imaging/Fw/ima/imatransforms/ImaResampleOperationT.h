// The resample operation fixed to unsigned 16-bit data (not registered;
// built directly). Its kernel is the caller's function, else fixed point
// when "integerMath" is set and the range lies below 2^20 (at any size),
// else floating point; the eight-bit kernels never apply.
#pragma once

#include "ImaResampleOperationBase.h"

template <class T>
class ImaResampleOperationT : public ImaResampleOperationBase {
 public:
  // Width and height 0 in arbitrary units, NEAREST, SCALEXY.
  explicit ImaResampleOperationT(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>());
  ImaResampleOperationT(const ImaResampleOperationT &other);
  ~ImaResampleOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override;
  // The base's set-up, then the input must hold T samples (603).
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

template <>
const char *ImaResampleOperationT<unsigned short>::className() const;
