/*
 * Holds a three-dimensional block of cells with inclusive, freely based index ranges, and finds
 * peaks in it. Init checks the ranges and Allocate sizes the block; a failure leaves the array
 * empty with status -1. For clustering, Smooth evens out the counts, Find_Peaks lists the local
 * maxima, and Assign_Peaks then overwrites the counts with peak numbers, so it has to come last.
 */
#include "RE_Array3D.h"

#include "reCellBlock.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <cstring>
#include <new>

namespace RE_Array3DFile {
bool fitsInt16(std::int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

// Clamping comes before the cast because converting an out-of-range double to an integer type is
// undefined. Floating-point cells are passed on unclamped.
template <class Cell>
Cell saturated(double v) {
  if constexpr (std::is_integral_v<Cell>)
    return static_cast<Cell>(std::clamp<double>(v, std::numeric_limits<Cell>::min(), std::numeric_limits<Cell>::max()));
  else
    return static_cast<Cell>(v);
}
}  // namespace RE_Array3DFile

// Only forgets the block and does not free it; Release is the call that frees.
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

// Null stands for both lack of memory and refused ranges. The caller deletes the result.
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
  // The old block goes first, so its contents are lost even when the new ranges are refused.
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
  // Both ends count: a range from -2 to 3 has 6 cells.
  const std::int32_t cl = lastL - firstL + 1, cs = lastS - firstS + 1, ct = lastT - firstT + 1;
  const std::int64_t total = static_cast<std::int64_t>(cl) * cs * ct;
  // Empty or reversed ranges, and arrays beyond the 32-bit counts, are
  // refused rather than sized by a wrapped product.
  if (cl <= 0 || cs <= 0 || ct <= 0 || cl > INT16_MAX || cs > INT16_MAX || ct > INT16_MAX ||
      total * static_cast<std::int64_t>(sizeof(Cell)) > INT32_MAX) {
    // Release resets status to 0 through Clear, so the error has to be stored after it.
    Release();
    status = -1;
    return -1;
  }
  countL = static_cast<std::int16_t>(cl), countS = static_cast<std::int16_t>(cs), countT = static_cast<std::int16_t>(ct);
  planeCells = cl * cs;
  cellCount = static_cast<std::int32_t>(total);
  bytes = static_cast<std::uint32_t>(total) * sizeof(Cell);
  if (!reTakeCellBlock(cells, static_cast<std::size_t>(total), owned)) {
    Release();
    status = -1;
    return -1;
  }
  status = 0;
  return 0;
}

template <class Cell>
void RE_Array3DOf<Cell>::Release() {
  reFreeCellBlock(cells, owned);
  Clear();
}

template <class Cell>
void RE_Array3DOf<Cell>::Zero() {
  if (cells != nullptr) std::fill(cells, cells + cellCount, Cell());
}

// The old contents are dropped before the new block is requested. When that request fails the
// array ends up empty, and status is the only sign of it.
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

template <class Cell>
std::int32_t RE_Array3DOf<Cell>::Smooth() {
  // An axis shorter than 3 has no inner cells, so there is nothing to smooth and this counts as
  // success.
  if (cells == nullptr || countL < 3 || countS < 3 || countT < 3) return 0;
  // Neighbours are read from a copy, as cells already smoothed would otherwise feed into the later
  // ones.
  Cell *copy = new (std::nothrow) Cell[static_cast<std::size_t>(cellCount)];
  if (copy == nullptr) return -1;
  std::copy(cells, cells + cellCount, copy);
  // l runs fastest, then s, then t, so a step in s skips one row of countL cells and a step in t
  // one whole plane.
  const std::int64_t strideS = countL, strideT = planeCells;
  // The outermost layer lacks some neighbours and keeps its old values.
  for (std::int32_t t = 1; t + 1 < countT; ++t)
    for (std::int32_t s = 1; s + 1 < countS; ++s)
      for (std::int32_t l = 1; l + 1 < countL; ++l) {
        const std::int64_t at = t * strideT + s * strideS + l;
        // Summed wide and kept within the cell type, so that a histogram of
        // a very large picture saturates instead of wrapping.
        double sum = 4.0 * copy[at];
        for (std::int32_t dt = -1; dt <= 1; ++dt)
          for (std::int32_t ds = -1; ds <= 1; ++ds)
            for (std::int32_t dl = -1; dl <= 1; ++dl) {
              // Counts the axes on which the neighbour differs. The centre weighs 4, the 6 face
              // neighbours 2, the 12 edge neighbours 1 and the 8 corners nothing. The weights add
              // up to 28 and are not divided out, so an even area of 10 becomes 280; a threshold
              // for smoothed cells has to allow for that.
              const std::int32_t away = (dt != 0) + (ds != 0) + (dl != 0);
              if (away == 0 || away == 3) continue;
              sum += (away == 1 ? 2.0 : 1.0) * copy[at + dt * strideT + ds * strideS + dl];
            }
        cells[at] = RE_Array3DFile::saturated<Cell>(sum);
      }
  delete[] copy;
  return 0;
}

// Returns a table the caller owns, with one peak per column: l, s, t and the cell value in rows 1
// to 4. Null means that a table could not be made.
template <class Cell>
RE_RowTable<std::int32_t> *RE_Array3DOf<Cell>::Find_Peaks(std::int32_t threshold, std::int32_t limit) const {
  constexpr std::int32_t kMostPeaks = 1000;
  auto *found = RE_RowTable<std::int32_t>::Create(1, kMostPeaks, 4);
  if (found == nullptr) return nullptr;
  std::int32_t count = 0;
  const std::int64_t strideS = countL, strideT = planeCells;
  for (std::int32_t t = 1; cells != nullptr && t + 1 < countT && count < kMostPeaks; ++t)
    for (std::int32_t s = 1; s + 1 < countS && count < kMostPeaks; ++s)
      for (std::int32_t l = 1; l + 1 < countL && count < kMostPeaks; ++l) {
        const std::int64_t at = t * strideT + s * strideS + l;
        const Cell value = cells[at];
        if (value < threshold) continue;
        // A peak must be strictly greater than all 26 neighbours, so two equal cells side by side
        // rule each other out.
        bool peak = true;
        for (std::int32_t dt = -1; dt <= 1 && peak; ++dt)
          for (std::int32_t ds = -1; ds <= 1 && peak; ++ds)
            for (std::int32_t dl = -1; dl <= 1 && peak; ++dl)
              if ((dt != 0 || ds != 0 || dl != 0) && !(cells[at + dt * strideT + ds * strideS + dl] < value))
                peak = false;
        if (!peak) continue;
        ++count;
        // Adding the first index turns the 0-based loop position into the array's own coordinates,
        // which Assign_Peaks compares with.
        found->At(1, count) = firstL + l;
        found->At(2, count) = firstS + s;
        found->At(3, count) = firstT + t;
        found->At(4, count) = static_cast<std::int32_t>(value);
      }
  // Largest first by the exchange order of the row table, over the peaks
  // found only; the first `kept` of them stay.
  const std::int32_t kept = std::max<std::int32_t>(0, std::min({count, limit, kMostPeaks}));
  RE_RowTable<std::int32_t> *peaks = nullptr;
  // Sized to the peaks found, so the unused columns of the larger table stay out of the sort.
  RE_RowTable<std::int32_t> ordered(1, count, 4);
  if (ordered.status == 0) {
    for (std::int32_t c = 1; c <= count; ++c)
      for (std::int32_t r = 1; r <= 4; ++r) ordered.At(r, c) = found->At(r, c);
    ordered.Sort_By_Row(4);
    peaks = RE_RowTable<std::int32_t>::Create(1, kept, 4);
    if (peaks != nullptr)
      for (std::int32_t c = 1; c <= kept; ++c)
        for (std::int32_t r = 1; r <= 4; ++r) peaks->At(r, c) = ordered.At(r, c);
  }
  delete found;
  return peaks;
}

// Each nonzero cell is replaced by the 1-based column number of its nearest peak, or by 0 when
// none is near enough. Cells that were zero stay zero.
template <class Cell>
void RE_Array3DOf<Cell>::Assign_Peaks(const RE_RowTable<std::int32_t> &peaks) {
  if (cells == nullptr) return;
  const std::int32_t count = peaks.cells != nullptr ? peaks.upper - peaks.lower + 1 : 0;
  // The squared distance between opposite corners serves as the start value for the search; a peak
  // must be nearer than that to be chosen.
  const std::int64_t diagonal = std::int64_t(countL - 1) * (countL - 1) + std::int64_t(countS - 1) * (countS - 1) +
                                std::int64_t(countT - 1) * (countT - 1);
  for (std::int32_t t = firstT; t <= lastT; ++t)
    for (std::int32_t s = firstS; s <= lastS; ++s)
      for (std::int32_t l = firstL; l <= lastL; ++l) {
        Cell &cell = *At(l, s, t);
        if (cell == 0) continue;
        std::int64_t best = diagonal;
        std::int32_t number = 0;
        for (std::int32_t q = 1; q <= count; ++q) {
          const std::int64_t dl = l - peaks.At(1, q), ds = s - peaks.At(2, q), dt = t - peaks.At(3, q);
          const std::int64_t distance = dl * dl + ds * ds + dt * dt;
          // On equal distances the earlier column wins, which in a table from Find_Peaks is the
          // one sorted first.
          if (distance < best) {
            best = distance;
            number = q;
          }
        }
        // The limit is a squared distance, about 17.3 steps. An offset of 10, 10, 10 gives exactly
        // 300 and is still assigned, while 17, 3, 2 gives 302 and becomes 0.
        cell = static_cast<Cell>(best > 300 ? 0 : number);
      }
}

template class RE_Array3DOf<std::int32_t>;
template class RE_Array3DOf<double>;
