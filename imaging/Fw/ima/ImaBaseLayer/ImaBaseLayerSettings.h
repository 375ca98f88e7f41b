// The base layer's process-wide tile-size settings. Constant data: the
// record needs no start-up code, so routines that run without the DLL's
// start-up see the same values.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"

class ImaDataOrg;

struct ImaBaseLayerSettings {
  std::int32_t defaultTileWidth;
  std::int32_t defaultTileHeight;
  std::int32_t minTileWidth;
  std::int32_t minTileHeight;
  std::int32_t maxTileWidth;
  std::int32_t maxTileHeight;
  // Initial caching flag of image connection points and vector tile
  // containers.
  bool imageCachingDefault;

  // A tile width above the greatest is cut to it; one below the least is
  // raised to its least whole multiple that reaches the least (100 gives
  // 200, 50 gives 150). A width of 0 or less, which has no multiple, gives
  // the least.
  std::int32_t tileWidthFor(std::int32_t width) const;
  std::int32_t tileHeightFor(std::int32_t height) const;
  // Default tile width by height, one unsigned 8-bit band, pixel-interleaved,
  // origin (0, 0).
  ConstDroskSmartPtr<ImaDataOrg> defaultDataOrg() const;

  static const ImaBaseLayerSettings &get();
};
