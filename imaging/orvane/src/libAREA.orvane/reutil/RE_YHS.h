// Lightness, hue and saturation as the red-eye detector measures skin and
// defects: hue turned by 120 degrees from the usual one (red at 120, green
// at 240, blue at 0 or 360), lightness as a percentage of the scale s (the
// largest sample value) and saturation as a percentage of the largest
// channel.
#pragma once

#include <cstdint>

struct RE_YHS {
  double Y, H, S;
};

// The same measures in fixed point, 1024 units per percent or degree.
struct RE_YHSInt {
  std::int32_t Y, H, S;
};

struct RE_RGB {
  double R, G, B;
};

RE_YHS RGB_To_YHS(double R, double G, double B, double s);
// Truncates toward zero like the detector's thresholds expect. Grey (black
// included) gives S = H = 0; a scale of 0 or less gives Y = 0.
RE_YHSInt RGB_To_YHS_Int(std::int32_t R, std::int32_t G, std::int32_t B, std::int32_t s);
RE_RGB YHS_To_RGB(double Y, double H, double S, double s);
// One channel of the inverse: the ramp between m1 and m2 at hue h.
double YHS_Value(double m1, double m2, double h);
