// A table over every signed 16-bit value that limits it to a range, so
// that clipping an image, or shifting its channels while clipping, needs
// no range test: values up to 0 give `low`, 1 to `high` themselves, above
// `high` give `high`. The engine's common table is (12, 0, 4095). Only
// read after construction, so one table serves every thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "OrvImageData.h"

template <class T>
class ClipLut {
 public:
  static constexpr std::int32_t kEntries = 65536;

  // No table for more than 16 bits or a negative low, nor when there is
  // no memory for one; construction itself never fails.
  ClipLut(std::uint32_t bits, T low, T high) {
    if (bits > 16 || low < 0) return;
    block.reset(new (std::nothrow) T[kEntries]);
    if (!block) return;
    middle = block.get() + kEntries / 2;
    for (std::int32_t i = -kEntries / 2; i < kEntries / 2; ++i)
      middle[i] = i <= 0 ? low : (i <= high ? static_cast<T>(i) : high);
  }
  ClipLut(const ClipLut &) = delete;
  ClipLut &operator=(const ClipLut &) = delete;
  virtual ~ClipLut() = default;

  bool isValid() const { return middle != nullptr; }
  // The entry of `index` taken as a signed 16-bit value; only on a valid
  // table.
  T at(std::int32_t index) const { return middle[static_cast<std::int16_t>(index)]; }

  // Bands 0, 1 and 2 of the image through the table in place, whatever its
  // band count: 0, or -1 without a table (the image is then untouched).
  short clip(OrvImageData &image) const {
    if (!isValid()) return -1;
    std::ptrdiff_t line = 0, pixel = 0;
    image.getIncrements(line, pixel);
    for (std::int32_t band = 0; band < 3; ++band) {
      orvPixel_t *start = nullptr;
      image.getPixelAddress(0, 0, band, start);
      if (start == nullptr) continue;  // an empty image or a band it lacks
      for (std::int32_t y = 0; y < image.height; ++y) {
        orvPixel_t *sample = start + y * line;
        for (std::int32_t x = 0; x < image.width; ++x, sample += pixel) *sample = middle[*sample];
      }
    }
    return 0;
  }

  // Three new arrays of `count` entries: array k at i holds the table at
  // offset k + i, clamped to the table's index range (the ends hold `low`
  // and `high`, so a clamped index reads what the unbounded table would).
  // 0; -1 without a table or for a negative count; -2 when memory runs out.
  // On failure every output is null and nothing is left allocated. The
  // caller frees the arrays with delete[].
  short getShiftedLuts(T *&out0, T *&out1, T *&out2, std::int32_t count, std::int32_t offset0,
                       std::int32_t offset1, std::int32_t offset2) const {
    out0 = out1 = out2 = nullptr;
    if (!isValid() || count < 0) return -1;
    std::unique_ptr<T[]> tables[3];
    const std::int32_t offsets[3] = {offset0, offset1, offset2};
    constexpr std::int64_t lowest = std::numeric_limits<std::int16_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int16_t>::max();
    for (int k = 0; k < 3; ++k) {
      tables[k].reset(new (std::nothrow) T[static_cast<std::size_t>(count)]);
      if (!tables[k] && count > 0) return -2;
      for (std::int32_t i = 0; i < count; ++i)
        tables[k][i] = middle[std::clamp(static_cast<std::int64_t>(offsets[k]) + i, lowest, highest)];
    }
    out0 = tables[0].release();
    out1 = tables[1].release();
    out2 = tables[2].release();
    return 0;
  }

 private:
  std::unique_ptr<T[]> block;
  T *middle = nullptr;
};
