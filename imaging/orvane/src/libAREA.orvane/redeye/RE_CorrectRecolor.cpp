// Recolouring the defect towards the aim colour (or a neutral grey) and the
// ring around it more gently, keeping its lightness.
#include <algorithm>
#include <cmath>
#include <limits>

#include "RE_Candidate.h"
#include "RE_CorrectBase.h"
#include "RE_Parameters.h"
#include "RE_Round.h"
#include "RE_YHS.h"

namespace RE_CorrectRecolor_file {

std::int16_t held(double v, std::int32_t maxValue) {
  if (!(v == v)) return 0;
  return static_cast<std::int16_t>(std::clamp<double>(v, 0.0, maxValue));
}

// One pixel: a grey taken from its blue plane (offset added before the
// truncation), or its own lightness times yScale in the aim hue and
// saturation. Both stay within 0..MaxValue.
void recolor(JImage16 &image, std::int32_t x, std::int32_t y, const RE_Parameters &set, double greyOffset,
             double yScale) {
  const std::int32_t maxValue = set.MaxValue;
  std::int16_t *r = image.sampleAt(x, y, 1), *g = image.sampleAt(x, y, 2), *b = image.sampleAt(x, y, 3);
  if (set.Corr_neutralRecolor != 0) {
    // A grey beyond the range would wrap when an 8-bit picture takes it.
    const double grey = std::trunc(set.Corr_ShiftStops * set.Corr_codeValuesPerStop + set.Corr_CVShift +
                                   set.Corr_ScaleFactor * *b + greyOffset);
    *r = *g = *b = held(grey, maxValue);
    return;
  }
  const RE_YHS c = RGB_To_YHS(*r, *g, *b, maxValue);
  const RE_RGB aim = YHS_To_RGB(c.Y * yScale, set.H_aim, set.S_aim, maxValue);
  *r = static_cast<std::int16_t>(RE_Round(std::clamp<double>(aim.R, 0.0, maxValue)));
  *g = static_cast<std::int16_t>(RE_Round(std::clamp<double>(aim.G, 0.0, maxValue)));
  *b = static_cast<std::int16_t>(RE_Round(std::clamp<double>(aim.B, 0.0, maxValue)));
}

}  // namespace RE_CorrectRecolor_file

std::int16_t RE_CorrectBase::Recolor_Defect() {
  if (windowImage == nullptr || defectMask == nullptr || parameters == nullptr || windowImage->planes < 3) return -1;
  JImage16 *image = windowImage->clone();
  if (image == nullptr) return -1;
  delete recoloredImage;
  recoloredImage = image;
  for (std::int32_t y = 1; y <= image->height; ++y)
    for (std::int32_t x = 1; x <= image->width; ++x)
      if (defectMask->at(x, y) == 255) RE_CorrectRecolor_file::recolor(*image, x, y, *parameters, 0.5, parameters->Y_aim);
  if (Debugging()) image->writeTiff(Stage_Path("correction_recolored").c_str());
  return 0;
}

std::int16_t RE_CorrectBase::Recolor_Border() {
  if (recoloredImage == nullptr || defectMask == nullptr || extendedMask == nullptr || parameters == nullptr)
    return -1;
  JImage16 *image = recoloredImage->clone();
  if (image == nullptr) return -1;
  delete outputImage;
  outputImage = image;
  for (std::int32_t y = 1; y <= image->height; ++y)
    for (std::int32_t x = 1; x <= image->width; ++x)
      if (extendedMask->at(x, y) == 255 && defectMask->at(x, y) == 0)
        RE_CorrectRecolor_file::recolor(*image, x, y, *parameters, 0.0, 1.0);
  if (Debugging()) image->writeTiff(Stage_Path("correction_recolored_border").c_str());
  return 0;
}
