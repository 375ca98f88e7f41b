/*
 * Mixes image channels, multiplies and inverts matrices through a shared body. apply dispatches on
 * the output's element type to mix, which checks every shape before it writes a pixel. multiply
 * gathers its result in a separate block, and inverse decomposes a deep copy, so neither uses its
 * operands as scratch space. Plain handle copies would not give that protection, because they
 * share elements.
 */
#include "IemMatrix.h"

#include <memory>
#include <type_traits>
#include <vector>

#include "IemError.h"
#include "IemTImage.h"
#include "iemElementConverters.h"
#include "iemArithmeticRules.h"
#include "iemFormat.h"
#include "iemPlaneDispatch.h"
#include "luDecompose.h"

namespace iem_matrix {

// Computes each output pixel as matrix times the vector of input channels. A 3x4 matrix therefore
// reads four input planes and fills three output planes.
template <class T>
void mix(const IemMatrix &m, const IemImage &inImage, IemImage &outImage) {
  const IemTImage<T> in(inImage);
  in.checkValid("IemMatrix::apply");
  const IemTImage<T> out(outImage);
  const std::int32_t rows = m.getRows(), cols = m.getCols();
  if (cols != in.getNumPlanes())
    throw IemError(IemErrDepthMismatch,
                   iemFormat("Input number of channels (%d) must equal matrix number of columns (%d)",
                             in.getNumPlanes(), cols),
                   "IemMatrix", __LINE__);
  if (rows != out.getNumPlanes())
    throw IemError(IemErrDepthMismatch,
                   iemFormat("Output number of channels (%d) must equal matrix number of rows (%d)",
                             out.getNumPlanes(), rows),
                   "IemMatrix", __LINE__);
  if (in.getRows() != out.getRows() || in.getCols() != out.getCols())
    throw IemError(IemErrDimensionMismatch,
                   iemFormat("in: %dx%d, out: %dx%d", in.getRows(), in.getCols(), out.getRows(), out.getCols()),
                   "IemMatrix", __LINE__);
  // Sized once for the whole image: one source pointer per column, one target pointer and one sum
  // per row.
  std::vector<const T *> sources(static_cast<std::size_t>(cols));
  std::vector<T *> targets(static_cast<std::size_t>(rows));
  std::vector<double> sums(static_cast<std::size_t>(rows));
  for (std::int32_t r = 0; r < in.getRows(); ++r) {
    // Row starts are fetched once per image row, so the pixel loop indexes plain pointers.
    for (std::int32_t i = 0; i < cols; ++i) sources[static_cast<std::size_t>(i)] = in.getTPlane(i).getRow(r);
    for (std::int32_t j = 0; j < rows; ++j) targets[static_cast<std::size_t>(j)] = out.getTPlane(j).getRow(r);
    for (std::int32_t c = 0; c < in.getCols(); ++c) {
      for (std::int32_t j = 0; j < rows; ++j) {
        const double *weights = m.getRow(j);
        double acc = 0.0;
        // With weights 0.5 and 0.25 and channel values 100 and 40, acc goes from 0 to 50 and then
        // to 60.
        for (std::int32_t i = 0; i < cols; ++i) acc = sources[static_cast<std::size_t>(i)][c] * weights[i] + acc;
        sums[static_cast<std::size_t>(j)] = acc;
      }
      // Storing waits for all sums because targets may alias sources. Swapping channels 10 and 20
      // in place gives 20 and 10; storing each sum at once would give 20 and 20.
      for (std::int32_t j = 0; j < rows; ++j) targets[static_cast<std::size_t>(j)][c] = iem_arithmetic::stored<T>(sums[static_cast<std::size_t>(j)]);
    }
  }
}

}  // namespace iem_matrix

IemMatrix::IemMatrix(std::int32_t rows, std::int32_t cols, const double *values)
    : body(new IemMatrixData(rows, cols, values)) {}

IemMatrix::IemMatrix(std::int32_t n) : body(new IemMatrixData(n, n)) {
  // The body starts with undefined elements, so the zeros must be written before the diagonal.
  body->fill(0.0);
  for (std::int32_t i = 0; i < n; ++i) body->getRow(i)[i] = 1.0;
}

IemMatrix::~IemMatrix() = default;

IemMatrix IemMatrix::clone() const { return IemMatrix(body->clone()); }

IemImage &IemMatrix::apply(const IemImage &in, IemImage &out) const {
  // Must precede the dispatch, since getType reads through the body.
  out.checkValid("IemMatrix::apply");
  iemDispatchOrThrow(
      out.getType(), "IemMatrix", __LINE__,
      [&](auto tag) { iem_matrix::mix<IemTagElement<decltype(tag)>>(*this, in, out); }, "IMAGE_DISPATCH");
  return out;
}

IemMatrix &IemMatrix::multiply(const IemMatrix &other, IemMatrix &out) const {
  const std::int32_t n = getRows();
  // Only equal square operands keep the sum inside all three.
  if (getCols() != n || other.getRows() != n || other.getCols() != n || out.getRows() != n || out.getCols() != n)
    throw IemError(IemErrDimensionMismatch,
                   iemFormat("this matrix: %dx%d, other matrix: %dx%d, out: %dx%d", getRows(), getCols(),
                             other.getRows(), other.getCols(), out.getRows(), out.getCols()),
                   "IemMatrix", __LINE__);
  // Into a block of its own first, so that out may be either operand.
  std::vector<double> product(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j) {
      double sum = 0.0;
      // Row i of other meets column j of this matrix, so the order of the operands matters.
      for (std::int32_t k = 0; k < n; ++k) sum += other.getRow(i)[k] * getRow(k)[j];
      // Row-major position: for n = 3, element (1, 2) lands at 1 * 3 + 2 = 5.
      product[static_cast<std::size_t>(i) * n + j] = sum;
    }
  for (std::int32_t i = 0; i < n; ++i)
    std::copy(product.begin() + static_cast<std::ptrdiff_t>(i) * n,
              product.begin() + static_cast<std::ptrdiff_t>(i + 1) * n, out.getRow(i));
  return out;
}

IemMatrix IemMatrix::inverse() const {
  if (getRows() != getCols())
    throw IemError(IemErrUnspecified, iemFormat("matrix is non-square (%dx%d)", getRows(), getCols()), "IemMatrix",
                   __LINE__);
  const std::int32_t n = getRows();
  // Starts as the identity; each row is passed to the back substitution and holds its result
  // afterwards.
  IemMatrix result(n);
  // A deep copy, because a copied handle would let the decomposition reach this matrix's elements.
  IemMatrix work = clone();
  // Keeps at least one entry even for an empty matrix.
  std::unique_ptr<std::int32_t[]> index(new std::int32_t[static_cast<std::size_t>(n > 0 ? n : 1)]);
  // Must run before the substitutions, which take both the decomposed matrix and the index it was
  // given.
  luDecompose(work, index.get());
  for (std::int32_t r = 0; r < n; ++r) luBackSubstitute(result.getRow(r), work, index.get());
  return result;
}
