/*
 * Maintains a coordinate space whose dimensions 0 and 1 are x and y, together with a list of
 * resolutions and the selected one. Entry i of the x dimension and entry i of the y dimension form
 * one resolution, so changes to the list are made on both axes. The selection is stored apart from
 * these entries and has to be renewed, rescaled or dropped after the axes change. A pixel space is
 * a special case in most methods: its size and its resolution are the same thing, so changing one
 * means changing the other through setSize.
 */
#include "ImaXyCoordSpace.h"

#include <cmath>
#include <memory>

#include "ImaError.h"
#include "imaNumberText.h"

namespace ima_xy_coord_space {

constexpr const char *kSource = "ImaXyCoordSpace";

[[noreturn]] void raise(std::uint32_t code, const std::string &text, std::int32_t line) {
  throw ImaError(code, text, kSource, line);
}

constexpr const char *kPixelsWithoutSelection =
    "cannot pass values to coord space in units of pixels, if coord space has no selected resolution";

// The half as a request by pixel count only (0: arbitrary).
ImaResolution countOnly(std::uint32_t pixels) { return ImaResolution(0, 0, pixels); }

}  // namespace ima_xy_coord_space

using ima_xy_coord_space::countOnly;

// ---- construction ----

ImaXyCoordSpace::ImaXyCoordSpace(std::uint32_t width, std::uint32_t height) { buildPixelSpace(width, height); }

// Both counts are checked before the first dimension is added. The default selection is made last,
// once both axes exist.
void ImaXyCoordSpace::buildPixelSpace(std::uint32_t width, std::uint32_t height) {
  if (width == 0) ima_xy_coord_space::raise(407, "Cannot construct zero pixel-wide coordinate space", __LINE__);
  if (height == 0) ima_xy_coord_space::raise(408, "Cannot construct zero pixel-high coordinate space", __LINE__);
  addDimension(new ImaXyDimension("x", width));
  addDimension(new ImaXyDimension("y", height));
  selectDefaultResolution();
}

ImaXyCoordSpace::ImaXyCoordSpace(const ImaValue &width, const ImaValue &height) {
  using ima_xy_coord_space::raise;
  if (width.number <= 0)
    raise(412, "Cannot create coordinate space with world-width = " + imaNumberText(width.number), __LINE__);
  if (height.number <= 0)
    raise(413, "Cannot create coordinate space with world-height = " + imaNumberText(height.number), __LINE__);
  // The width's unit becomes the unit of the whole space, and the height is converted to it.
  const std::int32_t unit = width.unit;
  if (unit == IMA_UNIT_PIXEL) {
    const double h = ImaValue(height, IMA_UNIT_PIXEL).number;
    // Sizes round half up, so 2.5 pixels become 3. A width of 0.4 passes the check above but
    // rounds to 0, which buildPixelSpace refuses with 407.
    buildPixelSpace(static_cast<std::uint32_t>(std::floor(width.number + 0.5)),
                    static_cast<std::uint32_t>(std::floor(h + 0.5)));
    return;
  }
  if (isRelativeUnit(unit))
    raise(312, "Cannot create coordinate space with relative unit of measure AND size information", __LINE__);
  addDimension(new ImaXyDimension("x", ImaValue(0, unit), width, IMA_CONTINUOUS));
  addDimension(new ImaXyDimension("y", ImaValue(0, unit), ImaValue(height, unit), IMA_CONTINUOUS));
}

// Unlike the constructors that take sizes or a resolution, this one does not itself refuse a
// relative unit. A pixel space needs a real size, so it starts at 1 by 1.
ImaXyCoordSpace::ImaXyCoordSpace(std::int32_t unit) {
  if (unit == IMA_UNIT_PIXEL) {
    buildPixelSpace(1, 1);
    return;
  }
  addDimension(new ImaXyDimension("x", ImaValue(1.0, unit)));
  addDimension(new ImaXyDimension("y", ImaValue(1.0, unit)));
}

ImaXyCoordSpace::ImaXyCoordSpace(const Resolution &given) {
  using ima_xy_coord_space::raise;
  ImaResolution x = given.x, y = given.y;
  // The two halves must share a unit because the space has one for x and y. The number is
  // converted while y still carries its old unit.
  if (y.unit != x.unit) {
    y.dotsPerUnit = y.convert(x.unit);
    y.unit = x.unit;
  }
  const std::int32_t unit = x.unit;
  const std::string opening = "Cannot construct coordinate space from resolution object with ";
  // In a pixel space one unit is one dot, so any other density contradicts the unit.
  if (unit == IMA_UNIT_PIXEL && (x.dotsPerUnit != 1.0 || y.dotsPerUnit != 1.0))
    raise(402, "Cannot create pixel-based coordinate space with resolution other than 1.0 dots per unit", __LINE__);
  if (isRelativeUnit(unit))
    raise(402, "Cannot create coordinate space with relative unit of measure AND resolution information.", __LINE__);
  if (x.dotsPerUnit <= 0) raise(406, opening + "horizontal dots-per-unit = " + imaNumberText(x.dotsPerUnit), __LINE__);
  if (y.dotsPerUnit <= 0) raise(406, opening + "vertical dots-per-unit = " + imaNumberText(y.dotsPerUnit), __LINE__);
  if (x.samples == 0) raise(407, opening + "width-in-pixels = " + std::to_string(x.samples), __LINE__);
  if (y.samples == 0) raise(408, opening + "height-in-pixels = " + std::to_string(y.samples), __LINE__);
  const std::int32_t kind = unit == IMA_UNIT_PIXEL ? IMA_DISCRETE : IMA_CONTINUOUS;
  // The size follows from the resolution: 600 samples at 300 dots per inch make a width of 2
  // inches.
  addDimension(new ImaXyDimension("x", ImaValue(0, unit), ImaValue(x.samples / x.dotsPerUnit, unit), x, kind));
  addDimension(new ImaXyDimension("y", ImaValue(0, unit), ImaValue(y.samples / y.dotsPerUnit, unit), y, kind));
  selectDefaultResolution();
}

// The dimensions are shared with the other space, not duplicated here, while the selection is this
// object's own copy.
ImaXyCoordSpace::ImaXyCoordSpace(const ImaXyCoordSpace &other) : ImaCoordSpace(), selected(other.selected) {
  shareDimensionsOf(other);
}

ImaXyCoordSpace::~ImaXyCoordSpace() = default;

ImaCoordSpace *ImaXyCoordSpace::clone() const { return cloneXy(); }

ImaXyCoordSpace *ImaXyCoordSpace::cloneXy() const { return new ImaXyCoordSpace(*this); }

// The cast holds for axes 0 and 1 only. The constructors put ImaXyDimension objects there and
// replaceDimension refuses to overwrite them.
const ImaXyDimension &ImaXyCoordSpace::xyDimension(std::uint32_t axis) const {
  return static_cast<const ImaXyDimension &>(dimension(axis));
}

// Changes to an axis's width, origin or entries go through this method, since copies of a space
// share dimensions; xyDimension is for reading.
ImaXyDimension &ImaXyCoordSpace::changeableXy(std::uint32_t axis) {
  return static_cast<ImaXyDimension &>(changeableDimension(axis));
}

// Inserting first moves the old dimension to axis + 1, where it is then removed. For axis 0 the
// new x is at 0 and the old x at 1 before the removal.
void ImaXyCoordSpace::replaceXy(std::uint32_t axis, ImaXyDimension *replacement) {
  insertDimension(replacement, axis);
  removeDimension(axis + 1);
}

// ---- queries ----

void ImaXyCoordSpace::getResolutionPixels(std::uint32_t i, std::uint32_t &width, std::uint32_t &height) const {
  // A count of 0 in either half means that the entry is arbitrary along that axis.
  width = xDimension().resolution(i).samples;
  height = yDimension().resolution(i).samples;
}

ImaXyCoordSpace::Resolution ImaXyCoordSpace::getResolution(std::uint32_t i) const {
  return {xDimension().resolution(i), yDimension().resolution(i)};
}

void ImaXyCoordSpace::checkResolutionsModifiable() const {
  if (isRelativeSpace())
    ima_xy_coord_space::raise(
        312, "Cannot modify resolution information for coordinate space whose unit of measure is \"" +
                 unitName(getUnit()) + "\"",
        __LINE__);
}

// A space without entries refuses every index, 0 included.
void ImaXyCoordSpace::checkResolutionIndex(std::uint32_t i) const {
  if (numResolutions() == 0 || i >= numResolutions())
    ima_xy_coord_space::raise(7,
                              "resolution index value " + std::to_string(i) + " passed to coord space which has " +
                                  std::to_string(numResolutions()) + " resolution values",
                              __LINE__);
}

// ---- entries ----

void ImaXyCoordSpace::addResolution(std::uint32_t width, std::uint32_t height) {
  checkResolutionsModifiable();
  // A zero count would mean "arbitrary" to countOnly, so it is refused here. Callers that want an
  // arbitrary half use the Resolution overload.
  if (width == 0)
    ima_xy_coord_space::raise(407, "Cannot add resolution to coordinate space and specify a width in pixels of zero",
                              __LINE__);
  if (height == 0)
    ima_xy_coord_space::raise(408, "Cannot add resolution to coordinate space and specify a height in pixels of zero",
                              __LINE__);
  addResolution(Resolution{countOnly(width), countOnly(height)});
}

void ImaXyCoordSpace::addResolution(const Resolution &r) {
  checkResolutionsModifiable();
  // A pixel space has no list to extend: the new resolution becomes its size. A request with an
  // arbitrary half names no complete size and is ignored.
  if (isPixelSpace()) {
    if (r.x.isArbitrary() || r.y.isArbitrary()) return;
    // Both counts are worked out before the first setSize, so the second does not depend on a
    // space that has already been resized.
    const ImaValue width(specifyX(r.x).samples, IMA_UNIT_PIXEL), height(specifyY(r.y).samples, IMA_UNIT_PIXEL);
    setSize(0, width, true);
    setSize(1, height, true);
    return;
  }
  // The y half is worked out before x gets its entry; if that fails, neither axis has changed and
  // the entries still pair up.
  const ImaResolution y = specifyY(r.y);
  changeableXy(0).addResolution(r.x);
  changeableXy(1).addResolution(y);
}

// After a change of entries the selection is made again, or dropped when
// no entry serves it any more.
void ImaXyCoordSpace::replaceResolution(std::uint32_t i, std::uint32_t width, std::uint32_t height) {
  checkResolutionsModifiable();
  checkResolutionIndex(i);
  // The index has been checked but plays no further part in a pixel space, where the given counts
  // become the new size. A count of 0 ends in error 411 there, whereas in other spaces it makes
  // that half arbitrary.
  if (isPixelSpace()) {
    setSize(0, ImaValue(width, IMA_UNIT_PIXEL), true);
    setSize(1, ImaValue(height, IMA_UNIT_PIXEL), true);
    return;
  }
  const ImaResolution y = specifyY(countOnly(height));
  changeableXy(0).replaceResolution(i, countOnly(width));
  changeableXy(1).replaceResolution(i, y);
  reselectOrClear();
}

void ImaXyCoordSpace::removeResolution(std::uint32_t i) {
  checkResolutionsModifiable();
  checkResolutionIndex(i);
  // The resolution of a pixel space is its size and cannot be taken away, so the call has no
  // effect.
  if (isPixelSpace()) return;
  changeableXy(0).removeResolution(i);
  changeableXy(1).removeResolution(i);
  reselectOrClear();
}

// Selects the same request again after the entries have changed. Any exception from that means the
// request can no longer be met and leaves the space without a selection; it does not reach the
// caller.
void ImaXyCoordSpace::reselectOrClear() {
  if (!hasSelectedResolution()) return;
  try {
    selectResolution(selected);
  } catch (...) {
    clearSelectedResolution();
  }
}

// Does nothing in a pixel space. Elsewhere the selection goes first, so it never refers to entries
// that have been removed.
void ImaXyCoordSpace::clearResolutions() {
  if (isPixelSpace()) return;
  clearSelectedResolution();
  changeableXy(0).clearResolutions();
  changeableXy(1).clearResolutions();
}

// A default Resolution stands for "nothing selected". A pixel space keeps its selection, which
// belongs to its size.
void ImaXyCoordSpace::clearSelectedResolution() {
  if (!isPixelSpace()) selected = Resolution{};
}

void ImaXyCoordSpace::scaleResolutions(double sx, double sy) {
  checkResolutionsModifiable();
  // A negative sy means "same factor as sx".
  if (sy < 0) sy = sx;
  if (isPixelSpace()) {
    // Scaling the pixel count of a pixel space resizes it, rounding half up: 101 pixels by 0.5
    // give 50.5 and so 51. A factor of 1 leaves the axis untouched.
    if (sx != 1) setSize(0, ImaValue(std::floor(sx * xDimension().getWidth().number + 0.5), IMA_UNIT_PIXEL), true);
    if (sy != 1) setSize(1, ImaValue(std::floor(sy * yDimension().getWidth().number + 0.5), IMA_UNIT_PIXEL), true);
    return;
  }
  if (sx != 1) changeableXy(0).scalePixels(sx);
  if (sy != 1) changeableXy(1).scalePixels(sy);
  // The selection is not part of the entries, so it has to be scaled separately.
  scaleSelection(sx, sy, true);
}

// Reduces the entries to those the other space supports as well. A null pointer leaves no entries;
// a pixel space, which cannot be emptied, raises error 600 instead.
void ImaXyCoordSpace::intersectResolutions(const ImaXyCoordSpace *other) {
  const auto noneLeft = [] { ima_xy_coord_space::raise(600, "No remaining resolutions", __LINE__); };
  if (other == nullptr) {
    clearResolutions();
    if (isPixelSpace()) noneLeft();
    return;
  }
  // A space that takes arbitrary resolutions sets no limit, so the entries and the selection stay
  // as they are.
  if (other->supportsArbitraryResolution()) return;
  clearSelectedResolution();
  // With no limit on this side, the result is the other space's list. Only pixel counts are
  // copied, not its dots per unit, and they go through the Resolution overload because a count may
  // be 0.
  if (supportsArbitraryResolution()) {
    clearResolutions();
    for (std::uint32_t k = 0; k < other->numResolutions(); ++k) {
      std::uint32_t ow = 0, oh = 0;
      other->getResolutionPixels(k, ow, oh);
      addResolution(Resolution{countOnly(ow), countOnly(oh)});
    }
    return;
  }
  std::uint32_t i = 0;
  // The count is read again on each pass because the body both removes and adds entries.
  while (i < numResolutions()) {
    std::uint32_t w = 0, h = 0;
    getResolutionPixels(i, w, h);
    bool kept = false;
    if (w != 0 && h != 0) {
      kept = other->isResolutionSupported(w, h);
    } else {
      // One half arbitrary: an other entry arbitrary along the same axis
      // keeps it; one that fixes that axis adds the pair it would select.
      const bool xFree = w == 0;
      for (std::uint32_t k = 0; k < other->numResolutions() && !kept; ++k) {
        std::uint32_t ow = 0, oh = 0;
        other->getResolutionPixels(k, ow, oh);
        const std::uint32_t fixedOwn = xFree ? h : w, fixedOther = xFree ? oh : ow;
        const std::uint32_t freeOther = xFree ? ow : oh;
        // Take an own entry of any width by 600. Another entry of 800 by 480 is skipped; 800 by
        // 600, or 800 by any height, adds the pair 800 by 600; any width by 600 keeps the own
        // entry and ends the search.
        if (fixedOther != fixedOwn && fixedOther != 0) continue;
        if (freeOther == 0)
          kept = true;
        else
          addResolution(xFree ? Resolution{countOnly(ow), countOnly(h)} : Resolution{countOnly(w), countOnly(oh)});
      }
    }
    if (kept) {
      ++i;
    } else {
      // This check must come before the removal. removeResolution does nothing in a pixel space,
      // so the loop would stay on the same entry forever.
      if (isPixelSpace()) noneLeft();
      // The index does not advance, because the next entry moves into position i.
      removeResolution(i);
    }
  }
}

// ---- geometry ----

void ImaXyCoordSpace::convertXyUnit(std::int32_t unit) {
  if (unit == getUnit()) return;
  if (unit == IMA_UNIT_PIXEL) {
    if (!hasSelectedResolution())
      ima_xy_coord_space::raise(
          410, "Cannot convert ImaXyCoordSpace unit to IMA_UNIT_PIXEL, unless there is a selected resolution.",
          __LINE__);
    // Only an arbitrary space converts; a refused conversion must not leave
    // the entries cleared and the widths changed.
    changeDimensionsWhole([&] {
      for (std::uint32_t axis = 0; axis < 2; ++axis) {
        ImaXyDimension &d = changeableXy(axis);
        const std::int32_t own = d.getUnit();
        d.clearResolutions();
        // The width takes the selected pixel count as its number before the unit changes: with 640
        // pixels selected across, a width of 2 becomes 640.
        d.setWidth(ImaValue(selectedHalf(axis).samples, own));
        d.convertTo(IMA_UNIT_PIXEL);
      }
    });
    selectDefaultResolution();
    return;
  }
  // x and y stay in one unit: both convert or neither does.
  changeDimensionsWhole([&] {
    changeableXy(0).convertTo(unit);
    changeableXy(1).convertTo(unit);
  });
  // A relative unit has no fixed length to count dots against, so the selection cannot be carried
  // over.
  if (isRelativeUnit(unit)) {
    clearSelectedResolution();
    return;
  }
  if (!hasSelectedResolution()) return;
  // The pixel counts stay and only the density is restated: 300 dots per inch become about 118 per
  // centimeter. The unit is overwritten last because the conversion starts from the old one.
  for (ImaResolution *half : {&selected.x, &selected.y}) {
    half->dotsPerUnit = half->convert(unit);
    half->unit = unit;
  }
}

void ImaXyCoordSpace::convertDimension(std::uint32_t i, std::int32_t unit) {
  // Converting either x or y converts both, since they share one unit.
  if (i < 2) {
    convertXyUnit(unit);
    return;
  }
  if (unit == IMA_UNIT_PIXEL || isRelativeUnit(unit))
    ima_xy_coord_space::raise(311,
                              "Cannot convert dimension \"" + dimension(i).getName() + "\" to unit of measure \"" +
                                  unitName(unit) +
                                  "\". ImaXyCoordSpace reserves that unit for the x and y dimensions only",
                              __LINE__);
  ImaCoordSpace::convertDimension(i, unit);
}

void ImaXyCoordSpace::convertAll(std::int32_t unit) {
  convertXyUnit(unit);
  for (std::uint32_t i = 2; i < numDimensions(); ++i) convertDimension(i, unit);
}

void ImaXyCoordSpace::scaleDimension(std::uint32_t i, double factor) { scaleDimension(i, factor, false); }

void ImaXyCoordSpace::scaleDimension(std::uint32_t i, double factor, bool keepDpu) {
  if (i == 0)
    scaleX(factor, keepDpu);
  else if (i == 1)
    scaleY(factor, keepDpu);
  else
    ImaCoordSpace::scaleDimension(i, factor);
}

void ImaXyCoordSpace::scaleAll(double factor) { scale(factor, false); }

void ImaXyCoordSpace::scale(double factor, bool keepDpu) {
  scaleXy(factor, keepDpu);
  for (std::uint32_t i = 2; i < numDimensions(); ++i) changeableDimension(i).scale(factor);
}

// With originToo the dimension itself is scaled, and only a factor of 0 is refused, so negative
// factors pass. Without it just the width is multiplied and the factor must be positive: an axis
// from 2 to 6 scaled by 2 then runs from 2 to 10.
void ImaXyCoordSpace::scaleAxis(std::uint32_t axis, double factor, bool keepDpu, bool originToo) {
  const char *name = originToo ? (axis == 0 ? "x dimension" : "y dimension") : (axis == 0 ? "width" : "height");
  if (originToo ? factor == 0 : factor <= 0)
    ima_xy_coord_space::raise(310, std::string("Cannot scale coord space ") + name + " by " + imaNumberText(factor),
                              __LINE__);
  ImaXyDimension &d = changeableXy(axis);
  if (originToo)
    d.scale(factor, keepDpu);
  else
    d.setWidth(d.getWidth() * factor, keepDpu);
  // The selected half is a separate copy, so it is brought in line with the new width under the
  // same keepDpu choice. An arbitrary half has nothing to adjust.
  if (!selectedHalf(axis).isArbitrary()) respecifySelected(axis, keepDpu);
}

void ImaXyCoordSpace::scaleX(double factor, bool keepDpu) { scaleAxis(0, factor, keepDpu, true); }

void ImaXyCoordSpace::scaleY(double factor, bool keepDpu) { scaleAxis(1, factor, keepDpu, true); }

void ImaXyCoordSpace::scaleXy(double factor, bool keepDpu) {
  scaleX(factor, keepDpu);
  scaleY(factor, keepDpu);
}

void ImaXyCoordSpace::scaleWidth(double factor, bool keepDpu) { scaleAxis(0, factor, keepDpu, false); }

void ImaXyCoordSpace::scaleHeight(double factor, bool keepDpu) { scaleAxis(1, factor, keepDpu, false); }

void ImaXyCoordSpace::scaleWidthHeight(double factor, bool keepDpu) {
  scaleWidth(factor, keepDpu);
  scaleHeight(factor, keepDpu);
}

void ImaXyCoordSpace::translateDimension(std::uint32_t i, const ImaValue &offset) {
  if (i >= 2) {
    ImaCoordSpace::translateDimension(i, offset);
    return;
  }
  const ImaValue &origin = xyDimension(i).getOrigin();
  // The offset is turned into an absolute position in the origin's unit, so the rules of setOrigin
  // apply: no effect in a pixel space, error 312 in a relative one.
  setOrigin(i, ImaValue(origin.number + ImaValue(offset, origin.unit).number, origin.unit));
}

// Refusing 0 and 1 protects the casts in xyDimension and changeableXy, which expect an
// ImaXyDimension there.
void ImaXyCoordSpace::replaceDimension(std::uint32_t i, const ImaDimension &replacement) {
  if (i < 2)
    ima_xy_coord_space::raise(9,
                              std::string("Cannot override ") + (i == 0 ? "x" : "y") +
                                  "-dimension of ImaXyCoordSpace by calling setDimension( )",
                              __LINE__);
  ImaCoordSpace::replaceDimension(i, replacement);
}

void ImaXyCoordSpace::replaceDimension(const ImaDimension &replacement) {
  const std::string &name = replacement.getName();
  // These two calls always throw, so the base class is reached only with other names.
  if (name == "x") replaceDimension(0, replacement);
  if (name == "y") replaceDimension(1, replacement);
  ImaCoordSpace::replaceDimension(replacement);
}

void ImaXyCoordSpace::swapXy() {
  swapDimensions(0, 1);
  // The names travel with the swapped dimensions and are set back, so that index 0 is still called
  // "x". The selection is swapped too: 640 by 480 becomes 480 by 640.
  changeableXy(0).setName("x");
  changeableXy(1).setName("y");
  std::swap(selected.x, selected.y);
}

// Turns a length into a number in the space's own unit. At 300 dots per unit, 150 pixels give 0.5.
// Width-relative and height-relative lengths refer to that side whatever the axis, so 0.5 of a
// width of 8 is 4 even along y; a normalized length refers to the side of the axis itself.
double ImaXyCoordSpace::lengthInSpaceUnit(std::uint32_t axis, const ImaValue &length) const {
  switch (length.unit) {
    case IMA_UNIT_PIXEL:
      if (isPixelSpace()) return length.number;
      if (!hasSelectedResolution()) ima_xy_coord_space::raise(312, ima_xy_coord_space::kPixelsWithoutSelection, __LINE__);
      return length.number / selectedHalf(axis).dotsPerUnit;
    case IMA_UNIT_WIDTH_RELATIVE:
      return length.number * xDimension().getWidth().number;
    case IMA_UNIT_HEIGHT_RELATIVE:
      return length.number * yDimension().getWidth().number;
    case IMA_UNIT_NORMALIZED:
      return length.number * xyDimension(axis).getWidth().number;
    default:
      return ImaValue(length, getUnit()).number;
  }
}

void ImaXyCoordSpace::setSize(std::uint32_t axis, const ImaValue &length, bool keepDpu) {
  if (isRelativeSpace())
    ima_xy_coord_space::raise(312, "Cannot change width/height of coordinate space based on relative unit of measure",
                              __LINE__);
  double size = lengthInSpaceUnit(axis, length);
  if (!isPixelSpace()) {
    changeableXy(axis).setWidth(ImaValue(size, getUnit()), keepDpu);
    // Outside pixel spaces the selection survives a resize but has to be worked out again for the
    // new width.
    if (hasSelectedResolution()) respecifySelected(axis, keepDpu);
    return;
  }
  // Pixel sizes are whole and at least 1: 2.4 becomes 2, while 0.4 rounds to 0 and is refused
  // before anything changes.
  size = std::floor(size + 0.5);
  if (size < 1)
    ima_xy_coord_space::raise(411,
                              std::string("attempt to set ") + (axis == 0 ? "width " : "height ") +
                                  "of pixel based coordinate space to " + imaNumberText(length.number) +
                                  "(unit id = " + std::to_string(length.unit) +
                                  ") resulted in an illegal dimension length of " + imaNumberText(size),
                              __LINE__);
  // keepDpu is true whatever the caller passed, because a pixel space stays at one dot per unit.
  // The selection is then made anew from the new size.
  changeableXy(axis).setWidth(ImaValue(size, IMA_UNIT_PIXEL), true);
  selectDefaultResolution();
}

void ImaXyCoordSpace::setOrigin(std::uint32_t axis, const ImaValue &position) {
  // The origin of a pixel space is fixed, and a request to move it is ignored without an error.
  if (isPixelSpace()) return;
  if (isRelativeSpace())
    ima_xy_coord_space::raise(312, "Cannot change origin of coordinate space based on relative unit of measure",
                              __LINE__);
  const double origin = xyDimension(axis).getOrigin().number;
  double target = 0;
  // Pixel and relative positions count from the current origin, other units give an absolute
  // position. The added 0.5 aims at the middle of the pixel: with origin 2 and 100 dots per unit,
  // pixel 10 gives 2 + 10.5 / 100 = 2.105.
  if (position.unit == IMA_UNIT_PIXEL)
    target = origin + lengthInSpaceUnit(axis, ImaValue(position.number + 0.5, IMA_UNIT_PIXEL));
  else if (isRelativeUnit(position.unit))
    target = origin + lengthInSpaceUnit(axis, position);
  else
    target = ImaValue(position, getUnit()).number;
  changeableXy(axis).setOrigin(ImaValue(target, getUnit()));
}
