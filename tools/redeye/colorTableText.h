// A colour probability table as the red-eye engine reads it, estimated from
// samples on three axes.
#pragma once

#include <array>
#include <string>
#include <vector>

struct ColorAxis {
  double min, max;
  int bins;
};

// The header (minimum, maximum and bin count of each axis), then one line
// per cell, axis 3 outermost: the cell's three centre coordinates and its
// probability. A cell's probability is its share of the samples, smoothed
// over its neighbours and scaled so that the fullest cell is 1.
std::string colorTableText(const std::array<ColorAxis, 3> &axes, const std::vector<std::array<double, 3>> &points);
