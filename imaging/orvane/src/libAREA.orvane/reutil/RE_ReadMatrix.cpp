/*
 * Reads the four bounds and the values of a matrix from text, then allocates the target and copies
 * the values in. The target is released first and takes its bounds only after all the text has
 * parsed, so each failure leaves it released.
 */
#include "RE_ReadMatrix.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "RE_TextTokens.h"

namespace RE_ReadMatrixFile {

bool readIndex(std::istream &in, std::int32_t &index) {
  return RE_ReadInteger(in, index) && index >= std::numeric_limits<std::int16_t>::min() &&
         index <= std::numeric_limits<std::int16_t>::max();
}

// The matrix counts its rows and columns in 16 bits as well.
bool fitsCount(std::int32_t first, std::int32_t last) {
  // The range 0..32767 is refused although both ends fit 16 bits, because its count is 32768.
  return last >= first && last - first + 1 <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace RE_ReadMatrixFile

bool RE_ReadMatrix(std::istream &in, RE_Matrix<double> &m) {
  m.Release();
  std::int32_t firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
  if (!RE_ReadMatrixFile::readIndex(in, firstCol) || !RE_ReadMatrixFile::readIndex(in, lastCol) ||
      !RE_ReadMatrixFile::readIndex(in, firstRow) || !RE_ReadMatrixFile::readIndex(in, lastRow) ||
      !RE_ReadMatrixFile::fitsCount(firstCol, lastCol) || !RE_ReadMatrixFile::fitsCount(firstRow, lastRow))
    return false;
  const std::uint64_t count =
      static_cast<std::uint64_t>(lastCol - firstCol + 1) * static_cast<std::uint64_t>(lastRow - firstRow + 1);
  std::vector<double> values;
  if (!RE_ReadReals(in, count, values)) return false;
  // The casts lose nothing, as readIndex has held each bound to 16 bits. Allocate takes no size,
  // so the bounds are set before it.
  m.firstCol = static_cast<std::int16_t>(firstCol);
  m.lastCol = static_cast<std::int16_t>(lastCol);
  m.firstRow = static_cast<std::int16_t>(firstRow);
  m.lastRow = static_cast<std::int16_t>(lastRow);
  m.Allocate();
  if (m.status != 0) {
    m.Release();
    return false;
  }
  // The values keep the order of the text, row by row.
  std::copy(values.begin(), values.end(), m.cells);
  return true;
}
