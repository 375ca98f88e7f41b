// Where a DNG keeps the samples of its raw image and how they are laid out,
// as its directory says. The raw decoder takes these
// fields on trust: a mosaic layout it does not know, samples in tiles, or
// strips that do not hold what the sizes and bits promise all come out of
// it as a picture, a wrong one. Reading them first lets the road refuse
// what cannot be a picture and read tiles the decoder would misread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "raw_levels.h"
#include "tiff_directory.h"

namespace korvel {

// Who decodes a raw's samples: the decoder as the DNG the road judged, given
// the directory the road read, or one of the decoder's loaders of a camera's
// own format, reading the file as it is.
enum class RawReader { dng, camera };

class RawLayout {
 public:
  // The layout of the raw image of the TIFF raw `file`; none when the file
  // is not a TIFF, or names no DNG version and holds no raw image (a
  // mosaic or linear samples at full resolution) for the road to judge.
  // The raw image is the directory of the full-resolution image (new
  // subfile type 0) of a mosaic or of linear samples, among those of the
  // main chain and the sub-directories each of them names (or, in a DNG,
  // the first full-resolution image of another kind, when there is none).
  // Every directory is read strictly (see tiff_directory.h), whoever
  // decodes the file (see raw_route.h). Throws `Failure` with
  // "<where>: <text>" for a directory that cannot be read so, a DNG
  // version that is no DNG's, two raw images, or a DNG with none at full
  // resolution.
  static std::optional<RawLayout> read(const RawFile &file, const std::string &where);

  // Throws `Failure` with "<where>: <text>" when the layout cannot be a
  // picture the road takes, read by `reader`. Whoever reads it: a mosaic
  // pattern the road cannot demosaic (see cfa_pattern.h) or one that lacks
  // one of its colours, names one twice or one other than red, green and
  // blue; an active area not inside the image; levels the format does not
  // allow (see raw_levels.h); pieces inside the file of `file_size` bytes
  // over its header, directory or values, or over each other (a piece
  // whose count runs past the end of the file as far as the file goes);
  // uncompressed ones of fewer bytes than the sizes and bits need; JPEG
  // pieces that are not JPEG (read by a camera's loader, a JPEG
  // byte-swapped is left to the loader, see kodak_raw_check.h), or that
  // the file ends before the start of ("<where>: the file is cut short:
  // ..."). Read as a DNG, also: pieces past the end of
  // the file ("<where>: the file is cut short: ..."); a mosaic that is not
  // rectangular or states no pattern; samples of fewer than 8 or more than
  // 16 bits, of several sizes, or not of unsigned integers; separate
  // sample planes; a compression no DNG has, or Deflate, which the decoder
  // cannot decode; uncompressed pieces of more bytes than the sizes and
  // bits need. Read by a camera's loader: a compression none of them
  // reads; a piece whose count runs past the end of the file is left to
  // what the loader reads of it (see raw_stream.h).
  void check(const std::string &where, std::uint64_t file_size, RawReader reader) const;

  // Whether the raw image's compression is one DNG writers use.
  bool has_dng_compression() const;

  // The bytes one row of `columns` samples takes uncompressed.
  std::uint64_t row_bytes(std::uint64_t columns) const;

  std::uint64_t directory_offset = 0;  // where the raw image's directory starts
  std::uint32_t directory_entries = 0;
  bool big_endian = false;
  std::uint32_t width = 0, height = 0;
  std::uint16_t samples = 1, bits = 16, compression = 1, photometric = 0, planar = 1;
  std::uint16_t sample_format = 1;  // 1: unsigned integers
  bool bits_differ = false, sample_formats_differ = false;  // between the samples of a pixel
  std::uint16_t cfa_layout = 1;  // 1: rectangular
  // The mosaic's repeat (rows, columns), its cells' colours as indices of
  // its plane colours, and those colours (red, green, blue by default).
  std::vector<std::uint64_t> cfa_repeat, cfa_pattern, cfa_planes = {0, 1, 2};
  // The active area as top, left, bottom, right; empty when the file sets
  // none (the whole image).
  std::vector<std::uint64_t> active_area;
  // The black and white levels, read by the format's rules.
  RawLevels levels;
  // Bytes of the file that hold no samples: the header, the directory and
  // its values kept after it, as [start, end).
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reserved;
  bool tiled = false;
  // A tile, or a strip of `piece_length` rows as wide as the image.
  std::uint32_t piece_width = 0, piece_length = 0;
  std::vector<std::uint64_t> offsets, byte_counts;  // one per strip or tile
  // How the pieces that begin inside the file (two bytes of them there)
  // begin: every one with a JPEG's start of image (FF D8), every one with
  // it byte-swapped (D8 FF: Kodak's DC120 writes its JPEG so, in 16-bit
  // words of the other order, and the decoder's loader of it reads it so),
  // or otherwise.
  enum class PieceStart { other, jpeg, swapped_jpeg };
  PieceStart pieces_start = PieceStart::other;
  // Whether the first directory's EXIF directory holds a camera's maker
  // note, which the decoder reads a camera's own format by.
  bool has_maker_note = false;
  // The maker the file's first directory names (tag 271), as written up to
  // its first NUL; empty when it names none.
  std::string make;
  // Whether the file's first directory names a DNG version: the decoder is
  // given the directory of a TIFF raw that names none, read as a DNG (see
  // raw_route.h), with one added, so that it decodes the DNG that was
  // judged.
  bool names_dng_version = true;
  // The entries the decoder is given when it reads the raw as a DNG: the
  // raw image's directory, less its links to other directories, and the
  // camera's own tags of the first directory when the raw image's is
  // another; of a TIFF raw that names no DNG version, only the tags the
  // road knows (see known_tiff_tags.h), since others may be a camera's own
  // that the decoder would read the picture by.
  std::vector<TiffDirectory::Entry> decoder_entries;
};

}  // namespace korvel
