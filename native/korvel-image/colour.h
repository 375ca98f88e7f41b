// The per-pixel colour arithmetic of the develop pipeline and the small
// routines the roll shares with it: scan counts to working values, contrast
// and channel offsets, the light falloff table, the 3 × 3 unsharp mask of one
// working row, the trilinear lookup in an output cube, the smoothing of
// integer channel curves and the low-percentile noise floor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "density.h"

namespace korvel {

// The output look-up cube: `points` per axis (at least 2) and 3 × points³
// floats on 0..1. Grid point (ri, gi, bi) starts at ((ri·n + gi)·n + bi)·3;
// red varies slowest, blue fastest.
struct ColourCube {
  std::uint32_t points = 0;
  std::vector<float> values;
};

// The light falloff correction read from the colour engine's parameter file.
struct FalloffParams {
  float scale = 0.0f;
  float max = 0.0f;
  float stops = 0.0f;
};

// Working values of one frame row by row: each row holds 3 × columns floats,
// red, green and blue interleaved.
using WorkingRow = std::vector<float>;
using WorkingRows = std::vector<WorkingRow>;

// Per-channel offsets of an edit, in working values.
using ChannelOffsets = std::array<float, 3>;

// One scan pixel (at least three counts; further samples are ignored) to
// three working values: the density table at the standard index, then the
// polynomial summed left to right with the constant last, limited to 0..4095.
std::array<float, 3> scan_to_working(std::span<const std::uint16_t> pixel, const ColourPolynomial &polynomial,
                                     std::span<const float> table);

// Contrast about the pivot 1550 with slope k / 1000 (k = 0: none), then the
// offsets if present, each step limited to 0..4095.
std::array<float, 3> apply_edit(std::array<float, 3> pixel, const std::optional<ChannelOffsets> &offsets, float k);

// `apply_edit` over every pixel of every row, rows in parallel.
void apply_edit_rows(WorkingRows &rows, float k, const std::optional<ChannelOffsets> &offsets);

// Row y of `rows` sharpened by a 3 × 3 binomial unsharp mask of amount s;
// edges repeat the edge row or column. The rows themselves are not changed.
WorkingRow sharpen_row(const WorkingRows &rows, std::size_t y, float s);

// The unsharp mask of one interleaved row from its vertical neighbours `up`
// and `down` (the row itself at an edge), written to `out`.
void unsharp_row(std::span<const float> up, std::span<const float> row, std::span<const float> down, float s,
                 std::span<float> out);

// Trilinear lookup of three values on 0..1 in the cube.
std::array<float, 3> cube_lookup(const ColourCube &cube, float r, float g, float b);

// The density added at each whole-pixel radius from the frame centre:
// floor(sqrt(cx² + cy²) + 1) entries for a frame of rows × columns.
std::vector<float> falloff_table(const FalloffParams &params, std::size_t rows, std::size_t columns);

// Three 4096-entry integer curves smoothed by a centred mean of `window`
// entries, never moving an entry by more than half a count.
std::vector<float> smooth_channel_curves(std::span<const std::uint16_t> curves, std::size_t window);

// The interpolated 0.5th percentile of `values`, negated, and at least 1e-6.
float low_percentile_floor(std::vector<float> values);

}  // namespace korvel
