/*
 * Builds and changes a named axis while keeping the rules of its unit. Constructors check their
 * arguments before building the extent, and check pixel widths again afterwards because rounding
 * may leave no pixel. Changes first refuse units that do not allow them. Where the resulting width
 * needs checking, the work is done on a copy of the extent that replaces the member only once it
 * has passed.
 */
#include "ImaDimension.h"

#include <cmath>

#include "ImaError.h"

namespace ima_dimension {

constexpr const char *kSource = "ImaDimension";

[[noreturn]] void raise(std::uint32_t code, const std::string &text, std::int32_t line) {
  throw ImaError(code, text, kSource, line);
}

void checkPositive(const ImaValue &width, std::int32_t line) {
  if (width.lessOrEqual(0)) raise(309, "Dimension object constructed with width <= 0.0", line);
}

void checkRelativeWidth(const ImaValue &width, std::int32_t line) {
  // The comparison is exact, with no tolerance: 0.999 is refused.
  if (width.number != 0.0 && width.number != 1.0)
    raise(411, "dimension based on relative unit of measure must have a width of 0.0 or 1.0", line);
}

}  // namespace ima_dimension

ImaDimension::ImaDimension(const std::string &name_, std::uint32_t n)
    : name(name_), extent(ImaValue(0, IMA_UNIT_PIXEL), ImaValue(n, IMA_UNIT_PIXEL), IMA_DISCRETE) {
  if (n == 0) ima_dimension::raise(309, "pixel based dimension object constructed with width equal to zero pixels", __LINE__);
}

ImaDimension::ImaDimension(const std::string &name_, const ImaValue &width) : name(name_) {
  // Relative axes are tested apart because their width may be 0.0, which checkPositive would
  // refuse.
  if (isRelativeUnit(width.unit))
    ima_dimension::checkRelativeWidth(width, __LINE__);
  else
    ima_dimension::checkPositive(width, __LINE__);
  extent = ImaValueRange(ImaValue(0, width.unit), width, width.unit == IMA_UNIT_PIXEL ? IMA_DISCRETE : IMA_CONTINUOUS);
  // Half a pixel or less rounds to no pixel at all.
  if (isPixel()) ima_dimension::checkPositive(getWidth(), __LINE__);
}

ImaDimension::ImaDimension(const std::string &name_, const ImaValue &origin, const ImaValue &width,
                           std::int32_t kind)
    : name(name_) {
  // The origin's unit alone selects the rules, so the width is judged as a number in its own unit
  // before the range is built.
  if (origin.unit == IMA_UNIT_PIXEL) {
    if (kind != IMA_DISCRETE) ima_dimension::raise(411, "pixel based dimension object must use discrete coordinates", __LINE__);
    if (origin.number != 0) ima_dimension::raise(411, "pixel based dimension object must have origin at zero", __LINE__);
    ima_dimension::checkPositive(width, __LINE__);
  } else if (isRelativeUnit(origin.unit)) {
    if (kind != IMA_CONTINUOUS)
      ima_dimension::raise(411, "dimension based on relative unit of measure must use continuous coordinates", __LINE__);
    if (origin.number != 0)
      ima_dimension::raise(411, "dimension based on relative unit of measure must have origin at zero", __LINE__);
    ima_dimension::checkRelativeWidth(width, __LINE__);
  } else {
    ima_dimension::checkPositive(width, __LINE__);
  }
  extent = ImaValueRange(origin, width, kind);
  // The width passed above may have been positive and still round to zero pixels, as 0.4 does.
  if (isPixel()) ima_dimension::checkPositive(getWidth(), __LINE__);
}

ImaDimension::~ImaDimension() = default;

ImaDimension *ImaDimension::clone() const { return new ImaDimension(*this); }

void ImaDimension::refuseIf(bool refused, const char *what, std::int32_t line) const {
  // The message is put together only on refusal, so callers can run this check on every change at
  // little cost.
  if (refused) ima_dimension::raise(312, std::string(what) + " \"" + unitPluralName(getUnit()) + "\"", line);
}

void ImaDimension::convertTo(std::int32_t unit) {
  ImaValueRange converted(extent);
  if (unit == IMA_UNIT_PIXEL || isRelativeUnit(unit)) {
    // This also refuses a pixel or relative axis that is asked for the unit it already has, since
    // only the arbitrary unit is accepted as a source.
    if (getUnit() != IMA_UNIT_ARBITRARY)
      ima_dimension::raise(306,
                           "Cannot convert dimension object from unit \"" + unitName(getUnit()) + "\" to unit \"" +
                               unitName(unit) + "\"",
                           __LINE__);
    // The old origin is dropped in both cases. An arbitrary axis with origin 5 and width 12
    // becomes a pixel axis from 0 with width 12, or a relative axis from 0 with width 1.0.
    converted = unit == IMA_UNIT_PIXEL
                    ? ImaValueRange(ImaValue(0, unit), ImaValue(getWidth().number, unit), IMA_DISCRETE)
                    : ImaValueRange(ImaValue(0, unit), ImaValue(1.0, unit), IMA_CONTINUOUS);
  } else {
    converted.convertTo(unit);
  }
  // Catches, for example, an arbitrary width of 0.4 that rounds to zero pixels. The member has not
  // been touched yet, so the axis keeps its old unit and extent.
  if (converted.getWidth().lessOrEqual(0))
    ima_dimension::raise(309,
                         "Dimension object with was converted to unit \"" + unitName(unit) +
                             "\" and the width of the dimension extent is now <= 0.0",
                         __LINE__);
  extent = converted;
}

void ImaDimension::setName(const std::string &name_) { name = name_; }

void ImaDimension::setOrigin(const ImaValue &origin) {
  refuseIf(isPixel() || isRelative(), "Cannot change origin of dimension defined in units of", __LINE__);
  extent.setMin(origin);
}

void ImaDimension::setWidth(const ImaValue &width) {
  refuseIf(isRelative(), "Cannot change width of dimension defined in units of", __LINE__);
  ImaValueRange changed(extent);
  changed.setWidth(width);
  // Tested after the change and not on the argument, because a pixel width may round down to zero.
  if (changed.getWidth().lessOrEqual(0))
    ima_dimension::raise(309, "attempt to set width of dimension object to a values which is <= 0.0", __LINE__);
  extent = changed;
}

void ImaDimension::setExtent(const ImaValueRange &range) {
  setWidth(range.getWidth());
  // A pixel axis always starts at 0 and setOrigin would raise 312 for it, so the range's origin is
  // left out. Relative axes never get here: setWidth has already refused them.
  if (!isPixel()) setOrigin(range.getMin());
}

void ImaDimension::translate(const ImaValue &offset) {
  refuseIf(isPixel() || isRelative(), "Cannot translate origin of dimension defined in units of", __LINE__);
  extent.translate(offset);
}

void ImaDimension::scale(double factor) {
  refuseIf(isRelative(), "Cannot scale dimension defined in units of", __LINE__);
  if (!isPixel()) {
    extent.scale(factor);
    return;
  }
  ImaValueRange changed(extent);
  // The sign of the factor is dropped because a pixel axis cannot extend below 0: 100 pixels
  // scaled by -0.5 become 50, still starting at 0. One pixel scaled by 0.25 rounds to none and is
  // refused below.
  changed.setWidth(getWidth() * std::fabs(factor));
  if (changed.getWidth().lessOrEqual(0))
    ima_dimension::raise(309, "scale( ) of dimension object resulted in dimension where width is <= 0.0", __LINE__);
  extent = changed;
}
