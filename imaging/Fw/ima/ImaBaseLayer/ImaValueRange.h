// One interval on one axis: a lower end, an upper end and the width between
// them, with each end open or closed. Continuous ranges measure the width
// as max - min; discrete ranges hold integers only (every stored number is
// rounded half up first) and count the integers they contain.
#pragma once

#include <cstdint>

#include "ImaValue.h"

enum ImaRangeKind : std::int32_t { IMA_CONTINUOUS = 0, IMA_DISCRETE = 1 };

class ImaValueRange {
 public:
  // [0, 0] in the arbitrary unit, closed, continuous.
  ImaValueRange() = default;
  // ImaError 309 for a negative width.
  ImaValueRange(const ImaValue &min, const ImaValue &width, std::int32_t kind = IMA_CONTINUOUS,
                bool minClosed = true, bool maxClosed = true);
  ImaValueRange(const ImaValueRange &other) = default;
  ImaValueRange &operator=(const ImaValueRange &other) = default;
  virtual ~ImaValueRange();

  const ImaValue &getMin() const { return min; }
  const ImaValue &getMax() const { return max; }
  const ImaValue &getWidth() const { return width; }
  bool isMinClosed() const { return minClosed; }
  bool isMaxClosed() const { return maxClosed; }
  std::int32_t getKind() const { return kind; }
  bool isDiscrete() const { return kind == IMA_DISCRETE; }
  std::int32_t getUnit() const { return min.unit; }

  // New lower end, width kept.
  void setMin(const ImaValue &value);
  // New upper end, width recomputed; ImaError 308 when it lies below the
  // lower end, leaving the range as it was.
  void setMax(const ImaValue &value);
  // New width, upper end recomputed; ImaError 309 when negative.
  void setWidth(const ImaValue &value);
  void translate(const ImaValue &offset);
  // A negative factor mirrors the interval about 0.
  void scale(double factor);
  void convertTo(std::int32_t unit);
  // The other range's ends, kind and closedness in this range's units.
  void assignKeepingUnits(const ImaValueRange &other);
  // Empty (min 0, width 0, both ends open) when the ranges do not meet.
  ImaValueRange intersect(const ImaValueRange &other) const;

  // floor(x + 0.5): -2.5 gives -2.
  static double roundHalfUp(double x);

 private:
  double stored(double x) const { return isDiscrete() ? roundHalfUp(x) : x; }
  void recomputeMax();
  void recomputeWidth();

  ImaValue min;
  ImaValue max;
  ImaValue width;
  bool minClosed = true;
  bool maxClosed = true;
  std::int32_t kind = IMA_CONTINUOUS;
};
