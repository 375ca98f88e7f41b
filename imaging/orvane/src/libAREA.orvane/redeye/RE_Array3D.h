// Cells over three index ranges, the first varying fastest: the 32-bit
// L, S, T histogram of the skin segmentation (RE_Array3D) and the real
// cells of the trained colour tables (RE_RealArray3D).
#pragma once

#include <cstdint>

#include "RE_RowTable.h"

template <class Cell>
class RE_Array3DOf {
 public:
  RE_Array3DOf() { Clear(); }
  RE_Array3DOf(const RE_Array3DOf &) = delete;
  RE_Array3DOf &operator=(const RE_Array3DOf &other);
  ~RE_Array3DOf() { Release(); }

  // A new array over the bounds, or null.
  static RE_Array3DOf *Create(std::int32_t firstL, std::int32_t lastL, std::int32_t firstS, std::int32_t lastS,
                              std::int32_t firstT, std::int32_t lastT);
  // Sets the bounds and allocates; the result is in `status`.
  std::int32_t Init(std::int32_t firstL, std::int32_t lastL, std::int32_t firstS, std::int32_t lastS,
                    std::int32_t firstT, std::int32_t lastT);
  // Bounds set beforehand; a preset `cells` block is used unowned. 0, or -1
  // (status -1, record released).
  std::int32_t Allocate();
  void Release();
  void Zero();

  // Histogram operations of the colour segmentation.
  // Every interior cell becomes the 3 x 3 x 3 weighted sum (4 centre, 2
  // face, 1 edge, 0 corner neighbours) of the unsmoothed counts; nothing
  // changes when an axis has fewer than 3 bins. -1 when the copy of the
  // counts cannot be made, else 0.
  std::int32_t Smooth();
  // Interior cells of at least `threshold` whose 26 neighbours are all
  // strictly smaller, largest first, at most `limit` (and 1000) of them: a
  // table with rows L, S, T, value and columns 1..count; null when out of
  // memory.
  RE_RowTable<std::int32_t> *Find_Peaks(std::int32_t threshold, std::int32_t limit) const;
  // Every non-zero cell gets the number of its nearest peak (squared bin
  // distance, the larger peak on a tie), 0 beyond 300 or without peaks.
  void Assign_Peaks(const RE_RowTable<std::int32_t> &peaks);

  Cell *At(std::int32_t l, std::int32_t s, std::int32_t t) const { return cells + IndexOf(l, s, t); }
  std::int64_t IndexOf(std::int32_t l, std::int32_t s, std::int32_t t) const {
    return static_cast<std::int64_t>(t - firstT) * planeCells + static_cast<std::int64_t>(s - firstS) * countL +
           (l - firstL);
  }
  bool Contains(std::int32_t l, std::int32_t s, std::int32_t t) const {
    return cells != nullptr && l >= firstL && l <= lastL && s >= firstS && s <= lastS && t >= firstT && t <= lastT;
  }

  Cell *cells;
  std::int16_t firstL, lastL, firstS, lastS, firstT, lastT;
  std::int16_t countL, countS, countT;
  std::int32_t planeCells, cellCount;
  std::uint32_t bytes;
  std::int16_t owned;
  std::int32_t status;

 private:
  void Clear();
};

using RE_Array3D = RE_Array3DOf<std::int32_t>;
using RE_RealArray3D = RE_Array3DOf<double>;

extern template class RE_Array3DOf<std::int32_t>;
extern template class RE_Array3DOf<double>;
