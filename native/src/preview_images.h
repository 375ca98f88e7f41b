// Reading and resizing the JPEG pictures that the preview calls hand out or
// measure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "image.h"

namespace korvel {

// The decoder's memory limit: 512 MiB.
inline constexpr std::uint64_t kJpegDecodeMemoryLimit = 536870912;

// Decodes a JPEG to 8-bit RGB (grey pictures are widened to three equal
// channels). A picture whose decoded form would need more than
// `kJpegDecodeMemoryLimit` bytes is refused before decoding. Throws `Failure`
// with the decoder's message.
Image8 decode_jpeg_rgb(std::span<const std::uint8_t> jpeg);

// Resamples an 8-bit image to `rows` × `columns` with a triangle (linear)
// filter whose support widens with the reduction, so every input pixel
// contributes when shrinking.
Image8 resize_triangle(const Image8 &image, std::size_t rows, std::size_t columns);

}  // namespace korvel
