// Frames for the flesh analysis tests: 16-bit red, green, blue, pixel
// after pixel, with the analysis image record over them, and an analysis
// object set up without a scene.
#pragma once

#include <cstdint>
#include <vector>

#include "OrvFleshCapabilityImpl.h"
#include "OrvImageData.h"

namespace flesh_frame {

struct Frame {
  Frame(std::int32_t rows, std::int32_t cols, std::int16_t red, std::int16_t green, std::int16_t blue)
      : rows(rows), cols(cols), samples(static_cast<std::size_t>(rows) * cols * 3) {
    for (std::int32_t r = 0; r < rows; ++r)
      for (std::int32_t c = 0; c < cols; ++c) set(r, c, red, green, blue);
  }
  void set(std::int32_t r, std::int32_t c, std::int16_t red, std::int16_t green, std::int16_t blue) {
    std::int16_t *p = &samples[(static_cast<std::size_t>(r) * cols + c) * 3];
    p[0] = red;
    p[1] = green;
    p[2] = blue;
  }
  OrvImageData record() {
    OrvImageData data;
    data.layout = ORV_PIXEL_INTERLEAVED;
    data.packing = ORV_SINGLE_16;
    data.width = cols;
    data.height = rows;
    data.nBands = 3;
    data.bitsPerPixel = 16;
    data.image = samples.data();
    return data;
  }

  std::int32_t rows, cols;
  std::vector<std::int16_t> samples;
};

// A frame of three planes (red, green, blue of rows x cols, one after
// another), pixel after pixel.
inline Frame interleaved(std::int32_t rows, std::int32_t cols, const std::vector<std::int16_t> &planes) {
  const std::size_t plane = static_cast<std::size_t>(rows) * cols;
  Frame frame(rows, cols, 0, 0, 0);
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) {
      const std::size_t p = static_cast<std::size_t>(r) * cols + c;
      frame.set(r, c, planes[p], planes[plane + p], planes[2 * plane + p]);
    }
  return frame;
}

// The parameter file's settings in the plain mode, without the small image
// or a clipped window, so that every pixel counts with its weight.
inline void plainSettings(FleshParams &p) {
  p = FleshParams();
  p.useAdvanced = 0;
  p.oneDTable = 1;
  p.useSmallAnalysisImage = false;
  p.clipAmount = 0.0;
  p.axialProb = 0.25;
}

// The axes that the skin frame's tables (SkinFrame.h) are peaked over, and
// regions of 1 % of the frame or more.
inline void skinAxes(FleshParams &p) {
  p.loff = 0;
  p.soff = 0;
  p.toff = -1200;
  p.lscale = 250;
  p.sscale = 100;
  p.tscale = 100;
  p.regionThreshold = 1.0;
}

}  // namespace flesh_frame
