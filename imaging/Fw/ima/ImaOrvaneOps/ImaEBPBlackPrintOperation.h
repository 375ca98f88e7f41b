// "EBPBlackPrint": cleans dark, nearly neutral areas of 8-bit or 12-bit
// RGB images tile by tile; see ImaEBPBlackPrintOp.
#pragma once

#include "ImaEBPBlackPrintOperationBase.h"

class ImaEBPBlackPrintOperation : public ImaEBPBlackPrintOperationBase {
 public:
  using ImaEBPBlackPrintOperationBase::ImaEBPBlackPrintOperationBase;
  ImaEBPBlackPrintOperation(const ImaEBPBlackPrintOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaEBPBlackPrintOperationBase(other) {}
  ~ImaEBPBlackPrintOperation() override;

  // A new operation with the registered defaults and no source (what
  // the registry entry makes; also for code that runs without the
  // library's start-up, where the registry is empty).
  static DroskSmartPtr<ImaTransform> makeDefault();

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaEBPBlackPrintOperation"; }
  // The base's set-up, then an input type the kernels dispatch on (603).
  void setupTransform() override;
  // The kernel for unsigned char, short or unsigned short input over the
  // matching input and the pad operation's image two pixels wider and
  // higher; none for other types.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
