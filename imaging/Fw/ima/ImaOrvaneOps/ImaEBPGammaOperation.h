// "EBPGamma": the neutral gamma of whole 8-bit or 12-bit RGB images; see
// ImaEBPGammaOp. The enhanced path places it directly after the gain and
// offset step, whose kernel's gain product it then reads.
#pragma once

#include "ImaEBPGammaOperationBase.h"

class ImaEBPGammaOperation : public ImaEBPGammaOperationBase {
 public:
  using ImaEBPGammaOperationBase::ImaEBPGammaOperationBase;
  ImaEBPGammaOperation(const ImaEBPGammaOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaEBPGammaOperationBase(other) {}
  ~ImaEBPGammaOperation() override;

  // A new operation with the registered defaults and no source (what
  // the registry entry makes; also for code that runs without the
  // library's start-up, where the registry is empty).
  static DroskSmartPtr<ImaTransform> makeDefault();

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaEBPGammaOperation"; }
  // The base's set-up, then an input type the kernels dispatch on (603).
  void setupTransform() override;
  // The kernel for unsigned char, short or unsigned short input; none for
  // others.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
