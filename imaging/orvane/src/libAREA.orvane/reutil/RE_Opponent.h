// The opponent colour axes of the red-eye detector's features: neutral
// (N), red against blue (X) and magenta against green (Z), each scaled to
// 8-bit units whatever the sample scale s.
#pragma once

#include "RE_YHS.h"

struct RE_Opponent {
  double N, X, Z;
};

RE_Opponent RGB_To_Opponent(double R, double G, double B, double s);
// The exact inverse of RGB_To_Opponent for the same scale.
RE_RGB Opponent_To_RGB(double N, double X, double Z, double s);
