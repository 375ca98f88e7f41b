// An n-dimensional box: one value range per dimension. Boxes are shared
// through counted references; code that must change a shared box copies it
// first.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"
#include "ImaRect.h"
#include "ImaValueRange.h"

class ImaPoint;
class ImaValueVector;

class ImaBox : public DroskRefCount<DroskMutex> {
 public:
  // n sides of [0, 1], closed, continuous; ImaError 401 for n = 0.
  explicit ImaBox(std::uint32_t n);
  // One continuous, closed side per element of the origin; ImaError 400
  // when the size has another number of elements.
  ImaBox(const ImaPoint &origin, const ImaValueVector &size);
  // Two discrete, closed sides in pixels.
  explicit ImaBox(const ImaRect &rect);
  ImaBox(const ImaBox &other) = default;
  ImaBox &operator=(const ImaBox &) = delete;
  virtual ~ImaBox();

  // The sides' intersection as a new box, null as soon as one side's
  // intersection has no extent; ImaError 400 for another number of sides.
  virtual DroskSmartPtr<ImaBox> intersect(const ImaBox &other) const;

  std::uint32_t numSides() const { return static_cast<std::uint32_t>(sides.size()); }
  // ImaError 7 for an index beyond the sides.
  const ImaValueRange &getRange(std::uint32_t i) const;
  std::int32_t getUnit(std::uint32_t i) const { return getRange(i).getUnit(); }
  void setRange(std::uint32_t i, const ImaValueRange &range);
  // Side by side, each keeping its units; ImaError 400 for another number
  // of sides.
  void assign(const ImaBox &other);

 protected:
  void checkSameSides(const ImaBox &other) const;

  std::vector<ImaValueRange> sides;
};
