/*
 * Condenses a region's eye pair into one indicator score. The constructor copies the limits and
 * both eyes' values and then calls Compute, which averages the colours, adds the radii, takes the
 * poorer fit and multiplies the five resulting scores. Compute works on the copied fields alone,
 * so it can be repeated after they change without the region or the parameters.
 */
#include "RE_Indicator.h"

#include <algorithm>
#include <cmath>

#include "RE_Fuzzy.h"
#include "RE_Parameters.h"
#include "RE_SkinRegion.h"

namespace RE_Indicator_file {

// 0 below the minimum, 1 above the maximum, linear between.
double ramp(double v, double minimum, double maximum) {
  if (v < minimum) return 0.0;
  if (v > maximum) return 1.0;
  // Measured down from the maximum: with limits 20 and 40, a value of 35 gives 1 - 5 / 20 = 0.75.
  return 1.0 - (maximum - v) / (maximum - minimum);
}

// The cast drops the fraction of the centre instead of rounding, so 12.9 becomes 12.
void copyEye(const RE_Candidate &candidate, std::int32_t *eye, double *yhs, double &size, double &fit) {
  eye[0] = static_cast<std::int32_t>(candidate.center[0]);
  eye[1] = static_cast<std::int32_t>(candidate.center[1]);
  std::copy(candidate.yhs, candidate.yhs + 3, yhs);
  size = candidate.size;
  fit = candidate.defectFit;
}

}  // namespace RE_Indicator_file

RE_Indicator::RE_Indicator(const RE_SkinRegion &region, const RE_Parameters &p)
    : hueAim(p.indHueAim),
      hueMin(p.indHueMin),
      hueMax(p.indHueMax),
      yMin(p.indYMin),
      yMax(p.indYMax),
      satMin(p.indSatMin),
      satMax(p.indSatMax),
      sizeMin(p.indSizeMin),
      sizeMax(p.indSizeMax),
      fitMin(p.indFitMin),
      fitMax(p.indFitMax),
      prescale(region.face.prescale),
      y(0.0),
      hue(0.0),
      sat(0.0),
      size(0.0),
      fit(0.0),
      sY(0.0),
      sHue(0.0),
      sSat(0.0),
      sSize(0.0),
      sFit(0.0),
      score(-1.0) {
  RE_Indicator_file::copyEye(region.pair.leftDefect, leftEye, leftYhs, leftSize, leftFit);
  RE_Indicator_file::copyEye(region.pair.rightDefect, rightEye, rightYhs, rightSize, rightFit);
  Compute();
}

void RE_Indicator::Compute() {
  namespace f = RE_Indicator_file;
  y = (leftYhs[0] + rightYhs[0]) / 2.0;
  hue = (leftYhs[1] + rightYhs[1]) / 2.0;
  sat = (leftYhs[2] + rightYhs[2]) / 2.0;
  // Sum of both equivalent radii (sqrt(area / pi)) in picture pixels.
  size = (std::sqrt(rightSize * 0.3183098861837907) + std::sqrt(leftSize * 0.3183098861837907)) / prescale;
  // The weaker eye decides, so one good fit cannot hide a poor one.
  fit = std::min(leftFit, rightFit);
  sHue = Fuzzy_Triangle(hue, hueAim, hueMin, hueMax);
  sY = f::ramp(y, yMin, yMax);
  sSat = f::ramp(sat, satMin, satMax);
  sSize = f::ramp(size, sizeMin, sizeMax);
  sFit = f::ramp(fit, fitMin, fitMax);
  // Being a product, the score is 0 as soon as one measure falls below its minimum, however good
  // the others are.
  score = sY * sSat * sSize * sHue * sFit;
}

std::ostream &RE_Indicator::Print(std::ostream &out) const {
  return out << "Left eye= " << leftEye[0] << ", " << leftEye[1] << ", Right eye= " << rightEye[0] << ", "
             << rightEye[1] << ", score= " << score << ", Hue= " << hue << ", sHue= " << sHue << ", Y= " << y
             << ", sY= " << sY << ", Sat= " << sat << ", sSat= " << sSat << ", Size= " << size << ", sSize= " << sSize
             << ", Fit= " << fit << ", sFit= " << sFit;
}
