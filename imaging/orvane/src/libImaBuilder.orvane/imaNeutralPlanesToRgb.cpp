#include "imaNeutralPlanesToRgb.h"

#include <algorithm>
#include <cstdint>

#include "ImaPlaneView.h"

namespace ima_neutral_planes_to_rgb {

inline std::int16_t codeValue(std::int32_t value) { return static_cast<std::int16_t>(std::clamp(value, 0, 4095)); }

}  // namespace ima_neutral_planes_to_rgb

void imaNeutralPlanesToRgb(const IemTImage<short> &planes, ImaRectBuffer &rgb) {
  using ima_neutral_planes_to_rgb::codeValue;
  const ImaPlaneView<std::int16_t> out[3] = {{rgb, 0}, {rgb, 1}, {rgb, 2}};
  const IemTPlane<short> n(planes.getPlane(0)), gm(planes.getPlane(1)), ill(planes.getPlane(2));
  for (std::int32_t y = 0; y < out[0].height; ++y) {
    const short *nRow = n.getRow(y), *gmRow = gm.getRow(y), *illRow = ill.getRow(y);
    for (std::int32_t x = 0; x < out[0].width; ++x) {
      const std::int32_t neutral = nRow[x], c = gmRow[x], e = illRow[x];
      const std::int32_t t = c >= 0 ? c * 87380 + 32768 : c * 87380 - 32768;
      const std::int32_t g = t >> 16, h = g >> 1;
      out[0].at(x, y) = codeValue(neutral - h - e);
      out[1].at(x, y) = codeValue(neutral + g);
      out[2].at(x, y) = codeValue(neutral - h + e);
    }
  }
}
