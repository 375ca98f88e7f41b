// The registered belief-map sharpening operation ("BBAS"): the node whose
// kernels sharpen 8-bit or signed 16-bit three-band images.
#pragma once

#include "ImaBBASOperationBase.h"

class ImaBBASOperation : public ImaBBASOperationBase {
 public:
  using ImaBBASOperationBase::ImaBBASOperationBase;
  ImaBBASOperation(const ImaBBASOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaBBASOperationBase(other) {}
  ~ImaBBASOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaBBASOperation"; }
  // The base's set-up, then an input type the kernels dispatch on.
  void setupTransform() override;
  // A kernel of the input's sample type over the matching input, with the
  // current attribute values; ImaError 118 for types other than unsigned
  // 8-bit and signed 16-bit.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
