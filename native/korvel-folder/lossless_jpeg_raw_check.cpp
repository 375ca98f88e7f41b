/*
 * Tests lossless-JPEG raws in two steps. Where a TIFF layout is given, its pieces are first
 * decoded on trial; then, with or without a layout, the header of the frame at the loader's data
 * offset is measured against the raw's photosites. Either step reports by throwing, so returning
 * normally means that neither found a reason to refuse.
 */
#include "lossless_jpeg_raw_check.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "failure.h"
#include "lossless_jpeg_frame.h"
#include "raw_cut_short.h"
#include "raw_damaged.h"
#include "raw_loader.h"

namespace korvel {
namespace {

// The compressions cameras label lossless JPEG with: 7, and 6 and 99.
constexpr std::array<std::uint16_t, 3> kLosslessJpegCompressions = {7, 6, 99};

// Every lossless-JPEG piece of `layout` decodes whole.
void check_pieces(const RawFile &file, const RawLayout &layout, const std::string &where) {
  if (std::find(kLosslessJpegCompressions.begin(), kLosslessJpegCompressions.end(), layout.compression) ==
      kLosslessJpegCompressions.end())
    return;
  for (std::size_t i = 0; i < layout.offsets.size(); ++i) {
    // An offset past the end is clamped to it and leaves zero bytes, so the subtraction cannot
    // wrap. In a file of 1000 bytes, a piece at 900 with a count of 300 is read as 100 bytes.
    const std::uint64_t at = std::min(layout.offsets[i], file.size()), in_file = file.size() - at;
    // A count past the end is no failure by itself, as the frame may still decode from the bytes
    // present; it only picks the text once decoding has failed.
    if (!lossless_jpeg_frame(file.bytes(at, std::min(layout.byte_counts[i], in_file))))
      throw Failure(layout.byte_counts[i] > in_file ? raw_cut_short_text(where) : raw_damaged_text(where));
  }
}

// The frame the loader reads first covers the raw.
void check_coverage(LibRaw &raw, const RawFile &file, const std::string &where) {
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  const auto data_offset = static_cast<std::uint64_t>(std::max<INT64>(unpacker.data_offset, 0));
  const std::optional<LosslessJpegFrame> frame = lossless_jpeg_frame_header_at(file, data_offset);
  if (!frame) return;
  // The loader reads a frame's components as columns side by side.
  const std::uint64_t columns = std::uint64_t{frame->width} * frame->components, rows = frame->height;
  const auto &sizes = raw.imgdata.sizes;
  // An equal count passes, and a surplus does too.
  if (columns * rows >= std::uint64_t{sizes.raw_width} * sizes.raw_height) return;
  const auto text = [](std::uint64_t v) { return std::to_string(v); };
  throw Failure(raw_damaged_text(where, "its lossless-JPEG frame of " + text(columns) + " x " + text(rows) +
                                            " samples is smaller than its raw of " + text(sizes.raw_width) + " x " +
                                            text(sizes.raw_height) + " photosites"));
}

}  // namespace

void check_lossless_jpeg_raw(LibRaw &raw, const RawFile &file, const std::optional<RawLayout> &layout,
                             const std::string &where) {
  if (!raw_loader_is(raw, "lossless_jpeg_load_raw()")) return;
  if (layout) check_pieces(file, *layout, where);
  check_coverage(raw, file, where);
}

}  // namespace korvel
