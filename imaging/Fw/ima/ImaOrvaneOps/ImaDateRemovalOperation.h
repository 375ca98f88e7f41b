// The registered "DateRemoval" operation: repairs imprinted date stamps in the regions of
// "rects".
#pragma once

#include <cstdint>

#include "ImaDROperationT.h"
#include "ImaDateRemovalOp.h"

class ImaDateRemovalOperation : public ImaDROperationT<DRdateSettings, ImaDateRemovalOp> {
 public:
  explicit ImaDateRemovalOperation(const DroskSmartPtr<ImaTransform> &source);
  ImaDateRemovalOperation(const ImaDateRemovalOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaDROperationT(other) {}
  ~ImaDateRemovalOperation() override;

  // As the registry makes it: no source.
  static DroskSmartPtr<ImaTransform> makeDefault();
  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaDateRemovalOperation"; }
};
