#include "RE_Array3D.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace RE_Array3DFile {
bool fitsInt16(std::int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; }
}  // namespace RE_Array3DFile

template <class Cell>
void RE_Array3DOf<Cell>::Clear() {
  cells = nullptr;
  firstL = lastL = firstS = lastS = firstT = lastT = 0;
  countL = countS = countT = 0;
  planeCells = cellCount = 0;
  bytes = 0;
  owned = 0;
  status = 0;
}

template <class Cell>
RE_Array3DOf<Cell> *RE_Array3DOf<Cell>::Create(std::int32_t fl, std::int32_t ll, std::int32_t fs, std::int32_t ls,
                                               std::int32_t ft, std::int32_t lt) {
  auto *array = new (std::nothrow) RE_Array3DOf;
  if (array != nullptr && array->Init(fl, ll, fs, ls, ft, lt) != 0) {
    delete array;
    return nullptr;
  }
  return array;
}

template <class Cell>
std::int32_t RE_Array3DOf<Cell>::Init(std::int32_t fl, std::int32_t ll, std::int32_t fs, std::int32_t ls,
                                      std::int32_t ft, std::int32_t lt) {
  using RE_Array3DFile::fitsInt16;
  Release();
  if (!fitsInt16(fl) || !fitsInt16(ll) || !fitsInt16(fs) || !fitsInt16(ls) || !fitsInt16(ft) || !fitsInt16(lt)) {
    status = -1;
    return -1;
  }
  firstL = static_cast<std::int16_t>(fl), lastL = static_cast<std::int16_t>(ll);
  firstS = static_cast<std::int16_t>(fs), lastS = static_cast<std::int16_t>(ls);
  firstT = static_cast<std::int16_t>(ft), lastT = static_cast<std::int16_t>(lt);
  return Allocate();
}

template <class Cell>
std::int32_t RE_Array3DOf<Cell>::Allocate() {
  const std::int32_t cl = lastL - firstL + 1, cs = lastS - firstS + 1, ct = lastT - firstT + 1;
  const std::int64_t total = static_cast<std::int64_t>(cl) * cs * ct;
  // Empty or reversed ranges, and arrays beyond the 32-bit counts, are
  // refused rather than sized by a wrapped product.
  if (cl <= 0 || cs <= 0 || ct <= 0 || cl > INT16_MAX || cs > INT16_MAX || ct > INT16_MAX ||
      total * static_cast<std::int64_t>(sizeof(Cell)) > INT32_MAX) {
    Release();
    status = -1;
    return -1;
  }
  countL = static_cast<std::int16_t>(cl), countS = static_cast<std::int16_t>(cs), countT = static_cast<std::int16_t>(ct);
  planeCells = cl * cs;
  cellCount = static_cast<std::int32_t>(total);
  bytes = static_cast<std::uint32_t>(total) * sizeof(Cell);
  if (cells != nullptr) {
    owned = 0;
  } else {
    cells = new (std::nothrow) Cell[static_cast<std::size_t>(total)]();
    if (cells == nullptr) {
      Release();
      status = -1;
      return -1;
    }
    owned = 1;
  }
  status = 0;
  return 0;
}

template <class Cell>
void RE_Array3DOf<Cell>::Release() {
  if (owned != 0) delete[] cells;
  Clear();
}

template <class Cell>
void RE_Array3DOf<Cell>::Zero() {
  if (cells != nullptr) std::fill(cells, cells + cellCount, Cell());
}

template <class Cell>
RE_Array3DOf<Cell> &RE_Array3DOf<Cell>::operator=(const RE_Array3DOf &other) {
  if (this == &other) return *this;
  Release();
  firstL = other.firstL, lastL = other.lastL;
  firstS = other.firstS, lastS = other.lastS;
  firstT = other.firstT, lastT = other.lastT;
  if (Allocate() == 0 && other.cells != nullptr && other.bytes == bytes) std::memcpy(cells, other.cells, bytes);
  return *this;
}

template class RE_Array3DOf<std::int32_t>;
template class RE_Array3DOf<double>;
