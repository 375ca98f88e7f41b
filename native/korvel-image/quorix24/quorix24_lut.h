// The Quorix 2.4 colour look-up table: a three-dimensional table that maps a
// balanced scan pixel (three 12-bit values) to an sRGB-encoded colour, looked
// up by tetrahedral interpolation. Both source tables clip their output at
// zero, so the table set also keeps linear-light versions in which the
// clipped entries are extrapolated below zero, and marks the nodes at and
// next to clipped ones (the cliff); near that edge, dark outputs are blended
// toward the extrapolated values so shadows do not band.
//
// The built-in set is built once per process and then shared read-only by
// every thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "colour.h"
#include "ebp_planes.h"
#include "quorix24_tables.h"

namespace korvel {

struct Quorix24Lut {
  std::uint32_t grid = 0;
  std::vector<float> e16;  // 16-bit table / 65535, sRGB-encoded
  std::vector<float> l16;  // linear light, clipped entries extrapolated (≤ 0 there)
  std::vector<float> l8;   // linear light of the 8-bit table, zero entries from l16
  // Per node: bits 0..23 the 8-bit red, green, blue; bits 24..26 the cliff
  // flags of red, green and blue.
  std::vector<std::uint32_t> packed;
};

// Per-channel offsets in 12-bit units added to every input pixel.
using Quorix24Offset = std::array<float, 3>;

// The built-in table set; the first caller builds it, concurrent first
// callers wait for that one build.
const Quorix24Lut &quorix24_lut();

// Builds a table set from any source pair (grid of at least 2 points).
Quorix24Lut build_quorix24_lut(const Quorix24Source &source);

// Planes made from rows; each is present when it was asked for.
struct Quorix24Planes {
  std::optional<EbpIntPlanes> ints;
  std::optional<EbpFloatPlanes> floats;
};

// Converts rows of interleaved 12-bit RGB (width = first row's length / 3)
// into 8-bit-level integer planes and/or 0..255 float planes, rows in
// parallel. Without rows or width the planes are empty and no table is built.
Quorix24Planes lut_rows_to_planes(std::span<const WorkingRow> rows, const std::optional<Quorix24Offset> &offset,
                                  bool want_ints, bool want_floats);
Quorix24Planes lut_rows_to_planes(const Quorix24Lut &lut, std::span<const WorkingRow> rows,
                                  const std::optional<Quorix24Offset> &offset, bool want_ints, bool want_floats);

// Where one row's outputs go: each pointer addresses `width` samples of a
// plane, or is null when that output is not wanted.
struct Quorix24RowOutput {
  std::array<std::int16_t *, 3> ints{};
  std::array<float *, 3> floats{};
};

// The per-row conversion behind lut_rows_to_planes.
void apply_lut3d(const Quorix24Lut &lut, std::span<const float> row, std::size_t width,
                 const std::optional<Quorix24Offset> &offset, const Quorix24RowOutput &out);

// The sRGB transfer functions of the table set (single-precision decode,
// double-precision encode).
float quorix24_srgb_decode(float x);
double quorix24_srgb_encode(double y);

}  // namespace korvel
