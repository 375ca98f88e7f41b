// "ColorShift": one constant added per band on unsigned char, short or
// float images, the kernel chosen by the output's element type.
#pragma once

#include "ImaColorShiftOperationBase.h"

class ImaColorShiftOperation : public ImaColorShiftOperationBase {
 public:
  explicit ImaColorShiftOperation(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>());
  ImaColorShiftOperation(const ImaColorShiftOperation &other);
  ~ImaColorShiftOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
