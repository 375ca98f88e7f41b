// Entry of the tiled image: every tile of a small image computed through a
// copying kernel, then the whole image gathered across its tiles.
#include <cstring>

#include "Ima2DImage.h"
#include "ImaPairCopyOp.h"
#include "ImaTileIter.h"
#include "KorvelIMAuEntries.h"
#include "putSamples.h"

extern "C" {

// Checks six integers of geometry (width, height, bands, tile width, tile height, byte capacity),
// wraps the source bytes as an 8-bit image and reads it back twice through the copying kernel. The
// samples of each tile, then those of the whole image, go to out with no gap or marker between
// them, sharing one cursor and one remaining count. The result is the number of bytes written, or
// 0 for refused geometry, a null whole image or too small a capacity.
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
  // Filled before any sample is written, so shape is set even when the capacity then proves too
  // small.
  std::memcpy(shape, values, sizeof values);
  std::uint8_t *at = out;
  std::int64_t left = capacity;
  for (ImaTileIter it(image); !it.done(); it.advance()) {
    const DroskSmartPtr<ImaTile> tile = it.computedTile();
    // An 8 x 4 tile of 3 bands takes 96 from left; one that does not fit writes nothing, though
    // earlier tiles stay in out.
    if (!putSamples(*tile, at, left)) return 0;
  }
  const DroskSmartPtr<ImaRectBuffer> whole = image->getData(image->imageRect(), true);
  if (whole.isNull() || !putSamples(*whole, at, left)) return 0;
  return static_cast<std::uint32_t>(at - out);
}

}  // extern "C"
