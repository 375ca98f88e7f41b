// The JPEG deblocking engine: removes the 8 x 8 block grid and the ringing
// that JPEG compression leaves in smooth areas of a packed 8-bit RGB image.
// Call deblockInit, deblockReorg, deblockImage, deblockUnReorg and
// deblockRelease in that order on one zeroed context; each answers 0, or -1
// when memory runs out (the caller then still releases the context).
#pragma once

#include <cstdint>

#include "DeblockContext.h"

// Replaces zero thresholds by their defaults and builds the kernels.
std::int32_t deblockInit(DeblockContext *context);
// Reads rows of 3 x width bytes (R, G, B) into YCbCr planes padded to
// multiples of 8. An image narrower or lower than 9 samples is passed
// through unchanged: its padding and the stages' mirrors would read before
// the start of a plane.
std::int32_t deblockReorg(const std::uint8_t *rgb, std::int32_t width, std::int32_t height, DeblockContext *context);
// Deblocks the planes in place.
std::int32_t deblockImage(DeblockContext *context);
// Writes the planes back over the caller's packed RGB image.
std::int32_t deblockUnReorg(std::uint8_t *rgb, DeblockContext *context);
// Frees the planes.
std::int32_t deblockRelease(DeblockContext *context);
