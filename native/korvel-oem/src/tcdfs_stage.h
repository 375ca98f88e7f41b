// The Quorix 2.4 scene balance (TCDFS) in the older library build: a fresh
// session per roll, the film-base triple, optional scanner tables derived
// from the frames and applied to copies of them, and the frames balanced
// against the roll in chunks of at most 40 frames (or against at most 40
// reference frames).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "sba_stage.h"
#include "tcdfs_roll_pass.h"

namespace korvel {

// The analysis images this stage takes (`oem_sba_frame_image`).
inline constexpr std::size_t kTcdfsImageRows = 250;
inline constexpr std::size_t kTcdfsImageColumns = 375;
// The most frames one roll analysis takes.
inline constexpr std::size_t kTcdfsRollFrames = 40;

// Per frame three balance values (channels 0, 1, 2), and the tables of the
// LUT pass when the switch was on.
struct TcdfsBalance {
  std::vector<std::array<float, 3>> balance;
  std::optional<TcdfsLuts> luts;
};

// A frame as the stage reads it: the analysis image's 0 … 4095 values as
// signed samples.
TcdfsFrame oem_tcdfs_frame(const AnalysisImage &image);

// The whole stage. `options` carries the roll's film base (used when it has
// one, else estimated from the reference frames, or the frames when there
// are none); `lut_switch` non-zero derives and applies the scanner tables.
// The caller's frames are never changed. Throws a Failure with the first
// error; no partial result is given.
TcdfsBalance oem_tcdfs_run(const std::filesystem::path &dll, const std::filesystem::path &data_dir,
                           std::span<const TcdfsFrame> frames, std::span<const TcdfsFrame> references,
                           const SbaRollOptions &options, std::int32_t lut_switch);

// The balance of a read setup: against the first 40 reference frames when
// there are any, else in chunks.
TcdfsBalance oem_tcdfs_balance(TcdfsSetup &setup, std::span<const TcdfsFrame> frames,
                               std::span<const TcdfsFrame> references, TcdfsDmin dmin, bool lut_switch);
// The frames balanced in chunks of 40, each against itself.
TcdfsBalance oem_tcdfs_balance_chunks(TcdfsSetup &setup, std::span<const TcdfsFrame> frames, TcdfsDmin dmin,
                                      bool lut_switch);

// Channel k of every frame through table k: a sample s becomes the table's
// value at clamp(s, 0, 4095).
void oem_tcdfs_apply_luts(std::span<TcdfsFrame> frames, const TcdfsLuts &luts);

// The roll cells cleared before each roll analysis.
void oem_tcdfs_reset_roll(TcdfsSetup &setup);

}  // namespace korvel
