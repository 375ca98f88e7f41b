// The corners of a region, in the order written.
#pragma once

#include <vector>

#include "DroskMutex.h"
#include "DroskRefCount.h"

struct ImaXyOutline : public DroskRefCount<DroskMutex> {
  struct Point {
    double x;
    double y;
  };
  std::vector<Point> points;
};
