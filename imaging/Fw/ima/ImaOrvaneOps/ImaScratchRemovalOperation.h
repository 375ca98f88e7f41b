// The registered "ScratchRemoval" operation: repairs scratches in the regions of
// "rects".
#pragma once

#include <cstdint>

#include "ImaDROperationT.h"
#include "ImaScratchRemovalOp.h"

class ImaScratchRemovalOperation : public ImaDROperationT<DRscratchSettings, ImaScratchRemovalOp> {
 public:
  explicit ImaScratchRemovalOperation(const DroskSmartPtr<ImaTransform> &source);
  ImaScratchRemovalOperation(const ImaScratchRemovalOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaDROperationT(other) {}
  ~ImaScratchRemovalOperation() override;

  // As the registry makes it: no source.
  static DroskSmartPtr<ImaTransform> makeDefault();
  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaScratchRemovalOperation"; }
};
