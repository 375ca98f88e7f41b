// The registered noise-table driven reduction ("ImaNraOperationBase" by
// name); a new one has the default attributes and no input.
#pragma once

#include "ImaNraOperationBase.h"

class ImaNraOperation : public ImaNraOperationBase {
 public:
  using ImaNraOperationBase::ImaNraOperationBase;
  // The scalar settings copied; the copy's noise table is its own, every
  // entry of the source's converted to float, so that a graph cloned for
  // rendering never shares a table with the one it came from.
  ImaNraOperation(const ImaNraOperation &other);
  ~ImaNraOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaNraOperation"; }
};
