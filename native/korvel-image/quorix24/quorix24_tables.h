// The source data of the Quorix 2.4 colour table: the engine's colour
// rendering sampled on a 65-point grid per axis, at 16-bit and (as a table of
// its own) at 8-bit precision.
//
// The maker's sampled tables are not available to this project, so the
// built-in tables are generated here, deterministically, from a small model
// of a negative film rendering (see quorix24_tables.cpp). They hold the
// engine's known nodes exactly and share the shape of the real data: about
// two thirds of the nodes clip to zero in at least one channel, and the 8-bit
// table differs from the 16-bit one by 1 to 3 on about 8 % of its entries.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel {

// A table pair on `grid` points per axis. Node (r, g, b) sits at index
// (r·grid + g)·grid + b (red slowest); its channel ch at 3·index + ch.
struct Quorix24Source {
  std::uint32_t grid = 0;
  std::vector<std::uint16_t> u16;  // grid³ × 3, sRGB-encoded output × 65535
  std::vector<std::uint8_t> u8;    // grid³ × 3, sRGB-encoded output × 255
};

inline constexpr std::uint32_t kQuorix24Grid = 65;

// A node whose values the engine's tables are known to hold.
struct Quorix24KnownNode {
  std::uint32_t r, g, b;
  std::uint16_t u16[3];
  std::uint8_t u8[3];
};

// The known nodes, in the order of the model's checks.
const std::vector<Quorix24KnownNode> &quorix24_known_nodes();

// The built-in 65-point tables (generated on each call; the table set built
// from them is cached by quorix24_lut()).
Quorix24Source quorix24_builtin_source();

// The generator's colour rendering, exposed for tuning and tests. A node
// takes its tone from the neutral curves at its strongest channel's density
// and sets its other channels below that in linear light by `colour_decades`
// decades per unit of their departure from it (densities as fractions of
// 4095 working units). Far from grey, where no scene's colour lies (a
// largest departure from the node's mean density beyond `far_start`), the
// departures are pushed further apart, by `far_separation` per unit beyond
// it, so that the weaker channels of strong colours clip as the engine's
// table clips them. The built-in tables use kQuorix24Model.
struct Quorix24Model {
  double colour_decades = 0.0;
  double far_start = 0.0;
  double far_separation = 0.0;
};
Quorix24Source quorix24_model_source(const Quorix24Model &model);
extern const Quorix24Model kQuorix24Model;

}  // namespace korvel
