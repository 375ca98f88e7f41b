/*
 * Supports the engine tests with a small in-memory picture, wrappers that start detection or
 * fixing on it, and a settings file writer. Both wrappers take the size from the picture and pass
 * otherwise identical fixed arguments, so a detection and a fix on one picture agree.
 */
#ifndef KORVEL_DR_TEST_IMAGE_H
#define KORVEL_DR_TEST_IMAGE_H

#include "DRcontext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// A 12-bit RGB picture with interleaved samples, as the scanner delivers it.
struct DRtestImage {
  int32_t width, height;
  std::vector<uint16_t> samples;
  DRtestImage(int32_t w, int32_t h) : width(w), height(h), samples(static_cast<size_t>(w) * h * 3) {}
  void set(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
    // Rows follow each other without padding: at width 200, pixel (3, 2) starts at sample (2 * 200
    // + 3) * 3 = 1209.
    uint16_t* p = &samples[(static_cast<size_t>(y) * width + x) * 3];
    p[0] = static_cast<uint16_t>(r), p[1] = static_cast<uint16_t>(g), p[2] = static_cast<uint16_t>(b);
  }
  int32_t at(int32_t x, int32_t y, int32_t band) const {
    return samples[(static_cast<size_t>(y) * width + x) * 3 + band];
  }
  void* data() { return samples.data(); }
};

inline int32_t DRtestInitDetect(DRcontext* c, const DRtestImage& image, int32_t type) {
  return DRinitDetect(c, image.width, image.height, 2, 12, 0, 1, 2, 3, 0, type, 1, kDRencodingRgb);
}

inline int32_t DRtestInitFix(DRcontext* c, const DRtestImage& image, int32_t type) {
  return DRinitFix(c, image.width, image.height, 2, 12, 0, 1, 2, 3, 0, type, 1, kDRencodingRgb);
}

// A parameter file with the given text in the temporary folder; the caller
// removes it.
inline std::string DRtestWriteFile(const std::string& text) {
  // A writable array, because mkstemp replaces the X characters in place.
  char path[] = "/tmp/drSettingsXXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  if (fd >= 0) close(fd);
  std::ofstream(path) << text;
  return path;
}

#endif
