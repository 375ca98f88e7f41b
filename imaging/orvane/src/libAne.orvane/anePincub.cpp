#include "anePincub.h"

#include <cstdlib>

#include "aneGrid.h"

namespace ane_pincub {

// Six times the cubic prediction from the neighbours at distance 1 (p, q)
// and 2 (pp, qq) on one line through the centre.
inline std::int32_t predict(std::int32_t p, std::int32_t q, std::int32_t pp, std::int32_t qq) {
  return 4 * (p + q) - (pp + qq);
}

}  // namespace ane_pincub

void anePincub(const IemTImage<short> &image, std::int32_t rowStep, std::int32_t colStep, IemTImage<short> &samples,
               IemTImage<short> &residuals, bool useAvg) {
  const AneGrid grid(image, 2, 1 + rowStep, 1 + colStep, rowStep, colStep);
  IemTImage<short> sampleOut(3, grid.rows, grid.cols), residualOut(3, grid.rows, grid.cols);
  for (std::int32_t b = 0; b < 3; ++b) {
    const IemTPlane<short> &plane = image.getTPlane(b);
    const IemTPlane<short> &sampleBand = sampleOut.getTPlane(b);
    const IemTPlane<short> &residualBand = residualOut.getTPlane(b);
    for (std::int32_t r = 0; r < grid.rows; ++r) {
      const std::int32_t y = grid.y0 + r * grid.rowStep;
      const short *up2 = plane.getRow(y - 2), *up1 = plane.getRow(y - 1), *row = plane.getRow(y);
      const short *down1 = plane.getRow(y + 1), *down2 = plane.getRow(y + 2);
      short *sampleRow = sampleBand.getRow(r);
      short *residualRow = residualBand.getRow(r);
      for (std::int32_t c = 0; c < grid.cols; ++c) {
        const std::int32_t x = grid.x0 + c * grid.colStep;
        const std::int32_t centre = row[x];
        const std::int32_t six = 6 * centre;
        const std::int32_t predictions[4] = {
            ane_pincub::predict(row[x - 1], row[x + 1], row[x - 2], row[x + 2]),
            ane_pincub::predict(up1[x], down1[x], up2[x], down2[x]),
            ane_pincub::predict(up1[x - 1], down1[x + 1], up2[x - 2], down2[x + 2]),
            ane_pincub::predict(up1[x + 1], down1[x - 1], up2[x + 2], down2[x - 2]),
        };
        // A later direction wins only when strictly better; nothing wins an
        // error of 65535 or more.
        std::int32_t winner = 0, smallest = 65535;
        for (const std::int32_t prediction : predictions) {
          const std::int32_t error = std::abs(six - prediction);
          if (error < smallest) {
            smallest = error;
            winner = prediction;
          }
        }
        // 1365 / 8192 is 1/6 in fixed point, rounded.
        residualRow[c] = static_cast<short>(((winner * 1365 + 4096) >> 13) - centre);
        if (!useAvg) {
          sampleRow[c] = static_cast<short>(centre);
          continue;
        }
        const std::int32_t sum = centre + row[x - 1] + row[x + 1] + row[x - 2] + row[x + 2] + up1[x] + down1[x] +
                                 up2[x] + down2[x] + up1[x - 1] + down1[x + 1] + up2[x - 2] + down2[x + 2] +
                                 up1[x + 1] + down1[x - 1] + up2[x + 2] + down2[x - 2];
        sampleRow[c] = static_cast<short>(sum / 17);
      }
    }
  }
  samples = sampleOut;
  residuals = residualOut;
}
