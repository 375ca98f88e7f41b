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
