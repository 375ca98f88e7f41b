/*
 * Fills one table of units on construction and answers lookups by identifier or name from it.
 * Every entry goes through `put`; `derived` then corrects the tolerance for the unit's size. The
 * lookups return references or pointers into the table, so callers share its entries instead of
 * owning copies.
 */
#include "ImaUnits.h"

#include <cctype>
#include <vector>

#include "DroskProcessWide.h"
#include "ImaError.h"

namespace ima_units {

// The angle factors are taken from this value of pi, not from the double
// nearest to it, so that stored angles convert as they always have.
constexpr double kPi = 3.14159265359;
// Expressed in base units; `derived` turns it into the unit's own scale.
constexpr double kBaseTolerance = 1e-6;

// Identifiers that the constructor doesn't fill keep `registered` false, which is how the lookups
// recognise gaps such as 8 and 9.
struct UnitTable {
  std::vector<ImaUnitInfo> entries = std::vector<ImaUnitInfo>(256);

  UnitTable() {
    // The factor 0 of these units is never multiplied or divided by: they are their own base, and
    // conversion skips the factor there.
    base(IMA_UNIT_ARBITRARY, "arbitrary unit", "arbitrary units", 0);
    base(IMA_UNIT_PIXEL, "pixel", "pixels", 0);
    base(IMA_UNIT_WIDTH_RELATIVE, "width relative unit", "width relative units", 0);
    base(IMA_UNIT_HEIGHT_RELATIVE, "height relative unit", "height relative units", 0);
    base(IMA_UNIT_NORMALIZED, "normalized unit", "normalized units", 0);
    base(IMA_UNIT_METER, "meter", "meters", 1);
    base(IMA_UNIT_SECOND, "second", "seconds", 1);
    base(IMA_UNIT_RADIAN, "radian", "radians", 1);
    // Half a turn is 180 degrees, 200 grads, 10800 arc minutes or 648000 arc seconds.
    derived(IMA_UNIT_DEGREE, "degree", "degrees", IMA_UNIT_RADIAN, kPi / 180);
    derived(IMA_UNIT_GRAD, "grad", "grads", IMA_UNIT_RADIAN, kPi / 200);
    derived(IMA_UNIT_ARC_MINUTE, "arc minute", "arc minutes", IMA_UNIT_RADIAN, kPi / 10800);
    derived(IMA_UNIT_ARC_SECOND, "arc second", "arc seconds", IMA_UNIT_RADIAN, kPi / 648000);
    derived(IMA_UNIT_MINUTE, "minute", "minutes", IMA_UNIT_SECOND, 60);
    derived(IMA_UNIT_HOUR, "hour", "hours", IMA_UNIT_SECOND, 3600);
    derived(IMA_UNIT_FRAME, "frame", "frames", IMA_UNIT_SECOND, 1.0 / 24);
    derived(IMA_UNIT_VIDEO_FRAME, "video frame", "video frames", IMA_UNIT_SECOND, 1.0 / 30);
    derived(IMA_UNIT_MICRON, "micron", "microns", IMA_UNIT_METER, 1e-6);
    // Must follow `derived`, which has just set 1e-6 / 1e-6 = 1 here.
    entries[IMA_UNIT_MICRON].tolerance = 0.1;  // a tenth of a micron, not one
    derived(IMA_UNIT_MILLIMETER, "millimeter", "millimeters", IMA_UNIT_METER, 0.001);
    derived(IMA_UNIT_CENTIMETER, "centimeter", "centimeters", IMA_UNIT_METER, 0.01);
    derived(IMA_UNIT_DECIMETER, "decimeter", "decimeters", IMA_UNIT_METER, 0.1);
    // One inch, 0.0254 meters, is 1000 mils, 72 points or 6 picas.
    derived(IMA_UNIT_MIL, "mil", "mils", IMA_UNIT_METER, 2.54e-5);
    derived(IMA_UNIT_POINT, "point", "points", IMA_UNIT_METER, 0.0254 / 72);
    derived(IMA_UNIT_PICA, "pica", "pica", IMA_UNIT_METER, 0.0254 / 6);
    derived(IMA_UNIT_INCH, "inch", "inches", IMA_UNIT_METER, 0.0254);
  }

  // A second entry for the same identifier would replace the first. `isBase` follows from the
  // identifiers alone, so a unit becomes a base by naming itself.
  ImaUnitInfo &put(std::int32_t id, const char *singular, const char *plural, std::int32_t baseUnit, double factor) {
    ImaUnitInfo &entry = entries[static_cast<std::size_t>(id)];
    entry = {singular, plural, id, baseUnit, factor, kBaseTolerance, true, baseUnit == id};
    return entry;
  }
  void base(std::int32_t id, const char *singular, const char *plural, double factor) {
    put(id, singular, plural, id, factor);
  }
  // One millionth of the base unit, in this unit.
  void derived(std::int32_t id, const char *singular, const char *plural, std::int32_t baseUnit, double factor) {
    // Dividing by the factor keeps the same physical margin in each unit: for an inch 1e-6 /
    // 0.0254, about 3.9e-5 inches.
    put(id, singular, plural, baseUnit, factor).tolerance = kBaseTolerance / factor;
  }
};

DroskProcessWide<UnitTable> table;

bool equalIgnoringCase(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  // `std::tolower` is undefined for negative values other than `EOF`, hence the cast to `unsigned
  // char`.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace ima_units

const ImaUnitInfo *findUnit(std::int32_t id) {
  // The unsigned cast covers both bounds in one test, since -1 becomes 4294967295.
  if (static_cast<std::uint32_t>(id) > 255) return nullptr;
  const ImaUnitInfo &entry = ima_units::table.get().entries[static_cast<std::size_t>(id)];
  return entry.registered ? &entry : nullptr;
}

const ImaUnitInfo &unitInfo(std::int32_t id) {
  // `findUnit` returns null for both failures, so the range is tested first to tell them apart:
  // 256 gives error 300, 8 gives 301.
  if (static_cast<std::uint32_t>(id) > 255)
    throw ImaError(300, "Unit identifier " + std::to_string(id) + " is not in the range 0 through 255", "ImaValue",
                   __LINE__);
  const ImaUnitInfo *entry = findUnit(id);
  if (entry == nullptr)
    throw ImaError(301, "Unit identifier " + std::to_string(id) + " has not been registered", "ImaValue", __LINE__);
  return *entry;
}

const std::string &unitName(std::int32_t id) { return unitInfo(id).singularName; }

const std::string &unitPluralName(std::int32_t id) { return unitInfo(id).pluralName; }

// Singular names are searched through the whole table before any plural is tried. "Inches" fails
// the first pass and finds identifier 43 in the second.
const ImaUnitInfo &unitFromName(const std::string &name) {
  const std::vector<ImaUnitInfo> &entries = ima_units::table.get().entries;
  for (const ImaUnitInfo &entry : entries)
    if (entry.registered && ima_units::equalIgnoringCase(entry.singularName, name)) return entry;
  for (const ImaUnitInfo &entry : entries)
    if (entry.registered && ima_units::equalIgnoringCase(entry.pluralName, name)) return entry;
  throw ImaError(300, "The name \"" + name + "\" is not associated with a registered unit of measure", "ImaValue",
                 __LINE__);
}

// Doesn't consult the table, so an unregistered identifier gives false rather than an error.
bool isRelativeUnit(std::int32_t id) {
  return id == IMA_UNIT_WIDTH_RELATIVE || id == IMA_UNIT_HEIGHT_RELATIVE || id == IMA_UNIT_NORMALIZED;
}
