// "EBPGainAndOffset": automatic levels for whole 8-bit or 12-bit RGB
// images; see ImaEBPGainAndOffsetOp.
#pragma once

#include "ImaEBPGainAndOffsetOperationBase.h"

class ImaEBPGainAndOffsetOperation : public ImaEBPGainAndOffsetOperationBase {
 public:
  using ImaEBPGainAndOffsetOperationBase::ImaEBPGainAndOffsetOperationBase;
  ImaEBPGainAndOffsetOperation(const ImaEBPGainAndOffsetOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaEBPGainAndOffsetOperationBase(other) {}
  ~ImaEBPGainAndOffsetOperation() override;

  // A new operation with the registered defaults and no source (what
  // the registry entry makes; also for code that runs without the
  // library's start-up, where the registry is empty).
  static DroskSmartPtr<ImaTransform> makeDefault();

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaEBPGainAndOffsetOperation"; }
  // The base's set-up, then an input type the kernels dispatch on (603).
  void setupTransform() override;
  // The kernel for unsigned char, short or unsigned short input over the
  // matching input with the attribute set of its type; none for others.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
