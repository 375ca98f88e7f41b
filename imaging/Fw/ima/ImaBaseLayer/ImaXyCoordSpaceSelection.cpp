// Choosing among the entries of a space: exact matches, the nearest entry
// under the caller's constraints, the largest, and keeping the selection in
// step when entries or extents change.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ImaError.h"
#include "ImaXyCoordSpace.h"

namespace ima_xy_coord_space_selection {

constexpr const char *kSource = "ImaXyCoordSpace";

// The pixel count of an entry half along a requested axis: the entry's own,
// or the request when the half is arbitrary. False when the entry may not
// serve the request under the flags; `distance` is how far it lies.
bool candidatePixels(std::uint32_t own, std::uint32_t requested, std::uint32_t flags, std::uint32_t &pixels,
                     std::uint32_t &distance) {
  if (own == 0) {
    if ((flags & IMA_RES_FIXED_ONLY) != 0) return false;
    pixels = requested;
    distance = 0;
    return true;
  }
  pixels = own;
  if (own < requested) {
    distance = requested - own;
    return (flags & IMA_RES_ACCEPT_SMALLER) != 0;
  }
  distance = own - requested;
  return own == requested || (flags & IMA_RES_ACCEPT_LARGER) != 0;
}

// A half that matches a requested pixel count: its own, or completed from
// the count when arbitrary.
bool serves(std::uint32_t own, std::uint32_t requested) { return own == 0 || own == requested; }

}  // namespace ima_xy_coord_space_selection

bool ImaXyCoordSpace::findBestResolution(Resolution &result, std::uint32_t w, std::uint32_t h,
                                         std::uint32_t flags) const {
  using ima_xy_coord_space_selection::candidatePixels;
  result = Resolution{};
  if (w == 0 && h == 0) return false;
  std::uint32_t best = 0xFFFFFFFFu;
  ImaResolution chosenX, chosenY;
  for (std::uint32_t i = 0; i < numResolutions(); ++i) {
    const ImaResolution &x = xDimension().resolution(i), &y = yDimension().resolution(i);
    std::uint32_t px = 0, py = 0, dx = 0, dy = 0;
    if (w != 0 && !candidatePixels(x.samples, w, flags, px, dx)) continue;
    if (h != 0 && !candidatePixels(y.samples, h, flags, py, dy)) continue;
    const ImaResolution candidateX(x.dotsPerUnit, 0, w != 0 ? px : 0), candidateY(y.dotsPerUnit, 0, h != 0 ? py : 0);
    // An exact match, or (along a single requested axis) an arbitrary half,
    // ends the walk.
    const bool exact = (w == 0 || px == w) && (h == 0 || py == h);
    const std::uint32_t d = dx + dy;
    if (exact || d < best) {
      chosenX = candidateX;
      chosenY = candidateY;
      best = d;
    }
    if (exact) break;
  }
  if (chosenX.samples == 0 && chosenY.samples == 0) return false;
  const auto complete = [this](const ImaResolution &chosen, std::uint32_t axis) {
    if (chosen.samples == 0) return ImaResolution();
    if (chosen.dotsPerUnit != 0) return ImaResolution(chosen.dotsPerUnit, getUnit(), chosen.samples);
    return xyDimension(axis).specify(ImaResolution(0, 0, chosen.samples));
  };
  result.x = complete(chosenX, 0);
  result.y = complete(chosenY, 1);
  return true;
}

void ImaXyCoordSpace::selectResolutionByPixels(std::uint32_t w, std::uint32_t h) {
  using ima_xy_coord_space_selection::serves;
  if (w == 0) throw ImaError(407, "request to select zero pixel-wide resolution of coordinate space", "ImaXyCoordSpace", __LINE__);
  if (h == 0) throw ImaError(407, "request to select zero pixel-high resolution of coordinate space", "ImaXyCoordSpace", __LINE__);
  std::string listed;
  for (std::uint32_t i = 0; i < numResolutions(); ++i) {
    const ImaResolution &x = xDimension().resolution(i), &y = yDimension().resolution(i);
    if (serves(x.samples, w) && serves(y.samples, h)) {
      selected.x = x.samples != 0 ? x : specifyX(ImaResolution(0, 0, w));
      selected.y = y.samples != 0 ? y : specifyY(ImaResolution(0, 0, h));
      return;
    }
    listed += "(" + std::to_string(x.samples) + "," + std::to_string(y.samples) + ")";
  }
  throw ImaError(409,
                 "requested resolution, " + std::to_string(w) + "x" + std::to_string(h) +
                     " pixels, is not supported by coordinate space\n    [" + listed + "]",
                 ima_xy_coord_space_selection::kSource, __LINE__);
}

void ImaXyCoordSpace::selectResolution(const Resolution &r) {
  const ImaResolution x = specifyX(r.x), y = specifyY(r.y);
  selectResolutionByPixels(x.samples, y.samples);
}

void ImaXyCoordSpace::selectDefaultResolution() {
  for (std::uint32_t i = 0; i < numResolutions(); ++i) {
    const Resolution entry = getResolution(i);
    if (!entry.x.isArbitrary() && !entry.y.isArbitrary()) {
      selected = entry;
      return;
    }
  }
  clearSelectedResolution();
}

bool ImaXyCoordSpace::isResolutionSupported(std::uint32_t w, std::uint32_t h) const {
  using ima_xy_coord_space_selection::serves;
  if (w == 0 || h == 0) return false;
  for (std::uint32_t i = 0; i < numResolutions(); ++i)
    if (serves(xDimension().resolution(i).samples, w) && serves(yDimension().resolution(i).samples, h)) return true;
  return false;
}

bool ImaXyCoordSpace::isResolutionSupported(const Resolution &r) const {
  return isResolutionSupported(specifyX(r.x).samples, specifyY(r.y).samples);
}

bool ImaXyCoordSpace::supportsArbitraryResolution() const {
  for (std::uint32_t i = 0; i < numResolutions(); ++i)
    if (xDimension().resolution(i).isArbitrary() && yDimension().resolution(i).isArbitrary()) return true;
  return false;
}

void ImaXyCoordSpace::getMaxResolution(std::uint32_t &width, std::uint32_t &height) const {
  if (numResolutions() == 0)
    throw ImaError(410, "Coordinate space contains no resolution info", ima_xy_coord_space_selection::kSource,
                   __LINE__);
  width = height = 0;
  std::uint32_t maxW = 0, maxH = 0;
  double bestArea = 0;
  for (std::uint32_t i = 0; i < numResolutions(); ++i) {
    const std::uint32_t x = xDimension().resolution(i).samples, y = yDimension().resolution(i).samples;
    if (x == 0 && y == 0) {
      width = height = 0;
      return;
    }
    if (x == 0) {
      maxH = std::max(maxH, y);
    } else if (y == 0) {
      maxW = std::max(maxW, x);
    } else if (maxW == 0 && maxH == 0 && static_cast<double>(x) * y > bestArea) {
      bestArea = static_cast<double>(x) * y;
      width = x;
      height = y;
    }
  }
  if (maxW == 0 && maxH == 0) return;
  width = maxW > maxH ? maxW : 0;
  height = maxW > maxH ? 0 : maxH;
}

bool ImaXyCoordSpace::isCompatibleWith(const ImaXyCoordSpace &other) const {
  if (!other.hasSelectedResolution()) return false;
  if (sharesDimensionsWith(other)) return true;
  if (getUnit() != other.getUnit()) return false;
  const Resolution &theirs = other.selected;
  if (!isResolutionSupported(theirs.x.samples, theirs.y.samples)) return false;
  if (theirs.x.dotsPerUnit == 0 || theirs.y.dotsPerUnit == 0) return false;
  const auto within = [](const ImaValue &own, const ImaValue &their, double rate) {
    return std::fabs(own.number - own.convert(their)) < 1 / rate;
  };
  return within(xDimension().getWidth(), other.xDimension().getWidth(), theirs.x.dotsPerUnit) &&
         within(yDimension().getWidth(), other.yDimension().getWidth(), theirs.y.dotsPerUnit);
}

void ImaXyCoordSpace::respecifySelected(std::uint32_t axis, bool keepDpu) {
  ImaResolution &half = selectedHalf(axis);
  if (half.isArbitrary()) return;
  ImaResolution request = half;
  if (keepDpu || isPixelSpace())
    request.samples = 0;
  else
    request.dotsPerUnit = 0;
  half = xyDimension(axis).specify(request);
}

void ImaXyCoordSpace::scaleSelection(double sx, double sy, bool scalePixels) {
  if (!hasSelectedResolution()) return;
  Resolution t = selected;
  t.x.dotsPerUnit = 0;
  t.y.dotsPerUnit = 0;
  const auto cannot = [] {
    throw ImaError(402, "Could not reselect resolution after scaling coordinate space resolution information",
                   ima_xy_coord_space_selection::kSource, __LINE__);
  };
  if (!scalePixels) {
    try {
      selectResolution(t);
      return;
    } catch (const DroskError &) {
    }
    if (sx == 1 && sy == 1) cannot();
  }
  t.x.samples = static_cast<std::uint32_t>(sx * t.x.samples);
  t.y.samples = static_cast<std::uint32_t>(sy * t.y.samples);
  try {
    selectResolution(t);
  } catch (const DroskError &) {
    cannot();
  }
}
