// Entry of the tiled image: every tile of a small image computed through a
// copying kernel, then the whole image gathered across its tiles.
#include <cstring>

#include "Ima2DImage.h"
#include "ImaPairCopyOp.h"
#include "ImaTileIter.h"
#include "KorvelIMAuEntries.h"

namespace ima_tiled_image_guest_entries {

// The rectangle's samples, pixel by pixel and band by band; false when they
// do not fit.
bool putSamples(ImaRectBuffer &buffer, std::uint8_t *&out, std::int64_t &left) {
  const ImaRect &rect = buffer.getRect();
  const auto *org = static_cast<const ImaSimpleDataOrg *>(buffer.getDataOrg().get());
  const std::int64_t total = static_cast<std::int64_t>(rect.width) * rect.height * org->numBands;
  if (total > left) return false;
  const std::uint8_t *data = buffer.data();
  for (std::int32_t y = 0; y < rect.height; ++y)
    for (std::int32_t x = 0; x < rect.width; ++x)
      for (std::int32_t b = 0; b < org->numBands; ++b) *out++ = data[org->offsetOf(x, y, b)];
  left -= total;
  return true;
}

}  // namespace ima_tiled_image_guest_entries

extern "C" {

std::uint32_t IMA_CDECL ImaTiledImageTiles(const std::int32_t *geometry, std::uint8_t *source, std::uint8_t *out,
                                           std::int32_t *shape) {
  const std::int32_t width = geometry[0], height = geometry[1], bands = geometry[2];
  const std::int32_t tileWidth = geometry[3], tileHeight = geometry[4], capacity = geometry[5];
  if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || bands < 1 || bands > 4 || tileWidth < 0 ||
      tileHeight < 0 || tileWidth > 1024 || tileHeight > 1024 || capacity < 0)
    return 0;
  ImaPairCopyOp::Options options;
  options.tileWidth = tileWidth;
  options.tileHeight = tileHeight;
  const DroskSmartPtr<ImaRectBuffer> input(new ImaRectBuffer(
      width, height, bands, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar), source, false));
  const DroskSmartPtr<Ima2DImage> image(
      new Ima2DImage(DroskSmartPtr<ImaImageOp>(new ImaPairCopyOp(input, options)), nullptr));
  const ConstDroskSmartPtr<ImaDataOrg> org = image->dataOrg();
  const std::int32_t values[] = {image->columns(), image->rows(), org->width, org->height, org->originX,
                                 org->originY};
  std::memcpy(shape, values, sizeof values);
  std::uint8_t *at = out;
  std::int64_t left = capacity;
  for (ImaTileIter it(image); !it.done(); it.advance()) {
    const DroskSmartPtr<ImaTile> tile = it.computedTile();
    if (!ima_tiled_image_guest_entries::putSamples(*tile, at, left)) return 0;
  }
  const DroskSmartPtr<ImaRectBuffer> whole = image->getData(image->imageRect(), true);
  if (whole.isNull() || !ima_tiled_image_guest_entries::putSamples(*whole, at, left)) return 0;
  return static_cast<std::uint32_t>(at - out);
}

}  // extern "C"
