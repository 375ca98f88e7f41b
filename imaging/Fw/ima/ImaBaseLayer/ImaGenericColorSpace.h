// A colour space of any band count with no meaning attached to its bands.
// Its derivations hand back this object when nothing changes, and make a
// plain generic space (flag cleared) otherwise.
#pragma once

#include "ImaColorSpace.h"

class ImaGenericColorSpace : public ImaColorSpace {
 public:
  ImaGenericColorSpace(std::int32_t numBands, double minValue, double maxValue)
      : ImaColorSpace(numBands, minValue, maxValue) {}

  ImaColorSpace *clone() const override { return new ImaGenericColorSpace(*this); }
  std::string getChannelName(std::int32_t) const override { return std::string(); }
  std::string getName() const override { return "Generic"; }
  std::string getClassName() const override { return "ImaGenericColorSpace"; }
  ConstDroskSmartPtr<ImaColorSpace> withBands(std::int32_t n) const override;
  ConstDroskSmartPtr<ImaColorSpace> withRange(double min, double max) const override;
};
