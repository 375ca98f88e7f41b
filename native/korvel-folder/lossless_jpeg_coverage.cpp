/*
 * Measures the first frame of a raw's lossless-JPEG data by its header alone and throws when its
 * samples cannot fill the raw's photosites. Other loaders' raws and frames with an unreadable
 * header return without a verdict.
 */
#include "lossless_jpeg_coverage.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "failure.h"
#include "lossless_jpeg_frame.h"
#include "raw_loader.h"

namespace korvel {

void check_lossless_jpeg_coverage(LibRaw &raw, const RawFile &file, const std::string &where) {
  if (!raw_loader_is(raw, "lossless_jpeg_load_raw()")) return;
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  // Clamped before the cast, which would turn a negative offset into a huge unsigned one.
  const auto data_offset = static_cast<std::uint64_t>(std::max<INT64>(unpacker.data_offset, 0));
  const std::optional<LosslessJpegFrame> frame = lossless_jpeg_frame_header_at(file, data_offset);
  if (!frame) return;
  // The loader reads a frame's components as columns side by side.
  const std::uint64_t columns = std::uint64_t{frame->width} * frame->components, rows = frame->height;
  const auto &sizes = raw.imgdata.sizes;
  // Counts are compared, not shapes: 2000 columns x 2 components x 3000 rows make 12,000,000
  // samples, exactly enough for a raw of 4000 x 3000.
  if (columns * rows >= std::uint64_t{sizes.raw_width} * sizes.raw_height) return;
  const auto text = [](std::uint64_t v) { return std::to_string(v); };
  throw Failure(where + ": the raw data is damaged: its lossless-JPEG frame of " + text(columns) + " x " + text(rows) +
                " samples is smaller than its raw of " + text(sizes.raw_width) + " x " + text(sizes.raw_height) +
                " photosites");
}

}  // namespace korvel
