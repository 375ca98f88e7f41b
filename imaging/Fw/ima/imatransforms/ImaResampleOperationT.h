// The resample operation fixed to unsigned 16-bit data (not registered;
// built directly). Its kernel is chosen as the other operation's is once
// the eight-bit kernels are passed by (`interpolatingKernel`); those never
// apply.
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
