// One frame's first pass in the older library build: its planes laid out in
// guest memory (landscape frames turned to portrait), sampled, its minimum
// densities computed and its first balance call run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pixel_maps.h"
#include "tcdfs_setup.h"

namespace korvel {

// An analysis frame of the stage: rows × columns × channels signed 16-bit
// samples (channels 0, 1, 2 are used).
using TcdfsFrame = Array3<std::int16_t>;

// The dmin triple packed in one word: channel 0 in bits 0–15, channel 1 in
// bits 16–31, channel 2 in bits 32–47.
using TcdfsDmin = std::uint64_t;
inline TcdfsDmin tcdfs_pack_dmin(const std::array<std::uint16_t, 3> &triple) {
  return TcdfsDmin{triple[0]} | TcdfsDmin{triple[1]} << 16 | TcdfsDmin{triple[2]} << 32;
}
inline std::array<std::uint16_t, 3> tcdfs_unpack_dmin(TcdfsDmin dmin) {
  return {static_cast<std::uint16_t>(dmin), static_cast<std::uint16_t>(dmin >> 16),
          static_cast<std::uint16_t>(dmin >> 32)};
}

// The guest blocks of one analysed frame.
struct TcdfsFrameData {
  std::uint32_t alg_data = 0;  // 10368 bytes: the sampled planes
  std::uint32_t density = 0;   // 16 bytes: six 16-bit density cells
  std::uint32_t record = 0;    // 24 bytes: the frame record
  std::uint32_t work = 0;      // 3968 bytes: the first pass's work record
  std::uint32_t result = 0;    // 400 bytes: the first pass's result
};

// The pixel planes block of a frame (6 × rows × columns bytes): channels 0,
// 1, 2 one after the other, each line after line; a frame with more columns
// than rows is turned a quarter turn counter-clockwise, so every plane has
// min(rows, columns) samples per line. Throws for a frame with fewer than
// three channels or too large for guest memory.
std::vector<std::uint8_t> oem_tcdfs_planes(ImageOf<const std::int16_t> frame);

// The first pass over one frame with the dmin triple.
TcdfsFrameData oem_tcdfs_analyze_frame(TcdfsSetup &setup, ImageOf<const std::int16_t> frame, TcdfsDmin dmin);

}  // namespace korvel
