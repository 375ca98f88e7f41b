/*
 * Keeps the ends, the width and the closedness of an interval consistent whenever one of them
 * changes. A new lower end or width leads to recomputeMax, a new upper end to recomputeWidth, and
 * the two apply the same counting rule to discrete ranges in opposite directions. A width of
 * exactly 0 is a state that equal ends alone cannot express, so several methods carry it over
 * explicitly.
 */
#include "ImaValueRange.h"

#include <cmath>
#include <string>
#include <utility>

#include "ImaError.h"
#include "imaNumberText.h"

namespace ima_value_range {

[[noreturn]] void negativeWidth(std::int32_t line) {
  throw ImaError(309, "Negative width value", "ImaValueRange", line);
}

// One end of an intersection: the number and whether it belongs to the
// range. On a tie the end is closed only when both ends are.
struct End {
  ImaValue value;
  bool closed;
};

End inner(const ImaValue &a, bool aClosed, const ImaValue &b, bool bClosed, bool takeLarger) {
  if (a == b) return {a, aClosed && bClosed};
  const bool aWins = takeLarger ? b < a : a < b;
  return aWins ? End{a, aClosed} : End{b, bClosed};
}

// `high` reaches `low`: beyond it, or on it with both touching ends closed.
bool reaches(const ImaValue &high, bool highClosed, const ImaValue &low, bool lowClosed) {
  if (high == low) return highClosed && lowClosed;
  return low < high;
}

}  // namespace ima_value_range

// max starts as a copy of min so that it has a unit when recomputeMax reads max.unit. Rounding
// waits for the body because stored() depends on kind, which is initialized last.
ImaValueRange::ImaValueRange(const ImaValue &min_, const ImaValue &width_, std::int32_t kind_, bool minClosed_,
                             bool maxClosed_)
    : min(min_), max(min_), width(width_, min_.unit), minClosed(minClosed_), maxClosed(maxClosed_), kind(kind_) {
  min.number = stored(min.number);
  width.number = stored(width.number);
  if (width.number < 0) ima_value_range::negativeWidth(__LINE__);
  recomputeMax();
}

ImaValueRange::~ImaValueRange() = default;

double ImaValueRange::roundHalfUp(double x) { return std::floor(x + 0.5); }

void ImaValueRange::recomputeMax() {
  max = ImaValue(min, max.unit);
  if (width.number == 0) {
    maxClosed = minClosed;
    return;
  }
  max += width;
  if (!isDiscrete()) return;
  // A discrete width counts integers. From 3 with width 4, the closed range ends at 6 and the open
  // one at 8; [3, 7) needs no correction.
  if (minClosed && maxClosed) max.number -= 1;
  if (!minClosed && !maxClosed) max.number += 1;
}

void ImaValueRange::recomputeWidth() {
  if (min == max) maxClosed = minClosed;
  width = max - ImaValue(min, max.unit);
  if (!isDiscrete()) return;
  const double d = width.number;
  // Equal ends hold one integer when closed and none when open.
  if (d == 0)
    width.number = minClosed && maxClosed ? 1 : 0;
  else if (minClosed && maxClosed)
    width.number = d + 1;
  else if (!minClosed && !maxClosed)
    width.number = d - 1;
}

void ImaValueRange::setMin(const ImaValue &value) {
  min = ImaValue(value, min.unit);
  min.number = stored(min.number);
  recomputeMax();
}

void ImaValueRange::setMax(const ImaValue &value) {
  ImaValue end(value, max.unit);
  end.number = stored(end.number);
  const ImaValue lower(min.number, min.unit);
  // A closed discrete range with equal ends can have width 0 or 1. Recomputing would turn 0 into
  // 1, so a zero width is kept here.
  if (end == lower && width.number == 0) {
    max = end;
    return;
  }
  if (end < lower)
    throw ImaError(308,
                   "Range with min value of " + imaNumberText(min.number) + " and max value of " +
                       imaNumberText(end.number) + " (unit identifier = " + std::to_string(min.unit) + ")",
                   "ImaValueRange", __LINE__);
  max = end;
  recomputeWidth();
}

void ImaValueRange::setWidth(const ImaValue &value) {
  ImaValue t(value, min.unit);
  t.number = stored(t.number);
  if (t.number < 0) ima_value_range::negativeWidth(__LINE__);
  width = t;
  recomputeMax();
}

void ImaValueRange::translate(const ImaValue &offset) {
  ImaValue t(offset, min.unit);
  t.number = stored(t.number);
  // The offset is already rounded, so moving a discrete range by 0.4 does nothing.
  if (t.number == 0) return;
  min += t;
  max += t;
}

void ImaValueRange::scale(double factor) {
  // Mirroring turns the old upper end into the new lower one. Scaling [2, 5] by -2 first gives min
  // -5 and factor 2, then min -10, width 6 and max -4.
  if (factor < 0) {
    min.number = -min.convert(max);
    std::swap(minClosed, maxClosed);
    factor = -factor;
  }
  const double newMin = stored(factor * min.number), newWidth = stored(factor * width.number);
  if (newWidth < 0) ima_value_range::negativeWidth(__LINE__);
  min.number = newMin;
  width.number = newWidth;
  recomputeMax();
}

void ImaValueRange::convertTo(std::int32_t unit) {
  if (unit == min.unit) return;
  // Both ends are converted before either is stored, so a failed conversion leaves the range
  // unchanged.
  ImaValue newMin(min, unit), newMax(max, unit);
  newMin.number = stored(newMin.number);
  newMax.number = stored(newMax.number);
  min = newMin;
  max = newMax;
  if (width.number == 0) {
    width = ImaValue(0, unit);
    return;
  }
  recomputeWidth();
}

void ImaValueRange::assignKeepingUnits(const ImaValueRange &other) {
  // The result is built in a copy, so a failed conversion changes nothing here.
  ImaValueRange result(*this);
  result.min = ImaValue(other.min, min.unit);
  result.max = ImaValue(other.max, max.unit);
  result.kind = other.kind;
  result.minClosed = other.minClosed;
  result.maxClosed = other.maxClosed;
  if (result.isDiscrete()) {
    result.min.number = roundHalfUp(result.min.number);
    result.max.number = roundHalfUp(result.max.number);
  }
  if (result.isDiscrete() && other.width.number == 0)
    result.width = ImaValue(0, width.unit);
  else
    result.recomputeWidth();
  *this = result;
}

ImaValueRange ImaValueRange::intersect(const ImaValueRange &other) const {
  using ima_value_range::End;
  const ImaValue otherMin(other.min, min.unit), otherMax(other.max, min.unit);
  const ImaValue ownMax(max, min.unit);
  // [0, 5] and [5, 8] meet in the point 5; [0, 5) and [5, 8] do not.
  if (!ima_value_range::reaches(otherMax, other.maxClosed, min, minClosed) ||
      !ima_value_range::reaches(ownMax, maxClosed, otherMin, other.minClosed))
    return ImaValueRange(ImaValue(0, min.unit), ImaValue(0, min.unit), kind, false, false);
  const End lower = ima_value_range::inner(min, minClosed, otherMin, other.minClosed, true);
  const End upper = ima_value_range::inner(ownMax, maxClosed, otherMax, other.maxClosed, false);
  // The width of 1 is a placeholder: with 0, recomputeMax would copy the lower end's closedness to
  // the upper end. setMax then sets the real end, so [0, 5] and (3, 8] give (3, 5] with width 2.
  ImaValueRange result(lower.value, ImaValue(1, min.unit), kind, lower.closed, upper.closed);
  result.setMax(upper.value);
  return result;
}
