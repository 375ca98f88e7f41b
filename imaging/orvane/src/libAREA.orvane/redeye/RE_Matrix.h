// A matrix of reals or 32-bit integers over rows firstRow..lastRow and
// columns firstCol..lastCol, row after row in one block: the cluster
// matrices and the engine's integer work grids.
#pragma once

#include <cstdint>

template <class Cell>
class RE_Matrix {
 public:
  RE_Matrix() { Clear(); }
  // Allocates at once; the result is in `status`.
  RE_Matrix(std::int32_t firstCol, std::int32_t lastCol, std::int32_t firstRow, std::int32_t lastRow);
  RE_Matrix(const RE_Matrix &) = delete;
  RE_Matrix &operator=(const RE_Matrix &) = delete;
  ~RE_Matrix() { Release(); }

  // Ranges set beforehand; a preset `cells` block is used unowned.
  void Allocate();
  void Release();

  Cell &At(std::int32_t row, std::int32_t col) const {
    return cells[static_cast<std::int64_t>(row - firstRow) * colCount + (col - firstCol)];
  }
  bool Contains(std::int32_t row, std::int32_t col) const {
    return cells != nullptr && row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
  }

  Cell *cells;
  Cell *lastCell;
  Cell *firstCell;
  std::int16_t firstCol, lastCol, firstRow, lastRow, colCount, rowCount;
  std::uint8_t owned;
  std::int32_t cellCount;
  std::uint32_t bytes;
  std::int32_t status;

 private:
  void Clear();
};

extern template class RE_Matrix<double>;
extern template class RE_Matrix<std::int32_t>;
