// Operations on label maps: the debug colouring and the mapping through a
// look-up row.
#include <algorithm>
#include <new>

#include "JImage.h"
#include "RE_Rand.h"

template <class Sample>
JImage<std::uint8_t> *JImage<Sample>::pseudoColor() const {
  if (!isUsable()) return nullptr;
  // Colours for the values 0..maximum, drawn in increasing order from the
  // engine's one process-wide generator (255 / 32767 per step); other
  // values stay black.
  const std::int32_t top = maxValue < 0 ? -1 : std::min<std::int32_t>(maxValue, 65535);
  auto *colours = new (std::nothrow) std::uint8_t[3 * static_cast<std::size_t>(top + 1) + 3]();
  if (colours == nullptr) return nullptr;
  for (std::int32_t v = 0; v <= top; ++v)
    for (std::int32_t c = 0; c < 3; ++c)
      colours[3 * v + c] = static_cast<std::uint8_t>(static_cast<std::int32_t>(RE_Rand::Next() * 0.007782219916379284));
  JImage<std::uint8_t> *out = JImage<std::uint8_t>::create(nullptr, width, height, 3, 255);
  if (out != nullptr) {
    // Every input plane in turn paints the same output pixels.
    for (std::int32_t p = 1; p <= planes; ++p) {
      const Sample *in = plane(p);
      for (std::int32_t i = 0; i < planeSamples; ++i) {
        const std::int64_t v = in[i];
        const std::uint8_t *colour = (v >= 0 && v <= top) ? colours + 3 * v : nullptr;
        for (std::int32_t c = 0; c < 3; ++c) out->plane(c + 1)[i] = colour != nullptr ? colour[c] : 0;
      }
    }
  }
  delete[] colours;
  return out;
}

template <class Sample>
std::int32_t JImage<Sample>::mapThroughRow(const RE_RowTable<std::int32_t> &table, std::int32_t r, std::int32_t p) {
  if (table.cells == nullptr || r < 1 || r > table.rowCount) return -1;
  if (!isUsable() || p < 1 || p > planes) return 0;
  Sample *values = plane(p);
  for (std::int32_t i = 0; i < planeSamples; ++i) {
    const std::int32_t column = std::clamp<std::int32_t>(values[i], table.lower, table.upper);
    values[i] = static_cast<Sample>(static_cast<std::int16_t>(table.At(r, column) & 0xFFFF));
  }
  return 0;
}

#define JIMAGE_LABELS_INSTANTIATE(S)                                                    \
  template JImage<std::uint8_t> *JImage<S>::pseudoColor() const;                        \
  template std::int32_t JImage<S>::mapThroughRow(const RE_RowTable<std::int32_t> &, std::int32_t, std::int32_t);
JIMAGE_LABELS_INSTANTIATE(std::uint8_t)
JIMAGE_LABELS_INSTANTIATE(std::int16_t)
JIMAGE_LABELS_INSTANTIATE(std::int32_t)
#undef JIMAGE_LABELS_INSTANTIATE
