// The settings of the JPEG deblocking capability: the deblocking filter's
// three thresholds and the six compression levels above which a JPEG scene
// is deblocked, by the size of its largest image. A record of 36 bytes that
// is also the byte image of its parameter file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

struct OrvJpegDeblockParams {
  static constexpr std::uint32_t kByteSize = 36;

  std::int32_t gradDirThresh = 5;
  float blockMeanThresh = 64.0f;
  float lowDetailThresh = 4.5521f;
  // Larger side up to 512, 768, 1024, 1536, 3072 and above.
  float compThreshOne = 7.0f;
  float compThreshTwo = 10.0f;
  float compThreshThree = 15.0f;
  float compThreshFour = 20.0f;
  float compThreshFive = 25.0f;
  float compThreshSix = 30.0f;

  // The compression threshold for an image whose larger side is `size`.
  float thresholdFor(std::int32_t size) const;
};

static_assert(sizeof(OrvJpegDeblockParams) == OrvJpegDeblockParams::kByteSize, "36 bytes");
static_assert(offsetof(OrvJpegDeblockParams, blockMeanThresh) == 4, "blockMeanThresh at 4");
static_assert(offsetof(OrvJpegDeblockParams, compThreshOne) == 12, "compThreshOne at 12");
static_assert(offsetof(OrvJpegDeblockParams, compThreshSix) == 32, "compThreshSix at 32");

// "# OrvJpegDeblockParams:" and one "  <field> = <value>" line a field.
std::ostream &operator<<(std::ostream &stream, const OrvJpegDeblockParams &params);
