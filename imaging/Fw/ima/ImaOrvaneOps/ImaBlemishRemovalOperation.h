// The registered "BlemishRemoval" operation: repairs skin blemishes in the regions of
// "rects".
#pragma once

#include <cstdint>

#include "ImaDROperationT.h"
#include "ImaBlemishRemovalOp.h"

class ImaBlemishRemovalOperation : public ImaDROperationT<DRblemishSettings, ImaBlemishRemovalOp> {
 public:
  explicit ImaBlemishRemovalOperation(const DroskSmartPtr<ImaTransform> &source);
  ImaBlemishRemovalOperation(const ImaBlemishRemovalOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaDROperationT(other) {}
  ~ImaBlemishRemovalOperation() override;

  // As the registry makes it: no source.
  static DroskSmartPtr<ImaTransform> makeDefault();
  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaBlemishRemovalOperation"; }
};
