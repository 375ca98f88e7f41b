/*
 * Builds matrices over 16-bit column and row ranges, either zero-filled or from a text stream. The
 * reader checks all four bounds before it sizes anything and gathers the values apart, so the
 * members change only once everything has arrived.
 */
#include "RE_Matrix.h"

#include <limits>

#include "RE_TextTokens.h"

namespace RE_MatrixFile {

bool readIndex(std::istream &in, std::int16_t &index) {
  std::int32_t value = 0;
  // Parsed in 32 bits first, so a word such as 40000 is refused instead of being wrapped by the
  // cast.
  if (!RE_ReadInteger(in, value) || value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max())
    return false;
  index = static_cast<std::int16_t>(value);
  return true;
}

}  // namespace RE_MatrixFile

RE_Matrix::RE_Matrix(std::int16_t firstColumn, std::int16_t lastColumn, std::int16_t firstRow, std::int16_t lastRow)
    : firstColumn_(firstColumn), lastColumn_(lastColumn), firstRow_(firstRow), lastRow_(lastRow) {
  // The differences are formed in int, so even -32768..32767 gives 65536 columns without overflow.
  if (lastColumn >= firstColumn && lastRow >= firstRow)
    values_.assign(static_cast<std::size_t>(lastColumn - firstColumn + 1) * static_cast<std::size_t>(lastRow - firstRow + 1),
                   0.0);
}

bool RE_Matrix::read(std::istream &in) {
  *this = RE_Matrix();
  std::int16_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
  if (!RE_MatrixFile::readIndex(in, firstColumn) || !RE_MatrixFile::readIndex(in, lastColumn) ||
      !RE_MatrixFile::readIndex(in, firstRow) || !RE_MatrixFile::readIndex(in, lastRow) || lastColumn < firstColumn ||
      lastRow < firstRow)
    return false;
  // Columns 1..3 and rows 0..1 ask for 3 * 2 = 6 values.
  const std::size_t count =
      static_cast<std::size_t>(lastColumn - firstColumn + 1) * static_cast<std::size_t>(lastRow - firstRow + 1);
  std::vector<double> values;
  if (!RE_ReadReals(in, count, values)) return false;
  firstColumn_ = firstColumn;
  lastColumn_ = lastColumn;
  firstRow_ = firstRow;
  lastRow_ = lastRow;
  values_ = std::move(values);
  return true;
}
