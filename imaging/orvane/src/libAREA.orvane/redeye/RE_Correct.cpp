#include "RE_Correct.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "RE_Candidate.h"

template <class T>
void RE_Correct<T>::Set_Defect(JImage<T> *image, RE_Candidate *defect, const RE_SkinRegion *skin,
                               const RE_Parameters *set) {
  const bool usable = image != nullptr && image->isUsable();
  Bind(usable ? image->width : 0, usable ? image->height : 0, usable ? image->name : nullptr, defect, skin, set);
  picture = image;
}

template <class T>
std::int16_t RE_Correct<T>::Locate_Defect() {
  if (picture == nullptr || !picture->isUsable() || !Place_Window()) return -1;
  // An 8-bit picture is widened into the 16-bit window.
  return Take_Window(picture->template cut<std::int16_t>(windowX, windowY, windowWidth, windowHeight));
}

template <class T>
std::int16_t RE_Correct<T>::Paste_Defect() {
  if (picture == nullptr || outputImage == nullptr || !outputImage->isUsable()) return -1;
  if (picture->planes < outputImage->planes) return -1;
  // Stages may leave values outside the picture's range; held to it here,
  // an 8-bit picture would otherwise keep only their low byte.
  std::unique_ptr<JImage16> held(outputImage->clone());
  if (held == nullptr) return -1;
  const std::int32_t low = std::max<std::int32_t>(picture->minValue, std::numeric_limits<T>::min());
  const std::int32_t high = std::min<std::int32_t>(picture->maxValue, std::numeric_limits<T>::max());
  for (std::int32_t i = 0; i < held->totalSamples; ++i)
    held->samples[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(held->samples[i], low, high));
  // No sample is skipped: the skip value lies outside the 16-bit range.
  return picture->paste(windowX, windowY, *held, std::numeric_limits<std::int32_t>::min()) == 0 ? 0 : -1;
}

template class RE_Correct<std::uint8_t>;
template class RE_Correct<std::int16_t>;
