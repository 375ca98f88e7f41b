/*
 * Edits the ordered list of dimensions of a coordinate space. The list is reference counted and
 * may be shared, so every change first calls makeDimensionsUnique, directly or through
 * changeableDimension. The list holds raw pointers; adding or inserting a dimension takes it over
 * from the caller, even when the call throws.
 */
#include "ImaCoordSpace.h"

#include <memory>
#include <utility>

#include "ImaBox.h"
#include "ImaError.h"

namespace ima_coord_space {

constexpr const char *kSource = "ImaCoordSpace";

// The caller passes its own line so that the error points there.
void checkNotNull(const ImaDimension *dimension, std::int32_t line) {
  if (dimension == nullptr) throw ImaError(4, "NULL dimension pointer passed to coord space", kSource, line);
}

}  // namespace ima_coord_space

ImaCoordSpace::ImaCoordSpace() : dimensions(new ImaDimensionList()) {}

ImaCoordSpace::~ImaCoordSpace() = default;

// Clones every dimension, as copying just the pointers would leave the objects shared. The new
// list is installed last, so an exception on the way leaves the old one in place.
void ImaCoordSpace::makeDimensionsUnique() {
  if (dimensions->refCount() <= 1) return;
  DroskSmartPtr<ImaDimensionList> own(new ImaDimensionList());
  own->dimensions.reserve(dimensions->dimensions.size());
  for (const ImaDimension *dimension : dimensions->dimensions) {
    // Holds the clone until the list has taken its pointer.
    std::unique_ptr<ImaDimension> copy(dimension->clone());
    own->dimensions.push_back(copy.get());
    copy.release();
  }
  dimensions = own;
}

void ImaCoordSpace::checkIndex(std::uint32_t i) const {
  if (i >= numDimensions())
    throw ImaError(7,
                   "request for information about dimension " + std::to_string(i) +
                       " of an ImaCoordSpace with only " + std::to_string(numDimensions()) + " dimensions",
                   ima_coord_space::kSource, __LINE__);
}

const ImaDimension &ImaCoordSpace::dimension(std::uint32_t i) const {
  checkIndex(i);
  return *dimensions->dimensions[i];
}

ImaDimension &ImaCoordSpace::changeableDimension(std::uint32_t i) {
  checkIndex(i);
  // Replaces the list if it was shared, so references obtained earlier through dimension() may not
  // refer to this space's dimensions any more.
  makeDimensionsUnique();
  return *dimensions->dimensions[i];
}

// The first exact match wins when names repeat.
std::uint32_t ImaCoordSpace::indexOf(const std::string &name) const {
  for (std::uint32_t i = 0; i < numDimensions(); ++i)
    if (dimensions->dimensions[i]->getName() == name) return i;
  throw ImaError(404, "Could not locate dimension named \"" + name + "\" in coordinate space",
                 ima_coord_space::kSource, __LINE__);
}

void ImaCoordSpace::addDimension(ImaDimension *dimension) {
  std::unique_ptr<ImaDimension> owned(dimension);
  ima_coord_space::checkNotNull(dimension, __LINE__);
  makeDimensionsUnique();
  dimensions->dimensions.push_back(dimension);
  owned.release();
}

void ImaCoordSpace::insertDimension(ImaDimension *dimension, std::uint32_t i) {
  std::unique_ptr<ImaDimension> owned(dimension);
  ima_coord_space::checkNotNull(dimension, __LINE__);
  // The index must name an existing dimension, so inserting at the end is refused; addDimension
  // does that.
  checkIndex(i);
  makeDimensionsUnique();
  dimensions->dimensions.insert(dimensions->dimensions.begin() + i, dimension);
  owned.release();
}

void ImaCoordSpace::swapDimensions(std::uint32_t i, std::uint32_t j) {
  checkIndex(i);
  checkIndex(j);
  makeDimensionsUnique();
  std::swap(dimensions->dimensions[i], dimensions->dimensions[j]);
}

void ImaCoordSpace::removeDimension(std::uint32_t i) {
  checkIndex(i);
  makeDimensionsUnique();
  // Deleting is right only after the list was made unique; otherwise another space would lose its
  // dimension.
  delete dimensions->dimensions[i];
  dimensions->dimensions.erase(dimensions->dimensions.begin() + i);
}

void ImaCoordSpace::convertDimension(std::uint32_t i, std::int32_t unit) { changeableDimension(i).convertTo(unit); }

void ImaCoordSpace::convertAll(std::int32_t unit) {
  // Only the first pass can copy the list; later ones find it unshared.
  for (std::uint32_t i = 0; i < numDimensions(); ++i) changeableDimension(i).convertTo(unit);
}

void ImaCoordSpace::scaleDimension(std::uint32_t i, double factor) { changeableDimension(i).scale(factor); }

void ImaCoordSpace::scaleAll(double factor) {
  for (std::uint32_t i = 0; i < numDimensions(); ++i) changeableDimension(i).scale(factor);
}

void ImaCoordSpace::translateDimension(std::uint32_t i, const ImaValue &offset) {
  changeableDimension(i).translate(offset);
}

void ImaCoordSpace::replaceDimension(std::uint32_t i, const ImaDimension &replacement) {
  checkIndex(i);
  // The clone exists before the old dimension goes, so the replacement may be that very dimension.
  // Replacing index 1 of x, y, z gives x, new, y, z, and removing index 2 then leaves x, new, z.
  insertDimension(replacement.clone(), i);
  removeDimension(i + 1);
}

void ImaCoordSpace::replaceDimension(const ImaDimension &replacement) {
  replaceDimension(indexOf(replacement.getName()), replacement);
}

void ImaCoordSpace::setExtentsBox(const ImaBox &box) {
  // Checked before the loop, so a box of the wrong size changes nothing. Sides are matched to
  // dimensions by position, not by name.
  if (box.numSides() != numDimensions())
    throw ImaError(400,
                   std::to_string(box.numSides()) + "-dimensional box passed to setExtentsBox( ) on " +
                       std::to_string(numDimensions()) + "-dimensional coord space",
                   ima_coord_space::kSource, __LINE__);
  for (std::uint32_t i = 0; i < numDimensions(); ++i) changeableDimension(i).setExtent(box.getRange(i));
}
