// The outcome of one scanner table build: the nine values the builder
// hands back and the spread of the three gains.
#pragma once

#include <ostream>

struct OrvSCPLutResults {
  // How far three gains lie from one another: the square root of
  // r² + g² + b² − r·g − r·b − g·b (0 when they are equal).
  static double spreadOf(double r, double g, double b);

  // Takes the builder's nine values in its order and derives scpLutWork.
  void setFromBuild(const double (&values)[9]);
  // "OrvSCPLutResults:" and one line per value.
  std::ostream &print(std::ostream &stream) const;

  double redSlope = 0.0;
  double greenSlope = 0.0;
  double blueSlope = 0.0;
  double redOffset = 0.0;
  double greenOffset = 0.0;
  double blueOffset = 0.0;
  double slopeDist = 0.0;
  double slopeLimiter = 0.0;
  double visualGamma = 0.0;
  double scpLutWork = 0.0;
};
