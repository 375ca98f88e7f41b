/*
 * Builds a clip table for signed 16-bit samples and points to its middle, so that a negative
 * sample is an ordinary index and a lookup needs no comparison. A process-wide holder supplies the
 * one shared 12-bit table.
 */
#include "OrvClipLut.h"

#include <new>

#include "DroskProcessWide.h"

namespace orv_clip_lut {

// 65,536 entries and one more that is never read.
constexpr int kEntries = 65537;
constexpr int kCenter = 32768;

struct Clip12 {
  OrvClipLut<short> lut{12, 0, 4095};
};

DroskProcessWide<Clip12> clip12;

}  // namespace orv_clip_lut

OrvClipLut<short>::OrvClipLut(std::uint16_t bits, short low, short high) {
  using namespace orv_clip_lut;
  // Leaving early keeps center null, which is what isValid reports.
  if (low < 0 || bits > 16) return;
  table.reset(new (std::nothrow) short[kEntries]);
  if (!table) return;
  center = table.get() + kCenter;
  // The counter is an int because a short could never exceed 32767 and end the loop.
  for (int value = -32768; value <= 32767; ++value)
    center[value] = value <= 0 ? low : value <= high ? static_cast<short>(value) : high;
  table[kEntries - 1] = high;
}

OrvClipLut<short>::~OrvClipLut() = default;

const OrvClipLut<short> &orvClipLut12() { return orv_clip_lut::clip12.get().lut; }
