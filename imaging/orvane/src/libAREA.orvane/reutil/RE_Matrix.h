// A matrix of doubles addressed by the column and row ranges its file gives
// (16-bit indexes, as the trainer writes them).
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

class RE_Matrix {
 public:
  RE_Matrix() = default;
  // Zero-filled; an empty range gives an empty matrix.
  RE_Matrix(std::int16_t firstColumn, std::int16_t lastColumn, std::int16_t firstRow, std::int16_t lastRow);

  std::int16_t firstColumn() const { return firstColumn_; }
  std::int16_t lastColumn() const { return lastColumn_; }
  std::int16_t firstRow() const { return firstRow_; }
  std::int16_t lastRow() const { return lastRow_; }
  bool empty() const { return values_.empty(); }
  // True when every row and every column of first..last is valid.
  bool covers(std::int32_t first, std::int32_t last) const {
    return !values_.empty() && firstRow_ <= first && last <= lastRow_ && firstColumn_ <= first &&
           last <= lastColumn_;
  }

  // Unchecked: row and column must lie in their ranges.
  double &at(std::int32_t row, std::int32_t column) { return values_[offset(row, column)]; }
  double at(std::int32_t row, std::int32_t column) const { return values_[offset(row, column)]; }

  // The file form: first and last column, first and last row, then the
  // values row by row. Values are taken as they arrive (memory follows the
  // text). False (the matrix then empty) when a range is empty or does not
  // fit 16 bits, or the text ends or holds a non-number first.
  bool read(std::istream &in);

 private:
  std::size_t offset(std::int32_t row, std::int32_t column) const {
    const std::size_t width = static_cast<std::size_t>(lastColumn_ - firstColumn_ + 1);
    return static_cast<std::size_t>(row - firstRow_) * width + static_cast<std::size_t>(column - firstColumn_);
  }

  std::int16_t firstColumn_ = 1;
  std::int16_t lastColumn_ = 0;
  std::int16_t firstRow_ = 1;
  std::int16_t lastRow_ = 0;
  std::vector<double> values_;
};
