// The ellipse of a labelled region and its use: moments and axes of a
// region, drawing an ellipse from moments, and how well a region fills its
// ellipse. Positions are (column, row) counted from 1, on the first plane of
// an 8-bit label image.
#pragma once

#include <cstdint>

#include "JImage.h"

struct RE_RegionEllipse {
  double major = 0.0, minor = 0.0;
  // Of the major axis, in degrees; positive turns from the columns towards
  // the rows (down the image).
  double angle = 0.0;
  double meanX = 0.0, meanY = 0.0;
  // Row variance, column variance and their covariance.
  double rowVariance = 0.0, columnVariance = 0.0, covariance = 0.0;
};

// The count of pixels equal to label. An empty region gives 0 and leaves
// the ellipse zero; a region without a direction (a single pixel, a disc)
// gets angle 0.
std::int32_t Region_Ellipse(const JImage8 &image, std::int32_t label, RE_RegionEllipse &ellipse);

// Rewrites the whole first plane: label inside the ellipse of moments
// (p, q, k) about (cx, cy) scaled by the limit g, 0 elsewhere. The count of
// labelled pixels.
std::int32_t Fill_Ellipse(JImage8 &image, std::int32_t label, double cx, double cy, double p, double q, double k,
                          double g);

// Between 0 and 1: the mean of the share of the region inside the ellipse
// and the share of the ellipse's area the region covers. 0 for an empty
// region or a degenerate ellipse.
double Ellipse_Fit_Score(const JImage8 &image, std::int32_t label, double cx, double cy, double p, double q,
                         double k);

// The ellipse's quadratic form at (x, y), not yet divided by its
// determinant: p for the columns, q for the rows.
inline double RE_EllipseForm(double x, double y, double cx, double cy, double p, double q, double k) {
  const double dx = x - cx, dy = y - cy;
  return p * dx * dx + q * dy * dy - 2.0 * k * dx * dy;
}
