/*
 * Manages the element block of a plane and the table of row pointers into it. Allocation and
 * release go through allocate and freeData, and rowTable[0] doubles as the address of the whole
 * block. A null table means the elements were dropped, and the sizes are then 0. Fill and
 * duplicate treat the block as one run, which relies on rows following each other without gaps.
 */
#include "IemTPlaneData.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "DroskPlatform.h"
#include "droskFormat.h"

namespace iem_t_plane_data {

std::size_t elementCount(std::int32_t rows, std::int32_t cols) {
  // Sizes are widened before multiplying: 50000 x 50000 is 2,500,000,000, too large for a 32-bit
  // signed integer.
  if (rows < 0 || cols < 0) throw std::bad_array_new_length();
  return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
}

}  // namespace iem_t_plane_data

template <class T>
IemTPlaneData<T>::IemTPlaneData(std::int32_t rows_, std::int32_t cols_, T *block, bool owns_)
    : IemPlaneData(IemElement<T>::type, rows_, cols_) {
  // Must be set before allocate, and a block made here is owned even if the caller passed false.
  owns = block == nullptr || owns_;
  allocate(block);
}

template <class T>
IemTPlaneData<T>::~IemTPlaneData() {
  freeData();
}

template <class T>
void IemTPlaneData<T>::allocate(T *block) {
  const std::size_t count = iem_t_plane_data::elementCount(rows, cols);
  // At least one slot is made, so a plane of 0 rows still has a place to keep its block for
  // freeData.
  std::unique_ptr<T *[]> table(new T *[rows > 0 ? rows : 1]);
  table[0] = block != nullptr ? block : new T[count];
  // With 4 columns, row r starts 4 * r elements into the block.
  for (std::int32_t r = 1; r < rows; ++r) table[r] = table[r - 1] + cols;
  rowTable = table.release();
}

template <class T>
void IemTPlaneData<T>::freeData() {
  // Makes a repeated call harmless, such as the destructor's after an explicit freeData.
  if (rowTable == nullptr) return;
  if (owns) delete[] rowTable[0];
  delete[] rowTable;
  rowTable = nullptr;
  rows = 0;
  cols = 0;
}

template <class T>
void IemTPlaneData<T>::reallocate(std::int32_t rows_, std::int32_t cols_) {
  freeData();
  // Called only for its throw: negative sizes are refused while rows and cols are still 0 from
  // freeData.
  iem_t_plane_data::elementCount(rows_, cols_);
  rows = rows_;
  cols = cols_;
  owns = true;
  try {
    allocate(nullptr);
  } catch (...) {
    // The row table is still null here, so zero sizes keep isValid false.
    rows = 0;
    cols = 0;
    throw;
  }
}

template <class T>
void IemTPlaneData<T>::fill(double value) {
  if (rowTable == nullptr) return;
  const T element = iemStoreElement<T>(value);
  T *data = rowTable[0];
  const std::size_t count = iem_t_plane_data::elementCount(rows, cols);
  for (std::size_t i = 0; i < count; ++i) data[i] = element;
}

template <class T>
double IemTPlaneData<T>::getValue(std::int32_t row, std::int32_t col) const {
  return static_cast<double>(rowTable[row][col]);
}

template <class T>
void IemTPlaneData<T>::setValue(std::int32_t row, std::int32_t col, double value) {
  rowTable[row][col] = iemStoreElement<T>(value);
}

template <class T>
IemTPlaneData<T> *IemTPlaneData<T>::duplicate() const {
  auto *copy = new IemTPlaneData<T>(rows, cols, nullptr, true);
  const std::size_t count = iem_t_plane_data::elementCount(rows, cols);
  // A count of 0 skips the copy, because the source's row table may be null after freeData.
  if (count != 0) std::memcpy(copy->rowTable[0], rowTable[0], count * sizeof(T));
  return copy;
}

template <class T>
void IemTPlaneData<T>::print() const {
  std::string text = droskFormat("scanLines=((%s**)0x%08lx) {", type->getName(),
                                 static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(rowTable)));
  const std::int32_t shown = rows < 3 ? rows : 3;
  for (std::int32_t r = 0; r < shown; ++r)
    text += droskFormat("0x%08lx,", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(rowTable[r])));
  drosk_platform::writeStandardOutput(text + "...}\n{\n");
}

template class IemTPlaneData<unsigned char>;
template class IemTPlaneData<short>;
template class IemTPlaneData<float>;
