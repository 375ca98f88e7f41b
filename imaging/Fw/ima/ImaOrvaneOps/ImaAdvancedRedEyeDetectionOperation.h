// The registered red-eye detection node ("AdvancedRedEyeDetection"): its
// output "out" carries the red eyes found in the whole input picture.
#pragma once

#include "ImaAdvancedRedEyeDetectionOperationBase.h"

class ImaAdvancedRedEyeDetectionOperation : public ImaAdvancedRedEyeDetectionOperationBase {
 public:
  using ImaAdvancedRedEyeDetectionOperationBase::ImaAdvancedRedEyeDetectionOperationBase;
  ImaAdvancedRedEyeDetectionOperation(const ImaAdvancedRedEyeDetectionOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaAdvancedRedEyeDetectionOperationBase(other) {}
  ~ImaAdvancedRedEyeDetectionOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaAdvancedRedEyeDetectionOperation"; }
  // The list for the item of "out", found in the input at the resolution
  // the item was asked for when the input offers exactly that size, else
  // at its largest; ImaError 118 for samples other than bytes or shorts.
  void computeData(ImaRenderedItem *item, ImaRenderedItem *requester) override;
  // The whole input at that same resolution.
  void prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                            ImaSmartRenderedItemVector &dependencies) override;
  using ImaAdvancedRedEyeDetectionOperationBase::prepareInputsForItem;
};
