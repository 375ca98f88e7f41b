// "EBPNoiseFilter": grain removal for whole 8-bit or 12-bit RGB images;
// see ImaEBPNoiseFilterOp.
#pragma once

#include "ImaEBPNoiseFilterOperationBase.h"

class ImaEBPNoiseFilterOperation : public ImaEBPNoiseFilterOperationBase {
 public:
  using ImaEBPNoiseFilterOperationBase::ImaEBPNoiseFilterOperationBase;
  ImaEBPNoiseFilterOperation(const ImaEBPNoiseFilterOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaEBPNoiseFilterOperationBase(other) {}
  ~ImaEBPNoiseFilterOperation() override;

  // A new operation with the registered defaults and no source (what
  // the registry entry makes; also for code that runs without the
  // library's start-up, where the registry is empty).
  static DroskSmartPtr<ImaTransform> makeDefault();

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaEBPNoiseFilterOperation"; }
  // The base's set-up, then an input type the kernels dispatch on (603).
  void setupTransform() override;
  // The kernel for unsigned char, short or unsigned short input; none for
  // others. A pad style the pad kernel cannot fill throws its error.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
