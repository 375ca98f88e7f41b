/*
 * Predicts each grid pixel by the mean of the box around it, centre included, and writes the
 * prediction error and a sample value for each band. The grid decides which pixels are visited and
 * rejects bad steps or images that are too small before any pixel is read.
 */
#include "aneLaplacian.h"

#include "aneGrid.h"

void aneLaplacian(const IemTImage<short> &image, std::int32_t rowStep, std::int32_t colStep,
                  IemTImage<short> &samples, IemTImage<short> &residuals, bool useAvg, std::int32_t filterSize) {
  const bool small = filterSize == 3;
  const std::int32_t half = small ? 1 : 2;
  const std::int32_t count = (2 * half + 1) * (2 * half + 1);
  // The start and border keep the box inside the image. In the 5 x 5 case the start is 1 + step,
  // at least 2 because steps are at least 1. Ten columns with step 3 give columns 4 and 7.
  const AneGrid grid = small ? AneGrid(image, 1, 1, 1, rowStep, colStep)
                             : AneGrid(image, 2, 1 + rowStep, 1 + colStep, rowStep, colStep);
  grid.fill(image, samples, residuals,
            [&](const IemTPlane<short> &plane, std::int32_t y, short *sampleRow, short *residualRow) {
              for (std::int32_t c = 0; c < grid.cols; ++c) {
                const std::int32_t x = grid.x0 + c * grid.colStep;
                std::int32_t sum = 0;
                for (std::int32_t dy = -half; dy <= half; ++dy) {
                  const short *line = plane.getRow(y + dy);
                  for (std::int32_t dx = -half; dx <= half; ++dx) sum += line[x + dx];
                }
                // Integer division drops the fraction: eight neighbours of 10 around a centre of
                // 14 sum to 94, giving mean 10 and residual -4.
                const std::int32_t mean = sum / count;
                const std::int32_t centre = plane.getRow(y)[x];
                residualRow[c] = static_cast<short>(mean - centre);
                sampleRow[c] = static_cast<short>(useAvg ? mean : centre);
              }
            });
}
