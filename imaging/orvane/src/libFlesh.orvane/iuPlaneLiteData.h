// The shared body of a light plane: a block of rows x cols samples (left
// uninitialised) and a table of row pointers into it, under an atomic
// reference count that the handles (iuPlaneLite) hold.
#pragma once

#include <cstdint>
#include <new>

#include "DroskMutex.h"
#include "DroskRefCount.h"

template <class T>
class iuPlaneLiteData : public DroskRefCount<DroskMutex> {
 public:
  // Throws std::bad_alloc for negative sizes or a block that cannot be had;
  // nothing is kept then.
  iuPlaneLiteData(std::int32_t rows_, std::int32_t cols_) : rows(rows_), cols(cols_) {
    if (rows < 0 || cols < 0) throw std::bad_alloc();
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    block = new T[count == 0 ? 1 : count];
    try {
      rowTable = new T *[rows == 0 ? 1 : rows];
    } catch (...) {
      delete[] block;
      throw;
    }
    for (std::int32_t r = 0; r < rows; ++r) rowTable[r] = block + static_cast<std::size_t>(r) * cols;
  }
  iuPlaneLiteData(const iuPlaneLiteData &) = delete;
  iuPlaneLiteData &operator=(const iuPlaneLiteData &) = delete;
  virtual ~iuPlaneLiteData() {
    delete[] rowTable;
    delete[] block;
  }

  std::int32_t rows;
  std::int32_t cols;
  T **rowTable = nullptr;

 private:
  T *block = nullptr;
};
