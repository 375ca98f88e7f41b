// The colour-shift operation fixed to T samples: unsigned char registered
// as "ColorShiftByte", short made directly by other code.
#pragma once

#include "ImaColorShiftOperationBase.h"

template <class T>
class ImaColorShiftOperationT : public ImaColorShiftOperationBase {
 public:
  explicit ImaColorShiftOperationT(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>());
  ImaColorShiftOperationT(const ImaColorShiftOperationT &other);
  ~ImaColorShiftOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

extern template class ImaColorShiftOperationT<unsigned char>;
extern template class ImaColorShiftOperationT<short>;
