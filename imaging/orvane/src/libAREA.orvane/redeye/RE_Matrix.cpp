#include "RE_Matrix.h"

#include "reCellBlock.h"

#include <new>

template <class Cell>
RE_Matrix<Cell>::RE_Matrix(std::int32_t fc, std::int32_t lc, std::int32_t fr, std::int32_t lr) {
  Clear();
  firstCol = static_cast<std::int16_t>(fc);
  lastCol = static_cast<std::int16_t>(lc);
  firstRow = static_cast<std::int16_t>(fr);
  lastRow = static_cast<std::int16_t>(lr);
  Allocate();
}

template <class Cell>
void RE_Matrix<Cell>::Clear() {
  cells = lastCell = firstCell = nullptr;
  firstCol = lastCol = firstRow = lastRow = colCount = rowCount = 0;
  owned = 0;
  cellCount = 0;
  bytes = 0;
  status = 0;
}

template <class Cell>
void RE_Matrix<Cell>::Allocate() {
  const std::int32_t rows = lastRow - firstRow + 1;
  const std::int32_t cols = lastCol - firstCol + 1;
  if (rows <= 0 || cols <= 0 || rows > INT16_MAX || cols > INT16_MAX) {
    status = -1;
    return;
  }
  rowCount = static_cast<std::int16_t>(rows);
  colCount = static_cast<std::int16_t>(cols);
  cellCount = rows * cols;
  bytes = static_cast<std::uint32_t>(cellCount) * sizeof(Cell);
  if (!reTakeCellBlock(cells, static_cast<std::size_t>(cellCount), owned)) {
    status = -1;
    return;
  }
  firstCell = cells;
  lastCell = cells + (cellCount - 1);
  status = 0;
}

template <class Cell>
void RE_Matrix<Cell>::Release() {
  reFreeCellBlock(cells, owned);
  Clear();
}

template class RE_Matrix<double>;
template class RE_Matrix<std::int32_t>;
