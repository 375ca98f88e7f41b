#include "imaRgbToNeutralPlanes.h"

#include <cstdint>

#include "ImaPlaneView.h"

void imaRgbToNeutralPlanes(ImaRectBuffer &rgb, IemTImage<short> &planes) {
  const ImaPlaneView<std::int16_t> in[3] = {{rgb, 0}, {rgb, 1}, {rgb, 2}};
  IemTPlane<short> n(planes.getPlane(0)), gm(planes.getPlane(1)), ill(planes.getPlane(2));
  for (std::int32_t y = 0; y < in[0].height; ++y) {
    short *nRow = n.getRow(y), *gmRow = gm.getRow(y), *illRow = ill.getRow(y);
    for (std::int32_t x = 0; x < in[0].width; ++x) {
      const std::int32_t r = in[0].at(x, y), g = in[1].at(x, y), b = in[2].at(x, y);
      const std::int32_t k = 2 * g - r - b, d = b - r;
      nRow[x] = static_cast<short>(((r + g + b) * 21845 + 32768) >> 16);
      gmRow[x] = static_cast<short>(k >= 0 ? (k + 2) >> 2 : (k - 2) >> 2);
      illRow[x] = static_cast<short>(d >= 0 ? (d + 1) >> 1 : (d - 1) >> 1);
    }
  }
}
