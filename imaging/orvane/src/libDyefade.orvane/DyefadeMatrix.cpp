/*
 * Holds a row-major float matrix and inverts it by LU decomposition with row pivoting. invert
 * works on a copy: luDecompose overwrites that copy with both factors and records the row
 * exchanges, and luSolve then uses the two together, once per unit row. The factors and the
 * exchange list belong together, so luSolve needs both from the same luDecompose call. Sums are
 * kept in long double and rounded to float when stored.
 */
#include "DyefadeMatrix.h"

#include <cmath>
#include <memory>

namespace dyefade_matrix {

// Element [i][j] of the decomposition is stored element (j, i).
inline float &lu(DyefadeMatrix &m, std::int32_t i, std::int32_t j) { return m.at(j, i); }
inline float lu(const DyefadeMatrix &m, std::int32_t i, std::int32_t j) { return m.at(j, i); }

// Stands in for a pivot that came out exactly zero, so the divisions that follow have a nonzero
// divisor.
constexpr float kTinyPivot = 1e-20f;

}  // namespace dyefade_matrix

DyefadeMatrix::DyefadeMatrix(std::int32_t rowCount, std::int32_t colCount) : rows(rowCount), cols(colCount) {
  // A matrix with one zero dimension, such as 0 x 3, still gets a zero-length array, so empty() is
  // false for it; 0 x 0 keeps the null pointer.
  if (rows != 0 || cols != 0) data = new float[static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)];
}

DyefadeMatrix::DyefadeMatrix(const DyefadeMatrix &other) { copyFrom(other); }

void DyefadeMatrix::destroy() {
  delete[] data;
  // The row and column counts keep their values, so after this call empty(), not the counts, tells
  // whether elements exist.
  data = nullptr;
}

void DyefadeMatrix::copyFrom(const DyefadeMatrix &other) {
  float *fresh = nullptr;
  const std::size_t count = static_cast<std::size_t>(other.rows) * static_cast<std::size_t>(other.cols);
  // The new array is allocated and filled before the old one is released, so a failed allocation
  // leaves this matrix unchanged.
  if (other.rows != 0 || other.cols != 0) fresh = new float[count];
  for (std::size_t i = 0; i < count; ++i) fresh[i] = other.data[i];
  delete[] data;
  data = fresh;
  rows = other.rows;
  cols = other.cols;
}

void DyefadeMatrix::copyInto(DyefadeMatrix &target) const {
  // Elements are addressed through each matrix's own column count, so a wider target keeps its
  // layout and its extra columns are untouched.
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) target.at(r, c) = at(r, c);
}

DyefadeMatrix &DyefadeMatrix::assign(const DyefadeMatrix &other) {
  if (&other != this) copyFrom(other);
  return *this;
}

void DyefadeMatrix::setIdentity(DyefadeMatrix &target) const {
  // This matrix supplies just the size; its elements are not read. The diagonal runs over the row
  // count, so there must be at least as many columns as rows.
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) target.at(r, c) = 0.0f;
  for (std::int32_t i = 0; i < rows; ++i) target.at(i, i) = 1.0f;
}

float DyefadeMatrix::luDecompose(DyefadeMatrix &a, std::int32_t *index) {
  using dyefade_matrix::lu;
  const std::int32_t n = a.rows;
  std::unique_ptr<long double[]> scale(new long double[static_cast<std::size_t>(n)]);
  for (std::int32_t i = 0; i < n; ++i) {
    long double big = 0.0L;
    for (std::int32_t j = 0; j < n; ++j) {
      const long double v = std::fabs(static_cast<long double>(lu(a, i, j)));
      if (v > big) big = v;
    }
    if (big == 0.0L) return kSingularMarker;
    // Keeps the reciprocal of the row's largest magnitude, so pivots are compared relative to
    // their row: 2 in a row whose largest is 4 scores 0.5, and 3 in a row whose largest is 30
    // scores 0.1.
    scale[i] = 1.0L / big;
  }
  float parity = 1.0f;
  for (std::int32_t j = 0; j < n; ++j) {
    // Elements above the diagonal come first, because the sums for the rest of the column read
    // them. Row 0 is left out, having nothing to subtract.
    for (std::int32_t i = 1; i < j; ++i) {
      long double sum = lu(a, i, j);
      for (std::int32_t k = 0; k < i; ++k)
        sum -= static_cast<long double>(lu(a, i, k)) * static_cast<long double>(lu(a, k, j));
      lu(a, i, j) = static_cast<float>(sum);
    }
    long double big = 0.0L;
    std::int32_t imax = j;
    for (std::int32_t i = j; i < n; ++i) {
      long double sum = lu(a, i, j);
      for (std::int32_t k = 0; k < j; ++k)
        sum -= static_cast<long double>(lu(a, i, k)) * static_cast<long double>(lu(a, k, j));
      lu(a, i, j) = static_cast<float>(sum);
      const long double merit = scale[i] * std::fabs(static_cast<long double>(lu(a, i, j)));
      // On equal merits the later row wins, which decides the exchange order and so the rounding
      // of the result.
      if (merit >= big) {
        big = merit;
        imax = i;
      }
    }
    if (imax != j) {
      for (std::int32_t k = 0; k < n; ++k) {
        const float held = lu(a, imax, k);
        lu(a, imax, k) = lu(a, j, k);
        lu(a, j, k) = held;
      }
      // Row j is finished after this step, so its scale has to move with the displaced row but
      // imax's old scale is no longer needed.
      scale[imax] = scale[j];
      parity = -parity;
    }
    // Records the row exchanged with j at this step, not a final permutation; luSolve must replay
    // the entries in the same order.
    index[j] = imax;
    if (j < n - 1) {
      if (lu(a, j, j) == 0.0f) lu(a, j, j) = dyefade_matrix::kTinyPivot;
      const long double reciprocal = 1.0L / static_cast<long double>(lu(a, j, j));
      for (std::int32_t i = j + 1; i < n; ++i)
        lu(a, i, j) = static_cast<float>(static_cast<long double>(lu(a, i, j)) * reciprocal);
    }
  }
  // The loop skips the last column's pivot since nothing lies below it to divide, but back
  // substitution divides by it.
  if (n > 0 && lu(a, n - 1, n - 1) == 0.0f) lu(a, n - 1, n - 1) = dyefade_matrix::kTinyPivot;
  return parity;
}

void DyefadeMatrix::luSolve(const DyefadeMatrix &a, const std::int32_t *index, float *b) {
  using dyefade_matrix::lu;
  const std::int32_t n = a.rows;
  // Index of the first nonzero right-hand value, or -1 until one is found. Leading zeros
  // contribute nothing, so the sums start there, which shortens the work for unit rows.
  std::int32_t first = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t ip = index[i];
    long double sum = b[ip];
    b[ip] = b[i];
    if (first >= 0) {
      for (std::int32_t k = first; k < i; ++k) sum -= static_cast<long double>(lu(a, i, k)) * b[k];
    } else if (sum != 0.0L) {
      first = i;
    }
    b[i] = static_cast<float>(sum);
  }
  // Back substitution runs from the last row upwards because each row needs the solutions below
  // it. The forward pass had no division, as the lower factor's diagonal is an implied 1.
  for (std::int32_t i = n - 1; i >= 0; --i) {
    long double sum = b[i];
    for (std::int32_t k = i + 1; k < n; ++k) sum -= static_cast<long double>(lu(a, i, k)) * b[k];
    b[i] = static_cast<float>(sum / static_cast<long double>(lu(a, i, i)));
  }
}

void DyefadeMatrix::invert(DyefadeMatrix &out) const {
  if (rows != cols || data == nullptr) {
    out.copyFrom(DyefadeMatrix());
    return;
  }
  const std::int32_t n = rows;
  // Decomposing a copy leaves this matrix intact, and out is written last, so out may be this same
  // matrix.
  DyefadeMatrix work(*this);
  DyefadeMatrix ident(n, n);
  setIdentity(ident);
  std::unique_ptr<std::int32_t[]> index(new std::int32_t[static_cast<std::size_t>(n)]);
  if (luDecompose(work, index.get()) == kSingularMarker) {
    out.copyFrom(DyefadeMatrix());
    return;
  }
  // Solving against the transpose turns each unit row into a row of the
  // inverse.
  for (std::int32_t i = 0; i < n; ++i) luSolve(work, index.get(), &ident.at(i, 0));
  out.copyFrom(ident);
}
