// The host's colour-adjust record. Its first words and its roll type sit
// where PIPlanarImage has them; the Windows host hands it as 32-bit words.
// Built for the host, the same declaration is the host's twin (pointers
// there are 8 bytes, so the offsets differ, the fields do not).
#pragma once

#include <cstddef>
#include <cstdint>

struct PIColorAdjustParams {
  // Three band-interleaved planes (red, green, blue) of width x height
  // signed 16-bit samples, values 0 to 4095; only read.
  std::int16_t *inPlanes;
  // Three band-interleaved planes of the same size, unsigned 8-bit sRGB;
  // written by the final render only.
  std::uint8_t *outPlanes;
  std::int32_t width;
  std::int32_t height;
  // Nonzero: the tone curve and the sharpening apply.
  std::int32_t toneAdjust;
  // Each channel's tone offset is its own plus the common one.
  std::int32_t redOffset;
  std::int32_t greenOffset;
  std::int32_t blueOffset;
  std::int32_t commonOffset;
  // Half of it, truncated toward zero, bends the tone curve about 1550.
  std::int32_t contrast;
  // Unsharp-mask gain in percent; 0 leaves the image unsharpened.
  std::int32_t sharpenAmount;
  std::int32_t unusedFrom44[7];
  // 0 (digital camera) and 4 (colour positive): ROMM samples; others RPD.
  std::int32_t rollType;
  // 1 warm, 2 cold, 3 sepia; anything else none.
  std::int32_t toning;
  // -5 to 5; anything else none.
  std::int32_t saturation;
};

#if defined(__i386__)
static_assert(offsetof(PIColorAdjustParams, inPlanes) == 0, "PIColorAdjustParams layout");
static_assert(offsetof(PIColorAdjustParams, outPlanes) == 4, "PIColorAdjustParams layout");
static_assert(offsetof(PIColorAdjustParams, width) == 8, "PIColorAdjustParams layout");
static_assert(offsetof(PIColorAdjustParams, height) == 12, "PIColorAdjustParams layout");
static_assert(offsetof(PIColorAdjustParams, toneAdjust) == 16, "PIColorAdjustParams layout");
static_assert(offsetof(PIColorAdjustParams, sharpenAmount) == 40, "PIColorAdjustParams layout");
static_assert(offsetof(PIColorAdjustParams, rollType) == 72, "PIColorAdjustParams layout");
static_assert(offsetof(PIColorAdjustParams, toning) == 76, "PIColorAdjustParams layout");
static_assert(offsetof(PIColorAdjustParams, saturation) == 80, "PIColorAdjustParams layout");
static_assert(sizeof(PIColorAdjustParams) == 84, "PIColorAdjustParams layout");
#endif
