// A named axis with its extent. The unit decides what may be done with it:
// a pixel axis is discrete, starts at 0 and only changes its width; a
// relative axis (width-relative, height-relative, normalized) is
// continuous, starts at 0 and has width 1.0 or 0.0 (0.0: not measured in
// that unit); arbitrary and physical axes are free. A refused change leaves
// the dimension as it was.
#pragma once

#include <cstdint>
#include <string>

#include "ImaValueRange.h"

class ImaDimension {
 public:
  // A pixel axis [0, n - 1]; ImaError 309 for n = 0.
  ImaDimension(const std::string &name, std::uint32_t n);
  // The extent [0, width] in the width's unit, discrete only for pixels.
  ImaDimension(const std::string &name, const ImaValue &width);
  ImaDimension(const std::string &name, const ImaValue &origin, const ImaValue &width, std::int32_t kind);
  ImaDimension(const ImaDimension &other) = default;
  ImaDimension &operator=(const ImaDimension &other) = default;
  virtual ~ImaDimension();

  virtual ImaDimension *clone() const;
  // ImaError 306 between unit classes, and into pixels or a relative unit
  // from anything but the arbitrary unit.
  virtual void convertTo(std::int32_t unit);
  virtual void setName(const std::string &name);
  virtual void setOrigin(const ImaValue &origin);
  virtual void setWidth(const ImaValue &width);
  // Width first, then (except for pixels) origin; the range's kind and
  // closedness are not taken.
  virtual void setExtent(const ImaValueRange &extent);
  virtual void translate(const ImaValue &offset);
  virtual void scale(double factor);

  const std::string &getName() const { return name; }
  const ImaValueRange &getExtent() const { return extent; }
  std::int32_t getUnit() const { return extent.getUnit(); }
  const ImaValue &getOrigin() const { return extent.getMin(); }
  const ImaValue &getWidth() const { return extent.getWidth(); }
  bool isPixel() const { return getUnit() == IMA_UNIT_PIXEL; }
  bool isRelative() const { return isRelativeUnit(getUnit()); }

 protected:
  // ImaError 312 "<what> \"<plural unit name>\"" when `refused`.
  void refuseIf(bool refused, const char *what, std::int32_t line) const;

  std::string name;
  ImaValueRange extent;
};
