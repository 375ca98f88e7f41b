// The registered noise-table driven reduction ("ImaNraOperationBase" by
// name); a new one has the default attributes and no input.
#pragma once

#include "ImaNraOperationBase.h"

class ImaNraOperation : public ImaNraOperationBase {
 public:
  using ImaNraOperationBase::ImaNraOperationBase;
  ImaNraOperation(const ImaNraOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaNraOperationBase(other) {}
  ~ImaNraOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaNraOperation"; }
};
