/*
 * Turns image coordinates into sample addresses through tables filled once in the constructor. A
 * read checks its position, looks up the tile, lets moveTo() fetch it if it is not the current
 * one, and adds the line, band and column offsets to that tile's data address. The current tile
 * and its data pointer are the state that reads change, and they must change together.
 */
#include "ImaRandomIterBase.h"

#include <algorithm>
#include <string>

#include "ImaError.h"
#include "ImaSimpleDataOrg.h"

namespace ima_random_iter_base {

// Per position along one axis: the tile index and the byte offset inside
// that tile's buffer. A tile clipped at pixel 0 has its data address at
// pixel 0, so its positions count from there.
void fillAxis(std::int32_t count, std::int32_t origin, std::int32_t tileSize, std::int32_t stride,
              std::int32_t *offsets, std::int32_t *tiles, std::int32_t (ImaDataOrg::*tileOf)(std::int32_t) const,
              const ImaDataOrg &org) {
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t t = (org.*tileOf)(i);
    // With origin -10 and tile size 64, tile 0 would start at -10 but counts from 0, and tile 1
    // starts at 54. Pixel 60 in tile 1 at stride 3 then gets offset (60 - 54) * 3 = 18.
    const std::int32_t tileStart = std::max<std::int32_t>(0, origin + t * tileSize);
    tiles[i] = t;
    offsets[i] = (i - tileStart) * stride;
  }
}

}  // namespace ima_random_iter_base

ImaRandomIterBase::ImaRandomIterBase(const DroskSmartPtr<Ima2DImage> &image_) : image(image_) {
  // A null image gives a null organisation, which fails the cast below and ends in the same error
  // 150 as an organisation of another kind.
  const ConstDroskSmartPtr<ImaDataOrg> org = image.isNull() ? ConstDroskSmartPtr<ImaDataOrg>() : image->dataOrg();
  const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(org.get());
  if (simple == nullptr)
    throw ImaError(150, "ImaRandom(Const)Iter requires inputs with data organizations that are ImaSimpleDataOrg",
                   "ImaRandomIter", __LINE__);
  imageWidth = image->imageRect().width;
  imageHeight = image->imageRect().height;
  numBands = simple->numBands;
  const std::int32_t columns = std::max(imageWidth, simple->width);
  const std::int32_t lines = std::max(imageHeight, simple->height);
  columnOffsets.reset(new std::int32_t[static_cast<std::size_t>(std::max(columns, 0))]);
  columnTiles.reset(new std::int32_t[static_cast<std::size_t>(std::max(columns, 0))]);
  lineOffsets.reset(new std::int32_t[static_cast<std::size_t>(std::max(lines, 0))]);
  lineTiles.reset(new std::int32_t[static_cast<std::size_t>(std::max(lines, 0))]);
  bandOffsets.reset(new std::int32_t[static_cast<std::size_t>(std::max(numBands, 0))]);
  ima_random_iter_base::fillAxis(columns, simple->originX, simple->width, simple->pixelStride, columnOffsets.get(),
                                 columnTiles.get(), &ImaDataOrg::tileColumnOf, *simple);
  ima_random_iter_base::fillAxis(lines, simple->originY, simple->height, simple->lineStride, lineOffsets.get(),
                                 lineTiles.get(), &ImaDataOrg::tileRowOf, *simple);
  std::copy(simple->bandOffsets.begin(), simple->bandOffsets.begin() + numBands, bandOffsets.get());
  // Gives the first sampleAddress() a tile id to compare with, so no null test is needed there.
  tile = ImaTile::emptyTile();
}

ImaRandomIterBase::~ImaRandomIterBase() { tile.release(); }

DroskSmartPtr<ImaTile> ImaRandomIterBase::getTile(std::int32_t column, std::int32_t row) {
  return image->getTile(column, row);
}

void ImaRandomIterBase::moveTo(std::int32_t column, std::int32_t row) {
  // Held in a local until it is known to be good: when the fetch fails, tile and tileData still
  // belong to each other.
  DroskSmartPtr<ImaTile> next = getTile(column, row);
  if (next.isNull())
    throw ImaError(3,
                   "ImaRandom(Const)Iter found no tile at column " + std::to_string(column) + ", row " +
                       std::to_string(row) + " of " + image->description(),
                   "ImaRandomIter", __LINE__);
  tile = next;
  tileData = tile->data();
}

const std::uint8_t *ImaRandomIterBase::sampleAddress(std::int32_t x, std::int32_t y, std::int32_t band) {
  // Tested against the image and not the table size, which may be larger: an image 50 wide in
  // tiles of 64 has 64 column entries, yet x = 50 is refused.
  if (x < 0 || y < 0 || band < 0 || x >= imageWidth || y >= imageHeight || band >= numBands)
    throw ImaError(3,
                   "ImaRandom(Const)Iter read outside the image: column " + std::to_string(x) + ", line " +
                       std::to_string(y) + ", band " + std::to_string(band),
                   "ImaRandomIter", __LINE__);
  const std::int32_t column = columnTiles[x];
  const std::int32_t row = lineTiles[y];
  if (column != tile->id.column || row != tile->id.row) moveTo(column, row);
  // The address points into the current tile's buffer, so a caller should not count on it after a
  // read that moves to another tile.
  return tileData + lineOffsets[y] + bandOffsets[band] + columnOffsets[x];
}
