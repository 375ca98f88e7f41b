/*
 * Checks a sampling rate when it is made and converts it between units.
 */
#include "ImaResolution.h"

#include "ImaError.h"
#include "ImaValue.h"

ImaResolution::ImaResolution(double dotsPerUnit_, std::int32_t unit_) : dotsPerUnit(dotsPerUnit_), unit(unit_) {
  unitInfo(unit_);
  if (dotsPerUnit_ < 0) throw ImaError(402, "negative dots per unit", "ImaResolution", __LINE__);
}

double ImaResolution::convert(std::int32_t toUnit) const {
  if (dotsPerUnit == 0) {
    if (samples != 0) throw ImaError(402, "cannot convert resolution object with no dpu info", "ImaResolution", __LINE__);
    throw ImaError(403, "cannot do unit conversion on arbitrary res object", "ImaResolution", __LINE__);
  }
  if (toUnit == unit) return dotsPerUnit;
  // A rate scales inversely to a length, so the length of one dot is converted: 300 per inch is
  // 25.4/300 mm a dot, giving about 11.8 per mm.
  return 1.0 / ImaValue::convertNumber(1.0 / dotsPerUnit, unit, toUnit);
}
