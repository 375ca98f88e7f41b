#include "raw_jpeg_check.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "failure.h"
#include "lossless_jpeg_frame.h"

namespace korvel {
namespace {

constexpr std::uint16_t kLosslessJpeg = 7, kLossyJpeg = 34892;

struct TurboJpegFree {
  void operator()(void *handle) const { tjDestroy(handle); }
};

// The columns and rows a lossy JPEG strip or tile decodes into when it decodes
// whole in three colours, as the decoder takes it; none otherwise.
std::optional<std::pair<std::uint32_t, std::uint32_t>> lossy_jpeg_frame(std::span<const std::uint8_t> data) {
  std::unique_ptr<void, TurboJpegFree> handle(tjInitDecompress());
  if (!handle) return std::nullopt;
  int width = 0, height = 0, subsampling = 0, colour_space = 0;
  auto *bytes = const_cast<unsigned char *>(data.data());  // the library's old interface does not write them
  const auto size = static_cast<unsigned long>(data.size());
  if (tjDecompressHeader3(handle.get(), bytes, size, &width, &height, &subsampling, &colour_space) != 0 ||
      (colour_space != TJCS_RGB && colour_space != TJCS_YCbCr) || width <= 0 || height <= 0)
    return std::nullopt;
  std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height) * 3);
  // A warning (data cut short, a bad code) is data the library made up.
  if (tjDecompress2(handle.get(), bytes, size, pixels.data(), width, 0, height, TJPF_RGB, TJFLAG_STOPONWARNING) != 0)
    return std::nullopt;
  return std::pair{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

}  // namespace

void check_raw_jpeg_data(std::span<const std::uint8_t> file, const RawLayout &layout, const std::string &where) {
  if (layout.compression != kLosslessJpeg && layout.compression != kLossyJpeg) return;
  const std::uint64_t across = (std::uint64_t{layout.width} + layout.piece_width - 1) / layout.piece_width;
  const std::uint64_t down = (std::uint64_t{layout.height} + layout.piece_length - 1) / layout.piece_length;
  for (std::size_t i = 0; i < layout.offsets.size(); ++i) {
    const std::span<const std::uint8_t> data = file.subspan(layout.offsets[i], layout.byte_counts[i]);
    const std::uint64_t top = i / across % down * layout.piece_length;
    const std::uint64_t rows = std::min<std::uint64_t>(layout.piece_length, layout.height - top);
    std::uint64_t columns = 0, frame_rows = 0;
    if (layout.compression == kLosslessJpeg) {
      if (const std::optional<LosslessJpegFrame> frame = lossless_jpeg_frame(data)) {
        // The decoder reads a mosaic's components as columns side by side,
        // and linear samples as a pixel's components.
        columns = layout.samples == 1 ? std::uint64_t{frame->width} * frame->components
                  : frame->components == layout.samples ? frame->width
                                                        : 0;
        frame_rows = frame->height;
      }
    } else if (layout.samples == 3) {
      if (const auto frame = lossy_jpeg_frame(data)) std::tie(columns, frame_rows) = *frame;
    }
    if (columns != layout.piece_width || frame_rows < rows || frame_rows > layout.piece_length)
      throw Failure(where + ": the raw data is damaged");
  }
}

}  // namespace korvel
