// The colour adjustment's tone curve: red, green and blue tables of 4096
// entries (index = sample value), built per call in integer arithmetic.
#pragma once

#include <array>
#include <cstdint>

#include "PIColorAdjustParams.h"

struct PIToneTables {
  static constexpr std::int32_t kEntries = 4096;
  std::array<std::array<short, kEntries>, 3> channels{};
};

// Fills `tables` and answers true, or answers false when no offset is set
// and the contrast does not bend the curve (then no table is needed). The
// curve pivots on 1550: 1550 + (i - 1550) x (K + 1000) / 1000 with
// K = contrast / 2; a channel's offset O adds O x 4096 / 4000; every
// quotient is truncated toward zero and every entry ends in 0..4095.
bool piToneTables(const PIColorAdjustParams &params, PIToneTables &tables);
