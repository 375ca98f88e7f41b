// The probe point operation: its output is its input plus a constant, per
// 8-bit sample, computed tile by tile through its kernel.
#pragma once

#include <cstdint>

#include "ImaOffsetOp.h"
#include "ImaPointOperation.h"

class ImaOffsetOperation : public ImaPointOperation {
 public:
  explicit ImaOffsetOperation(std::int32_t offset_) : ImaPointOperation("in", "out"), offset(offset_) {}
  ImaOffsetOperation(const ImaOffsetOperation &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPointOperation(other), offset(other.offset) {}
  DroskSmartPtr<ImaTransform> clone() const override {
    return DroskSmartPtr<ImaTransform>(new ImaOffsetOperation(*this));
  }

  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t) override {
    return DroskSmartPtr<ImaImageOp>(new ImaOffsetOp(getMatchingPixelInput(id, 0, 0), offset));
  }

 private:
  std::int32_t offset;
};
