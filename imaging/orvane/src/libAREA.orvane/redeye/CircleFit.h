#pragma once

#include <cstdint>

#include "Circle.h"
#include "IemMatrix.h"
#include "IemTPlane.h"
#include "IrisGeometry.h"

// Least-squares circle through the rows (column, row, 1) of a k x 3 matrix.
// Fewer than 3 rows or a nearly singular system give the invalid circle
// a = -0, b = -0, c = -1.
Circle Fit_Circle(const IemMatrix &points);

// Sum of the angular weights of the edge pixels within distanceTolerance of
// the circle whose direction agrees with the radial one within
// angleTolerance (radians). A whole number.
float Circle_Support(const IemTPlane<std::int16_t> &directions, const Circle &circle, const IrisAngleTable &table,
                     float angleTolerance, float distanceTolerance);
