// The roll-wide pass over analysed frames in the older library build: the
// roll's order statistics, each frame's second balance call, then either
// each frame's preference (its balance triple) or the roll's SCP tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "scp_tables.h"
#include "tcdfs_frame.h"

namespace korvel {

// Three tables of 4096 values, channels 0, 1, 2 one after the other.
using TcdfsLuts = ScpTables;

struct TcdfsRollPass {
  std::vector<std::array<std::int16_t, 3>> triples;  // balance mode: one per frame, in order
  std::optional<TcdfsLuts> luts;                     // LUT mode
};

TcdfsRollPass oem_tcdfs_roll_pass(TcdfsSetup &setup, std::span<const TcdfsFrameData> frames, bool lut_mode);

// The pass's parts: the roll's order statistics over the frames' first
// passes (into the roll cells), the preference block (416 bytes, allocated
// once per pass), and one frame's second pass and preference (its triple).
void oem_tcdfs_roll_statistics(TcdfsSetup &setup, std::span<const TcdfsFrameData> frames);
std::uint32_t tcdfs_preference_block(TcdfsSetup &setup);
std::array<std::int16_t, 3> oem_tcdfs_frame_balance(TcdfsSetup &setup, const TcdfsFrameData &frame,
                                                    std::uint32_t preference);

}  // namespace korvel
