/*
 * Builds a tiled raw file in memory. Each tile's photosites are regrouped into units of four and
 * coded, and an optional hook may edit the result. Then the directory is built from the final tile
 * sizes and the tiles are appended behind it. The hooks for stated counts and offsets patch the
 * finished directory in place, so the file can state values that differ from where and how long
 * its tiles are. When the raw belongs in a sub-directory, a small first directory is appended last
 * and the header is pointed at it.
 */
#include "sony_arw.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "lossless_jpeg.h"
#include "tiff_builder.h"

namespace korvel::synthetic {
namespace {

constexpr std::uint16_t kSonyTileOffsets = 324, kSonyTileByteCounts = 325;

std::uint32_t read_le32(const std::vector<std::uint8_t> &b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}

// Keeps the low 32 bits of `v` and overwrites in place, so the four bytes must already exist:
// 0x100000005 is written as 5.
void write_le32(std::vector<std::uint8_t> &b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void append16(std::vector<std::uint8_t> &out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void append32(std::vector<std::uint8_t> &out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Where the values of `tag` lie in the directory at byte 8 of `file`.
std::size_t tile_values_of(const std::vector<std::uint8_t> &file, std::uint16_t tag) {
  const std::size_t entries = std::size_t{file[8]} | std::size_t{file[9]} << 8;
  for (std::size_t i = 0; i < entries; ++i) {
    // The entries follow the two-byte count at byte 8, twelve bytes each: entry 2 starts at 10 +
    // 24 = 34.
    const std::size_t at = 10 + 12 * i;
    if ((file[at] | file[at + 1] << 8) != tag) continue;
    // One 32-bit value sits in the entry itself, while two or more lie elsewhere and the entry
    // holds their offset. This holds only for tags of four-byte values, as both callers' are.
    return read_le32(file, at + 4) > 1 ? read_le32(file, at + 8) : at + 8;
  }
  throw std::logic_error("sony_lossless_arw: the directory lacks a tag it wrote");
}

// A first directory of the maker and model alone, its sub-directory at
// `raw`, written at the end of `file` and made the file's first.
void add_sony_first_directory(std::vector<std::uint8_t> &file, std::uint32_t raw) {
  if (file.size() % 2) file.push_back(0);
  const auto at = static_cast<std::uint32_t>(file.size());
  const std::string make("SONY", 5), model("ILCE-7M4", 9);  // NULs kept
  // The texts start after the entry count, three entries and the next-directory link, 42 bytes
  // past `at`. The maker takes 5 bytes and one of padding, hence the model at `values + 6`.
  const std::uint32_t values = at + 2 + 3 * 12 + 4;
  append16(file, 3);
  for (auto [tag, type, count, value] :
       {std::array<std::uint32_t, 4>{271, 2, static_cast<std::uint32_t>(make.size()), values},
        std::array<std::uint32_t, 4>{272, 2, static_cast<std::uint32_t>(model.size()), values + 6},
        std::array<std::uint32_t, 4>{330, 4, 1, raw}}) {
    append16(file, static_cast<std::uint16_t>(tag));
    append16(file, static_cast<std::uint16_t>(type));
    append32(file, count);
    append32(file, value);
  }
  append32(file, 0);
  file.insert(file.end(), make.begin(), make.end());
  file.push_back(0);  // the model on a word boundary
  file.insert(file.end(), model.begin(), model.end());
  // The header now leads to the new directory. Nothing before it has moved, so the offsets already
  // written stay true.
  write_le32(file, 4, at);
}

}  // namespace

std::vector<std::uint8_t> sony_lossless_tile(const SonyLosslessArw &arw, std::uint32_t left, std::uint32_t top) {
  const std::uint32_t columns = arw.tile_width / 2, rows = arw.tile_length / 2;
  std::vector<std::uint16_t> units;
  units.reserve(std::size_t{columns} * rows * 4);
  const auto at = [&](std::uint32_t x, std::uint32_t y) {
    // Clamping repeats the last column and row: with a width of 5, x = 6 reads column 4. Width and
    // height must not be zero, or the subtraction wraps.
    return arw.samples[std::size_t{std::min(y, arw.height - 1)} * arw.width + std::min(x, arw.width - 1)];
  };
  for (std::uint32_t v = 0; v < rows; ++v)
    for (std::uint32_t u = 0; u < columns; ++u) {
      const std::uint32_t x = left + 2 * u, y = top + 2 * v;
      for (std::uint16_t s : {at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)}) units.push_back(s);
    }
  return lossless_jpeg(units, columns, rows, 4, arw.bits);
}

SonyArwFile sony_lossless_arw(const SonyLosslessArw &arw) {
  // A tile side below 2 would give a frame without units, and a side of zero would keep the tile
  // loops from advancing.
  if (arw.width == 0 || arw.height == 0 || arw.tile_width < 2 || arw.tile_length < 2 ||
      arw.samples.size() != std::size_t{arw.width} * arw.height)
    throw std::invalid_argument("sony_lossless_arw: samples that do not match the raw");
  std::vector<std::vector<std::uint8_t>> tiles;
  for (std::uint32_t top = 0; top < arw.height; top += arw.tile_length)
    for (std::uint32_t left = 0; left < arw.width; left += arw.tile_width) {
      std::vector<std::uint8_t> coded = sony_lossless_tile(arw, left, top);
      // The tiles already stored give the index of this one, counted row by row from the top left.
      tiles.push_back(arw.edit_tile ? arw.edit_tile(tiles.size(), std::move(coded)) : std::move(coded));
    }
  TiffBuilder tiff;
  tiff.add_longs(254, {0});
  tiff.add_longs(256, {arw.width});
  tiff.add_longs(257, {arw.height});
  tiff.add_shorts(258, {static_cast<std::uint16_t>(arw.bits)});
  tiff.add_shorts(259, {6});
  tiff.add_shorts(262, {32803});
  if (!arw.in_sub_directory) {
    tiff.add_ascii(271, "SONY");
    tiff.add_ascii(272, "ILCE-7M4");
  }
  tiff.add_shorts(277, {1});
  tiff.add_shorts(322, {static_cast<std::uint16_t>(arw.tile_width)});
  tiff.add_shorts(323, {static_cast<std::uint16_t>(arw.tile_length)});
  tiff.add_shorts(33421, {2, 2});
  tiff.add_bytes(33422, {0, 1, 1, 2});
  std::vector<std::uint64_t> sizes;
  for (const auto &t : tiles) sizes.push_back(t.size());
  SonyArwFile out;
  // The head needs the sizes after editing, which is why every tile is coded before the directory
  // is built.
  out.bytes = tiff.head_pieces(true, sizes);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    out.tile_offsets.push_back(out.bytes.size());
    out.tile_bytes.push_back(tiles[i].size());
    out.bytes.insert(out.bytes.end(), tiles[i].begin(), tiles[i].end());
  }
  if (arw.stated_bytes) {
    // Only the directory changes here; `tile_bytes` keeps the sizes really written.
    const std::size_t counts = tile_values_of(out.bytes, kSonyTileByteCounts);
    for (std::size_t i = 0; i < tiles.size(); ++i) write_le32(out.bytes, counts + 4 * i, arw.stated_bytes(i, sizes[i]));
  }
  if (arw.stated_offset) {
    const std::size_t offsets = tile_values_of(out.bytes, kSonyTileOffsets);
    for (std::size_t i = 0; i < tiles.size(); ++i)
      write_le32(out.bytes, offsets + 4 * i, arw.stated_offset(i, out.tile_offsets));
  }
  if (arw.in_sub_directory) add_sony_first_directory(out.bytes, 8);
  return out;
}

}  // namespace korvel::synthetic
