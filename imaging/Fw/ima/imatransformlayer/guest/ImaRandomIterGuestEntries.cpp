// Entry of the random-access readers: scattered reads over a tiled image
// whose tiles a copying kernel computes on demand.
#include <cstring>

#include "Ima2DImage.h"
#include "ImaPairCopyOp.h"
#include "ImaRandomConstIter.h"
#include "KorvelIMAuEntries.h"

namespace ima_random_iter_guest_entries {

// Reads every point with the reader of T, appending the sample's bytes and
// the tile that held it.
template <class T>
std::uint32_t readPoints(const DroskSmartPtr<Ima2DImage> &image, const std::int32_t *points, std::int32_t count,
                         std::uint8_t *out, std::int32_t *tiles) {
  ImaRandomConstIter<T> reader(image);
  std::uint8_t *at = out;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t x = points[3 * i], y = points[3 * i + 1], band = points[3 * i + 2];
    if (x < 0 || y < 0 || band < 0 || x >= reader.width() || y >= reader.height() || band >= reader.bands())
      return 0;
    const T sample = reader.value(x, y, band);
    std::memcpy(at, &sample, sizeof sample);
    at += sizeof sample;
    tiles[2 * i] = reader.currentTile()->id.column;
    tiles[2 * i + 1] = reader.currentTile()->id.row;
  }
  return static_cast<std::uint32_t>(at - out);
}

}  // namespace ima_random_iter_guest_entries

extern "C" {

std::uint32_t IMA_CDECL ImaRandomIterReads(const std::int32_t *geometry, std::uint8_t *source,
                                           const std::int32_t *points, std::uint8_t *out, std::int32_t *tiles) {
  using ima_random_iter_guest_entries::readPoints;
  const std::int32_t width = geometry[0], height = geometry[1], bands = geometry[2];
  const std::int32_t tileWidth = geometry[3], tileHeight = geometry[4];
  const std::int32_t originX = geometry[5], originY = geometry[6], typeCode = geometry[7], count = geometry[8];
  if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || bands < 1 || bands > 4 || tileWidth < 0 ||
      tileHeight < 0 || tileWidth > 1024 || tileHeight > 1024 || originX < -1024 || originX > 1024 ||
      originY < -1024 || originY > 1024 || count < 0 || count > 100000)
    return 0;
  if (typeCode != ImaDataType::UnsignedChar && typeCode != ImaDataType::Short &&
      typeCode != ImaDataType::UnsignedShort && typeCode != ImaDataType::Float)
    return 0;
  const ImaDataType type(typeCode);
  ImaPairCopyOp::Options options;
  options.tileWidth = tileWidth;
  options.tileHeight = tileHeight;
  options.originX = originX;
  options.originY = originY;
  const DroskSmartPtr<ImaRectBuffer> input(new ImaRectBuffer(width, height, bands, PixelInterleaved, type, source, false));
  const DroskSmartPtr<Ima2DImage> image(
      new Ima2DImage(DroskSmartPtr<ImaImageOp>(new ImaPairCopyOp(input, options)), nullptr));
  // Kept, as the cached inputs of the operations that read this way are:
  // each tile is computed once however often the reads come back to it.
  image->setCaching(true);
  switch (typeCode) {
    case ImaDataType::UnsignedChar:
      return readPoints<std::uint8_t>(image, points, count, out, tiles);
    case ImaDataType::Short:
      return readPoints<std::int16_t>(image, points, count, out, tiles);
    case ImaDataType::UnsignedShort:
      return readPoints<std::uint16_t>(image, points, count, out, tiles);
    default:
      return readPoints<float>(image, points, count, out, tiles);
  }
}

}  // extern "C"
