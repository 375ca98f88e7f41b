// A number with a unit of measure: 2.5 inches, 300 pixels, 90 degrees.
// Values of compatible units convert into each other through the unit
// table; comparisons allow the tolerance of the receiving value's unit.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "ImaUnits.h"

class ImaValue {
 public:
  ImaValue() = default;
  // Raises the unitInfo errors for an unregistered unit.
  ImaValue(double number, std::int32_t unit);
  // The other value expressed in the unit.
  ImaValue(const ImaValue &other, std::int32_t unit);

  double getNumber() const { return number; }
  std::int32_t getUnit() const { return unit; }

  // The other value's number in this value's unit.
  double convert(const ImaValue &other) const;
  void convertTo(std::int32_t newUnit);
  bool isCompatible(const ImaValue &other) const;
  std::int32_t baseUnit() const;

  ImaValue operator+(const ImaValue &other) const;
  ImaValue operator-(const ImaValue &other) const;
  ImaValue &operator+=(const ImaValue &other);
  ImaValue operator*(double k) const;
  // Equal within the tolerance of this value's unit.
  bool operator==(const ImaValue &other) const;
  bool operator!=(const ImaValue &other) const { return !(*this == other); }
  // Less by more than the tolerance.
  bool operator<(const ImaValue &other) const;
  bool operator<=(const ImaValue &other) const;
  // At most x (in this value's unit) plus the tolerance.
  bool lessOrEqual(double x) const;

  // The number v of unit `from` in unit `to`; ImaError 306 when the units
  // do not convert into each other.
  static double convertNumber(double v, std::int32_t from, std::int32_t to);

  double number = 0;
  std::int32_t unit = IMA_UNIT_ARBITRARY;

 private:
  double tolerance() const;
};

// "<number> <singular name>" when the value equals 1 in its unit, else the
// plural name: "1 inch", "2.5 inches", "0 pixels".
std::ostream &operator<<(std::ostream &stream, const ImaValue &value);
// The number and the unit's name (one or more words, letter case exact); a
// failure leaves the stream failed and raises ImaError 13.
std::istream &operator>>(std::istream &stream, ImaValue &value);
