// The process-wide table of units of measure that values carry: 256 places
// indexed by unit identifier, filled once on first use and read-only after.
// Units that share a base unit convert into each other through their
// factors; each unit has a tolerance within which two values count as equal.
#pragma once

#include <cstdint>
#include <string>

enum ImaUnitId : std::int32_t {
  IMA_UNIT_ARBITRARY = 0,
  IMA_UNIT_PIXEL = 1,
  IMA_UNIT_WIDTH_RELATIVE = 2,
  IMA_UNIT_HEIGHT_RELATIVE = 3,
  IMA_UNIT_NORMALIZED = 4,
  IMA_UNIT_METER = 5,
  IMA_UNIT_SECOND = 6,
  IMA_UNIT_RADIAN = 7,
  IMA_UNIT_DEGREE = 10,
  IMA_UNIT_GRAD = 11,
  IMA_UNIT_ARC_MINUTE = 12,
  IMA_UNIT_ARC_SECOND = 13,
  IMA_UNIT_MINUTE = 20,
  IMA_UNIT_HOUR = 21,
  IMA_UNIT_FRAME = 22,
  IMA_UNIT_VIDEO_FRAME = 23,
  IMA_UNIT_MICRON = 30,
  IMA_UNIT_MILLIMETER = 31,
  IMA_UNIT_CENTIMETER = 32,
  IMA_UNIT_DECIMETER = 33,
  IMA_UNIT_MIL = 40,
  IMA_UNIT_POINT = 41,
  IMA_UNIT_PICA = 42,
  IMA_UNIT_INCH = 43,
};

struct ImaUnitInfo {
  std::string singularName;
  std::string pluralName;
  std::int32_t id = 0;
  // Units with the same base unit are compatible.
  std::int32_t baseUnit = 0;
  // Size of one of this unit in base units.
  double factor = 0;
  // The largest difference, in this unit, at which two values are equal.
  double tolerance = 0;
  bool registered = false;
  // The unit is its own base: numbers are taken without the factor.
  bool isBase = false;
};

// The entry of a registered unit. ImaError 300 for an identifier outside 0
// to 255, 301 for an unregistered one.
const ImaUnitInfo &unitInfo(std::int32_t id);
// The same lookup without errors: null when the unit is not registered.
const ImaUnitInfo *findUnit(std::int32_t id);
const std::string &unitName(std::int32_t id);
const std::string &unitPluralName(std::int32_t id);
// The registered unit whose singular name, or failing that whose plural
// name, equals the name ignoring letter case; ImaError 300 when none does.
const ImaUnitInfo &unitFromName(const std::string &name);
// Width-relative, height-relative and normalized values.
bool isRelativeUnit(std::int32_t id);
