// What the face detector's point-pair queries return by value: pairs of
// points, each a (row, column) in floats, copied and dropped as a whole.
#pragma once

#include <vector>

struct PointPair {
  float row1 = 0.0f;
  float column1 = 0.0f;
  float row2 = 0.0f;
  float column2 = 0.0f;
};

using PointPairList = std::vector<PointPair>;
