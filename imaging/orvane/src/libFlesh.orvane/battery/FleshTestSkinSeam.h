// A plain skin detector for the analysis tests, installed where the skin-
// region detection meets the flesh analysis: a pixel is skin when its red
// exceeds its blue by more than `margin`; the map holds 255 there (or, for
// the advanced mode, region 1 in the left half and 2 in the right), the
// probability 200, and the threshold is fixed. Whole numbers only, so the
// host build and the emulated DLL find the same skin.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvFleshSkinSeam.h"
#include "orvNoError.h"

class FleshTestSkinSeam : public OrvFleshSkinSeam {
 public:
  OrvErrorPtr detect(const IemImage &image, const FleshParams &params, const Iem3DLut *, DebugHandler *,
                     const std::string &, IemTPlane<short> &regionMap, IemTPlane<short> &probability,
                     std::int32_t &found) override {
    const std::int32_t rows = image.getRows(), cols = image.getCols();
    regionMap = IemTPlane<short>(rows, cols);
    probability = IemTPlane<short>(rows, cols);
    const IemTPlane<short> red(image.getPlane(0)), blue(image.getPlane(2));
    for (std::int32_t r = 0; r < rows; ++r)
      for (std::int32_t c = 0; c < cols; ++c) {
        const bool skin = red.getRow(r)[c] - blue.getRow(r)[c] > margin;
        const short label = params.useAdvanced != 0 ? static_cast<short>(c < cols / 2 ? 1 : 2) : 255;
        regionMap.getRow(r)[c] = skin ? label : 0;
        probability.getRow(r)[c] = skin ? 200 : 0;
      }
    found = threshold;
    ++detections;
    return orvNoError;
  }
  OrvErrorPtr regionEvidence(const IemTPlane<short> &, const IemTPlane<short> &, std::int32_t regions,
                             std::vector<std::vector<OrvFleshEvidence>> &evidence) override {
    evidence.assign(static_cast<std::size_t>(regions) + 1, {});
    for (std::int32_t region = 1; region <= regions; ++region)
      evidence[region] = {{"skin", false, region == 1 ? std::vector<double>{0.9, 0.1} : std::vector<double>{0.1, 0.9}},
                          {"nothing of that name", false, {0.5, 0.5}}};
    return orvNoError;
  }

  std::int32_t margin = 150;
  std::int32_t threshold = 128;
  std::int32_t detections = 0;
};
