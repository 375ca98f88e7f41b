/*
 * Allocates one block of elements plus a table of row starts, and releases both together. Entry 0
 * of the table doubles as the pointer to the block.
 */
#include "IemMatrixData.h"

#include <algorithm>
#include <memory>
#include <new>

namespace iem_matrix_data {

std::size_t elementCount(std::int32_t rows, std::int32_t cols) {
  // Tested before the casts, which would turn a negative size into a huge one.
  if (rows < 0 || cols < 0) throw std::bad_array_new_length();
  return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
}

}  // namespace iem_matrix_data

IemMatrixData::IemMatrixData(std::int32_t rows_, std::int32_t cols_, const double *values)
    : rows(rows_), cols(cols_) {
  const std::size_t count = iem_matrix_data::elementCount(rows, cols);
  std::unique_ptr<double[]> block(new double[count]);
  // At least one entry, so that rowTable[0] exists even without rows; the destructor, clone and
  // fill read it.
  std::unique_ptr<double *[]> table(new double *[rows > 0 ? rows : 1]);
  table[0] = block.get();
  // For 3x4 the rows start at elements 0, 4 and 8.
  for (std::int32_t r = 1; r < rows; ++r) table[r] = table[r - 1] + cols;
  if (values != nullptr) std::copy(values, values + count, block.get());
  // Ownership is given up only after both allocations succeeded, so a failing second one frees the
  // first.
  block.release();
  rowTable = table.release();
}

IemMatrixData::~IemMatrixData() {
  // The block goes first, as its address is kept in the table.
  delete[] rowTable[0];
  delete[] rowTable;
}

IemMatrixData *IemMatrixData::clone() const { return new IemMatrixData(rows, cols, rowTable[0]); }

void IemMatrixData::fill(double value) {
  std::fill(rowTable[0], rowTable[0] + iem_matrix_data::elementCount(rows, cols), value);
}
