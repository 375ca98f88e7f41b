// 16-bit signed values over columns firstX..lastX and rows firstY..lastY,
// row after row: the weights of a sliding-window sum.
#pragma once

#include <cstdint>

class RE_Grid16 {
 public:
  RE_Grid16() { Clear(); }
  // Allocates at once; the result is in `status`.
  RE_Grid16(std::int32_t firstX, std::int32_t lastX, std::int32_t firstY, std::int32_t lastY);
  RE_Grid16(const RE_Grid16 &) = delete;
  RE_Grid16 &operator=(const RE_Grid16 &) = delete;
  ~RE_Grid16() { Release(); }

  // Bounds set beforehand; a preset `cells` block is used unowned. Status
  // -1 when out of memory or the bounds are reversed.
  void Allocate();
  void Release();
  double Sum() const;

  std::int16_t &At(std::int32_t x, std::int32_t y) const {
    return cells[static_cast<std::int64_t>(y - firstY) * columnCount + (x - firstX)];
  }

  std::int16_t *cells;
  std::int16_t *lastCell;
  std::int16_t firstX, lastX, firstY, lastY, columnCount, rowCount;
  std::uint8_t owned;
  std::int32_t cellCount;
  std::int32_t bytes;
  std::int32_t status;

 private:
  void Clear();
};
