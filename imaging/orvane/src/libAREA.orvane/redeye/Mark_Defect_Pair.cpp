/*
 * Marks two defects as a pair: mode 1 lets each one draw its own mark, mode 2 draws a single
 * rectangle around both windows, and other modes draw nothing.
 */
#include <algorithm>

#include "RE_Correct.h"
#include "RE_Marks.h"

template <class T>
void Mark_Defect_Pair(RE_Correct<T> &first, RE_Correct<T> &second, std::int32_t mode, std::int16_t t, std::int16_t R,
                      std::int16_t G, std::int16_t B) {
  if (mode == 1) {
    // A pair's crosses are as long as they are thick.
    first.Mark_Defect(t, t, R, G, B);
    second.Mark_Defect(t, t, R, G, B);
    return;
  }
  // The rectangle goes into the first defect's picture, so only that pointer is tested; the second
  // contributes just its window, which must be in the same coordinates.
  if (mode != 2 || first.picture == nullptr) return;
  // Taking the smaller start of each axis makes the order of the two defects irrelevant.
  const std::int32_t x = std::min<std::int32_t>(first.windowX, second.windowX);
  const std::int32_t y = std::min<std::int32_t>(first.windowY, second.windowY);
  const std::int32_t right = std::max<std::int32_t>(first.windowX + first.windowWidth, second.windowX + second.windowWidth);
  const std::int32_t bottom = std::max<std::int32_t>(first.windowY + first.windowHeight, second.windowY + second.windowHeight);
  Draw_Rectangle(*first.picture, x, y, right - x + 1, bottom - y + 1, t, R, G, B);
}

template void Mark_Defect_Pair<std::uint8_t>(RE_Correct<std::uint8_t> &, RE_Correct<std::uint8_t> &, std::int32_t,
                                             std::int16_t, std::int16_t, std::int16_t, std::int16_t);
template void Mark_Defect_Pair<std::int16_t>(RE_Correct<std::int16_t> &, RE_Correct<std::int16_t> &, std::int32_t,
                                             std::int16_t, std::int16_t, std::int16_t, std::int16_t);
