// Walks the tiles of an image under a rectangle, row by row and left to
// right within a row.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaRect.h"
#include "ImaTile.h"

class Ima2DImage;

class ImaTileIter {
 public:
  // The tiles under the rectangle's part inside the image.
  ImaTileIter(const DroskSmartPtr<Ima2DImage> &image, const ImaRect &rect);
  // Every tile of the image.
  explicit ImaTileIter(const DroskSmartPtr<Ima2DImage> &image);

  bool done() const { return row > lastRow; }
  void advance();
  // The tile, made when missing.
  DroskSmartPtr<ImaTile> tile() const;
  // The tile with its data.
  DroskSmartPtr<ImaTile> computedTile() const;
  ImaRect tileRect() const;

  std::int32_t currentColumn() const { return column; }
  std::int32_t currentRow() const { return row; }
  std::int32_t getFirstColumn() const { return firstColumn; }
  std::int32_t getLastColumn() const { return lastColumn; }
  std::int32_t getLastRow() const { return lastRow; }
  const ImaRect &getRect() const { return rect; }

 private:
  DroskSmartPtr<Ima2DImage> image;
  ImaRect rect;
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::int32_t firstColumn = 0;
  std::int32_t lastColumn = -1;
  std::int32_t lastRow = -1;
};
