/*
 * Converts between RGB and the opponent axes; both ways use the same factor e.
 */
#include "RE_Opponent.h"

#include <cmath>

RE_Opponent RGB_To_Opponent(double R, double G, double B, double s) {
  const double e = 255.0 / s;
  return {e * (R + G + B) / std::sqrt(3.0), e * (R - B) / std::sqrt(2.0), e * (R + B - 2.0 * G) / std::sqrt(6.0)};
}

RE_RGB Opponent_To_RGB(double N, double X, double Z, double s) {
  const double e = 255.0 / s;
  // This equals (R + G + B) / 3, the grey part that all three channels share.
  const double n = N * std::sqrt(3.0) / (3.0 * e);
  const double x = X * std::sqrt(2.0) / (2.0 * e);
  const double z = Z * std::sqrt(6.0) / (6.0 * e);
  return {n + x + z, n - 2.0 * z, n - x + z};
}
