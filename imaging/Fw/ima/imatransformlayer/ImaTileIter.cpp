#include "ImaTileIter.h"

#include "Ima2DImage.h"

ImaTileIter::ImaTileIter(const DroskSmartPtr<Ima2DImage> &image_, const ImaRect &rect_)
    : image(image_), rect(rect_.intersect(image_->imageRect())) {
  const ConstDroskSmartPtr<ImaDataOrg> org = image->dataOrg();
  firstColumn = org->columnOf(rect.x);
  lastColumn = org->columnOf(rect.x + rect.width - 1);
  row = org->rowOf(rect.y);
  lastRow = org->rowOf(rect.y + rect.height - 1);
  column = firstColumn;
  if (lastColumn < firstColumn) lastRow = row - 1;
  // An empty rectangle covers no tile, whatever its corners say.
  if (rect.isEmpty()) lastRow = row - 1;
}

ImaTileIter::ImaTileIter(const DroskSmartPtr<Ima2DImage> &image_)
    : image(image_),
      rect(image_->imageRect()),
      column(0),
      row(0),
      firstColumn(0),
      lastColumn(image_->columns() - 1),
      lastRow(image_->rows() - 1) {}

void ImaTileIter::advance() {
  if (++column > lastColumn) {
    ++row;
    column = firstColumn;
  }
}

DroskSmartPtr<ImaTile> ImaTileIter::tile() const { return image->createTile(column, row); }

DroskSmartPtr<ImaTile> ImaTileIter::computedTile() const { return image->getTile(column, row); }

ImaRect ImaTileIter::tileRect() const { return image->dataOrg()->tileRect(column, row); }
