// Walks the samples of a rectangle of a tiled image one tile row at a time,
// with raw byte positions and skips worked out once per tile row: a walker
// moves cur by the pixel stride within a line segment (the part of a line
// inside one tile column), calls ensureTile at each segment end, adds the
// line stride per line and fetches the next tile row when rowEnd is
// passed. Only the tiles of one tile row are held at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaSimpleDataOrg.h"
#include "ImaTile.h"

class Ima2DImage;

class ImaRectIterBase {
 public:
  static constexpr std::int32_t kNone = -10000000;

  // Inclusive corners in image pixels; ImaError 150 when the image's
  // organisation is not simple. The image is not referenced: the caller
  // keeps it alive.
  ImaRectIterBase(Ima2DImage *image, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
  ImaRectIterBase(const ImaRectIterBase &) = delete;
  ImaRectIterBase &operator=(const ImaRectIterBase &) = delete;
  virtual ~ImaRectIterBase();

  // The image's tile there; null outside the grid.
  virtual DroskSmartPtr<ImaTile> getTile(std::int32_t column, std::int32_t row);

  // Holds that tile row (ImaError 3 when a tile cannot be had) and places
  // cur, segEnd and rowEnd on it.
  void fetchTile(std::int32_t row);
  // The start of the current line in tile column `index`.
  void ensureTile(std::int32_t index);
  void computeRowEnd(std::int32_t index);
  std::int32_t tileColumnOf(std::int32_t x) const;
  std::int32_t tileRowOf(std::int32_t y) const;

  ConstDroskSmartPtr<ImaSimpleDataOrg> dataOrg;
  std::int32_t band = 0;
  std::int32_t pixelStride = 0;
  std::vector<std::int32_t> bandOffsets;
  std::uint8_t *cur = nullptr;
  std::uint8_t *segEnd = nullptr;
  std::uint8_t *rowEnd = nullptr;
  std::int32_t firstOffset = 0;
  std::int32_t skipFirst = 0;
  std::int32_t skipMiddle = 0;
  std::int32_t skipLast = 0;
  Ima2DImage *image;
  std::vector<DroskSmartPtr<ImaTile>> tiles;
  std::int32_t tileRow = kNone;
  std::int32_t firstTileColumn = 0;
  std::int32_t tileColumn = kNone;
  std::int32_t tileColumns = 0;
  std::int32_t x0, x1, y0, y1;
  std::int32_t firstBand = 0;
  std::int32_t lastBand = 0;
  bool lineStridePositive = true;
  bool pixelStridePositive = true;

 private:
  std::int32_t skip(std::int32_t column) const;
  // The organisation's byte offset of a band (the last for one beyond).
  std::int32_t offsetOf(std::int32_t b) const;
};
