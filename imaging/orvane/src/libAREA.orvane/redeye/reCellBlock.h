// The cell block of a red-eye work array: a block preset by the caller is
// used and never freed; otherwise the array allocates a zeroed one and owns
// it.
#pragma once

#include <cstddef>
#include <new>

// False when a block was needed and could not be allocated.
template <class Cell, class Flag>
bool reTakeCellBlock(Cell *&cells, std::size_t count, Flag &owned) {
  if (cells != nullptr) {
    owned = 0;
    return true;
  }
  cells = new (std::nothrow) Cell[count > 0 ? count : 1]();
  if (cells == nullptr) return false;
  owned = 1;
  return true;
}

template <class Cell, class Flag>
void reFreeCellBlock(Cell *&cells, Flag &owned) {
  if (owned != 0) delete[] cells;
  cells = nullptr;
  owned = 0;
}
