/*
 * Represents an n-dimensional box as one value range per side. Operations on two boxes first check
 * that both have the same number of sides and throw an ImaError if not, so the loops that follow
 * can index both by the same i.
 */
#include "ImaBox.h"

#include <string>

#include "ImaError.h"
#include "ImaPoint.h"

ImaBox::ImaBox(std::uint32_t n) {
  if (n == 0) throw ImaError(401, "Cannot define a box in zero dimensions", "ImaBox", __LINE__);
  sides.resize(n);
  // Gives each side a greatest value of 1 in arbitrary units.
  for (ImaValueRange &side : sides) side.setMax(ImaValue(1.0, IMA_UNIT_ARBITRARY));
}

ImaBox::ImaBox(const ImaPoint &origin, const ImaValueVector &size) {
  const std::uint32_t n = origin.getCount();
  // The origin sets the number of dimensions; without this check a shorter size vector would be
  // read past its end below.
  if (size.getCount() != n)
    throw ImaError(400,
                   std::to_string(size.getCount()) + "-dimensional vector/point passed to operation on " +
                       std::to_string(n) + "-dimensional box",
                   "ImaBox", __LINE__);
  for (std::uint32_t i = 0; i < n; ++i) sides.emplace_back(origin.at(i), size.at(i), IMA_CONTINUOUS, true, true);
}

ImaBox::ImaBox(const ImaRect &rect)
    : sides{ImaValueRange(ImaValue(rect.x, IMA_UNIT_PIXEL), ImaValue(rect.width, IMA_UNIT_PIXEL), IMA_DISCRETE),
            ImaValueRange(ImaValue(rect.y, IMA_UNIT_PIXEL), ImaValue(rect.height, IMA_UNIT_PIXEL), IMA_DISCRETE)} {}

ImaBox::~ImaBox() = default;

const ImaValueRange &ImaBox::getRange(std::uint32_t i) const {
  if (i >= numSides())
    throw ImaError(7,
                   "request for information about side " + std::to_string(i) + " of an ImaBox with only " +
                       std::to_string(numSides()) + " sides",
                   "ImaBox", __LINE__);
  return sides[i];
}

void ImaBox::setRange(std::uint32_t i, const ImaValueRange &range) {
  // Called only for its range check, which throws before anything is written.
  getRange(i);
  sides[i] = range;
}

void ImaBox::checkSameSides(const ImaBox &other) const {
  if (other.numSides() != numSides())
    throw ImaError(400,
                   std::to_string(other.numSides()) + "-dimensional box passed to operation on " +
                       std::to_string(numSides()) + "-dimensional box",
                   "ImaBox", __LINE__);
}

void ImaBox::assign(const ImaBox &other) {
  checkSameSides(other);
  // The new ranges are built in a copy and stored only once every side is done, so a throw halfway
  // leaves the box unchanged. Each side keeps its own units, which a plain copy of the other box's
  // sides would replace.
  std::vector<ImaValueRange> result(sides);
  for (std::size_t i = 0; i < result.size(); ++i) result[i].assignKeepingUnits(other.sides[i]);
  sides = result;
}

// Returns null when the boxes do not overlap, so callers must test the result before using it. The
// unit sides of the new box only provide the slots and are overwritten one by one.
DroskSmartPtr<ImaBox> ImaBox::intersect(const ImaBox &other) const {
  checkSameSides(other);
  DroskSmartPtr<ImaBox> result(new ImaBox(numSides()));
  for (std::size_t i = 0; i < sides.size(); ++i) {
    result->sides[i] = sides[i].intersect(other.sides[i]);
    // One side of zero width empties the whole box, so the remaining sides need no work. Boxes
    // that merely touch, with a common range of zero width, count as not overlapping.
    if (result->sides[i].getWidth().number == 0) return nullptr;
  }
  return result;
}
