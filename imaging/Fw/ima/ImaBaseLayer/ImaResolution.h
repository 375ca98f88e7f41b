// The sampling of one axis: so many dots per unit, so many samples over
// the whole extent. Either may be unknown (0); with both unknown the
// resolution is arbitrary, meaning any sample count will do. A dimension
// completes a half-known resolution against its extent (specify).
#pragma once

#include <cstdint>

class ImaResolution {
 public:
  ImaResolution() = default;
  // The unit must be registered; ImaError 402 for a negative rate.
  ImaResolution(double dotsPerUnit, std::int32_t unit);
  ImaResolution(double dotsPerUnit_, std::int32_t unit_, std::uint32_t samples_)
      : dotsPerUnit(dotsPerUnit_), unit(unit_), samples(samples_) {}

  bool isArbitrary() const { return dotsPerUnit == 0 && samples == 0; }
  // The rate in dots per another unit; ImaError 402 or 403 when there is
  // no rate to convert.
  double convert(std::int32_t toUnit) const;

  double dotsPerUnit = 0;
  std::int32_t unit = 0;
  std::uint32_t samples = 0;
};
