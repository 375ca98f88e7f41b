// Fuzzy membership ramps of the detector's rules: a value between 0 and 1
// inside the stated interval, 0 outside it.
#pragma once

// 1 at the peak, falling linearly to 0 at low and at high.
double Fuzzy_Triangle(double v, double peak, double low, double high);
// 1 at low, 0 at high.
double Fuzzy_Falling(double v, double low, double high);
// 0 at low, 1 at high.
double Fuzzy_Rising(double v, double low, double high);
