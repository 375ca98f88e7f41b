#include "RE_YHS.h"

RE_YHS RGB_To_YHS(double R, double G, double B, double s) {
  // The six orderings are tested in this order so that ties fall where the
  // detector's trained thresholds put them.
  double max, min, H;
  if (R >= G && R >= B) {
    max = R;
    if (G >= B) {
      min = B;
      H = (R == B) ? 0.0 : 120.0 + 60.0 * (G - B) / (R - B);
    } else {
      min = G;
      H = 120.0 - 60.0 * (B - G) / (R - G);
    }
  } else if (R >= G) {
    max = B;
    min = G;
    H = 60.0 * (R - G) / (B - G);
  } else if (G >= B) {
    max = G;
    if (R >= B) {
      min = B;
      H = 240.0 - 60.0 * (R - B) / (G - B);
    } else {
      min = R;
      H = 240.0 + 60.0 * (B - R) / (G - R);
    }
  } else {
    max = B;
    min = R;
    H = 360.0 + 60.0 * (R - G) / (B - R);
  }
  const double S = (max == min) ? 0.0 : (max - min) * 100.0 / max;
  return {(max + min) * 50.0 / s, H, S};
}
