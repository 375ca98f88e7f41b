// The JPEG strips or tiles of a DNG's raw image, decoded before the raw
// decoder takes them. The decoder starts each one on trust and leaves what
// it cannot decode as zeros (or, for lossy JPEG, as what the JPEG library
// made of data cut short) without counting an error, so damaged data opens
// as a blank or smeared scan; only strips and tiles that decode whole, into
// the frame their place in the image needs, are left to it. (A camera's
// TIFF raw that the decoder's lossless-JPEG loader reads is judged by that
// loader's room, lossless_jpeg_raw_check.h.)
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "raw_layout.h"

namespace korvel {

// Throws `Failure` with "<where>: the raw data is damaged" when a strip or
// tile of the lossless- or lossy-JPEG raw image `layout` of the DNG `file`
// (which `layout.check` has passed) does not decode whole from its own
// bytes, or decodes into a frame of other columns or samples than its strip
// or tile holds, or of fewer rows. A frame is compared with its piece
// before anything is decoded or made for it, and each piece is read alone.
// Does nothing for other compressions.
void check_raw_jpeg_data(const RawFile &file, const RawLayout &layout, const std::string &where);

// Whether a frame of `columns` and `rows` is what a piece of `piece_columns`
// and `piece_rows` rows, of which `needed` lie in the image, holds.
struct PieceFrame {
  std::uint64_t piece_columns, piece_rows, needed;
  bool fits(std::uint64_t columns, std::uint64_t rows) const {
    return columns == piece_columns && rows >= needed && rows <= piece_rows;
  }
};

// Whether the lossy JPEG `data` decodes whole in three colours (a warning,
// data the library made up, is no whole decode), as the decoder's loaders
// take it, into a frame that fits `piece`.
bool lossy_jpeg_decodes_whole(std::span<const std::uint8_t> data, const PieceFrame &piece);

}  // namespace korvel
