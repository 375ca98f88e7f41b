// The red-eye corrector over a picture of 8-bit or 16-bit samples: it binds
// the picture, one candidate with its skin region and the parameter set,
// cuts a square window around the defect, grows and corrects it there
// (RE_CorrectBase) and pastes the window back.
//
// Calling order per defect: Set_Defect (and the pair's iris results into
// irisPair), Locate_Defect, Grow_Defect, (the caller may move the
// candidate's noRedeyePixels between 0 and maxRedeyePixels),
// Correct_Defect, Paste_Defect, Shift_Defect_Pixels; then, to check the
// result on the picture, Mark_Defect or the marks of RE_Marks.h, and
// Print_Summary.
#pragma once

#include <cstdint>

#include "JImage.h"
#include "RE_CorrectBase.h"

template <class T>
class RE_Correct : public RE_CorrectBase {
 public:
  RE_Correct() = default;

  // Frees the previous defect's work images and binds the four; nothing is
  // copied, so all of them must outlive the corrector's use.
  void Set_Defect(JImage<T> *image, RE_Candidate *defect, const RE_SkinRegion *skin, const RE_Parameters *set);
  // 0, or -1 when nothing usable is bound or the window cannot be cut.
  std::int16_t Locate_Defect();
  // Every sample of the corrected window into the picture, clipped to it
  // and held to the picture's range; 0, or -1 when there is no corrected
  // window or the picture has fewer planes.
  std::int16_t Paste_Defect();
  // A cross of half-length L and thickness t at the candidate's centre
  // (truncated) on the picture; -1 in any of R, G, B inverts the pixels
  // instead of painting them.
  void Mark_Defect(std::int16_t L, std::int16_t t, std::int16_t R, std::int16_t G, std::int16_t B);

  JImage<T> *picture = nullptr;
};

extern template class RE_Correct<std::uint8_t>;
extern template class RE_Correct<std::int16_t>;
