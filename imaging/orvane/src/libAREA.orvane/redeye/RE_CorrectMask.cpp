// The three masks of a correction: the defect itself, the defect widened by
// a closing and a dilation, and the glints in the ring between the two.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "RE_Candidate.h"
#include "RE_CorrectBase.h"
#include "RE_Parameters.h"
#include "RE_Round.h"
#include "RE_SkinRegion.h"
#include "RE_YHS.h"

namespace RE_CorrectMask_file {

// Turns a scaled width into a usable filter side: NaN and negative values become 0, and large ones
// stop at 32767.
std::int32_t side(double v) {
  if (!(v == v)) return 0;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(RE_Round(v), 0, std::numeric_limits<std::int16_t>::max()));
}

// The slot owns its image, so the old one is freed here and a stage can run again without leaking.
void replace(JImage8 *&slot, JImage8 *image) {
  delete slot;
  slot = image;
}

}  // namespace RE_CorrectMask_file

// Keeps those grown pixels that lie near the list's first entry, inside the iris or pupil circle
// if one applies, and, for centroid methods 1 and 2, near the centroid as well.
std::int16_t RE_CorrectBase::Make_Defect_Mask() {
  if (candidate == nullptr || region == nullptr || parameters == nullptr || windowImage == nullptr) return -1;
  const RE_RowTable<std::int32_t> &list = candidate->pixelList;
  // Never more pixels than the list holds.
  const std::int32_t n = list.Contains(2, candidate->noRedeyePixels) ? candidate->noRedeyePixels
                                                                      : std::min(candidate->noRedeyePixels, list.upper);
  if (candidate->noRedeyePixels <= 0 || n <= 0 || !list.Contains(2, 1)) return -1;
  JImage8 *mask = JImage8::create("", windowImage->width, windowImage->height, 1, 255);
  if (mask == nullptr) return -1;
  mask->zeroSamples();
  RE_CorrectMask_file::replace(defectMask, mask);

  const RE_Parameters &set = *parameters;
  const double reach = set.CorrectionSizeRatio * set.SizeToPupil * region->interEyeDistance;
  const std::int32_t x1 = list.At(1, 1), y1 = list.At(2, 1);
  // Classes below the iris limit set none; the circles are in window
  // coordinates since Locate_Defect.
  const std::int32_t trim = set.Iris_mode != 0 ? irisPair.Current_Trim_Class() : IrisPair::kNoLimit;
  const bool limited = trim == IrisPair::kLimitToIris || trim == IrisPair::kLimitToPupil;
  const Circle limit = trim == IrisPair::kLimitToIris ? irisPair.Current_Iris() : irisPair.Current_Pupil();
  // Distances are measured from the first pixel of the list. Without an iris limit the circle is
  // still fetched but not consulted.
  auto allowed = [&](std::int32_t x, std::int32_t y) {
    const double dx = x - x1, dy = y - y1;
    if (std::sqrt(dx * dx + dy * dy) > reach) return false;
    return !limited || limit.Classify_Point(x, y) >= 0;
  };

  // Method 1 averages the allowed pixels, method 2 the whole list; other values skip the centroid
  // test.
  const std::int16_t method = set.Corr_centroidMethod;
  std::int64_t cx = 0, cy = 0;
  // An eye distance of 250 gives 0.072 * 250 + 2 = 20 pixels.
  const double centroidReach = 0.072 * region->interEyeDistance + 2.0;
  if (method == 1 || method == 2) {
    std::int64_t count = 0;
    for (std::int32_t i = 1; i <= n; ++i)
      if (method == 2 || allowed(list.At(1, i), list.At(2, i))) {
        cx += list.At(1, i);
        cy += list.At(2, i);
        ++count;
      }
    // No pixel found puts the centroid at (0, 0).
    if (count == 0) count = n;
    // Integer division drops the fraction: columns 10, 11 and 13 sum to 34 and give 11.
    cx /= count;
    cy /= count;
  }
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t x = list.At(1, i), y = list.At(2, i);
    // The inside test comes first because the list may hold coordinates that the mask has no pixel
    // for.
    if (!mask->isInside(x, y) || !allowed(x, y)) continue;
    if (method == 1 || method == 2) {
      const double dx = double(x - cx), dy = double(y - cy);
      if (std::sqrt(dx * dx + dy * dy) > centroidReach) continue;
    }
    mask->at(x, y) = 255;
  }
  if (Debugging()) mask->writeTiff(Stage_Path("correction_defect_mask").c_str());
  return 0;
}

std::int16_t RE_CorrectBase::Extend_Mask() {
  if (defectMask == nullptr || region == nullptr || parameters == nullptr) return -1;
  // Working on a copy leaves defectMask as it was; the later stages find the ring as the pixels
  // set here but not there.
  JImage8 *mask = defectMask->clone();
  if (mask == nullptr) return -1;
  RE_CorrectMask_file::replace(extendedMask, mask);
  // The widths are set for a face at the aim eye distance.
  const double e = region->interEyeDistance / parameters->AimEyeDistance;
  // An eye distance 1.5 times the aim turns a width of 4 into a side of 6.
  const std::int32_t closeSide = RE_CorrectMask_file::side(e * parameters->DefectCloseWidth);
  const std::int32_t dilateSide = RE_CorrectMask_file::side(e * parameters->DefectDilateWidth);
  // Closing fills small gaps in the defect before the dilation widens its outline.
  mask->close(closeSide, closeSide, 1);
  if (dilateSide == 3)
    mask->dilate3x3(1);
  else
    mask->dilate(dilateSide, dilateSide, 1);
  if (Debugging()) mask->writeTiff(Stage_Path("correction_extended_mask").c_str());
  return 0;
}

std::int16_t RE_CorrectBase::Make_Glint_Mask() {
  if (windowImage == nullptr || defectMask == nullptr || extendedMask == nullptr || candidate == nullptr ||
      parameters == nullptr)
    return -1;
  // Needs no zeroing, since the loop below writes every pixel.
  JImage8 *mask = JImage8::create("", windowImage->width, windowImage->height, 1, 255);
  if (mask == nullptr) return -1;
  RE_CorrectMask_file::replace(glintMask, mask);
  // A glint must be more than 15 percent brighter than the candidate's mean: for a mean of 100,
  // above 115.
  const double brightest = 1.15 * candidate->yhs[0];
  for (std::int32_t y = 1; y <= mask->height; ++y)
    for (std::int32_t x = 1; x <= mask->width; ++x) {
      std::uint8_t value = 0;
      if (extendedMask->at(x, y) == 255 && defectMask->at(x, y) == 0) {
        // The colours are read from windowImage because Recolor_Border has already changed the
        // ring in outputImage. Blend_Plane later skips the pixels marked here.
        const RE_YHS c = RGB_To_YHS(windowImage->at(x, y, 1), windowImage->at(x, y, 2), windowImage->at(x, y, 3),
                                    parameters->MaxValue);
        // Bright, pale spots: the reflections of the flash.
        if (c.Y > brightest && c.S < candidate->yhs[2]) value = 255;
      }
      mask->at(x, y) = value;
    }
  if (Debugging()) mask->writeTiff(Stage_Path("correction_glint_mask").c_str());
  return 0;
}
