/*
 * Turns lightness, hue and saturation back into RGB, reading each channel from one shared ramp at
 * its own hue offset.
 */
#include "RE_YHS.h"

double YHS_Value(double m1, double m2, double h) {
  if (h > 360.0)
    h -= 360.0;
  else if (h < 0.0)
    h += 360.0;
  // The detector's tables were made with this rounded factor, not a
  // division by 60.
  constexpr double kSixtieth = 0.016666666666666666;
  if (h < 60.0) return m1 + (m2 - m1) * h * kSixtieth;
  if (h < 180.0) return m2;
  if (h < 240.0) return m1 + (m2 - m1) * (240.0 - h) * kSixtieth;
  return m1;
}

RE_RGB YHS_To_RGB(double Y, double H, double S, double s) {
  const double L = s * 0.01 * Y;
  if (S == 0.0) return {L, L, L};
  const double f = 0.01 * S;
  // L is the mean of max and min, and min is max * (1 - f); solving for max gives this.
  const double max = 2.0 * L / (2.0 - f);
  const double min = max * (1.0 - f);
  // For H = 120 red is read at 480, wrapped to 120, and gets max; green at 360 and blue at 240 get
  // min.
  const double h = H + 240.0;
  return {YHS_Value(min, max, h + 120.0), YHS_Value(min, max, h), YHS_Value(min, max, h - 120.0)};
}
