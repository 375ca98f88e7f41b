/*
 * Keeps a box inside a coordinate space and re-expresses it when the unit, the pixel grid or the
 * space changes. A given box passes through clipped(), which asks boundsOf() for the interval each
 * side may occupy and clipSide() to hold the side within it. The result lands in a body that
 * copies may share, so a change goes into a body that no other region holds. Sides wanted in
 * another unit come from rangeIn(), which caches one converted range per side; a cached range
 * holds good only for the box and space it was made from.
 */
#include "ImaXyRegion.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaUnits.h"

namespace ima_xy_region {

const char *const kImaXyRegionFile = "ImaXyRegion";

// The interval a side may occupy, or why there is none.
struct Bounds {
  // Both ends are inclusive: in pixels, hi is the last pixel and not the one after it.
  double lo = 0;
  double hi = 0;
  // The side is relative to the other axis while the space is relative to this one or normalized;
  // clipped() turns this into error 306.
  bool relativeClash = false;
  // The side is in pixels but the selected resolution has no samples on this axis; clipped() turns
  // this into error 410.
  bool noSelection = false;
};

// `number` of unit `from` in unit `to`.
double converted(double number, std::int32_t from, std::int32_t to) { return ImaValue(ImaValue(number, from), to).number; }

// The bounds of side `axis` (0 x, 1 y) in the side's unit u: the pixels of
// the selected resolution, the relative extent, or the space's extent.
Bounds boundsOf(std::uint32_t axis, std::int32_t u, const ImaXyCoordSpace &space) {
  const std::int32_t a = space.getUnit();
  const ImaXyDimension &own = axis == 0 ? space.xDimension() : space.yDimension();
  const ImaXyDimension &other = axis == 0 ? space.yDimension() : space.xDimension();
  const ImaXyCoordSpace::Resolution &selected = space.getSelectedResolution();
  const std::uint32_t pixels = axis == 0 ? selected.x.samples : selected.y.samples;
  // This axis's relative unit, and the other axis's.
  const std::int32_t ownRelative = axis == 0 ? IMA_UNIT_WIDTH_RELATIVE : IMA_UNIT_HEIGHT_RELATIVE;
  const std::int32_t otherRelative = axis == 0 ? IMA_UNIT_HEIGHT_RELATIVE : IMA_UNIT_WIDTH_RELATIVE;
  Bounds b;
  if (u == IMA_UNIT_PIXEL) {
    // 640 samples give 0 to 639. Without samples hi becomes -1, which is not used because
    // noSelection makes clipped() throw.
    b.hi = static_cast<double>(pixels) - 1;
    b.noSelection = pixels == 0;
  } else if (u == ownRelative || u == IMA_UNIT_NORMALIZED) {
    b.hi = 1;
  } else if (u == otherRelative) {
    // A side measured in the other axis's extent has three cases: a clash, no upper end when the
    // space itself counts in that unit, and otherwise the aspect ratio. In a space 200 wide and
    // 100 high, an x side counted in heights may reach 200 / 100 = 2.
    if (a == ownRelative || a == IMA_UNIT_NORMALIZED)
      b.relativeClash = true;
    else if (a == otherRelative)
      b.hi = DBL_MAX;
    else
      b.hi = own.getWidth().number / other.getWidth().number;
  } else {
    const double origin = own.getOrigin().number;
    const double width = own.getWidth().number;
    // A side in the arbitrary unit is held against the space's own numbers, without conversion.
    if (u != a && u != IMA_UNIT_ARBITRARY) {
      b.lo = converted(origin, a, u);
      b.hi = b.lo + converted(width, a, u);
    } else if (a == otherRelative) {
      b.lo = origin;
      b.hi = DBL_MAX;
    } else {
      b.lo = origin;
      b.hi = origin + width;
    }
    // A pixel space ends at its last pixel: origin 0 and width 640 give 639.
    if (a == IMA_UNIT_PIXEL) b.hi -= 1;
  }
  return b;
}

// The side held within [lo, hi]; the same side when nothing changes.
ImaValueRange clipSide(const ImaValueRange &side, const Bounds &b) {
  // m and upper are the inclusive ends and n the width. The starting values are kept so that an
  // unchanged side can be returned as it came.
  const std::int32_t unit = side.getUnit();
  double m = side.getMin().number;
  double upper = side.getMax().number;
  double n = side.getWidth().number;
  const double m0 = m;
  const double upper0 = upper;
  const double n0 = n;
  // A side that begins exactly on the upper bound is still inside: a non-empty pixel side keeps
  // that one last pixel.
  if (m == b.hi) {
    upper = b.hi;
  } else if (m > b.hi) {
    // A side wholly outside collapses onto the nearer bound. n = 0 marks it as empty, since equal
    // ends alone would count as one pixel.
    m = b.hi;
    upper = b.hi;
    n = 0;
  } else if (upper == b.lo) {
    m = b.lo;
  } else if (upper < b.lo) {
    m = b.lo;
    upper = b.lo;
    n = 0;
  } else {
    // Partial overlap: pixels 600 to 699 held within 0 to 639 become 600 to 639, and the width
    // below comes to 639 - 600 + 1 = 40.
    m = std::max(m, b.lo);
    upper = std::min(upper, b.hi);
  }
  if (m == m0 && upper == upper0 && n == n0) return side;
  // Pixel ranges include both ends, hence the + 1. A side that came in empty or fell outside has
  // to keep width 0.
  if (unit == IMA_UNIT_PIXEL)
    return ImaValueRange(ImaValue(m, unit), ImaValue(n == 0 ? 0 : upper - m + 1, unit), IMA_DISCRETE);
  return ImaValueRange(ImaValue(m, unit), ImaValue(upper - m, unit), IMA_CONTINUOUS);
}

ImaValueRange pixelSide(std::int32_t start, std::int32_t count) {
  return ImaValueRange(ImaValue(start, IMA_UNIT_PIXEL), ImaValue(count, IMA_UNIT_PIXEL), IMA_DISCRETE);
}

}  // namespace ima_xy_region

// The clone cuts the region off from later changes the caller makes to its space.
ConstDroskSmartPtr<ImaXyCoordSpace> ImaXyRegion::cloneOf(const ConstDroskSmartPtr<ImaXyCoordSpace> &space) {
  if (space.isNull())
    throw ImaError(4, "Cannot construct ImaXyRegion with NULL coord space pointer", ima_xy_region::kImaXyRegionFile,
                   __LINE__);
  return ConstDroskSmartPtr<ImaXyCoordSpace>(space->cloneXy());
}

ImaXyRegion::ImaXyRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space_) {
  ConstDroskSmartPtr<ImaXyCoordSpace> space = cloneOf(space_);
  const ImaXyDimension &x = space->xDimension();
  const ImaXyDimension &y = space->yDimension();
  // Pixel spaces need discrete sides, whose width counts pixels; other units measure a continuous
  // length.
  const std::int32_t kind = space->isPixelSpace() ? IMA_DISCRETE : IMA_CONTINUOUS;
  ImaValueRange xSide(x.getOrigin(), x.getWidth(), kind);
  ImaValueRange ySide(y.getOrigin(), y.getWidth(), kind);
  // A relative space measures the other axis in its own unit.
  if (space->getUnit() == IMA_UNIT_HEIGHT_RELATIVE)
    xSide = ImaValueRange(x.getOrigin(), ImaValue(1.0, IMA_UNIT_HEIGHT_RELATIVE), kind);
  if (space->getUnit() == IMA_UNIT_WIDTH_RELATIVE)
    ySide = ImaValueRange(y.getOrigin(), ImaValue(1.0, IMA_UNIT_WIDTH_RELATIVE), kind);
  // The box is the extent of the space itself, so it goes in without clipping.
  body = new ImaXyRegionBody(space, ConstDroskSmartPtr<ImaXyBox>(new ImaXyBox(xSide, ySide)));
}

ImaXyRegion::ImaXyRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space_, std::int32_t x, std::int32_t y,
                         std::int32_t w, std::int32_t h) {
  using namespace ima_xy_region;
  ConstDroskSmartPtr<ImaXyCoordSpace> space = cloneOf(space_);
  const ImaXyBox box(pixelSide(x, w), pixelSide(y, h));
  body = new ImaXyRegionBody(space, clipped(box, *space));
}

ImaXyRegion::ImaXyRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space, const ImaRect &rect)
    : ImaXyRegion(space, rect.x, rect.y, rect.width, rect.height) {}

ImaXyRegion::ImaXyRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space_, const ImaXyBox &box) {
  ConstDroskSmartPtr<ImaXyCoordSpace> space = cloneOf(space_);
  body = new ImaXyRegionBody(space, clipped(box, *space));
}

ImaXyRegion::ImaXyRegion(const ImaXyRegion &other) : ImaRegion(other), body(other.body) {}

ImaXyRegion::~ImaXyRegion() = default;

// Each side is judged in its own unit, so x and y may differ. Both checks come before the new box
// is built, and the unit clash is reported ahead of the missing resolution.
ConstDroskSmartPtr<ImaXyBox> ImaXyRegion::clipped(const ImaXyBox &box, const ImaXyCoordSpace &space) {
  using namespace ima_xy_region;
  const Bounds xb = boundsOf(0, box.getUnit(0), space);
  const Bounds yb = boundsOf(1, box.getUnit(1), space);
  if (xb.relativeClash || yb.relativeClash)
    throw ImaError(306,
                   "Cannot specify region's bounding box in a relative unit of measure, if the coordinate space is "
                   "defined using a different relative unit",
                   kImaXyRegionFile, __LINE__);
  if (xb.noSelection || yb.noSelection)
    throw ImaError(410,
                   "Cannot specify region's bounding box in units of pixels, because there's no selected resolution "
                   "in the underlying coordinate space object",
                   kImaXyRegionFile, __LINE__);
  return ConstDroskSmartPtr<ImaXyBox>(new ImaXyBox(clipSide(box.getRange(0), xb), clipSide(box.getRange(1), yb)));
}

void ImaXyRegion::makeOwnBody() {
  // A body held by another region is left to it. The new body can point to the same space and box,
  // because those objects are replaced and not modified.
  if (body->refCount() >= 2) body = new ImaXyRegionBody(body->space, body->box);
  xCache.reset();
  yCache.reset();
}

// Needs no look at the count: the body is always new, and other holders keep the old one.
void ImaXyRegion::replaceBody(const ConstDroskSmartPtr<ImaXyCoordSpace> &space,
                              const ConstDroskSmartPtr<ImaXyBox> &box) {
  body = new ImaXyRegionBody(space, box);
  xCache.reset();
  yCache.reset();
}

ConstDroskSmartPtr<ImaCoordSpace> ImaXyRegion::getCoordSpace() const {
  return ConstDroskSmartPtr<ImaCoordSpace>(body->space);
}

// typeid of the object gives the class it was created as, so derived regions report their own
// name.
const char *ImaXyRegion::getClassName() const { return ImaCoreMisc::className(typeid(*this)); }

// The reference points into the box or the cache. It stays valid until the region changes or the
// same side is asked for in another converted unit, so copy the range to keep it longer.
const ImaValueRange &ImaXyRegion::rangeIn(std::uint32_t side, std::int32_t unit) {
  const ImaValueRange &own = body->box->getRange(side);
  if (own.getUnit() == unit) return own;
  std::unique_ptr<ImaValueRange> &cache = side == 0 ? xCache : yCache;
  // One unit is cached per side; asking in turn for two converted units makes the range anew each
  // time.
  if (cache == nullptr || cache->getUnit() != unit) {
    const ImaXyCoordSpace &space = *body->space;
    cache.reset(new ImaValueRange(side == 0 ? space.horizontalRangeToPixels(own, unit, true)
                                            : space.verticalRangeToPixels(own, unit, true)));
  }
  return *cache;
}

const ImaValueRange &ImaXyRegion::getXRange(std::int32_t unit) { return rangeIn(0, unit); }

const ImaValueRange &ImaXyRegion::getYRange(std::int32_t unit) { return rangeIn(1, unit); }

ConstDroskSmartPtr<ImaXyBox> ImaXyRegion::getBoundingBox(std::int32_t unit) {
  if (body->box->getUnit(0) == unit && body->box->getUnit(1) == unit) return body->box;
  // The two references can be used together because x and y have separate caches.
  return ConstDroskSmartPtr<ImaXyBox>(new ImaXyBox(getXRange(unit), getYRange(unit)));
}

ImaRect ImaXyRegion::getPixelRect() {
  ConstDroskSmartPtr<ImaXyBox> box = getBoundingBox(IMA_UNIT_PIXEL);
  // The casts cut fractions off toward zero and do not round.
  return ImaRect(static_cast<std::int32_t>(box->getXMin()), static_cast<std::int32_t>(box->getYMin()),
                 static_cast<std::int32_t>(box->getWidth().number), static_cast<std::int32_t>(box->getHeight().number));
}

// Scales the box so that the width and height of the space map to the given ones. With a space 200
// wide and a target of 100, a side from 50 with width 20 runs from 25 to 35.
DroskSmartPtr<ImaXyOutline> ImaXyRegion::getOutline(double width, double height) {
  const ImaXyCoordSpace &space = *body->space;
  const double sx = width / space.xDimension().getWidth().number;
  const double sy = height / space.yDimension().getWidth().number;
  const ImaValueRange &xs = body->box->getRange(0);
  const ImaValueRange &ys = body->box->getRange(1);
  const double x0 = xs.getMin().number;
  // Minimum plus width is the far edge, one past the last pixel of a discrete side, so the outline
  // encloses whole pixels.
  const double x1 = x0 + ImaValue(xs.getWidth(), xs.getUnit()).number;
  const double y0 = ys.getMin().number;
  const double y1 = y0 + ImaValue(ys.getWidth(), ys.getUnit()).number;
  DroskSmartPtr<ImaXyOutline> outline(new ImaXyOutline());
  outline->points = {{sx * x0, sy * y0}, {sx * x1, sy * y0}, {sx * x1, sy * y1}, {sx * x0, sy * y1}};
  return outline;
}

void ImaXyRegion::setPixelRect(const ImaRect &rect) {
  using namespace ima_xy_region;
  // If either side is empty, both become 0 from 0, so that all empty rectangles end up alike.
  const bool empty = rect.width <= 0 || rect.height <= 0;
  const ImaXyBox box(pixelSide(empty ? 0 : rect.x, empty ? 0 : rect.width),
                     pixelSide(empty ? 0 : rect.y, empty ? 0 : rect.height));
  // Clipping can throw, so it runs before the body is touched; a failed call leaves the region as
  // it was.
  ConstDroskSmartPtr<ImaXyBox> fitted = clipped(box, *body->space);
  makeOwnBody();
  body->box = fitted;
}

void ImaXyRegion::setCoordSpace(const ConstDroskSmartPtr<ImaCoordSpace> &space) {
  using namespace ima_xy_region;
  // Null is tested first, because after the cast it would look the same as a space of the wrong
  // type.
  if (space.isNull()) throw ImaError(4, "null coordinate space pointer passed to function", kImaXyRegionFile, __LINE__);
  const auto *xy = dynamic_cast<const ImaXyCoordSpace *>(space.get());
  if (xy == nullptr)
    throw ImaError(2, "coord space passed to ImaXyRegion::setCoordSpace must be an ImaXyCoordSpace", kImaXyRegionFile,
                   __LINE__);
  setCoordSpace(ConstDroskSmartPtr<ImaXyCoordSpace>(xy));
}

// Maps the box linearly from the extent of the old space to that of the new one, then clips it
// there.
void ImaXyRegion::setCoordSpace(const ConstDroskSmartPtr<ImaXyCoordSpace> &space) {
  using namespace ima_xy_region;
  if (space.isNull()) throw ImaError(4, "null coordinate space pointer passed to function", kImaXyRegionFile, __LINE__);
  const ImaXyCoordSpace &current = *body->space;
  const std::int32_t a = current.getUnit();
  const std::int32_t b = space->getUnit();
  const auto widthAndHeight = [](std::int32_t u, std::int32_t v) {
    return u == IMA_UNIT_WIDTH_RELATIVE && v == IMA_UNIT_HEIGHT_RELATIVE;
  };
  if (widthAndHeight(a, b) || widthAndHeight(b, a))
    throw ImaError(306,
                   "Region cannot setCoordSpace a new coord space based on unit \"" + unitName(b) +
                       "\" when current coord space is based on unit \"" + unitName(a) + "\"",
                   kImaXyRegionFile, __LINE__);
  // With the same relative unit on both sides the region keeps its present space and box.
  if (a == b && isRelativeUnit(a)) return;
  const double newWidth = space->xDimension().getWidth().number;
  const double newHeight = space->yDimension().getWidth().number;
  // The old origin goes to the new origin and the old extent to the new extent. From 0 to 200 into
  // 0 to 100, a side at 50 with width 40 becomes 25 with width 20.
  double sx = newWidth / current.xDimension().getWidth().number;
  double sy = newHeight / current.yDimension().getWidth().number;
  double offsetX = current.xDimension().getOrigin().number;
  double offsetY = current.yDimension().getOrigin().number;
  if (a == IMA_UNIT_WIDTH_RELATIVE || a == IMA_UNIT_HEIGHT_RELATIVE) {
    // In a relative space both axes are fractions of one extent, so one factor serves both.
    // Relative to a new width of 400, a y of 0.1 becomes 40.
    sx = sy = a == IMA_UNIT_WIDTH_RELATIVE ? newWidth : newHeight;
    offsetX = offsetY = 0;
  }
  const ImaValueRange xr = getXRange(a);
  const ImaValueRange yr = getYRange(a);
  const std::int32_t kind = b == IMA_UNIT_PIXEL ? IMA_DISCRETE : IMA_CONTINUOUS;
  const ImaXyBox moved(
      ImaValueRange(ImaValue((xr.getMin().number - offsetX) * sx + space->xDimension().getOrigin().number, b),
                    ImaValue(sx * xr.getWidth().number, b), kind),
      ImaValueRange(ImaValue((yr.getMin().number - offsetY) * sy + space->yDimension().getOrigin().number, b),
                    ImaValue(sy * yr.getWidth().number, b), kind));
  // From here on `current` must not be read: replacing the body can release the space it refers
  // to.
  ConstDroskSmartPtr<ImaXyCoordSpace> kept(space->cloneXy());
  replaceBody(kept, ConstDroskSmartPtr<ImaXyBox>(new ImaXyBox(moved)));
  // The body was made just above and is not shared, so its box can be set directly; the caches are
  // still empty.
  body->box = clipped(*body->box, *kept);
}

ConstDroskSmartPtr<ImaXyCoordSpace> ImaXyRegion::toPixels(std::uint32_t width, std::uint32_t height) {
  const ImaXyCoordSpace &current = *body->space;
  const ImaXyCoordSpace::Resolution &selected = current.getSelectedResolution();
  if (current.hasSelectedResolution() && selected.x.samples == width && selected.y.samples == height)
    return body->space;
  // Everything changes on this region's own body, box and space: copies
  // keep the grid they were made with.
  const std::int32_t unit = current.getUnit();
  // Selecting a resolution modifies the space, so it is done on a clone that nobody else sees yet.
  DroskSmartPtr<ImaXyCoordSpace> space(current.cloneXy());
  ConstDroskSmartPtr<ImaXyBox> box = body->box;
  if (unit != IMA_UNIT_PIXEL) {
    if (xCache != nullptr && xCache->getUnit() == IMA_UNIT_PIXEL) xCache.reset();
    if (yCache != nullptr && yCache->getUnit() == IMA_UNIT_PIXEL) yCache.reset();
    // Pixel sides go back to the unit of the space while the body still has the old grid. The
    // region thus keeps its area and not its pixel numbers: the right half of a grid 100 wide
    // stays the right half of one 200 wide.
    if (box->getUnit(0) == IMA_UNIT_PIXEL || box->getUnit(1) == IMA_UNIT_PIXEL) {
      const ImaValueRange xs = box->getUnit(0) == IMA_UNIT_PIXEL ? getXRange(unit) : box->getRange(0);
      const ImaValueRange ys = box->getUnit(1) == IMA_UNIT_PIXEL ? getYRange(unit) : box->getRange(1);
      box = new ImaXyBox(xs, ys);
    }
  }
  space->selectResolutionByPixels(width, height);
  ConstDroskSmartPtr<ImaXyCoordSpace> selectedSpace(space);
  // A shared body is left to the other regions; an unshared one just gets the new pointers.
  if (body->refCount() >= 2) {
    body = new ImaXyRegionBody(selectedSpace, box);
  } else {
    body->space = selectedSpace;
    body->box = box;
  }
  // Converted sides may rest on the old grid, and the step above may have filled the caches again,
  // so they are dropped after the switch.
  if (unit != IMA_UNIT_PIXEL) {
    xCache.reset();
    yCache.reset();
  }
  return body->space;
}
