// Where a DNG keeps the samples of its raw image and how they are laid out,
// as its directory says, read with libtiff. The raw decoder takes these
// fields on trust: a mosaic layout it does not know, samples in tiles, or
// strips that do not hold what the sizes and bits promise all come out of
// it as a picture, a wrong one. Reading them first lets the road refuse
// what cannot be a picture and read tiles the decoder would misread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

class RawLayout {
 public:
  // The directory of the DNG's raw image, the one the decoder takes: of
  // the full-resolution images (new subfile type 0) in the main chain or a
  // sub-directory, one of a mosaic or of linear samples before others, and
  // of those the one of the most sample bits. None when the file has no
  // full-resolution image. Throws `Failure` with "<where>: <text>" when
  // libtiff cannot read the file.
  static std::optional<RawLayout> read(const std::filesystem::path &path, const std::string &where);

  // Throws `Failure` with "<where>: <text>" when the layout cannot be a
  // picture the road takes: a mosaic that is not rectangular, lacks one of
  // its colours, names one twice or one other than red, green and blue;
  // samples of fewer than 8 or more than 16 bits; separate sample planes;
  // a compression no DNG has; an active area not inside the image; a black
  // level at or above the white level; pieces past the end of the file of
  // `file_size` bytes ("unexpected end of file"), over its header,
  // directory or values, or over each other; uncompressed pieces that do
  // not hold what the sizes and bits need; JPEG pieces that are not JPEG.
  void check(const std::string &where, std::uint64_t file_size) const;

  // The bytes one row of `columns` samples takes uncompressed.
  std::uint64_t row_bytes(std::uint64_t columns) const;

  std::uint64_t directory_offset = 0;  // where the raw image's directory starts
  std::uint32_t directory_entries = 0;
  bool big_endian = false;
  std::uint32_t width = 0, height = 0;
  std::uint16_t samples = 1, bits = 16, compression = 1, photometric = 0, planar = 1;
  std::uint16_t cfa_layout = 1;  // 1: rectangular
  // The mosaic's repeat (rows, columns), its cells' colours as indices of
  // its plane colours, and those colours (red, green, blue by default).
  std::vector<std::uint64_t> cfa_repeat, cfa_pattern, cfa_planes = {0, 1, 2};
  // The active area as top, left, bottom, right; empty when the file sets
  // none (the whole image).
  std::vector<std::uint64_t> active_area;
  // The levels as the file writes them, one per sample or cell.
  std::vector<double> black_levels, white_levels;
  // Bytes of the file that hold no samples: the header, the directory and
  // its values kept after it, as [start, end).
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reserved;
  bool tiled = false;
  // A tile, or a strip of `piece_length` rows as wide as the image.
  std::uint32_t piece_width = 0, piece_length = 0;
  std::vector<std::uint64_t> offsets, byte_counts;  // one per strip or tile
  // Every piece begins with a JPEG's start of image (FF D8).
  bool pieces_start_as_jpeg = false;
};

}  // namespace korvel
