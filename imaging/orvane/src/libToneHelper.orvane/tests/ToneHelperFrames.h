// Frames for the tone helper's analysis: three 16-bit bands, pixel
// interleaved, equal in every band (a grey frame), 12 bits a sample.
#pragma once

#include <cstdint>
#include <vector>

#include "OrvImageData.h"

namespace tone_helper_frames {

// The frame whose grey at (x, y) is grey(x, y).
struct GreyFrame {
  std::vector<orvPixel_t> samples;
  OrvImageData record;
  template <class Grey>
  GreyFrame(std::int32_t width, std::int32_t height, Grey grey) {
    samples.reserve(static_cast<std::size_t>(width) * height * 3);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x)
        for (int b = 0; b < 3; ++b) samples.push_back(static_cast<orvPixel_t>(grey(x, y)));
    record.layout = ORV_PIXEL_INTERLEAVED;
    record.packing = ORV_SINGLE_16;
    record.width = width;
    record.height = height;
    record.nBands = 3;
    record.bitsPerPixel = 12;
    record.image = samples.data();
  }
};

}  // namespace tone_helper_frames
