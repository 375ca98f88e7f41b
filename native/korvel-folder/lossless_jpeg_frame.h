// The frame a piece of lossless-JPEG raw data decodes into, found by
// decoding all of it as the raw decoder does. The decoder starts a piece
// it cannot read (no frame header, no Huffman table) by leaving it as
// zeros, and reads codes past the end of the piece's data, or codes no
// table has, as differences of 0, counting neither as an error: a piece
// damaged anywhere opens as a blank or smeared picture without a word.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "raw_file.h"

namespace korvel {

struct LosslessJpegFrame {
  std::uint32_t width = 0, height = 0, components = 0;
  // The first component's samples to a unit of the frame, across in the
  // high four bits and down in the low four: 0x11 but in the frames of
  // subsampled raws, whose first component holds the luma of 2 x 1 or 2 x 2
  // pixels for one sample of each other.
  std::uint8_t first_sampling = 0x11;
  // The samples' bits, as the frame header states them.
  std::uint32_t bits = 0;
  // Set by `lossless_jpeg_frame` alone: whether the entropy data end with
  // the last sample's code (but for the padding of its byte) and an end of
  // image follows them. A damaged code anywhere shifts the codes after it,
  // which then end elsewhere.
  bool ends_at_end_of_image = false;
};

// The frame of the lossless JPEG `piece` when all its rows decode from its
// own bytes: a start of image, a lossless frame header (SOF3) of 2 to 16
// bits and up to 6 components of one sample each to a pixel, a Huffman
// table for the first component, a scan of a predictor 1 to 7, and entropy
// data that holds a valid code and its bits for every sample (restart
// markers where the restart interval puts them). None when it does not,
// or when the frame its header declares does not pass `fits` (checked
// before the entropy data is read).
std::optional<LosslessJpegFrame> lossless_jpeg_frame(std::span<const std::uint8_t> piece,
                                                     const std::function<bool(const LosslessJpegFrame &)> &fits = {});

// The frame the header of the lossless JPEG `piece` declares, read as
// `lossless_jpeg_frame` reads it up to its scan but of any sampling; the
// entropy data are not read. None when the header is not one that function
// reads.
std::optional<LosslessJpegFrame> lossless_jpeg_frame_header(std::span<const std::uint8_t> piece);

// The frame the header of the lossless JPEG at byte `at` of `file` declares,
// as above: what a camera's loader starts its data with there.
std::optional<LosslessJpegFrame> lossless_jpeg_frame_header_at(const RawFile &file, std::uint64_t at);

}  // namespace korvel
