// Spaces derived from a space with a new size, perhaps in another unit,
// whose entries follow this space's by their pixel counts or by their
// rates. This space never changes.
#include <string>

#include "ImaError.h"
#include "ImaXyCoordSpace.h"

namespace ima_xy_coord_space_derived {

// Code 405 of component IMA is how a rate that yields no sample on the new extent shows up in
// spaceWithSize. Any other error must pass through, so both parts are tested.
bool isNoSamples(const DroskError &error) { return error.getComponent() == "IMA" && error.getCode() == 405; }

// A pixel count truncated from a number; nothing below 1 (the dimension
// refuses 0), and no negative number cast to unsigned.
std::uint32_t wholePixels(double number) { return number >= 1 ? static_cast<std::uint32_t>(number) : 0; }

}  // namespace ima_xy_coord_space_derived

ConstDroskSmartPtr<ImaXyCoordSpace> ImaXyCoordSpace::copyWithoutResolutions() const {
  DroskSmartPtr<ImaXyCoordSpace> copy(cloneXy());
  copy->clearResolutions();
  return copy;
}

ConstDroskSmartPtr<ImaXyCoordSpace> ImaXyCoordSpace::newSpaceWithSize(const ImaValue &width, const ImaValue &height,
                                                                      bool keepDpu) const {
  return spaceWithSize(width, height, keepDpu);
}

// The unit of the width alone decides which kind of space results: pixel, relative, or a physical
// or arbitrary one. The edits go to a clone, while entries, selection and conversion rates are
// read from this space, so clearing the clone first loses nothing.
DroskSmartPtr<ImaXyCoordSpace> ImaXyCoordSpace::spaceWithSize(const ImaValue &width, const ImaValue &height,
                                                              bool keepDpu) const {
  DroskSmartPtr<ImaXyCoordSpace> copy(cloneXy());
  const std::int32_t unit = width.unit;
  if (unit == IMA_UNIT_PIXEL) {
    // The conversion uses this space's own y rate and rounds down: a height of 2.5 units at 3
    // pixels per unit is 7.5, so 7 pixels. Without a selection or a single fixed entry to give a
    // rate it throws 410 or 403.
    const ImaValue h = height.unit == IMA_UNIT_PIXEL ? height : convertVerticalSpan(height, IMA_UNIT_PIXEL, true);
    copy->clearSelectedResolution();
    copy->replaceXy(0, new ImaXyDimension("x", ima_xy_coord_space_derived::wholePixels(width.number)));
    copy->replaceXy(1, new ImaXyDimension("y", ima_xy_coord_space_derived::wholePixels(h.number)));
    copy->selectDefaultResolution();
    return copy;
  }
  // The numbers in width and height are ignored here, since both axes get the extent 1.0. The
  // selection is reset directly because clearSelectedResolution would leave that of a pixel space
  // in place.
  if (isRelativeUnit(unit)) {
    // A relative space selects nothing, whatever this space had selected.
    copy->selected = Resolution{};
    copy->replaceXy(0, new ImaXyDimension("x", ImaValue(1.0, unit)));
    copy->replaceXy(1, new ImaXyDimension("y", ImaValue(1.0, unit)));
    return copy;
  }
  const ImaValue h = height.unit == unit ? height : convertVerticalSpan(height, unit, true);
  const ImaValue origin(0, unit);
  if (isPixelSpace()) {
    // A pixel space has no physical rate to carry, so keepDpu means one pixel per new unit.
    // Otherwise the count stays: 200 pixels over a width of 4 units remain 200, which is 50 per
    // unit.
    const auto entry = [&](const ImaResolution &half) {
      return keepDpu ? ImaResolution(1.0, unit) : ImaResolution(0, 0, half.samples);
    };
    copy->clearSelectedResolution();
    copy->replaceXy(0, new ImaXyDimension("x", origin, width, entry(selected.x), IMA_CONTINUOUS));
    copy->replaceXy(1, new ImaXyDimension("y", origin, h, entry(selected.y), IMA_CONTINUOUS));
    copy->selectDefaultResolution();
    return copy;
  }
  copy->clearSelectedResolution();
  copy->replaceXy(0, new ImaXyDimension("x", origin, width, IMA_CONTINUOUS));
  copy->replaceXy(1, new ImaXyDimension("y", origin, h, IMA_CONTINUOUS));
  // With keepDpu an entry carries its rates (and is left out when they give
  // no sample on the new extent); otherwise its pixel counts.
  const auto carried = [keepDpu](const Resolution &r) {
    if (keepDpu)
      return Resolution{ImaResolution(r.x.dotsPerUnit, r.x.unit, 0), ImaResolution(r.y.dotsPerUnit, r.y.unit, 0)};
    return Resolution{ImaResolution(0, 0, r.x.samples), ImaResolution(0, 0, r.y.samples)};
  };
  // A refused entry leaves both lists of the copy as they were, so skipping it keeps x and y
  // paired. Later entries then move down, and an index in this space may not fit the result.
  for (std::uint32_t i = 0; i < numResolutions(); ++i) {
    try {
      copy->addResolution(carried(getResolution(i)));
    } catch (const DroskError &error) {
      if (!keepDpu || !ima_xy_coord_space_derived::isNoSamples(error)) throw;
    }
  }
  // When the selected rates give no sample, the error is swallowed and no default is chosen
  // instead, so callers must not count on a selection in the result.
  if (hasSelectedResolution()) {
    try {
      copy->selectResolution(carried(selected));
    } catch (const DroskError &error) {
      if (!keepDpu || !ima_xy_coord_space_derived::isNoSamples(error)) throw;
    }
  }
  return copy;
}

ConstDroskSmartPtr<ImaXyCoordSpace> ImaXyCoordSpace::newSpaceKeepingDpu(const ImaValue &width,
                                                                        const ImaValue &height) const {
  // This path rounds pixel sizes half up in the constructor, whereas spaceWithSize truncates:
  // 640.6 becomes 641 here and 640 there.
  if (width.unit == IMA_UNIT_PIXEL) return DroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(width, height));
  return newSpaceWithSize(width, height, true);
}

ConstDroskSmartPtr<ImaXyCoordSpace> ImaXyCoordSpace::newSpaceKeepingPixels(const ImaValue &width,
                                                                           const ImaValue &height) const {
  const ImaValue &oldWidth = xDimension().getWidth(), &oldHeight = yDimension().getWidth();
  // A height in another unit is compared by the pixels it spans here.
  const auto inPixels = [this](const ImaValue &h) {
    return h.unit == IMA_UNIT_PIXEL ? h : convertVerticalSpan(h, IMA_UNIT_PIXEL, true);
  };
  // The height is converted only once both spaces are in pixels and the widths agree.
  if (isPixelSpace() && width.unit == IMA_UNIT_PIXEL && (oldWidth != width || oldHeight != inPixels(height))) {
    const auto whole = [](double number) { return std::to_string(static_cast<int>(number)); };
    throw ImaError(128,
                   "It is illegal to create a new IMA_UNIT_PIXEL coordinate space from an old IMA_UNIT_PIXEL coord "
                   "space that has a different number of pixels: (" +
                       whole(width.number) + "," + whole(height.number) + ") vs. (" + whole(oldWidth.number) + "," +
                       whole(oldHeight.number) + ")",
                   "ImaXyCoordSpace", __LINE__);
  }
  return newSpaceWithSize(width, height, false);
}

ConstDroskSmartPtr<ImaXyCoordSpace> ImaXyCoordSpace::newSpaceWithoutResolutions(const ImaValue &width,
                                                                                const ImaValue &height) const {
  // The entries are still carried over by pixel count before being cleared, so an error raised
  // while carrying them reaches the caller.
  DroskSmartPtr<ImaXyCoordSpace> copy = spaceWithSize(width, height, false);
  copy->clearResolutions();
  return copy;
}
