/*
 * Applies the plane rotation; with rows downwards, a positive angle turns clockwise on screen.
 */
#include "RE_Rotate.h"

#include <cmath>

double Rotate_X(double x, double y, double cx, double cy, double a) {
  return cx + std::cos(a) * (x - cx) - std::sin(a) * (y - cy);
}

double Rotate_Y(double x, double y, double cx, double cy, double a) {
  return cy + std::sin(a) * (x - cx) + std::cos(a) * (y - cy);
}
