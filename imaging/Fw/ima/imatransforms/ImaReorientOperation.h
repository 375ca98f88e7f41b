// "Reorient": turns, mirrors or transposes an unsigned 8-bit, signed 16-bit
// or float image by the eight orientation codes, with the kernel of the
// output's sample type.
#pragma once

#include "ImaReorientOperationBase.h"

class ImaReorientOperation : public ImaReorientOperationBase {
 public:
  explicit ImaReorientOperation(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>(),
                                ImaReorientOp::Orientation orientation = ImaReorientOp::NOP);
  ImaReorientOperation(const ImaReorientOperation &other);
  ~ImaReorientOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaReorientOperation"; }
  // The base's set-up, then the input's sample type must be one the
  // operation switches on (603).
  void setupTransform() override;
  // ImaError 118 for another output sample type.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
