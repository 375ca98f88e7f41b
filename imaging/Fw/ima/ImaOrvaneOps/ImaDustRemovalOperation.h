// The registered "DustRemoval" operation: repairs dust spots in the regions of
// "rects".
#pragma once

#include <cstdint>

#include "ImaDROperationT.h"
#include "ImaDefectOp.h"

class ImaDustRemovalOperation : public ImaDROperationT<DRdustSettings, ImaDefectOp> {
 public:
  // The engine's dust record of that type and preset as the defaults.
  ImaDustRemovalOperation(const DroskSmartPtr<ImaTransform> &source, std::int32_t type, std::int32_t kind);
  ImaDustRemovalOperation(const ImaDustRemovalOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaDROperationT(other) {}
  ~ImaDustRemovalOperation() override;

  // As the registry makes it: no source, dust type 1, preset 1.
  static DroskSmartPtr<ImaTransform> makeDefault();
  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaDustRemovalOperation"; }
};
