// The host's planar image record of the roll exports. The Windows host
// hands it as 32-bit words; the wrapper reads only the words named here, so
// the unnamed words keep their places as padding. Built for the host, the
// same declaration is the host's twin (pointers there are 8 bytes, so the
// offsets differ, the fields do not).
#pragma once

#include <cstddef>
#include <cstdint>

struct PIPlanarImage {
  // Three band-interleaved planes, red, green, blue, of width x height
  // signed 16-bit samples each, values 0 to 4095.
  std::int16_t *inPlanes;
  // Three planes of the same form, written by the balanced render.
  std::int16_t *outPlanes;
  std::int32_t width;
  std::int32_t height;
  std::int32_t unusedFrom16[14];
  // 0 digital camera, 1 to 3 colour negative, 4 colour positive.
  std::int32_t rollType;
  std::int32_t unusedFrom76[2];
  // Minimum densities red, green, blue; the low 16 bits are a signed value.
  std::int32_t dmin[3];
  // -1 means none; the low 16 bits are used.
  std::int32_t productCode;
  std::int32_t genCode;
};

#if defined(__i386__)
static_assert(offsetof(PIPlanarImage, inPlanes) == 0, "PIPlanarImage layout");
static_assert(offsetof(PIPlanarImage, outPlanes) == 4, "PIPlanarImage layout");
static_assert(offsetof(PIPlanarImage, width) == 8, "PIPlanarImage layout");
static_assert(offsetof(PIPlanarImage, height) == 12, "PIPlanarImage layout");
static_assert(offsetof(PIPlanarImage, rollType) == 72, "PIPlanarImage layout");
static_assert(offsetof(PIPlanarImage, dmin) == 84, "PIPlanarImage layout");
static_assert(offsetof(PIPlanarImage, productCode) == 96, "PIPlanarImage layout");
static_assert(offsetof(PIPlanarImage, genCode) == 100, "PIPlanarImage layout");
static_assert(sizeof(PIPlanarImage) == 104, "PIPlanarImage layout");
#endif
