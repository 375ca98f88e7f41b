// The coefficient matrices of the matrix operations: a row-major array of
// rows x columns elements of T, read and written as doubles. The program
// uses double coefficients and their unsigned 8-bit form.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <istream>
#include <ostream>

class ImaMatrixBase {
 public:
  virtual double get(std::int32_t row, std::int32_t column) const = 0;
  virtual double get(std::int32_t index) const = 0;
  virtual void set(std::int32_t row, std::int32_t column, double value) = 0;
  virtual void set(std::int32_t index, double value) = 0;
  virtual void resize(std::int32_t rows, std::int32_t columns) = 0;
  virtual ~ImaMatrixBase();

  virtual std::int32_t numRows() const = 0;
  virtual std::int32_t numColumns() const = 0;
};

template <class T>
class ImaMatrix : public ImaMatrixBase {
 public:
  // Elements left unset (every user sets them before reading).
  ImaMatrix(std::int32_t rows = 0, std::int32_t columns = 0);
  // The first rows x columns values of the list, converted as set does.
  ImaMatrix(std::int32_t rows, std::int32_t columns, std::initializer_list<double> values);
  ImaMatrix(std::int32_t rows, std::int32_t columns, const double *values);
  ImaMatrix(const ImaMatrix &other);
  ImaMatrix &operator=(const ImaMatrix &other);
  ~ImaMatrix() override;

  // No bounds check: callers stay inside the shape.
  double get(std::int32_t row, std::int32_t column) const override { return data[row * columns + column]; }
  double get(std::int32_t index) const override { return data[index]; }
  // Unsigned 8-bit elements keep the low byte of the value truncated
  // toward zero (2.9 gives 2, -1 gives 255, 256 gives 0).
  void set(std::int32_t row, std::int32_t column, double value) override { set(row * columns + column, value); }
  void set(std::int32_t index, double value) override;
  // Keeps the elements when the element count stays (a 2x3 matrix becomes
  // 3x2 with the same six values in order); otherwise new unset ones.
  void resize(std::int32_t rows, std::int32_t columns) override;
  // The source's shape and every value through set.
  void assign(const ImaMatrixBase &source);

  std::int32_t numRows() const override { return rows; }
  std::int32_t numColumns() const override { return columns; }
  const T *elements() const { return data; }

  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::int32_t size = 0;
  T *data = nullptr;
};

// "ImaMatrix<double>[rows,columns:e,e;e,e]", rows separated by ";"; a
// matrix without elements as "ImaMatrix<double>[]".
std::ostream &operator<<(std::ostream &stream, const ImaMatrix<double> &matrix);
// The text form back; ImaError 13 (the stream marked bad) for a negative
// count, a shape of more elements than any matrix of the library has, or
// a number of values that does not match the shape.
std::istream &operator>>(std::istream &stream, ImaMatrix<double> &matrix);

extern template class ImaMatrix<double>;
extern template class ImaMatrix<unsigned char>;
