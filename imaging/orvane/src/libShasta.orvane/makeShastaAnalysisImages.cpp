/*
 * Reduces a centred part of the frame to two small images of equal size, cutting it into square
 * blocks. One image holds each block's average, the other a single pixel from its middle. Both are
 * built locally and handed out together at the end.
 */
#include "makeShastaAnalysisImages.h"

#include <algorithm>

#include "ShastaCurve.h"
#include "allocateShortImage.h"
#include "shastaGuard.h"

void makeShastaAnalysisImages(const IemImage &frame, const ShastaParams &params, IemImage &blockAverageOut,
                              IemImage &sampledOut) {
  const char *const file = ".\\ShastaImages";
  shastaGuard(file, "makeShastaAnalysisImages", [&] {
    const IemTImage<short> source(frame);
    if (source.getBody() == nullptr)
      throw IemError(IemErrEmptyObject, "The frame is empty.", file, __LINE__, "makeShastaAnalysisImages");
    const std::int32_t width = source.getCols();
    const std::int32_t height = source.getRows();
    // Portions outside 0..1 would reach past the frame.
    const std::int32_t f = std::min(width, std::max(0, shastaTrunc(width * params.rowPortion)));
    const std::int32_t g = std::min(height, std::max(0, shastaTrunc(height * params.colPortion)));
    // Block side, from the shorter side of the part. With a 3000 x 2000 frame, portions of 0.5 and
    // a dimension of 128, f = 1500, g = 1000 and n = 7, giving 214 x 142 blocks. A part smaller
    // than the dimension gives 0, raised to 1 below.
    std::int32_t n = params.analysisImageDim > 0 ? std::min(f, g) / params.analysisImageDim : 0;
    if (n == 0) n = 1;
    const std::int32_t outW = f / n;
    const std::int32_t outH = g / n;
    // Centres the blocks: in that example (3000 - 7 * 214) / 2 = 751 columns are skipped on the
    // left.
    const std::int32_t colOff = (width - n * outW) / 2;
    const std::int32_t rowOff = (height - n * outH) / 2;
    const std::int32_t planes = source.getNumPlanes();
    IemTImage<short> average = allocateShortImage(outH, planes, outW);
    IemTImage<short> sampled = allocateShortImage(outH, planes, outW);
    // Area and sum are 64-bit, as large blocks could overflow 32 bits.
    const std::int64_t area = std::int64_t{n} * n;
    // An empty image has no rows to fill.
    for (std::int32_t p = 0; p < planes && outW > 0; ++p) {
      const IemTPlane<short> &in = source.getTPlane(p);
      for (std::int32_t y = 0; y < outH; ++y) {
        short *averageRow = average.getTPlane(p).getRow(y);
        short *sampledRow = sampled.getTPlane(p).getRow(y);
        const std::int32_t top = rowOff + y * n;
        for (std::int32_t x = 0; x < outW; ++x) {
          const std::int32_t left = colOff + x * n;
          sampledRow[x] = in.getRow(top + n / 2)[left + n / 2];
          std::int64_t sum = 0;
          for (std::int32_t r = top; r < top + n; ++r) {
            const short *row = in.getRow(r);
            for (std::int32_t c = left; c < left + n; ++c) sum += row[c];
          }
          // The division drops the fraction towards zero; an average of shorts always fits a
          // short.
          averageRow[x] = static_cast<short>(sum / area);
        }
      }
    }
    blockAverageOut = average;
    sampledOut = sampled;
  });
}
