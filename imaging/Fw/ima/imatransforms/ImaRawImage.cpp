#include "ImaRawImage.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "ImaBaseLayerSettings.h"
#include "ImaError.h"

namespace ima_raw_image {

std::int32_t defaultLines(std::int32_t fileHeight) {
  const ImaBaseLayerSettings &settings = ImaBaseLayerSettings::get();
  const std::int32_t lines =
      settings.minTileHeight > 256 ? settings.minTileHeight : std::min(settings.maxTileHeight, 256);
  return std::min(lines, fileHeight);
}

}  // namespace ima_raw_image

void ImaRawImage::setInfo(const DroskSmartPtr<ImaBufferInfo> &info, std::int32_t offset) {
  if (info.isNull() || info->dataOrg.isNull())
    throw ImaError(13, "A raw image needs a simple data organization", "ImaRawImage", __LINE__);
  dataOffset = offset;
  fileInfo = info;
  fileOrg = info->dataOrg;
  computeTiles();
}

void ImaRawImage::computeTiles() { makeTiles(ima_raw_image::defaultLines(fileOrg->height)); }

void ImaRawImage::computeTiles(float fraction) {
  if (!(fraction > 0 && fraction <= 1)) {
    computeTiles();
    return;
  }
  const ImaBaseLayerSettings &settings = ImaBaseLayerSettings::get();
  // A tall file divided by a small fraction passes 32 bits; the limits
  // below bring any such height back to the tile sizes.
  const double wanted = static_cast<double>(fileOrg->height) / fraction;
  std::int32_t lines = wanted >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
                           ? std::numeric_limits<std::int32_t>::max()
                           : static_cast<std::int32_t>(wanted);
  if (settings.minTileHeight > lines)
    lines = settings.minTileHeight;
  else if (settings.maxTileHeight < lines)
    lines = settings.maxTileHeight;
  else if (fileOrg->height < lines)
    lines = fileOrg->height;
  makeTiles(lines);
}

void ImaRawImage::makeTiles(std::int32_t lines) {
  const ImaSimpleDataOrg &file = *fileOrg;
  if (file.layout != Explicit) {
    layout = file.layout;
    tileOrg = ConstDroskSmartPtr<ImaSimpleDataOrg>(
        new ImaSimpleDataOrg(file.width, lines, file.elementType(), file.numBands, layout));
  } else {
    layout = PixelInterleaved;
    for (const std::int32_t offset : file.bandOffsets)
      if (offset > file.pixelStride) {
        layout = offset > file.lineStride ? BandInterleaved : LineInterleaved;
        break;
      }
    std::vector<std::int32_t> offsets = file.bandOffsets;
    if (layout == BandInterleaved)
      for (std::size_t b = 0; b < offsets.size(); ++b) {
        const std::int64_t offset = static_cast<std::int64_t>(b) * file.lineStride * lines;
        if (offset > std::numeric_limits<std::int32_t>::max())
          throw ImaError(13, "The band planes of a raw image's strip do not fit in 32 bits", "ImaRawImage",
                         __LINE__);
        offsets[b] = static_cast<std::int32_t>(offset);
      }
    tileOrg = ConstDroskSmartPtr<ImaSimpleDataOrg>(
        new ImaSimpleDataOrg(file.width, lines, file.elementType(), offsets, file.pixelStride, file.lineStride));
  }
  tileInfo = DroskSmartPtr<ImaBufferInfo>(new ImaBufferInfo(fileInfo->colorSpace, tileOrg));
}
