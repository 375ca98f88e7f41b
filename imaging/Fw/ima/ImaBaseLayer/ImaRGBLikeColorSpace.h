// The colour spaces whose bands are red, green and blue (and alpha).
#pragma once

#include "ImaColorSpace.h"

class ImaRGBLikeColorSpace : public ImaColorSpace {
 public:
  using ImaColorSpace::ImaColorSpace;
  bool isRGBLike() const override { return true; }
};
