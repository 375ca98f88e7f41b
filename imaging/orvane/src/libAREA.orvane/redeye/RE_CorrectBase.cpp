/*
 * Carries one defect from binding to corrected pixels, all on a window cut around its seed.
 * Binding drops the previous images, the window is then placed by scaling the seed from the
 * detection image to the picture, and the cut window is taken over together with the iris circles.
 * The stages that follow hand their results on through the mask and image pointers held here, so
 * their order is fixed. Window coordinates are 1-based, and windowX and windowY give the picture
 * position of the window's first pixel.
 */
#include "RE_CorrectBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "RE_DetectFiles.h"
#include "RE_Candidate.h"
#include "RE_Parameters.h"
#include "RE_Round.h"
#include "RE_SkinRegion.h"

namespace RE_CorrectBase_file {

// Saturates instead of wrapping, so a corner beyond 32767 stays at 32767 and does not turn
// negative.
std::int16_t clampToShort(std::int64_t v) {
  return static_cast<std::int16_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace RE_CorrectBase_file

void RE_CorrectBase::Clear() {
  parameters = nullptr;
  candidate = nullptr;
  region = nullptr;
  windowX = windowY = windowWidth = windowHeight = 0;
  windowImage = recoloredImage = outputImage = nullptr;
  defectMask = extendedMask = glintMask = nullptr;
  pictureWidth = pictureHeight = 0;
  pictureName = nullptr;
}

void RE_CorrectBase::Free_Images() {
  delete windowImage;
  delete recoloredImage;
  delete outputImage;
  delete defectMask;
  delete extendedMask;
  delete glintMask;
  Clear();
}

void RE_CorrectBase::Bind(std::int32_t width, std::int32_t height, const char *name, RE_Candidate *defect,
                          const RE_SkinRegion *skin, const RE_Parameters *set) {
  // Must come first: Free_Images ends in Clear, which would wipe bindings made before it.
  Free_Images();
  pictureWidth = width;
  pictureHeight = height;
  pictureName = name;
  candidate = defect;
  region = skin;
  parameters = set;
}

bool RE_CorrectBase::Place_Window() {
  if (candidate == nullptr || region == nullptr || parameters == nullptr || pictureWidth <= 0 || pictureHeight <= 0)
    return false;
  // A candidate without the size of the image it was found on cannot be
  // brought to picture scale.
  if (candidate->detectionImageSize[0] <= 0 || candidate->detectionImageSize[1] <= 0) return false;
  // The test is written as a negated range so that a NaN distance fails it too; the upper bound
  // keeps the side within the 16-bit fields. A distance of 120.7 gives a side of 120.
  const double side = std::trunc(region->interEyeDistance);
  if (!(side >= 1.0 && side <= std::numeric_limits<std::int16_t>::max())) return false;
  windowWidth = windowHeight = static_cast<std::int16_t>(side);
  // With seed column 100 on a detection image 500 wide, a picture 2000 wide and side 120, the
  // corner is 400 - 60 = 340.
  const double x = double(candidate->seed[0]) * pictureWidth / candidate->detectionImageSize[0] - side * 0.5;
  const double y = double(candidate->seed[1]) * pictureHeight / candidate->detectionImageSize[1] - side * 0.5;
  // A window that would start before the picture is moved to 1, not made smaller, so the seed then
  // lies off its centre.
  windowX = RE_CorrectBase_file::clampToShort(std::max<std::int64_t>(RE_Round(x), 1));
  windowY = RE_CorrectBase_file::clampToShort(std::max<std::int64_t>(RE_Round(y), 1));
  return true;
}

std::int16_t RE_CorrectBase::Take_Window(JImage16 *window) {
  // The window is owned from here on, and the previous one goes even when the new one is null.
  delete windowImage;
  windowImage = window;
  if (windowImage == nullptr) return -1;
  if (parameters->Iris_mode != 0) {
    // The iris analysis works in 0-based picture coordinates, the stages in
    // the window's 1-based ones.
    IrisStats &eye = irisPair.Current_Eye();
    // One to make the picture coordinate 1-based, one for the window's own base: with windowX 340,
    // 0-based column 339 becomes 339 + 2 - 340 = 1. The circles change in place, so the iris
    // results must be filled anew for another window.
    eye.iris.Translate(2.0 - windowX, 2.0 - windowY);
    Circle pupil = eye.pupil;
    pupil.Translate(2.0 - windowX, 2.0 - windowY);
    // A cushion around the fitted pupil, never below the smallest radius
    // worth limiting to.
    const double r = std::max(parameters->Iris_pupilCushion + pupil.Radius(), parameters->Iris_lowerLimitRadius);
    eye.pupil = Circle::From_Center(pupil.Center_X(), pupil.Center_Y(), r);
  }
  if (Debugging())
    windowImage->writeTiff(Debug_Path("defect_" + std::to_string(region->regionNumber) + "_" +
                                      std::to_string(candidate->number) + ".tif")
                               .c_str());
  return 0;
}

bool RE_CorrectBase::Debugging() const {
  return parameters != nullptr && parameters->Debug != 0 && parameters->TmpDirName != nullptr;
}

std::string RE_CorrectBase::Debug_Path(const std::string &rest, const char *name) const {
  return parameters != nullptr ? RE_Debug_File_Path(*parameters, name, rest) : std::string();
}

std::string RE_CorrectBase::Stage_Path(const char *stem) const {
  return Debug_Path(std::string(stem) + "_" + region->face.Region_Name() +
                    "_defect_" + std::to_string(candidate->number) + ".tif");
}

std::int16_t RE_CorrectBase::Correct_Defect() {
  using Stage = std::int16_t (RE_CorrectBase::*)();
  static constexpr Stage kStages[] = {&RE_CorrectBase::Make_Defect_Mask, &RE_CorrectBase::Recolor_Defect,
                                      &RE_CorrectBase::Extend_Mask,      &RE_CorrectBase::Recolor_Border,
                                      &RE_CorrectBase::Make_Glint_Mask,  &RE_CorrectBase::Blend_Defect};
  for (Stage stage : kStages)
    if ((this->*stage)() != 0) return -1;
  // A neutral grey gets no grain.
  if (parameters->Corr_neutralRecolor == 0 && Regrain_Defect() != 0) return -1;
  return 0;
}

void RE_CorrectBase::Shift_Defect_Pixels() {
  if (candidate == nullptr) return;
  RE_RowTable<std::int32_t> &list = candidate->pixelList;
  for (std::int32_t i = 1; i <= candidate->maxRedeyePixels; ++i) {
    if (!list.Contains(2, i)) break;
    // Entries beyond the region stay zero.
    if (list.At(1, i) != 0 && list.At(2, i) != 0) {
      // Window column 1 becomes windowX itself. The list is changed in place, so a second call
      // would shift it again.
      list.At(1, i) += windowX - 1;
      list.At(2, i) += windowY - 1;
    }
  }
}

double RE_CorrectBase::To_Picture_Scale(double v) const {
  if (candidate == nullptr || candidate->detectionImageSize[0] == 0) return v;
  return pictureWidth * v / candidate->detectionImageSize[0];
}
