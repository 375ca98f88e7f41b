#include <algorithm>
#include <limits>

#include "RE_YHS.h"

namespace RGB_To_YHS_Int_file {

// 16-bit samples times the fixed-point factors pass 32 bits, so the
// products are formed in 64 bits and only the quotient is narrowed.
std::int32_t narrow(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace RGB_To_YHS_Int_file

RE_YHSInt RGB_To_YHS_Int(std::int32_t R, std::int32_t G, std::int32_t B, std::int32_t s) {
  const std::int64_t r = R, g = G, b = B;
  std::int64_t max, min, base, difference;
  if (r >= g && r >= b) {
    max = r;
    min = std::min(g, b);
    base = 120;
    difference = g - b;
  } else if (r >= g) {
    max = b;
    min = g;
    base = 0;
    difference = r - g;
  } else if (g >= b) {
    max = g;
    base = 240;
    min = std::min(r, b);
    difference = b - r;
  } else {
    max = b;
    min = r;
    base = 360;
    difference = r - g;
  }
  RE_YHSInt out{0, 0, 0};
  if (s > 0) out.Y = RGB_To_YHS_Int_file::narrow((max + min) * 51200 / s);
  // Grey, black among it, has neither hue nor saturation; testing it first
  // keeps a black pixel from dividing by its zero maximum.
  if (max == min) return out;
  out.S = RGB_To_YHS_Int_file::narrow((max - min) * 102400 / max);
  out.H = RGB_To_YHS_Int_file::narrow(base * 1024 + difference * 61440 / (max - min));
  return out;
}
