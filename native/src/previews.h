// `pf_preview` and `pf_scan_preview`: pictures for the screen as JPEG bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel {

// Preview sizes are clamped to this range.
inline constexpr std::uint64_t kPreviewMinSize = 100;
inline constexpr std::uint64_t kPreviewMaxSize = 6000;
// A scan preview is never made larger than this on its longer side.
inline constexpr std::uint64_t kScanPreviewMaxSize = 4000;
inline constexpr std::uint8_t kScanPreviewJpegQuality = 85;

// Frame `frame` of the placed roll rendered with the edit at `size` pixels
// (clamped to 100 … 6000). Throws `Failure` with the call's error texts.
std::vector<std::uint8_t> frame_preview(std::uint64_t frame, const char *edit_json, std::uint64_t size);

// Scan `scan` of the open roll, at most min(max(size, 100), 4000) pixels on
// its longer side; the stored file itself when it is not larger.
std::vector<std::uint8_t> scan_preview(std::uint64_t scan, std::uint64_t size);

// The scaled size of a picture of `rows` × `columns` whose longer side is
// brought down to `limit`: each side divided by longer / limit, rounded half
// away from zero, at least 1.
std::pair<std::size_t, std::size_t> scaled_size(std::size_t rows, std::size_t columns, std::uint64_t limit);

}  // namespace korvel
