// Spans (lengths along one axis) and ranges (an origin-based interval along
// one axis) from one unit into another: pixels of the selected resolution,
// the space's own unit and the relative units. Each conversion is written
// once with the axis as a parameter; the two axes differ in which relative
// units are their own and in the words of their messages.
#include <cmath>

#include "ImaError.h"
#include "ImaXyCoordSpace.h"

namespace ima_xy_coord_space_conversion {

constexpr const char *kSource = "ImaXyCoordSpace";

const char *direction(std::uint32_t axis) { return axis == 0 ? "horizontal" : "vertical"; }

// The relative units that measure along the axis, and the one that
// measures along the other axis.
bool ownRelative(std::uint32_t axis, std::int32_t unit) {
  return unit == IMA_UNIT_NORMALIZED || unit == (axis == 0 ? IMA_UNIT_WIDTH_RELATIVE : IMA_UNIT_HEIGHT_RELATIVE);
}

std::int32_t otherRelative(std::uint32_t axis) { return axis == 0 ? IMA_UNIT_HEIGHT_RELATIVE : IMA_UNIT_WIDTH_RELATIVE; }

// Whether a space in `spaceUnit` measures the axis's own length (`own`) or
// the other axis's: a space in a relative unit of one axis does not measure
// the other's.
bool measures(std::uint32_t axis, bool own, std::int32_t spaceUnit) {
  return own ? spaceUnit != otherRelative(axis) : !ownRelative(axis, spaceUnit);
}

[[noreturn]] void wrongRelative(const std::string &what, std::int32_t target, std::int32_t spaceUnit,
                                std::int32_t line) {
  throw ImaError(306,
                 "Cannot convert " + what + " to unit \"" + unitName(target) +
                     "\" when the underlying coord space is in unit \"" + unitName(spaceUnit) + "\"",
                 kSource, line);
}

// The quantities of the space along one axis, all in the space's unit.
struct Axis {
  double origin;     // O
  double length;     // L
  double otherSide;  // M
};

}  // namespace ima_xy_coord_space_conversion

using ima_xy_coord_space_conversion::direction;
using ima_xy_coord_space_conversion::measures;
using ima_xy_coord_space_conversion::otherRelative;
using ima_xy_coord_space_conversion::ownRelative;

// The selected rate and pixel count of the axis; without a selection those
// of the axis's single entry.
ImaXyCoordSpace::AxisRate ImaXyCoordSpace::axisRate(std::uint32_t axis, const char *what) const {
  const ImaResolution &half = selectedHalf(axis);
  if (half.dotsPerUnit != 0) return {half.dotsPerUnit, half.samples};
  const ImaXyDimension &d = xyDimension(axis);
  const std::string opening = std::string("ImaXyCoordSpace cannot convert ") + direction(axis) + " " + what +
                              ", when there is no selected resolution and ";
  if (d.numResolutions() != 1)
    throw ImaError(410, opening + "the coord space is not single-res", ima_xy_coord_space_conversion::kSource, __LINE__);
  const ImaResolution &only = d.resolution(0);
  if (only.dotsPerUnit == 0)
    throw ImaError(403, opening + "coord space supports only arbitrary res", ima_xy_coord_space_conversion::kSource,
                   __LINE__);
  return {only.dotsPerUnit, only.samples};
}

void ImaXyCoordSpace::pixelsToUnits(std::uint32_t axis, double &value) const {
  if (isPixelSpace()) return;
  value /= axisRate(axis, "span in pixels to another unit").rate;
}

void ImaXyCoordSpace::pixelRangeToUnits(std::uint32_t axis, double start, double count, double &min, double &width,
                                        bool centre) const {
  if (isPixelSpace()) {
    min = start;
    width = count;
    return;
  }
  const AxisRate r = axisRate(axis, "range in pixels to another unit");
  const ImaXyDimension &d = xyDimension(axis);
  const double k = centre ? 0.5 : 0;
  min = d.getOrigin().number + (start + k) / r.rate;
  // An interval that reaches the last pixel ends exactly at the extent's end.
  width = start + count == r.pixels ? d.getWidth().number - (start + k) / r.rate : count / r.rate;
}

ImaValue ImaXyCoordSpace::convertSpan(std::uint32_t axis, const ImaValue &span, std::int32_t target,
                                      bool floorPixels) const {
  const std::int32_t from = span.unit, spaceUnit = getUnit();
  if (from == target) return span;
  const double n = span.number;
  const double L = xyDimension(axis).getWidth().number, M = xyDimension(1 - axis).getWidth().number;
  // The span as a length in the space's unit, from any unit but pixels.
  const auto inSpaceUnit = [&] {
    if (ownRelative(axis, from)) return n * L;
    if (from == otherRelative(axis)) return n * M;
    return ImaValue::convertNumber(n, from, spaceUnit);
  };
  const auto pixelsInSpaceUnit = [&] {
    double v = n;
    pixelsToUnits(axis, v);
    return v;
  };
  const std::string what = std::string(direction(axis)) + " span";
  if (target == IMA_UNIT_PIXEL) {
    const double pixels = axisRate(axis, "span to pixels").rate * inSpaceUnit();
    return ImaValue(floorPixels ? std::floor(pixels) : pixels, target);
  }
  if (isRelativeUnit(target)) {
    // Measured against the axis's own length or the other axis's; the
    // horizontal message calls a span into the other axis's unit a position.
    const bool own = ownRelative(axis, target);
    if (!measures(axis, own, spaceUnit))
      ima_xy_coord_space_conversion::wrongRelative(own || axis != 0 ? what : "horizontal position", target, spaceUnit,
                                                   __LINE__);
    const double D = own ? L : M;
    if (from == IMA_UNIT_PIXEL) return ImaValue(pixelsInSpaceUnit() / D, target);
    if (isRelativeUnit(from) && ownRelative(axis, from) == own) return ImaValue(n, target);
    return ImaValue(inSpaceUnit() / D, target);
  }
  if (from == IMA_UNIT_PIXEL || isRelativeUnit(from)) {
    const double length = from == IMA_UNIT_PIXEL ? pixelsInSpaceUnit() : inSpaceUnit();
    return ImaValue(ImaValue::convertNumber(length, spaceUnit, target), target);
  }
  return ImaValue(span, target);
}

ImaValueRange ImaXyCoordSpace::convertRange(std::uint32_t axis, const ImaValueRange &range, std::int32_t target,
                                            bool roundPixels) const {
  const std::int32_t from = range.getUnit(), spaceUnit = getUnit();
  if (from == target) return range;
  const double a = range.getMin().number, b = range.getWidth().number;
  const double O = xyDimension(axis).getOrigin().number, L = xyDimension(axis).getWidth().number,
               M = xyDimension(1 - axis).getWidth().number;
  const std::string what = std::string(direction(axis)) + " range";
  // The interval (start, width) in the space's unit from a relative unit
  // or another absolute unit; pixels go through pixelRangeToUnits.
  double start = 0, width = 0;
  const auto inSpaceUnit = [&] {
    if (ownRelative(axis, from)) {
      start = O + a * L;
      width = b * L;
    } else if (from == otherRelative(axis)) {
      start = O + a * M;
      width = b * M;
    } else {
      start = ImaValue::convertNumber(a, from, spaceUnit);
      width = ImaValue::convertNumber(b, from, spaceUnit);
    }
  };
  const auto fromPixels = [&] { pixelRangeToUnits(axis, std::trunc(a), std::trunc(b), start, width, roundPixels); };
  double min = 0, extent = 0;
  if (target == IMA_UNIT_PIXEL) {
    const double rate = axisRate(axis, "range to pixels").rate;
    inSpaceUnit();
    if (roundPixels) {
      const double first = std::ceil(rate * (start - O) - 0.5), last = std::floor(rate * (start + width - O) - 0.5);
      min = first;
      extent = last - first + 1;
    } else {
      min = (start - O) * rate;
      extent = width * rate;
    }
  } else if (isRelativeUnit(target)) {
    const bool own = ownRelative(axis, target);
    if (!measures(axis, own, spaceUnit)) ima_xy_coord_space_conversion::wrongRelative(what, target, spaceUnit, __LINE__);
    const double D = own ? L : M;
    if (isRelativeUnit(from)) {
      // Another relative unit of the same axis measures the same length.
      const double factor = ownRelative(axis, from) == own ? 1 : (own ? M / L : L / M);
      min = a * factor;
      extent = b * factor;
    } else {
      from == IMA_UNIT_PIXEL ? fromPixels() : inSpaceUnit();
      min = (start - O) / D;
      extent = width / D;
    }
  } else if (from == IMA_UNIT_PIXEL || isRelativeUnit(from)) {
    from == IMA_UNIT_PIXEL ? fromPixels() : inSpaceUnit();
    min = ImaValue::convertNumber(start, spaceUnit, target);
    extent = ImaValue::convertNumber(width, spaceUnit, target);
  } else {
    min = ImaValue::convertNumber(a, from, target);
    extent = ImaValue::convertNumber(b, from, target);
  }
  const bool discrete = target == IMA_UNIT_PIXEL && roundPixels;
  return ImaValueRange(ImaValue(min, target), ImaValue(extent, target), discrete ? IMA_DISCRETE : IMA_CONTINUOUS,
                       true, true);
}
