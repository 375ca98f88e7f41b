// The registered "Redeye" operation: repairs red eyes, with an optional smoothing of the corrected borders ("blur", "kernel") in the regions of
// "rects".
#pragma once

#include <cstdint>

#include "ImaDROperationT.h"
#include "ImaRedeyeOp.h"

class ImaRedeyeRemovalOperation : public ImaDROperationT<DRredEyeSettings, ImaRedeyeOp> {
 public:
  explicit ImaRedeyeRemovalOperation(const DroskSmartPtr<ImaTransform> &source);
  ImaRedeyeRemovalOperation(const ImaRedeyeRemovalOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaDROperationT(other) {}
  ~ImaRedeyeRemovalOperation() override;

  // As the registry makes it: no source.
  static DroskSmartPtr<ImaTransform> makeDefault();
  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaRedeyeRemovalOperation"; }
};
