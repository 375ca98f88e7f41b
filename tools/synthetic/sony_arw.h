// A Sony lossless compressed ARW (compression 6, as the ILCE-1 and the
// ILCE-7 IV write at their lossless setting) for tests: the mosaic in tiles,
// each a lossless JPEG of four components whose every unit holds the 2 x 2
// photosites of its place (top left, top right, bottom left, bottom right),
// tiles at the right and bottom edges coded whole, as the camera codes
// them, over photosites past the raw's edge (the edge's own repeated). The
// raw image is the first directory's, or a sub-directory's of a first
// directory that holds only the maker and model. It writes exactly what it
// is told, so tests can also make files damaged on purpose.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace korvel::synthetic {

struct SonyLosslessArw {
  std::uint32_t width = 0, height = 0;
  std::uint32_t tile_width = 256, tile_length = 256;
  unsigned bits = 14;                  // the directory's and the frames'
  bool in_sub_directory = false;
  // Row-major, `width` x `height` photosites (an RGGB mosaic).
  std::vector<std::uint16_t> samples;
  // Each tile's bytes as written, given those coded; the counts follow the
  // bytes written unless `stated_bytes` says otherwise.
  std::function<std::vector<std::uint8_t>(std::size_t tile, std::vector<std::uint8_t> coded)> edit_tile;
  // The byte count the directory states for a tile of `bytes` bytes.
  std::function<std::uint64_t(std::size_t tile, std::uint64_t bytes)> stated_bytes;
  // The offset the directory states for a tile, given the offsets every
  // tile is written at.
  std::function<std::uint64_t(std::size_t tile, const std::vector<std::uint64_t> &offsets)> stated_offset;
};

struct SonyArwFile {
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint64_t> tile_offsets, tile_bytes;  // as written, in the directory's order
};

SonyArwFile sony_lossless_arw(const SonyLosslessArw &arw);

// The lossless JPEG of the tile at photosite (`left`, `top`) of `arw`,
// as `sony_lossless_arw` codes it.
std::vector<std::uint8_t> sony_lossless_tile(const SonyLosslessArw &arw, std::uint32_t left, std::uint32_t top);

}  // namespace korvel::synthetic
