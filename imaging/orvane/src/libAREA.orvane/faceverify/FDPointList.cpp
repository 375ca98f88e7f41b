/*
 * Stores points in a vector with a cursor that picks the point the next write replaces. Pointers
 * handed out by find and current point into that vector, so an append or clear can invalidate
 * them.
 */
#include "FDPointList.h"

std::int32_t FDPointList::setOrCreate(float row, float column, std::int32_t third) {
  if (points.empty()) return append(row, column, third);
  // With no cursor, as after a failed find, the first point is overwritten; its id stays.
  FDPoint &point = points[static_cast<std::size_t>(cursor < 0 ? 0 : cursor)];
  point.row = row;
  point.column = column;
  point.third = third;
  return point.id;
}

std::int32_t FDPointList::append(float row, float column, std::int32_t third) {
  points.push_back(FDPoint{row, column, third, nextIdValue++});
  cursor = static_cast<std::int32_t>(points.size()) - 1;
  return points.back().id;
}

FDPoint *FDPointList::find(std::int32_t id) {
  cursor = -1;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i].id == id) {
      cursor = static_cast<std::int32_t>(i);
      return &points[i];
    }
  return nullptr;
}

const FDPoint *FDPointList::current() const {
  if (points.empty()) return nullptr;
  return &points[static_cast<std::size_t>(cursor < 0 ? 0 : cursor)];
}

void FDPointList::clear() {
  points.clear();
  cursor = -1;
  // Ids start again from 0, so ids kept from before a clear may match new points.
  nextIdValue = 0;
}
