// The registered red-eye correction node ("AdvancedRedEyeCorrection"): the
// input picture with its red eyes corrected, the red eyes coming from the
// "defects" input when it is connected, else from the attribute.
#pragma once

#include "ImaAdvancedRedEyeCorrectionOperationBase.h"

class ImaAdvancedRedEyeCorrectionOperation : public ImaAdvancedRedEyeCorrectionOperationBase {
 public:
  using ImaAdvancedRedEyeCorrectionOperationBase::ImaAdvancedRedEyeCorrectionOperationBase;
  ImaAdvancedRedEyeCorrectionOperation(const ImaAdvancedRedEyeCorrectionOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaAdvancedRedEyeCorrectionOperationBase(other) {}
  ~ImaAdvancedRedEyeCorrectionOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaAdvancedRedEyeCorrectionOperation"; }
  // The kernel over the whole input with the attribute values of this
  // moment; ImaError 118 for samples other than bytes or shorts.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;

 private:
  // Fetching the list may compute upstream; kernels take turns.
  DroskMutex defectsLock;
};
