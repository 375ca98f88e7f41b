// A coordinate space: an ordered list of named dimensions. The list is
// shared between spaces (a clone shares it) and copied on the first change,
// so a change through one space never shows in another. Spaces travel
// between render threads as ConstDroskSmartPtr and are only read there.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"
#include "ImaDimensionList.h"

class ImaBox;

class ImaCoordSpace : public DroskRefCount<DroskMutex> {
 public:
  ImaCoordSpace();
  ImaCoordSpace(const ImaCoordSpace &) = delete;
  ImaCoordSpace &operator=(const ImaCoordSpace &) = delete;
  virtual ~ImaCoordSpace();

  // A new space sharing this space's dimension list.
  virtual ImaCoordSpace *clone() const = 0;
  virtual void print(std::ostream &stream) const = 0;
  virtual void convertDimension(std::uint32_t i, std::int32_t unit);
  virtual void convertAll(std::int32_t unit);
  virtual void scaleDimension(std::uint32_t i, double factor);
  virtual void scaleAll(double factor);
  virtual void translateDimension(std::uint32_t i, const ImaValue &offset);
  // A copy of the dimension takes the place of dimension i.
  virtual void replaceDimension(std::uint32_t i, const ImaDimension &dimension);
  // The same for the dimension of the same name (ImaError 404 when none).
  virtual void replaceDimension(const ImaDimension &dimension);
  // Side i becomes the extent of dimension i.
  virtual void setExtentsBox(const ImaBox &box);

  // The same operations under their other names.
  void convertUnits(std::int32_t unit) { convertAll(unit); }
  void scale(double factor) { scaleAll(factor); }
  void setDimension(std::uint32_t i, const ImaDimension &dimension) { replaceDimension(i, dimension); }
  void setDimension(const ImaDimension &dimension) { replaceDimension(dimension); }

  std::uint32_t numDimensions() const { return static_cast<std::uint32_t>(dimensions->dimensions.size()); }
  // ImaError 7 for an index beyond the dimensions.
  const ImaDimension &dimension(std::uint32_t i) const;
  // ImaError 404 when no dimension has that name.
  std::uint32_t indexOf(const std::string &name) const;
  // The space takes ownership of the dimension (ImaError 4 for null).
  void addDimension(ImaDimension *dimension);
  // Before dimension i; the dimension is deleted when the index is refused.
  void insertDimension(ImaDimension *dimension, std::uint32_t i);
  void removeDimension(std::uint32_t i);
  // Whether two spaces hold one dimension list.
  bool sharesDimensionsWith(const ImaCoordSpace &other) const { return dimensions == other.dimensions; }

 protected:
  // Gives this space a list of its own when the list is shared.
  void makeDimensionsUnique();
  // Dimension i, in a list of this space's own.
  ImaDimension &changeableDimension(std::uint32_t i);
  void checkIndex(std::uint32_t i) const;
  void shareDimensionsOf(const ImaCoordSpace &other) { dimensions = other.dimensions; }
  void swapDimensions(std::uint32_t i, std::uint32_t j);
  // Runs the change; when it raises, the space gets its former list back
  // (holding it meanwhile makes the change work on a copy).
  template <class Change>
  void changeDimensionsWhole(Change change) {
    const DroskSmartPtr<ImaDimensionList> before = dimensions;
    try {
      change();
    } catch (...) {
      dimensions = before;
      throw;
    }
  }

 private:
  DroskSmartPtr<ImaDimensionList> dimensions;
};
