// "LensFalloff": compensates the darkening towards the corners of an
// unsigned char, short or float image; see ImaLensFalloffOp.
#pragma once

#include "ImaLensFalloffOperationBase.h"

class ImaLensFalloffOperation : public ImaLensFalloffOperationBase {
 public:
  using ImaLensFalloffOperationBase::ImaLensFalloffOperationBase;
  ImaLensFalloffOperation(const ImaLensFalloffOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaLensFalloffOperationBase(other) {}
  ~ImaLensFalloffOperation() override;

  // A new operation with the registered defaults and no source (what
  // the registry entry makes; also for code that runs without the
  // library's start-up, where the registry is empty).
  static DroskSmartPtr<ImaTransform> makeDefault();

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaLensFalloffOperation"; }
  // The base's set-up, then an input type the kernels dispatch on (603).
  void setupTransform() override;
  // A pass-through kernel when "scale" or "stops" is 0; else the kernel of
  // the input's type (ImaError 118 for other types).
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
