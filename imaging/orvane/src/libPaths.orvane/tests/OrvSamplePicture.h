// An analysis image for a capability's checks: 16-bit samples of the given
// size, layout, line padding and band count in a buffer of its own (padding
// samples hold -7), filled sample by sample.
#pragma once

#include <cstdint>
#include <vector>

#include "OrvImageData.h"

namespace orv_testing {

struct OrvSamplePicture {
  OrvSamplePicture(std::int32_t width, std::int32_t height, OrvImageLayout layout = ORV_PIXEL_INTERLEAVED,
                   std::int32_t padding = 0, std::int32_t bands = 3) {
    data.metric = ORV_PD12;
    data.layout = layout;
    data.packing = ORV_SINGLE_16;
    data.width = width;
    data.height = height;
    data.nBands = bands;
    data.bitsPerPixel = 12;
    data.lineStride = padding;
    samples.assign(static_cast<std::size_t>(data.bufferSamples()), -7);
    data.image = samples.data();
  }
  // Sample (x, y, band) becomes `sample(x, y, band)`.
  template <class Sample>
  OrvSamplePicture &fill(Sample &&sample) {
    for (std::int32_t y = 0; y < data.height; ++y)
      for (std::int32_t x = 0; x < data.width; ++x)
        for (std::int32_t b = 0; b < data.nBands; ++b) {
          orvPixel_t *at = nullptr;
          data.getPixelAddress(x, y, b, at);
          *at = static_cast<orvPixel_t>(sample(x, y, b));
        }
    return *this;
  }

  OrvImageData data;
  std::vector<orvPixel_t> samples;
};

}  // namespace orv_testing
