// What an Ast analysis hands out: the table length and its three tables,
// which stay the implementation's own until its next analysis (null when
// absent; the slope table is kept only in diagnostics mode).
#pragma once

#include <cstdint>
#include <ostream>

struct OrvAstResults {
  std::int32_t nBins = 0;
  const std::int16_t *ToneLut = nullptr;
  const std::int32_t *SlopeLut = nullptr;
  const float *ColorLut = nullptr;
};

// "OrvAstResults", the length and the three tables.
std::ostream &operator<<(std::ostream &stream, const OrvAstResults &results);
