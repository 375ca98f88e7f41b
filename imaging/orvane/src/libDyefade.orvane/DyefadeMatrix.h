// A small dense matrix of floats for the dye-fade curve fit: copied by value
// and inverted by Crout's LU decomposition. The decomposition reads the
// stored matrix as its transpose and works in extended precision, storing
// float results, so that every build rounds at the same points.
#pragma once

#include <cstdint>

class DyefadeMatrix {
 public:
  DyefadeMatrix() = default;
  // Elements are left uninitialised; 0 x 0 holds no data.
  DyefadeMatrix(std::int32_t rows, std::int32_t cols);
  DyefadeMatrix(const DyefadeMatrix &other);
  DyefadeMatrix &operator=(const DyefadeMatrix &other) { return assign(other); }
  ~DyefadeMatrix() { destroy(); }

  void destroy();
  float &at(std::int32_t row, std::int32_t col) { return data[row * cols + col]; }
  float at(std::int32_t row, std::int32_t col) const { return data[row * cols + col]; }
  std::int32_t rowCount() const { return rows; }
  std::int32_t colCount() const { return cols; }
  bool empty() const { return data == nullptr; }

  // Takes other's size and elements; the previous elements are released
  // (keeping them would leak one matrix per copy).
  void copyFrom(const DyefadeMatrix &other);
  // The target must be at least this matrix's size.
  void copyInto(DyefadeMatrix &target) const;
  DyefadeMatrix &assign(const DyefadeMatrix &other);
  // Zeros over this matrix's size in the target, then a unit diagonal.
  void setIdentity(DyefadeMatrix &target) const;

  // The inverse, or the 0 x 0 matrix when a column is all zero (or the
  // matrix is not square). A zero pivot is floored at 1e-20 instead.
  void invert(DyefadeMatrix &out) const;

  // Returned by luDecompose for an all-zero column.
  static constexpr float kSingularMarker = 9.9e-21f;
  // The parity (+1 or -1), or kSingularMarker.
  static float luDecompose(DyefadeMatrix &work, std::int32_t *index);
  // b holds the right-hand side on entry and the solution on return.
  static void luSolve(const DyefadeMatrix &work, const std::int32_t *index, float *b);

 private:
  std::int32_t rows = 0;
  std::int32_t cols = 0;
  float *data = nullptr;
};
