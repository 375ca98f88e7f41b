/*
 * Decodes the JPEG pieces of a raw image one after another as a trial, keeps only the verdict, and
 * throws at the first that fails. A piece's index gives its row in the grid and so the picture
 * rows it must supply. Lossless data then goes to the lossless frame reader and three-sample lossy
 * data to TurboJPEG, both judged by the same size rule. The piece sizes must not be zero, since
 * the grid is divided by them.
 */
#include "raw_jpeg_check.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "failure.h"
#include "lossless_jpeg_frame.h"
#include "raw_damaged.h"

namespace korvel {
namespace {

constexpr std::uint16_t kLosslessJpeg = 7, kLossyJpeg = 34892;

struct TurboJpegFree {
  void operator()(void *handle) const { tjDestroy(handle); }
};

}  // namespace

bool lossy_jpeg_decodes_whole(std::span<const std::uint8_t> data, const PieceFrame &piece) {
  std::unique_ptr<void, TurboJpegFree> handle(tjInitDecompress());
  if (!handle) return false;
  int width = 0, height = 0, subsampling = 0, colour_space = 0;
  auto *bytes = const_cast<unsigned char *>(data.data());  // the library's old interface does not write them
  const auto size = static_cast<unsigned long>(data.size());
  // The header alone gives the size, so a frame that does not fit is turned away before the pixel
  // buffer is sized from it.
  if (tjDecompressHeader3(handle.get(), bytes, size, &width, &height, &subsampling, &colour_space) != 0 ||
      (colour_space != TJCS_RGB && colour_space != TJCS_YCbCr) || width <= 0 || height <= 0 ||
      !piece.fits(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
    return false;
  std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height) * 3);
  // A warning (data cut short, a bad code) is data the library made up.
  return tjDecompress2(handle.get(), bytes, size, pixels.data(), width, 0, height, TJPF_RGB, TJFLAG_STOPONWARNING) == 0;
}

void check_raw_jpeg_data(const RawFile &file, const RawLayout &layout, const std::string &where) {
  if (layout.compression != kLosslessJpeg && layout.compression != kLossyJpeg) return;
  const std::uint64_t across = (std::uint64_t{layout.width} + layout.piece_width - 1) / layout.piece_width;
  const std::uint64_t down = (std::uint64_t{layout.height} + layout.piece_length - 1) / layout.piece_length;
  for (std::size_t i = 0; i < layout.offsets.size(); ++i) {
    const std::vector<std::uint8_t> data = file.bytes(layout.offsets[i], layout.byte_counts[i]);
    // With 24 tiles across, 16 down and 256 rows each, tile 370 is in tile row 15, so top is 3840;
    // of 4000 image rows it needs 160.
    const std::uint64_t top = i / across % down * layout.piece_length;
    const PieceFrame piece{layout.piece_width, layout.piece_length,
                           std::min<std::uint64_t>(layout.piece_length, layout.height - top)};
    // The decoder reads a mosaic's components as columns side by side,
    // and linear samples as a pixel's components.
    const auto columns_of = [&](const LosslessJpegFrame &frame) -> std::uint64_t {
      // A mosaic frame 128 wide with 2 components counts as 256 columns; a component count that
      // differs from the linear samples gives 0, which fits no piece.
      return layout.samples == 1 ? std::uint64_t{frame.width} * frame.components
             : frame.components == layout.samples ? frame.width
                                                  : 0;
    };
    // Stays false for lossy data of other than three samples, which is therefore refused
    // undecoded.
    bool whole = false;
    if (layout.compression == kLosslessJpeg)
      whole = lossless_jpeg_frame(data, [&](const LosslessJpegFrame &frame) {
                return piece.fits(columns_of(frame), frame.height);
              }).has_value();
    else if (layout.samples == 3)
      whole = lossy_jpeg_decodes_whole(data, piece);
    if (!whole) throw Failure(raw_damaged_text(where));
  }
}

}  // namespace korvel
