// A tone table applied to one plane in place: each sample s becomes the
// entry of s, taken as the plane's type (its low 8 or 16 bits, or a float).
// Samples outside the table take its nearest entry; an empty table leaves
// the plane. Another element type: "Unsupported pixel type" with "<type>
// (in PLANE_DISPATCH)".
#pragma once

#include <cstdint>
#include <vector>

#include "IemPlane.h"

void shastaApplyLutInPlace(IemPlane &plane, const std::vector<std::int32_t> &lut);

// The table's index for a sample: clamped to the table.
inline std::size_t shastaLutIndex(std::int64_t sample, std::size_t size) {
  if (sample <= 0) return 0;
  return static_cast<std::uint64_t>(sample) >= size ? size - 1 : static_cast<std::size_t>(sample);
}
