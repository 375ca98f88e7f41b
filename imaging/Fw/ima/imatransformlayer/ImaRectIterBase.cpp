/*
 * Keeps the byte positions for walking a rectangle across the tiles of one tile row. The
 * constructor works out which tile columns the rectangle touches; fetchTile() gets those tiles
 * and, the first time, the skips; ensureTile() then moves from one tile column to the next on the
 * same line. A skip is the line stride less the bytes from the start of a tile's line to the
 * segment end, so segEnd plus the skip is where the next line starts. This lets a line position be
 * carried from tile to tile.
 */
#include "ImaRectIterBase.h"

#include <sstream>

#include "Ima2DImage.h"
#include "ImaError.h"

namespace ima_rect_iter_base {

const char *const kImaRectIterBaseFile = "ImaRectIter";

// Rounds towards minus infinity.
std::int32_t floorDiv(std::int32_t a, std::int32_t b) {
  const std::int32_t q = a / b;
  // Division in C++ truncates towards zero, so a quotient with a remainder and differing signs is
  // lowered by one: -1 / 64 gives 0 and becomes -1, while -64 / 64 stays -1.
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace ima_rect_iter_base

using ima_rect_iter_base::kImaRectIterBaseFile;

ImaRectIterBase::ImaRectIterBase(Ima2DImage *image_, std::int32_t x0_, std::int32_t y0_, std::int32_t x1_,
                                 std::int32_t y1_)
    : image(image_), x0(x0_), x1(x1_), y0(y0_), y1(y1_) {
  const ConstDroskSmartPtr<ImaDataOrg> org = image->dataOrg();
  dataOrg = ConstDroskSmartPtr<ImaSimpleDataOrg>(dynamic_cast<const ImaSimpleDataOrg *>(org.get()));
  if (dataOrg.isNull())
    throw ImaError(150, "The data organization of an image used in a ImaRectConstIter is not a ImaSimpleDataOrg",
                   kImaRectIterBaseFile, __LINE__);
  lineStridePositive = dataOrg->lineStride > 0;
  pixelStridePositive = dataOrg->pixelStride > 0;
  lastBand = dataOrg->numBands - 1;
  firstTileColumn = tileColumnOf(x0);
  // Both corners are inclusive, hence the one added: x0 = 10 and x1 = 99 with origin 0 and width
  // 64 touch columns 0 and 1, which makes 2.
  tileColumns = tileColumnOf(x1) - firstTileColumn + 1;
  tiles.assign(static_cast<std::size_t>(tileColumns > 0 ? tileColumns : 0), DroskSmartPtr<ImaTile>());
  pixelStride = dataOrg->pixelStride;
  // These offsets are relative to band 0, unlike those of offsetOf(): 2, 1, 0 become 0, -1, -2.
  for (std::int32_t b = 0; b < dataOrg->numBands; ++b)
    bandOffsets.push_back(dataOrg->bandOffsets[static_cast<std::size_t>(b)] - dataOrg->bandOffsets[0]);
}

ImaRectIterBase::~ImaRectIterBase() = default;

DroskSmartPtr<ImaTile> ImaRectIterBase::getTile(std::int32_t column, std::int32_t row) {
  return image->getTile(column, row);
}

std::int32_t ImaRectIterBase::tileColumnOf(std::int32_t x) const {
  return ima_rect_iter_base::floorDiv(x - dataOrg->originX, dataOrg->width);
}

std::int32_t ImaRectIterBase::tileRowOf(std::int32_t y) const {
  return ima_rect_iter_base::floorDiv(y - dataOrg->originY, dataOrg->height);
}

std::int32_t ImaRectIterBase::skip(std::int32_t column) const {
  // The last column is tested first, so a single column, both first and last, gets skipLast.
  if (column == tileColumns - 1) return skipLast;
  return column == 0 ? skipFirst : skipMiddle;
}

std::int32_t ImaRectIterBase::offsetOf(std::int32_t b) const {
  const std::int32_t last = dataOrg->numBands - 1;
  return dataOrg->bandOffsets[static_cast<std::size_t>(b > last ? last : b)];
}

void ImaRectIterBase::fetchTile(std::int32_t row) {
  const std::int32_t ls = dataOrg->lineStride;
  if (row != tileRow) {
    for (std::int32_t i = 0; i < tileColumns; ++i) {
      DroskSmartPtr<ImaTile> &slot = tiles[static_cast<std::size_t>(i)];
      slot = getTile(firstTileColumn + i, row);
      if (slot.isNull()) {
        std::ostringstream text;
        text << "Failed to generate tile (" << firstTileColumn + i << "," << row << ") for an Ima2DImage of size "
             << image->columns() << " x " << image->rows() << " tiles -- image rect " << image->imageRect()
             << " iteration rect " << ImaRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
        throw ImaError(3, text.str(), kImaRectIterBaseFile, __LINE__);
      }
    }
    tileRow = row;
  }
  // How far cur stands before the segment end, kept across the fetch.
  std::ptrdiff_t d = segEnd - cur;
  // Done once, on the first fetch, as the skips hold for each tile row. With pixel stride 1, line
  // stride and tile width 64, x0 = 10 and x1 = 99, firstOffset is 10, skipFirst 0 and skipLast 64
  // - 36 = 28; d is then 54.
  if (tileColumn == kNone) {
    const ImaRect first = tiles.front()->getRect();
    const ImaRect last = tiles.back()->getRect();
    firstOffset = (x0 - first.x) * pixelStride;
    skipFirst = ls - pixelStride * first.width;
    skipMiddle = ls - pixelStride * dataOrg->width;
    skipLast = ls - pixelStride * (x1 - last.x + 1);
    if (tileColumns == 1) skipFirst = skipLast = ls - pixelStride * (x1 - first.x + 1);
    tileColumn = 0;
    d = (ls - (tileColumns == 1 ? skipLast : skipFirst)) - firstOffset;
  }
  ImaTile &t = *tiles[static_cast<std::size_t>(tileColumn)];
  computeRowEnd(tileColumn);
  const ImaRect r = t.getRect();
  segEnd = t.data() + offsetOf(band) + ls - skip(tileColumn);
  // A tile that begins above the rectangle is entered at line y0, not at its own first line.
  if (r.y < y0) segEnd += static_cast<std::ptrdiff_t>(y0 - r.y) * ls;
  cur = segEnd - d;
}

void ImaRectIterBase::computeRowEnd(std::int32_t k) {
  ImaTile &t = *tiles[static_cast<std::size_t>(k)];
  const ImaRect r = t.getRect();
  // Lines below y1 are left out, so rowEnd is the segment end of the last wanted line in this
  // tile.
  const std::int32_t lines = r.y + r.height - 1 > y1 ? y1 - r.y + 1 : r.height;
  rowEnd = t.data() + offsetOf(band) + static_cast<std::ptrdiff_t>(lines) * dataOrg->lineStride - skip(tileColumn);
}

void ImaRectIterBase::ensureTile(std::int32_t k) {
  const std::int32_t ls = dataOrg->lineStride;
  if (tileRow == kNone) fetchTile(tileRowOf(y0));
  if (k == tileColumn) {
    cur = segEnd + skip(k) - ls;
  } else {
    // The offset of the next line's start within the old tile, band offset included. It carries
    // over because the tiles share one line stride. In the example of fetchTile(), r is 64 on the
    // first line, so column 1 gets cur at its data and segEnd 36 bytes on, for pixels 64 to 99.
    const std::ptrdiff_t r = segEnd + skip(tileColumn) - tiles[static_cast<std::size_t>(tileColumn)]->data();
    tileColumn = k;
    segEnd = tiles[static_cast<std::size_t>(k)]->data() + r;
    cur = segEnd - ls;
    segEnd -= skip(k);
    computeRowEnd(k);
  }
  // Only the first tile column can begin left of x0, so only there is cur moved on to the
  // rectangle's edge.
  if (tileColumn == 0) cur += firstOffset;
}
