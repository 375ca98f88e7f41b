#pragma once

#include <cstdint>

#include "Circle.h"
#include "IrisPair.h"
#include "JImage.h"

class RE_Parameters;
template <class T>
class RE_Correct;

// Marks that show the red-eye correction on the corrected picture itself:
// rectangles around defects and the fitted iris and pupil rings, coloured
// by the trim class each eye was given.

struct RE_MarkColor {
  std::int16_t r, g, b;
};

// 1 crosses, 2 rectangles, 0 none.
std::int32_t Mark_Mode(const RE_Parameters &parameters);

// Outline of w + 1 by h + 1 pixels from the 1-based (x, y); all-zero colour
// inverts the pixels instead.
template <class T>
void Draw_Rectangle(JImage<T> &picture, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    std::int32_t t, std::int16_t R, std::int16_t G, std::int16_t B);

// Marks a corrected eye pair: mode 1 a cross at each candidate's centre on
// its corrector's picture, half-length and thickness both t; mode 2 one
// rectangle on the first's picture around both windows; any other mode nothing.
template <class T>
void Mark_Defect_Pair(RE_Correct<T> &first, RE_Correct<T> &second, std::int32_t mode, std::int16_t t, std::int16_t R,
                      std::int16_t G, std::int16_t B);

// Paints the pixels strictly between the circle grown and shrunk by hw; the
// circle is in 0-based picture coordinates. Invalid circles are not drawn.
template <class T>
void Draw_Circle_Ring(JImage<T> &picture, const Circle &circle, float hw, std::int16_t R, std::int16_t G,
                      std::int16_t B);

template <class T>
void Draw_Iris_Circles(JImage<T> &picture, const RE_Parameters &parameters, const IrisPair &pair);

RE_MarkColor Iris_Circle_Color(std::int32_t scale, std::int32_t trimClass);
RE_MarkColor Pupil_Circle_Color(std::int32_t scale, std::int32_t trimClass);
