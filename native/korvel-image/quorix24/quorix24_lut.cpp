/*
 * Builds the table set from a pair of source tables and runs pixels through it. For each pixel,
 * locate picks four grid nodes and their weights, integer_path or float_path interpolates the
 * encoded colours there, and blend_at_cliff then corrects dark results using the matching linear
 * table. Both paths share the cliff flags, which come from the 16-bit table alone. Once built, a
 * table set is only read, so row tasks use it without locking.
 */
#include "quorix24_lut.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "ebp_parallel.h"
#include "failure.h"

namespace korvel {
namespace {

// The flags sit above the three colour bytes, and the bits above them stay zero, so shifting a
// packed word right by this leaves the flags alone.
constexpr std::uint32_t kCliffShift = 24;
// Outputs at or above this are far enough from the cliff to need no blend.
constexpr double kCliffLevel = 0.5 - 0x1p-26;
// Half the smallest positive float; the blend is skipped when no channel's weight exceeds it.
constexpr double kNoWeight = 0x1p-150;

// byte / 255 in single precision, one load per vertex and channel.
const std::array<float, 256> &byte_fractions() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<float>(i) / 255.0f;
    return t;
  }();
  return table;
}

// Gives each clipped entry of l16 the mean of up to six straight-line continuations. Near 0.01 and
// far 0.03 continue to 2 × 0.01 − 0.03 = −0.01. The result is capped at 0, and is 0 when no side
// qualifies. Only unclipped entries are read and only clipped ones written, so the order of the
// nodes does not matter.
void extrapolate_clipped(Quorix24Lut &lut) {
  const std::size_t n = lut.grid;
  const std::array<std::size_t, 3> stride{n * n, n, 1};
  const std::size_t nodes = n * n * n;
  for (std::size_t node = 0; node < nodes; ++node) {
    const std::array<std::size_t, 3> at{node / (n * n), node / n % n, node % n};
    for (std::size_t ch = 0; ch < 3; ++ch) {
      if (lut.e16[3 * node + ch] > 0.0f) continue;
      // Linear continuation from each side whose two nearest nodes are not clipped.
      float sum = 0.0f;
      int count = 0;
      for (std::size_t axis = 0; axis < 3; ++axis)
        for (int dir : {-1, 1}) {
          const auto far = static_cast<std::ptrdiff_t>(at[axis]) + 2 * dir;
          // When the node two steps away is inside the grid, the one between is too, so one test
          // covers both.
          if (far < 0 || far >= static_cast<std::ptrdiff_t>(n)) continue;
          // A negative step wraps as an unsigned number, and the addition wraps it back to the
          // intended index.
          const std::size_t near_node = node + static_cast<std::size_t>(dir * static_cast<std::ptrdiff_t>(stride[axis]));
          const std::size_t far_node = node + static_cast<std::size_t>(2 * dir * static_cast<std::ptrdiff_t>(stride[axis]));
          if (lut.e16[3 * near_node + ch] > 0.0f && lut.e16[3 * far_node + ch] > 0.0f) {
            sum += 2.0f * lut.l16[3 * near_node + ch] - lut.l16[3 * far_node + ch];
            ++count;
          }
        }
      lut.l16[3 * node + ch] = count == 0 ? 0.0f : std::min(sum / static_cast<float>(count), 0.0f);
    }
  }
}

// Weight 1 for a channel at every clipped node and its axis neighbours.
std::vector<float> cliff_weights(const Quorix24Lut &lut) {
  const std::size_t n = lut.grid;
  const std::array<std::size_t, 3> stride{n * n, n, 1};
  const std::size_t nodes = n * n * n;
  std::vector<float> weights(3 * nodes, 0.0f);
  for (std::size_t node = 0; node < nodes; ++node) {
    const std::array<std::size_t, 3> at{node / (n * n), node / n % n, node % n};
    for (std::size_t ch = 0; ch < 3; ++ch) {
      if (lut.e16[3 * node + ch] > 0.0f) continue;
      weights[3 * node + ch] = 1.0f;
      for (std::size_t axis = 0; axis < 3; ++axis) {
        // The edge tests stop a step from landing in another grid line: with n = 3, node 3 is
        // (0,1,0), and node 2 is (0,0,2), not its neighbour.
        if (at[axis] > 0) weights[3 * (node - stride[axis]) + ch] = 1.0f;
        if (at[axis] + 1 < n) weights[3 * (node + stride[axis]) + ch] = 1.0f;
      }
    }
  }
  return weights;
}

// The cell of one pixel and its tetrahedron.
struct Tetrahedron {
  // Corners in walking order: each is one grid step along one axis from the one before.
  std::array<std::size_t, 4> node{};
  double w1 = 0.0, w2 = 0.0, w3 = 0.0;

  // Expects 1 ≥ w1 ≥ w2 ≥ w3 ≥ 0, which makes the result a weighted mean of the corners with
  // shares 1 − w1, w1 − w2, w2 − w3 and w3.
  double interpolate(double q0, double q1, double q2, double q3) const {
    return q0 + w1 * (q1 - q0) + w2 * (q2 - q1) + w3 * (q3 - q2);
  }
};

// Needs a grid of at least 2, or last_cell wraps. With grid 3, the pixel (4095, 1023.75, 0) scales
// to (2, 0.5, 0), giving cells (1, 0, 0) and fractions (1, 0.5, 0). The walk visits nodes 9, 18,
// 21 and 22 with weights 1, 0.5 and 0, so the result is halfway between nodes 18 and 21.
Tetrahedron locate(const std::array<float, 3> &v, std::uint32_t grid) {
  const auto last_cell = static_cast<std::size_t>(grid - 2);
  const double steps = static_cast<double>(grid - 1);
  const std::array<std::size_t, 3> stride{static_cast<std::size_t>(grid) * grid, grid, 1};
  std::array<std::size_t, 3> cell{};
  std::array<double, 3> fraction{};
  for (std::size_t ch = 0; ch < 3; ++ch) {
    double u = static_cast<double>(v[ch]) / 4095.0;
    u = u > 0.0 ? std::min(u, 1.0) : 0.0;  // NaN reads as 0
    // Full scale would start a cell past the grid, so it is held in the last cell with fraction 1.
    cell[ch] = std::min(static_cast<std::size_t>(u * steps), last_cell);
    fraction[ch] = u * steps - static_cast<double>(cell[ch]);
  }
  // Channels by fraction, largest first; equal fractions keep red, green, blue.
  std::array<std::size_t, 3> order{0, 1, 2};
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return fraction[a] > fraction[b]; });
  Tetrahedron t;
  t.node[0] = cell[0] * stride[0] + cell[1] * stride[1] + cell[2];
  t.node[1] = t.node[0] + stride[order[0]];
  t.node[2] = t.node[1] + stride[order[1]];
  t.node[3] = t.node[2] + stride[order[2]];
  t.w1 = fraction[order[0]];
  t.w2 = fraction[order[1]];
  t.w3 = fraction[order[2]];
  return t;
}

// Blends dark outputs next to the cliff toward the extrapolated linear values.
void blend_at_cliff(const Quorix24Lut &lut, const std::vector<float> &linear, const Tetrahedron &t,
                    std::array<double, 3> &out) {
  // One dark channel is enough to go on; after that every channel with a weight is blended, bright
  // ones included.
  if (!(out[0] < kCliffLevel || out[1] < kCliffLevel || out[2] < kCliffLevel)) return;
  std::array<std::uint32_t, 4> flags{};
  for (std::size_t k = 0; k < 4; ++k) flags[k] = lut.packed[t.node[k]] >> kCliffShift;
  if ((flags[0] | flags[1] | flags[2] | flags[3]) == 0) return;
  std::array<double, 3> weight{};
  for (std::size_t ch = 0; ch < 3; ++ch) {
    auto flag = [&](std::size_t k) { return static_cast<double>((flags[k] >> ch) & 1u); };
    // Interpolating the 0 or 1 flags like colours makes the blend fade in gradually: 0 where all
    // corners that count are unflagged, 1 where all are flagged.
    weight[ch] = t.interpolate(flag(0), flag(1), flag(2), flag(3));
  }
  if (!(weight[0] > kNoWeight || weight[1] > kNoWeight || weight[2] > kNoWeight)) return;
  for (std::size_t ch = 0; ch < 3; ++ch) {
    const double k = weight[ch];
    if (k == 0.0) continue;
    auto lin = [&](std::size_t v) { return static_cast<double>(linear[3 * t.node[v] + ch]); };
    // The limit at 0 comes after interpolation, so negative corners still pull the mix down before
    // it is cut off.
    const double encoded = quorix24_srgb_encode(std::max(t.interpolate(lin(0), lin(1), lin(2), lin(3)), 0.0));
    // An output of 0.02 with weight 0.25 and a linear value below zero becomes 0.02 × 0.75 + 0 =
    // 0.015.
    out[ch] = out[ch] * (1.0 - k) + encoded * k;
  }
}

std::array<double, 3> integer_path(const Quorix24Lut &lut, const Tetrahedron &t) {
  const auto &fractions = byte_fractions();
  std::array<double, 3> out{};
  for (std::size_t ch = 0; ch < 3; ++ch) {
    auto q = [&](std::size_t v) {
      return static_cast<double>(fractions[(lut.packed[t.node[v]] >> (8 * ch)) & 0xFFu]);
    };
    out[ch] = t.interpolate(q(0), q(1), q(2), q(3));
  }
  // Has to follow the whole channel loop, because the darkness test looks at all three outputs.
  blend_at_cliff(lut, lut.l8, t, out);
  return out;
}

std::array<double, 3> float_path(const Quorix24Lut &lut, const Tetrahedron &t) {
  std::array<double, 3> out{};
  for (std::size_t ch = 0; ch < 3; ++ch) {
    auto q = [&](std::size_t v) { return static_cast<double>(lut.e16[3 * t.node[v] + ch]); };
    out[ch] = t.interpolate(q(0), q(1), q(2), q(3));
  }
  blend_at_cliff(lut, lut.l16, t, out);
  return out;
}

}  // namespace

// Zero and negative inputs take the straight branch, so pow gets no negative base.
float quorix24_srgb_decode(float x) {
  return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
}

double quorix24_srgb_encode(double y) {
  return y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1.0 / 2.4) - 0.055;
}

Quorix24Lut build_quorix24_lut(const Quorix24Source &source) {
  KORVEL_CHECK(source.grid >= 2 && source.grid <= 256);
  const std::size_t n = source.grid;
  const std::size_t nodes = n * n * n;
  KORVEL_CHECK(source.u16.size() == 3 * nodes && source.u8.size() == 3 * nodes);
  Quorix24Lut lut;
  lut.grid = source.grid;
  lut.e16.resize(3 * nodes);
  lut.l16.resize(3 * nodes);
  lut.l8.resize(3 * nodes);
  lut.packed.assign(nodes, 0u);
  for (std::size_t i = 0; i < 3 * nodes; ++i) {
    lut.e16[i] = static_cast<float>(source.u16[i]) / 65535.0f;
    lut.l16[i] = quorix24_srgb_decode(lut.e16[i]);
  }
  // Must run after the decoding above, whose neighbour values it continues, and before l8 is
  // filled, which borrows the extrapolated entries.
  extrapolate_clipped(lut);
  const std::vector<float> weights = cliff_weights(lut);
  for (std::size_t i = 0; i < 3 * nodes; ++i) {
    const std::uint8_t byte = source.u8[i];
    // A zero byte takes the 16-bit table's value only if that is negative: −0.01 is kept, while a
    // small positive one becomes 0.
    lut.l8[i] = byte > 0 ? quorix24_srgb_decode(static_cast<float>(byte) / 255.0f) : std::min(lut.l16[i], 0.0f);
  }
  for (std::size_t node = 0; node < nodes; ++node) {
    std::uint32_t word = 0;
    for (std::uint32_t ch = 0; ch < 3; ++ch) {
      word |= static_cast<std::uint32_t>(source.u8[3 * node + ch]) << (8 * ch);
      const float w = weights[3 * node + ch];
      // Each weight is stored as a single bit, so a value in between could not be represented.
      if (w != 0.0f && w != 1.0f) throw InternalError("cliff weights are 0 or 1");
      if (w == 1.0f) word |= 1u << (kCliffShift + ch);
    }
    lut.packed[node] = word;
  }
  return lut;
}

const Quorix24Lut &quorix24_lut() {
  static std::once_flag once;
  static std::unique_ptr<const Quorix24Lut> lut;
  // If the build throws, the flag stays unset and the next caller tries again.
  std::call_once(once, [] { lut = std::make_unique<const Quorix24Lut>(build_quorix24_lut(quorix24_builtin_source())); });
  return *lut;
}

void apply_lut3d(const Quorix24Lut &lut, std::span<const float> row, std::size_t width,
                 const std::optional<Quorix24Offset> &offset, const Quorix24RowOutput &out) {
  KORVEL_CHECK(row.size() >= 3 * width);
  // Channel 0 decides for all three, so a caller sets all pointers of an output or none.
  const bool want_ints = out.ints[0] != nullptr;
  const bool want_floats = out.floats[0] != nullptr;
  for (std::size_t x = 0; x < width; ++x) {
    std::array<float, 3> v{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
    // Without an offset the values go on as they are, and locate limits them to the table's range.
    if (offset)
      for (std::size_t ch = 0; ch < 3; ++ch) v[ch] = std::clamp(v[ch] + (*offset)[ch], 0.0f, 4095.0f);
    const Tetrahedron t = locate(v, lut.grid);
    if (want_ints) {
      // Rounds to a whole 8-bit level, then scales by 16: 0.5 gives 128 and is stored as 2048. The
      // largest value, 255 × 16 = 4080, fits the 16-bit sample.
      const std::array<double, 3> o = integer_path(lut, t);
      for (std::size_t ch = 0; ch < 3; ++ch)
        out.ints[ch][x] = static_cast<std::int16_t>(static_cast<int>(std::clamp(o[ch] * 255.0 + 0.5, 0.0, 255.0)) * 16);
    }
    if (want_floats) {
      // Fractions of a level are kept here: 0.5 gives 127.5.
      const std::array<double, 3> o = float_path(lut, t);
      for (std::size_t ch = 0; ch < 3; ++ch) out.floats[ch][x] = static_cast<float>(std::clamp(o[ch] * 255.0, 0.0, 255.0));
    }
  }
}

Quorix24Planes lut_rows_to_planes(std::span<const WorkingRow> rows, const std::optional<Quorix24Offset> &offset,
                                  bool want_ints, bool want_floats) {
  // Agrees with the width of zero computed in the overload below, which returns before it looks at
  // the empty table.
  const bool has_width = !rows.empty() && rows.front().size() >= 3;
  // Only a conversion with pixels builds the shared table set.
  static const Quorix24Lut no_table;
  return lut_rows_to_planes(has_width ? quorix24_lut() : no_table, rows, offset, want_ints, want_floats);
}

Quorix24Planes lut_rows_to_planes(const Quorix24Lut &lut, std::span<const WorkingRow> rows,
                                  const std::optional<Quorix24Offset> &offset, bool want_ints, bool want_floats) {
  const std::size_t height = rows.size();
  const std::size_t width = rows.empty() ? 0 : rows.front().size() / 3;
  Quorix24Planes planes;
  if (want_ints) planes.ints = ebp_int_planes_new(width, height);
  if (want_floats) planes.floats = ebp_float_planes_new(width, height);
  if (width == 0) return planes;
  // Checked for all rows before any task starts, so a short row fails before pixels are converted.
  // Samples beyond the first row's width are ignored.
  for (const WorkingRow &row : rows) KORVEL_CHECK(row.size() >= 3 * width);
  KORVEL_CHECK(lut.grid >= 2);
  ebp_for_rows(height, [&](std::size_t y0, std::size_t y1) {
    for (std::size_t y = y0; y < y1; ++y) {
      // Pointers start null and are set only for planes that exist, which is how apply_lut3d
      // learns what is wanted.
      Quorix24RowOutput out;
      for (std::size_t ch = 0; ch < 3; ++ch) {
        if (planes.ints) out.ints[ch] = planes.ints->planes[ch].data() + y * width;
        if (planes.floats) out.floats[ch] = planes.floats->planes[ch].data() + y * width;
      }
      apply_lut3d(lut, rows[y], width, offset, out);
    }
  });
  return planes;
}

}  // namespace korvel
