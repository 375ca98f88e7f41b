// A table over every signed 16-bit value that limits it to a range, so
// that the shifted copies of the flesh analysis need no range test: values
// up to 0 give `low`, 1 to `high` themselves, above `high` give `high`.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

template <class T>
class ClipLut {
 public:
  static constexpr std::int32_t kEntries = 65536;

  // No table when bits > 16 or low < 0.
  ClipLut(std::int32_t bits, T low, T high) {
    if (bits > 16 || low < 0) return;
    block.reset(new (std::nothrow) T[kEntries]);
    if (!block) return;
    middle = block.get() + kEntries / 2;
    for (std::int32_t i = -kEntries / 2; i < kEntries / 2; ++i)
      middle[i] = i <= 0 ? low : (i <= high ? static_cast<T>(i) : high);
  }
  virtual ~ClipLut() = default;

  bool isValid() const { return middle != nullptr; }
  T at(std::int32_t index) const { return middle[static_cast<std::int16_t>(index)]; }

  // Three tables of `count` entries: entry k = this table at k + offset of
  // the band (the sum taken as signed 16-bit). 0, -1 without a table, -2
  // out of memory (nothing handed out). The caller frees them with
  // delete[].
  std::int32_t getShiftedLuts(T *&red, T *&green, T *&blue, std::int32_t count, std::int32_t redOffset,
                              std::int32_t greenOffset, std::int32_t blueOffset) const {
    red = green = blue = nullptr;
    if (!isValid()) return -1;
    std::unique_ptr<T[]> tables[3];
    const std::int32_t offsets[3] = {redOffset, greenOffset, blueOffset};
    for (int b = 0; b < 3; ++b) {
      tables[b].reset(new (std::nothrow) T[count > 0 ? count : 1]);
      if (!tables[b]) return -2;
      for (std::int32_t k = 0; k < count; ++k) tables[b][k] = at(static_cast<std::int16_t>(k + offsets[b]));
    }
    red = tables[0].release();
    green = tables[1].release();
    blue = tables[2].release();
    return 0;
  }

 private:
  std::unique_ptr<T[]> block;
  T *middle = nullptr;
};
