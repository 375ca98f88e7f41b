// The log-16 scale and the small plane operations of the infrared defect
// removal: 4 × 4 box means, shifted copies with replicated edges, erosions of
// masks and the 3 × 3 minimum.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "pixel_maps.h"

namespace korvel {

// log2(v + 1) × 4095.9375 in single precision: 0..65535 onto 0..65535 with
// 4095.9375 units per doubling of light.
inline float to_log16(float v) { return std::log2(v + 1.0f) * 4095.9375f; }

// The inverse; 0.00024414435 is the float nearest to 16 / 65535.
inline float from_log16(float t) { return std::exp2(t * 0.00024414435f) - 1.0f; }

using Plane = Array2<float>;
using Mask = Array2<std::uint8_t>;

// floor(rows / 4) × floor(columns / 4) means of 4 × 4 blocks (sum × 0.0625).
Plane box_mean_4x4(ArrayView2<const float> plane);

// Copies shifted by `offset` columns or rows: out[y][x] = in[y][x + offset]
// (or in[y + offset][x]), positions outside taken from the nearest edge.
Plane shift_columns(ArrayView2<const float> plane, std::ptrdiff_t offset);
Plane shift_rows(ArrayView2<const float> plane, std::ptrdiff_t offset);
Mask shift_columns(ArrayView2<const std::uint8_t> mask, std::ptrdiff_t offset);
Mask shift_rows(ArrayView2<const std::uint8_t> mask, std::ptrdiff_t offset);

// One erosion pass: a position stays set only if it and its copies shifted by
// −radius and +radius columns (rows) are all set.
Mask erode_horizontal(ArrayView2<const std::uint8_t> mask, std::ptrdiff_t radius);
Mask erode_vertical(ArrayView2<const std::uint8_t> mask, std::ptrdiff_t radius);

// The minimum over each position and its eight neighbours, edges replicated:
// first across columns, then across rows.
Plane minimum_3x3(ArrayView2<const float> plane);

}  // namespace korvel
