// The sizes and numbers of a directory's strips and tiles, and the chopping
// of one large uncompressed strip into smaller ones.
#include "TiffDirectory.h"
#include "TiffError.h"
#include "TiffIO.h"
#include "TiffTags.h"

using namespace tiff_tags;

namespace tiff_directory_layout {

std::uint64_t ceilDivide(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// Sizes are 32-bit quantities of the file; larger ones cannot be stored.
std::uint32_t checked(std::uint64_t value, const char *what) {
  if (value > 0xFFFFFFFFu) TIFF_THROW(1, "%s does not fit 32 bits", what);
  return static_cast<std::uint32_t>(value);
}

}  // namespace tiff_directory_layout

std::uint32_t TiffDirectory::scanlineSize() const {
  if (io_->has(TiffIO::kTiled)) TIFF_THROW(1, "No scanline size for tile image");
  const std::uint64_t bits = std::uint64_t{bitsPerSample().at(0)} * imageWidth();
  const std::uint64_t samples = planarConfig() == 1 ? samplesPerPixel() : 1;
  return tiff_directory_layout::checked(tiff_directory_layout::ceilDivide(bits * samples, 8), "Scanline size");
}

std::uint32_t TiffDirectory::tileRowSize() const {
  if (!io_->has(TiffIO::kTiled)) TIFF_THROW(1, "No tile row size for strip image");
  if (tileLength() == 0 || tileWidth() == 0) return 0;
  const std::uint64_t bits = std::uint64_t{bitsPerSample().at(0)} * tileWidth();
  const std::uint64_t samples = planarConfig() == 1 ? samplesPerPixel() : 1;
  return tiff_directory_layout::checked(tiff_directory_layout::ceilDivide(bits * samples, 8), "Tile row size");
}

std::uint32_t TiffDirectory::layoutSize(std::uint32_t width, std::uint32_t rows) const {
  const std::vector<std::uint16_t> &sub = ycbcrSubsampling();
  if (sub.size() < 2 || sub[0] == 0 || sub[1] == 0) TIFF_THROW(1, "Invalid YCbCr subsampling");
  const std::uint64_t h = sub[0];
  const std::uint64_t v = sub[1];
  const std::uint64_t w = tiff_directory_layout::ceilDivide(width, h) * h;
  const std::uint64_t r = tiff_directory_layout::ceilDivide(rows, v) * v;
  const std::uint64_t s = tiff_directory_layout::ceilDivide(w * bitsPerSample().at(0), 8) * r;
  return tiff_directory_layout::checked(s + 2 * (s / (h * v)), "Strip size");
}

std::uint32_t TiffDirectory::vStripSize(std::uint32_t rows) const {
  if (io_->has(TiffIO::kTiled)) TIFF_THROW(1, "No vStripsize for tile image");
  if (rows == kWholeImage) rows = imageLength();
  if (planarConfig() == 1 && getTag(kPhotometric) != nullptr && photometric() == kPhotometricYCbCr)
    return layoutSize(imageWidth(), rows);
  return tiff_directory_layout::checked(std::uint64_t{rows} * scanlineSize(), "Strip size");
}

std::uint32_t TiffDirectory::vTileSize(std::uint32_t rows) const {
  if (!io_->has(TiffIO::kTiled)) TIFF_THROW(1, "vTileSize for strip image");
  std::uint64_t size;
  if (planarConfig() == 1 && getTag(kPhotometric) != nullptr && photometric() == kPhotometricYCbCr)
    size = layoutSize(tileWidth(), rows);
  else
    size = std::uint64_t{rows} * tileRowSize();
  return tiff_directory_layout::checked(size * tileDepth(), "Tile size");
}

std::uint32_t TiffDirectory::numberOfStrips() {
  if (io_->has(TiffIO::kTiled)) TIFF_THROW(1, "No number of strips for tile image");
  const std::uint32_t rows = rowsPerStrip();
  std::uint64_t strips;
  if (rows == kWholeImage)
    strips = imageLength() != 0 ? 1 : 0;
  else
    strips = tiff_directory_layout::ceilDivide(imageLength(), rows);
  if (planarConfig() == 2) strips *= samplesPerPixel();
  return tiff_directory_layout::checked(strips, "Number of strips");
}

std::uint32_t TiffDirectory::numberOfTiles() const {
  if (!io_->has(TiffIO::kTiled)) TIFF_THROW(1, "No number of tiles for strip image");
  const std::uint32_t tw = tileWidth();
  const std::uint32_t tl = tileLength();
  const std::uint32_t td = tileDepth();
  if (tw == 0 || tl == 0 || td == 0) return 0;
  std::uint64_t tiles = tiff_directory_layout::ceilDivide(imageDepth(), td) *
                        tiff_directory_layout::ceilDivide(imageLength(), tl) *
                        tiff_directory_layout::ceilDivide(imageWidth(), tw);
  if (planarConfig() == 2) tiles *= samplesPerPixel();
  return tiff_directory_layout::checked(tiles, "Number of tiles");
}

void TiffDirectory::chopSingleStrip() {
  // Cutting a tile into rows would break the tile grid: only strips are cut.
  const bool tiled = io_->has(TiffIO::kTiled);
  if (tiled) return;
  const std::uint32_t offsetTag = tiled ? kTileOffsets : kStripOffsets;
  const std::uint32_t countTag = tiled ? kTileByteCounts : kStripByteCounts;
  auto *offsets = dynamic_cast<TiffTagEntryT<std::vector<unsigned int>> *>(getTag(offsetTag));
  auto *counts = dynamic_cast<TiffTagEntryT<std::vector<unsigned int>> *>(getTag(countTag));
  if (offsets == nullptr || counts == nullptr || offsets->value().size() != 1 || counts->value().size() != 1) return;
  const std::uint32_t rowSize = tiled ? vTileSize(1) : vStripSize(1);
  if (rowSize == 0) return;
  std::uint32_t rowsPer;
  std::uint32_t stripSize;
  if (rowSize <= 524288) {
    rowsPer = 524288 / rowSize;
    stripSize = rowsPer * rowSize;
  } else {
    rowsPer = 1;
    stripSize = rowSize;
  }
  if (rowsPer >= rowsPerStrip()) return;
  const std::uint32_t offset = offsets->value()[0];
  const std::uint32_t total = counts->value()[0];
  if (total == 0 || std::uint64_t{offset} + total > 0xFFFFFFFFu) return;
  const auto strips = static_cast<std::uint32_t>(tiff_directory_layout::ceilDivide(total, stripSize));
  std::vector<unsigned int> newOffsets(strips);
  std::vector<unsigned int> newCounts(strips);
  for (std::uint32_t i = 0; i < strips; ++i) {
    newOffsets[i] = offset + i * stripSize;
    newCounts[i] = i + 1 < strips ? stripSize : total - i * stripSize;
  }
  offsets->value() = std::move(newOffsets);
  counts->value() = std::move(newCounts);
  offsets->setCount(strips);
  counts->setCount(strips);
  setTag(TiffTagEntryT<unsigned int>(kRowsPerStrip, kLong, 1, rowsPer));
}
