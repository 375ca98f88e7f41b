/*
 * Produces screen JPEGs in two ways. A frame is rendered from a snapshot of the open roll with an
 * edit parsed from JSON; a scan is read from its stored file and shrunk only when it exceeds the
 * limit. The scan path holds the roll lock just long enough to copy out a path, so reading,
 * decoding and resizing run without it.
 */
#include "previews.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "c_strings.h"
#include "edit_request.h"
#include "failure.h"
#include "json_reader.h"
#include "open_state.h"
#include "output.h"
#include "preview_images.h"
#include "preview_renderer.h"
#include "regular_file.h"

namespace korvel {

namespace {

// Adding 1 to the largest index would wrap to 0, so that one result is spelled out.
std::string one_based(std::uint64_t index) {
  if (index < UINT64_MAX) return std::to_string(index + 1);
  return "18446744073709551616";
}

}  // namespace

std::vector<std::uint8_t> frame_preview(std::uint64_t frame, const char *edit_json, std::uint64_t size) {
  const Json edit = parse_json(c_string_arg(edit_json));
  const ParsedEdit parsed = parse_edit(edit, preview_sharpen_level(edit));
  const RollSnapshot snapshot = snapshot_open_roll();
  const std::uint64_t clamped = std::clamp(size, kPreviewMinSize, kPreviewMaxSize);
  KORVEL_CHECK(snapshot.frames.cut_roll != nullptr);
  // An index past what size_t holds is past every roll's frames too.
  const std::size_t index = frame > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(frame);
  return roll_render_preview(*snapshot.frames.cut_roll, index, parsed.edit, clamped, parsed.orientation);
}

std::pair<std::size_t, std::size_t> scaled_size(std::size_t rows, std::size_t columns, std::uint64_t limit) {
  const double longer = static_cast<double>(std::max(rows, columns));
  const double s = longer / static_cast<double>(limit);
  // With 3000 × 2000 and a limit of 1000, s is 3 and the sides become 1000 and 667. The floor of 1
  // keeps a thin strip from vanishing: 5000 × 2 at 100 gives 100 × 1.
  auto side = [&](std::size_t n) {
    return std::max<std::size_t>(static_cast<std::size_t>(std::round(static_cast<double>(n) / s)), 1);
  };
  return {side(rows), side(columns)};
}

std::vector<std::uint8_t> scan_preview(std::uint64_t scan, std::uint64_t size) {
  std::filesystem::path path;
  {
    std::lock_guard guard(roll_lock());
    const auto &roll = open_roll_record();
    if (!roll) throw Failure("no roll open");
    if (scan >= roll->scans.size()) throw Failure("no scan " + one_based(scan));
    path = roll->scans[scan].jpg_path;
  }
  std::vector<std::uint8_t> bytes = read_regular_file(path);
  const Image8 picture = decode_jpeg_rgb(bytes);
  const std::uint64_t limit = std::min(std::max<std::uint64_t>(size, kPreviewMinSize), kScanPreviewMaxSize);
  const std::uint64_t longer = std::max(picture.rows, picture.columns);
  // The picture is decoded even when its bytes go back unchanged, since its size comes from the
  // decoder; a file that fails to decode throws instead.
  if (limit >= longer) return bytes;
  const auto [rows, columns] = scaled_size(picture.rows, picture.columns, limit);
  return encode_jpeg(resize_triangle(picture, rows, columns), kScanPreviewJpegQuality);
}

}  // namespace korvel
