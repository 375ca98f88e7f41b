// A request for a value at one image resolution: what a consumer of a value
// output names when the value depends on the size of the picture it is
// computed from (a list of red eyes found at that size, for instance).
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaDataDesc.h"

class ImaSimpleResolutionDesc : public ImaDataDesc {
 public:
  ImaSimpleResolutionDesc(std::int32_t width, std::int32_t height) : width(width), height(height) {}
  DroskSmartPtr<ImaDataDesc> clone() const override {
    return DroskSmartPtr<ImaDataDesc>(new ImaSimpleResolutionDesc(width, height));
  }

  std::int32_t width;
  std::int32_t height;
};

// Whether two requests ask for the same thing: both none, or both the same
// resolution.
inline bool imaSameRequest(const ImaDataDesc *a, const ImaDataDesc *b) {
  if (a == nullptr || b == nullptr) return a == b;
  const auto *x = dynamic_cast<const ImaSimpleResolutionDesc *>(a);
  const auto *y = dynamic_cast<const ImaSimpleResolutionDesc *>(b);
  if (x == nullptr || y == nullptr) return a == b;
  return x->width == y->width && x->height == y->height;
}
