// The numbers of a scene-balance parameter file as the guest routines take
// them: a 112-byte block copied unchanged into guest memory, and the
// "mindmin" triple that caps a frame's minima.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dpi_file.h"

namespace korvel {

// Little-endian signed 16-bit slots, with the two neutral constraints as
// 64-bit floats at bytes 80 and 88; bytes 102..103 and 110..111 stay zero.
struct SbaParamBlock {
  static constexpr std::size_t kSize = 112;
  std::array<std::uint8_t, kSize> bytes{};

  std::int16_t slot(std::size_t offset) const;
  double real(std::size_t offset) const;
};

// Byte offsets in the block of the keys the packed records and the roll
// analysis read.
namespace sba_block {
inline constexpr std::size_t kFpa = 0, kNeu = 6, kNeo = 12, kFmt = 22, kDmd = 24, kFpo = 30, kPcls = 36, kPcwf = 38,
                             kIxPcwf = 40, kNonFlashAdj = 42, kCmm = 44, kFog = 46, kFxr = 48, kBlk = 50, kBxr = 52,
                             kLl1 = 54, kLl2 = 56, kMff = 60, kMaxFramesToFos = 62, kLowSat = 66, kHighSat = 68,
                             kMinWeight = 70, kMaxWeight = 72, kExpandedSat = 74, kUnder = 80, kOver = 88,
                             kNeutralButton = 96, kBalancePoint = 98;
}  // namespace sba_block

// A real as a slot holds it: truncated toward zero and limited to
// -32768..32767, NaN as 0.
std::int16_t oem_sba_slot_value(double value);

// Fills the block from the file's values: a key that is absent (or has no
// words) leaves its slots zero; one with too few words gives "<key> needs
// <count> values", a word that is no number "<key>: not a number: <word>".
// Numbers are truncated toward zero and limited to -32768..32767, NaN as 0.
SbaParamBlock oem_sba_param_block(const DpiValues &values);

// The three integers of "mindmin": "mindmin missing from the .dpi" without
// it, "mindmin needs 3 values" with fewer words, "not an integer: <word>"
// for the first word that is not one.
std::array<std::int64_t, 3> oem_sba_mindmin(const DpiValues &values);

}  // namespace korvel
