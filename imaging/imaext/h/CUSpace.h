// The exact integer transform between three 12-bit planes R, G, B and the
// luminance and chrominance planes L = (R + G + B) / 3, GM = (2G - R - B) / 4
// and ILL = (B - R) / 2 of the pyramid filter's LCC mode. Sums wrap at 16
// bits and each quotient is rounded half away from zero; the way back holds
// every result to 0 .. 4095. The "+ 2" of the way back brings a neutral
// pixel back with G one higher (100, 100, 100 -> 100, 101, 100): the
// filtered results depend on it.
#pragma once

#include <cstdint>

#include "COptimize.h"

class CUSpace : public COptimize {
 public:
  // Planes of width x height samples, rows next to each other. Checks its
  // arguments in order and throws the first failure's text
  // ("CUSpace::RGBToLCC pRed = NULL", ..., "CUSpace::RGBToLCC iHeight <= 0").
  void RGBToLCC(const std::int16_t *red, const std::int16_t *green, const std::int16_t *blue, std::int16_t *lum,
                std::int16_t *gm, std::int16_t *ill, std::int32_t width, std::int32_t height) const;
  void LCCToRGB(std::int16_t *red, std::int16_t *green, std::int16_t *blue, const std::int16_t *lum,
                const std::int16_t *gm, const std::int16_t *ill, std::int32_t width, std::int32_t height) const;
};
