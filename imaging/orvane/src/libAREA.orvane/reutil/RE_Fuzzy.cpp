/*
 * Each function tests its closed interval first, then measures the distance from the end worth 1,
 * so a not-a-number v falls through to 0.
 */
#include "RE_Fuzzy.h"

double Fuzzy_Triangle(double v, double peak, double low, double high) {
  // Peak 10, low 0 and v = 4 give 1 - 6/10 = 0.4.
  if (v >= low && v <= peak) return 1.0 - (peak - v) / (peak - low);
  if (v > peak && v <= high) return 1.0 - (v - peak) / (high - peak);
  return 0.0;
}

double Fuzzy_Falling(double v, double low, double high) {
  if (v >= low && v <= high) return 1.0 - (v - low) / (high - low);
  return 0.0;
}

double Fuzzy_Rising(double v, double low, double high) {
  if (v >= low && v <= high) return 1.0 - (high - v) / (high - low);
  return 0.0;
}
