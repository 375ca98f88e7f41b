// Frames for the flesh analysis tests: 16-bit red, green, blue, pixel
// after pixel, with the analysis image record over them, and an analysis
// object set up without a scene.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BnTree.h"
#include "OrvFleshCapabilityImpl.h"
#include "OrvFleshRegistry.h"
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

// A network of a root "flesh" (prior 0.5, 0.5) with one child "skin" (rows
// 0.8, 0.2 and 0.3, 0.7), registered as "skin.bn" and named by the settings,
// which it puts in the advanced mode; false when it does not read.
inline bool useSkinNetwork(FleshParams &p) {
  const std::string text =
      "type general nodes 2\n0 name flesh type free parent -1 children 1 list 1 states 2 names yes no cpt 0.5 0.5 "
      "end\n1 name skin type free parent 0 children 0 s 2 r 2 names a b cpt 0.8 0.2 end 0.3 0.7 end\n";
  auto network = std::make_shared<BnTree>();
  if (network->readText(text) != 0) return false;
  OrvFleshRegistry::instance().saveBnTree("skin.bn", network);
  p.useAdvanced = 1;
  std::snprintf(p.bayesianNetKey, FleshParams::kTextSize, "%s", "skin.bn");
  return true;
}

}  // namespace flesh_frame
