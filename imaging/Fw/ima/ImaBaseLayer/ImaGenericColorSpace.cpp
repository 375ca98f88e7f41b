/*
 * Derives spaces with another band count or value range, checking first whether this object
 * already fits.
 */
#include "ImaGenericColorSpace.h"

ConstDroskSmartPtr<ImaColorSpace> ImaGenericColorSpace::withBands(std::int32_t n) const {
  if (n == getNumBands()) return ConstDroskSmartPtr<ImaColorSpace>(this);
  return ConstDroskSmartPtr<ImaColorSpace>(new ImaGenericColorSpace(n, minValue, maxValue));
}

ConstDroskSmartPtr<ImaColorSpace> ImaGenericColorSpace::withRange(double min, double max) const {
  // The comparison is exact, so a NaN bound always makes a new space.
  if (min == minValue && max == maxValue) return ConstDroskSmartPtr<ImaColorSpace>(this);
  return ConstDroskSmartPtr<ImaColorSpace>(new ImaGenericColorSpace(getNumBands(), min, max));
}
