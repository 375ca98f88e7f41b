/*
 * Keeps the tile-size settings as one compile-time constant and derives tile sizes and the default
 * data layout from it. Width and height go through the same clamp, each with its own limits.
 */
#include "ImaBaseLayerSettings.h"

#include "ImaSimpleDataOrg.h"

namespace ima_base_layer_settings {

constexpr ImaBaseLayerSettings kSettings{128, 128, 128, 128, 256, 256, false};

std::int32_t clampTileSize(std::int32_t size, std::int32_t least, std::int32_t greatest) {
  if (size > greatest) return greatest;
  if (size <= 0) return least;
  // The factor is least / size rounded up, in integers: for 50 and 128, 127 / 50 + 1 = 3, giving
  // 150. The result stays below twice the least, so with limits of 128 and 256 it cannot pass the
  // greatest.
  if (size < least) return size * ((least - 1) / size + 1);
  return size;
}

}  // namespace ima_base_layer_settings

const ImaBaseLayerSettings &ImaBaseLayerSettings::get() { return ima_base_layer_settings::kSettings; }

std::int32_t ImaBaseLayerSettings::tileWidthFor(std::int32_t width) const {
  return ima_base_layer_settings::clampTileSize(width, minTileWidth, maxTileWidth);
}

std::int32_t ImaBaseLayerSettings::tileHeightFor(std::int32_t height) const {
  return ima_base_layer_settings::clampTileSize(height, minTileHeight, maxTileHeight);
}

ConstDroskSmartPtr<ImaDataOrg> ImaBaseLayerSettings::defaultDataOrg() const {
  return ConstDroskSmartPtr<ImaDataOrg>(
      new ImaSimpleDataOrg(defaultTileWidth, defaultTileHeight, ImaDataType(ImaDataType::UnsignedChar), 1,
                           PixelInterleaved));
}
