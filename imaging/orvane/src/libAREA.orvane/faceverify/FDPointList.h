// A list of image points, each with an id, and a cursor on the point last
// written, found or appended.
#pragma once

#include <cstdint>
#include <vector>

struct FDPoint {
  float row = 0.0f;
  float column = 0.0f;
  std::int32_t third = 0;
  std::int32_t id = 0;
};

class FDPointList {
 public:
  // Writes the cursor point (the first one when there is no cursor) and
  // returns its id; an empty list gets its first point.
  std::int32_t setOrCreate(float row, float column, std::int32_t third);
  // A new last point, which becomes the cursor.
  std::int32_t append(float row, float column, std::int32_t third);
  // The point with that id as the new cursor, or null (the cursor is then
  // cleared as well).
  FDPoint *find(std::int32_t id);
  // The cursor point, the first one without a cursor, null when empty.
  const FDPoint *current() const;
  void clear();

  bool empty() const { return points.empty(); }
  std::int32_t size() const { return static_cast<std::int32_t>(points.size()); }
  std::int32_t nextId() const { return nextIdValue; }

 private:
  std::vector<FDPoint> points;
  std::int32_t cursor = -1;
  std::int32_t nextIdValue = 0;
};
