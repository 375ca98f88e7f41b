// The pictures the Shasta tests and benchmark feed the engine and the
// capability.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "IemTImage.h"
#include "OrvImageData.h"

// A pixel-interleaved record over `samples` (the bands of a pixel side by
// side); the samples must outlive it.
inline OrvImageData shastaRgbRecord(std::vector<orvPixel_t> &samples, std::int32_t width, std::int32_t height,
                                    std::int32_t bands = 3) {
  OrvImageData record;
  record.layout = ORV_PIXEL_INTERLEAVED;
  record.packing = ORV_SINGLE_16;
  record.width = width;
  record.height = height;
  record.nBands = bands;
  record.image = samples.data();
  return record;
}

// Three 16-bit planes (luminance, green-magenta, illuminant) of
// `sample(plane, row, col)`.
inline IemTImage<short> shastaLccImage(std::int32_t rows, std::int32_t cols,
                                       const std::function<int(int, int, int)> &sample) {
  IemTImage<short> image(3, rows, cols);
  for (std::int32_t p = 0; p < 3; ++p)
    for (std::int32_t r = 0; r < rows; ++r) {
      short *row = image.getTPlane(p).getRow(r);
      for (std::int32_t c = 0; c < cols; ++c) row[c] = static_cast<short>(sample(p, r, c));
    }
  return image;
}
