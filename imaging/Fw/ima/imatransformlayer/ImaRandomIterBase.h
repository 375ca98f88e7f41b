// Reads any sample of a tiled image by image coordinates. Built once per
// image, it knows for every column and line which tile holds it and where
// inside that tile's buffer, so a read costs two table look-ups, one
// comparison with the tile it read last and a few additions; a tile is
// fetched only when a read leaves the current one.
//
// An iterator belongs to one thread: reads change its current tile without
// a lock.
#pragma once

#include <cstdint>
#include <memory>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaTile.h"

class ImaRandomIterBase {
 public:
  // ImaError 150 unless the image's organisation is a simple one.
  explicit ImaRandomIterBase(const DroskSmartPtr<Ima2DImage> &image);
  ImaRandomIterBase(const ImaRandomIterBase &) = delete;
  ImaRandomIterBase &operator=(const ImaRandomIterBase &) = delete;
  virtual ~ImaRandomIterBase();

  // The image's tile at that tile column and row, computed; null outside
  // the grid.
  virtual DroskSmartPtr<ImaTile> getTile(std::int32_t column, std::int32_t row);

  // The address of the sample of column x, line y and band band. ImaError 3
  // for a position outside the image or a band it does not have, and when
  // the image gives no tile there.
  const std::uint8_t *sampleAddress(std::int32_t x, std::int32_t y, std::int32_t band);

  std::int32_t width() const { return imageWidth; }
  std::int32_t height() const { return imageHeight; }
  std::int32_t bands() const { return numBands; }
  const DroskSmartPtr<ImaTile> &currentTile() const { return tile; }

 protected:
  // Per image column (line): byte offset inside the buffer of its tile and
  // the tile column (row) that holds it. Sized for the larger of image and
  // tile.
  std::unique_ptr<std::int32_t[]> columnOffsets;
  std::unique_ptr<std::int32_t[]> lineOffsets;
  std::unique_ptr<std::int32_t[]> bandOffsets;
  std::unique_ptr<std::int32_t[]> columnTiles;
  std::unique_ptr<std::int32_t[]> lineTiles;
  const std::uint8_t *tileData = nullptr;
  // At first the process-wide empty tile, whose id no real tile has.
  DroskSmartPtr<ImaTile> tile;
  // Counted, so the image outlives every iterator over it.
  DroskSmartPtr<Ima2DImage> image;

 private:
  void moveTo(std::int32_t column, std::int32_t row);

  std::int32_t imageWidth = 0;
  std::int32_t imageHeight = 0;
  std::int32_t numBands = 0;
};
