// What the callers of the red-eye detector are shown of a region's eye
// pair: both eyes, their colours, sizes and fits, the limits the parameter
// set gives for them, the combined measures, their scores and the
// product of those, the indicator score.
#pragma once

#include <cstdint>
#include <ostream>

class RE_Parameters;
class RE_SkinRegion;

class RE_Indicator {
 public:
  RE_Indicator(const RE_SkinRegion &region, const RE_Parameters &parameters);
  // The measures and scores again from the copied fields.
  void Compute();
  std::ostream &Print(std::ostream &out) const;

  std::int32_t leftEye[2], rightEye[2];
  double leftYhs[3], rightYhs[3];
  double leftSize, rightSize;
  double leftFit, rightFit;
  double hueAim, hueMin, hueMax, yMin, yMax, satMin, satMax, sizeMin, sizeMax, fitMin, fitMax;
  double prescale;
  double y, hue, sat, size, fit;
  double sY, sHue, sSat, sSize, sFit;
  double score;
};

inline std::ostream &operator<<(std::ostream &out, const RE_Indicator &indicator) { return indicator.Print(out); }
