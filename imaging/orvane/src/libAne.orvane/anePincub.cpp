#include "anePincub.h"

#include "aneGrid.h"

namespace ane_pincub {

// The five rows around a grid row, each pointing at the first grid column.
struct Window {
  const short *up2, *up1, *row, *down1, *down2;
};

// The prediction replaces the winner when its error is strictly smaller.
inline void take(std::int32_t six, std::int32_t prediction, std::int32_t &winner, std::int32_t &smallest) {
  const std::int32_t difference = six - prediction;
  const std::int32_t error = difference < 0 ? -difference : difference;
  const bool better = error < smallest;
  smallest = better ? error : smallest;
  winner = better ? prediction : winner;
}

// One grid row of one band. The prediction search has no branches and a
// unit column step is a constant, so the common full-resolution grid runs
// as vector code; noise makes the winning direction random, which a branch
// would mispredict half the time.
template <bool kUnitStep>
void sampleRow(const Window &w, std::int32_t cols, std::int32_t colStep, bool useAvg, short *samples,
               short *residuals) {
  const std::int32_t step = kUnitStep ? 1 : colStep;
  for (std::int32_t c = 0; c < cols; ++c) {
    const std::int32_t x = c * step;
    const std::int32_t centre = w.row[x];
    const std::int32_t six = 6 * centre;
    // Six times the cubic prediction along a line: 4 (p + p') - (q + q')
    // from the neighbours at distance 1 and 2. Horizontal, vertical, then
    // the two diagonals; a later one wins only when strictly better, and
    // none wins an error of 65535 or more.
    const std::int32_t horizontal = 4 * (w.row[x - 1] + w.row[x + 1]) - (w.row[x - 2] + w.row[x + 2]);
    const std::int32_t vertical = 4 * (w.up1[x] + w.down1[x]) - (w.up2[x] + w.down2[x]);
    const std::int32_t falling = 4 * (w.up1[x - 1] + w.down1[x + 1]) - (w.up2[x - 2] + w.down2[x + 2]);
    const std::int32_t rising = 4 * (w.up1[x + 1] + w.down1[x - 1]) - (w.up2[x + 2] + w.down2[x - 2]);
    std::int32_t winner = 0, smallest = 65535;
    take(six, horizontal, winner, smallest);
    take(six, vertical, winner, smallest);
    take(six, falling, winner, smallest);
    take(six, rising, winner, smallest);
    // 1365 / 8192 is 1/6 in fixed point, rounded.
    residuals[c] = static_cast<short>(((winner * 1365 + 4096) >> 13) - centre);
    const std::int32_t sum = centre + w.row[x - 1] + w.row[x + 1] + w.row[x - 2] + w.row[x + 2] + w.up1[x] +
                             w.down1[x] + w.up2[x] + w.down2[x] + w.up1[x - 1] + w.down1[x + 1] + w.up2[x - 2] +
                             w.down2[x + 2] + w.up1[x + 1] + w.down1[x - 1] + w.up2[x + 2] + w.down2[x - 2];
    samples[c] = static_cast<short>(useAvg ? sum / 17 : centre);
  }
}

}  // namespace ane_pincub

void anePincub(const IemTImage<short> &image, std::int32_t rowStep, std::int32_t colStep, IemTImage<short> &samples,
               IemTImage<short> &residuals, bool useAvg) {
  const AneGrid grid(image, 2, 1 + rowStep, 1 + colStep, rowStep, colStep);
  grid.fill(image, samples, residuals,
            [&](const IemTPlane<short> &plane, std::int32_t y, short *sampleRow, short *residualRow) {
              const ane_pincub::Window window{plane.getRow(y - 2) + grid.x0, plane.getRow(y - 1) + grid.x0,
                                              plane.getRow(y) + grid.x0, plane.getRow(y + 1) + grid.x0,
                                              plane.getRow(y + 2) + grid.x0};
              if (grid.colStep == 1)
                ane_pincub::sampleRow<true>(window, grid.cols, 1, useAvg, sampleRow, residualRow);
              else
                ane_pincub::sampleRow<false>(window, grid.cols, grid.colStep, useAvg, sampleRow, residualRow);
            });
}
