// JPEG marker streams assembled by hand, for headers the codec cannot
// write: other frame types and precisions, lying sizes and lengths.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace jpeg_marker_kit {

using Bytes = std::vector<std::uint8_t>;

// SOI, then the segments.
inline Bytes markers(std::initializer_list<Bytes> segments) {
  Bytes out{0xFF, 0xD8};
  for (const Bytes &segment : segments) out.insert(out.end(), segment.begin(), segment.end());
  return out;
}

// A frame header of one grey component.
inline Bytes frame(std::uint8_t marker, std::uint8_t precision, std::uint16_t height, std::uint16_t width) {
  return Bytes{0xFF, marker, 0x00, 0x0B, precision, static_cast<std::uint8_t>(height >> 8),
               static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
               static_cast<std::uint8_t>(width), 1, 1, 0x11, 0};
}

}  // namespace jpeg_marker_kit
