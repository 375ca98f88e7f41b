// The registered JPEG deblocking operation ("JpegDeblock"): made by the
// registry with every attribute 0, so that the engine runs with its
// defaults (5, 64, 4.9, chroma mode 0).
#pragma once

#include "ImaJpegDeblockOperationBase.h"

class ImaJpegDeblockOperation : public ImaJpegDeblockOperationBase {
 public:
  using ImaJpegDeblockOperationBase::ImaJpegDeblockOperationBase;
  ImaJpegDeblockOperation(const ImaJpegDeblockOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaJpegDeblockOperationBase(other) {}
  ~ImaJpegDeblockOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaJpegDeblockOperation"; }
  // The kernel over the matching input with the attribute values of this
  // moment.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
