/*
 * Sets up and frees the cell storage of a grid with inclusive bounds, reporting failure through
 * status instead of throwing. The owned flag travels with the block from taking to freeing.
 */
#include "RE_Grid16.h"

#include "reCellBlock.h"

#include <new>

RE_Grid16::RE_Grid16(std::int32_t fx, std::int32_t lx, std::int32_t fy, std::int32_t ly) {
  // Must come before Allocate, which would otherwise take an indeterminate cells pointer for a
  // preset block.
  Clear();
  firstX = static_cast<std::int16_t>(fx);
  lastX = static_cast<std::int16_t>(lx);
  firstY = static_cast<std::int16_t>(fy);
  lastY = static_cast<std::int16_t>(ly);
  Allocate();
}

void RE_Grid16::Clear() {
  cells = lastCell = nullptr;
  firstX = lastX = firstY = lastY = columnCount = rowCount = 0;
  owned = 0;
  cellCount = bytes = 0;
  status = 0;
}

void RE_Grid16::Allocate() {
  const std::int32_t columns = lastX - firstX + 1, rows = lastY - firstY + 1;
  if (columns <= 0 || rows <= 0 || columns > INT16_MAX || rows > INT16_MAX) {
    status = -1;
    return;
  }
  columnCount = static_cast<std::int16_t>(columns);
  rowCount = static_cast<std::int16_t>(rows);
  cellCount = columns * rows;
  // Cannot overflow: with both sides capped at 32767, the largest grid needs 2147352578 bytes,
  // just within 32 bits signed.
  bytes = cellCount * 2;
  if (!reTakeCellBlock(cells, static_cast<std::size_t>(cellCount), owned)) {
    status = -1;
    return;
  }
  lastCell = cells + (cellCount - 1);
  status = 0;
}

void RE_Grid16::Release() {
  reFreeCellBlock(cells, owned);
  Clear();
}

double RE_Grid16::Sum() const {
  double sum = 0.0;
  for (std::int32_t i = 0; cells != nullptr && i < cellCount; ++i) sum += cells[i];
  return sum;
}
