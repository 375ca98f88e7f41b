/*
 * Stores matrix elements in one row-major array and converts between that array, doubles and a
 * bracketed text form. Storage is replaced only when the element count changes, and values
 * arriving as doubles pass through set, which decides how they become T. The text reader takes the
 * shape first, checks it, sizes the matrix, and then counts the values against the shape. Its
 * refusals go through one helper that marks the stream bad before throwing.
 */
#include "ImaMatrix.h"

#include <cmath>
#include <string>
#include <type_traits>

#include "ImaDataType.h"
#include "ImaError.h"

namespace ima_matrix {

const char *const kImaMatrixFile = "ImaMatrix";

// A text may not make a matrix larger than this: far beyond any colour
// matrix, and small enough that a few characters cannot exhaust memory.
constexpr std::int64_t kMostElementsFromText = 65536;

[[noreturn]] void refuse(std::istream &stream, const std::string &message, std::int32_t line) {
  stream.clear(std::ios::badbit);
  throw ImaError(13, message, kImaMatrixFile, line);
}

char nonBlank(std::istream &stream) {
  char c = 0;
  stream >> c;
  return c;
}

}  // namespace ima_matrix

ImaMatrixBase::~ImaMatrixBase() = default;

// The data initializer reads size, so size must stay declared before data in the class. A count of
// zero leaves data null.
template <class T>
ImaMatrix<T>::ImaMatrix(std::int32_t rows_, std::int32_t columns_)
    : rows(rows_), columns(columns_), size(rows_ * columns_), data(size > 0 ? new T[size] : nullptr) {}

// Only the start of the list is passed on, so it must hold at least rows x columns values; extra
// ones are ignored.
template <class T>
ImaMatrix<T>::ImaMatrix(std::int32_t rows_, std::int32_t columns_, std::initializer_list<double> values)
    : ImaMatrix(rows_, columns_, values.begin()) {}

template <class T>
ImaMatrix<T>::ImaMatrix(std::int32_t rows_, std::int32_t columns_, const double *values) : ImaMatrix(rows_, columns_) {
  for (std::int32_t i = 0; i < size; ++i) set(i, values[i]);
}

template <class T>
ImaMatrix<T>::ImaMatrix(const ImaMatrix &other) : ImaMatrix(other.rows, other.columns) {
  for (std::int32_t i = 0; i < size; ++i) data[i] = other.data[i];
}

template <class T>
ImaMatrix<T> &ImaMatrix<T>::operator=(const ImaMatrix &other) {
  if (this != &other) assign(other);
  return *this;
}

template <class T>
ImaMatrix<T>::~ImaMatrix() {
  delete[] data;
}

template <class T>
void ImaMatrix<T>::set(std::int32_t index, double value) {
  // The detour through a 64-bit integer keeps the conversion defined for values outside T: 300.7
  // becomes 300, then 44. A NaN fails the comparison and gives 0.
  if constexpr (std::is_same_v<T, double>) {
    data[index] = value;
  } else {
    const double t = std::trunc(value);
    // Beyond 64 bits (or not a number) there are no low bits to keep.
    data[index] = std::fabs(t) < 9.2e18 ? static_cast<T>(static_cast<std::int64_t>(t) & 0xff) : T(0);
  }
}

template <class T>
void ImaMatrix<T>::resize(std::int32_t newRows, std::int32_t newColumns) {
  const std::int32_t newSize = newRows * newColumns;
  // The shape changes even when the storage stays, so it is set before the early return. Pointers
  // from elements() survive only that return.
  rows = newRows;
  columns = newColumns;
  if (newSize == size) return;
  delete[] data;
  size = newSize;
  data = size > 0 ? new T[size] : nullptr;
}

template <class T>
void ImaMatrix<T>::assign(const ImaMatrixBase &source) {
  resize(source.numRows(), source.numColumns());
  for (std::int32_t i = 0; i < size; ++i) set(i, source.get(i));
}

std::ostream &operator<<(std::ostream &stream, const ImaMatrix<double> &matrix) {
  stream << "ImaMatrix<" << ImaDataType(ImaDataType::Double).name() << ">[";
  if (matrix.size != 0) {
    stream << matrix.rows << "," << matrix.columns << ":";
    for (std::int32_t i = 0; i < matrix.size; ++i) {
      // A new row starts at each multiple of columns: with 3 columns, the separator before element
      // 3 is ";". Digits follow the stream's precision, which limits how exactly a matrix reads
      // back.
      if (i != 0) stream << (i % matrix.columns == 0 ? ";" : ",");
      stream << matrix.data[i];
    }
  }
  return stream << "]";
}

std::istream &operator>>(std::istream &stream, ImaMatrix<double> &matrix) {
  using namespace ima_matrix;
  stream.ignore(255, '[');
  if (stream.peek() == ']') {
    stream.get();
    matrix.resize(0, 0);
    return stream;
  }
  std::int32_t rows = 0, columns = 0;
  stream >> rows;
  nonBlank(stream);
  stream >> columns;
  const char terminator = nonBlank(stream);
  if (rows < 0 || columns < 0) refuse(stream, "Rows and columns must be positive values.", 264);
  // The product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32 bits and pass the
  // limit.
  const std::int64_t n = static_cast<std::int64_t>(rows) * columns;
  if (n > kMostElementsFromText)
    refuse(stream, "A matrix of " + std::to_string(rows) + "x" + std::to_string(columns) + " values is too large.",
           __LINE__);
  matrix.resize(rows, columns);
  if (terminator == ']') {
    if (n != 0) refuse(stream, "Was expecting a matrix with " + std::to_string(n) + " values.", 274);
    return stream;
  }
  std::int64_t count = 0;
  for (;;) {
    double value = 0;
    if (!(stream >> value)) break;
    // Surplus values are counted but not stored, so a long list cannot write past the array and
    // still fails the count check. For "[2,2:1,2;3,4]" the loop ends at "]" with count 4. Both
    // separators read alike; the header alone fixes the rows.
    if (count < n) matrix.data[count] = value;
    ++count;
    const char separator = nonBlank(stream);
    if (separator != ',' && separator != ';') break;
  }
  if (count != n) refuse(stream, "Was expecting a matrix with " + std::to_string(n) + " values.", 291);
  return stream;
}

// The member definitions are visible only here, so another element type needs an instantiation
// here.
template class ImaMatrix<double>;
template class ImaMatrix<unsigned char>;
