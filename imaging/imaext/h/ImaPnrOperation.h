// The registered pyramid noise reduction ("PNR"): its kernel is made for
// the primary input's sample type from the current attributes.
#pragma once

#include "ImaPnrOperationBase.h"

class ImaPnrOperation : public ImaPnrOperationBase {
 public:
  using ImaPnrOperationBase::ImaPnrOperationBase;
  ImaPnrOperation(const ImaPnrOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPnrOperationBase(other) {}
  ~ImaPnrOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaPnrOperation"; }
  // ImaPnrOp<unsigned char>, <short> or <float> for input type codes 0, 1
  // and 3; any other type is refused as unsupported.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
