// An analysis image record over samples that the test holds: 16-bit
// samples, 12 bits a pixel, no stride, every sample at one level.
#pragma once

#include <cstdint>
#include <vector>

#include "OrvImageData.h"

struct OrvTestImage {
  OrvTestImage(std::int32_t width, std::int32_t height, std::int32_t bands, orvPixel_t level,
               OrvImageLayout layout = ORV_PIXEL_INTERLEAVED)
      : samples(static_cast<std::size_t>(width * height * bands), level) {
    record.layout = layout;
    record.packing = ORV_SINGLE_16;
    record.width = width;
    record.height = height;
    record.nBands = bands;
    record.bitsPerPixel = 12;
    record.image = samples.data();
  }
  OrvTestImage(const OrvTestImage &) = delete;
  OrvTestImage &operator=(const OrvTestImage &) = delete;

  // The sample of band `band` at (x, y), in the record's layout.
  orvPixel_t at(std::int32_t x, std::int32_t y, std::int32_t band) const {
    orvPixel_t *address = nullptr;
    record.getPixelAddress(x, y, band, address);
    return *address;
  }

  std::vector<orvPixel_t> samples;
  OrvImageData record;
};
