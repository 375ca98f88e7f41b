// What a JPEG deblocking analysis found: the size of the scene's largest
// image, its compression level and whether it is to be deblocked.
#pragma once

#include <cstdint>
#include <ostream>

struct OrvJpegDeblockResults {
  std::int32_t imageWidth = 0;
  std::int32_t imageHeight = 0;
  float compLevel = 0.0f;
  bool bDoDeblocking = false;
};

// "# OrvJpegDeblockResults:" and the four values.
std::ostream &operator<<(std::ostream &stream, const OrvJpegDeblockResults &results);
