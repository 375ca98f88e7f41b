// The colour spaces of a luma and two chroma bands (and alpha).
#pragma once

#include "ImaColorSpace.h"

class ImaYCCLikeColorSpace : public ImaColorSpace {
 public:
  using ImaColorSpace::ImaColorSpace;
  bool isYCCLike() const override { return true; }
};
