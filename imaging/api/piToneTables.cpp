#include "piToneTables.h"

#include <algorithm>

namespace pi_tone_tables {

constexpr std::int64_t kPivot = 1550;
constexpr std::int64_t kMaximum = 4095;

}  // namespace pi_tone_tables

bool piToneTables(const PIColorAdjustParams &params, PIToneTables &tables) {
  // Host words are any 32-bit values: in 64 bits neither the sums nor the
  // products can overflow.
  const std::int64_t common = params.commonOffset;
  const std::int64_t offsets[3] = {params.redOffset + common, params.greenOffset + common, params.blueOffset + common};
  const std::int64_t k = params.contrast / 2;
  if (offsets[0] == 0 && offsets[1] == 0 && offsets[2] == 0 && k == 0) return false;
  for (std::int32_t c = 0; c < 3; ++c) {
    const std::int64_t shift = offsets[c] * 4096 / 4000;
    for (std::int64_t i = 0; i < PIToneTables::kEntries; ++i) {
      const std::int64_t base = k == 0 ? i : pi_tone_tables::kPivot + (i - pi_tone_tables::kPivot) * (k + 1000) / 1000;
      tables.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
          static_cast<short>(std::clamp<std::int64_t>(base + shift, 0, pi_tone_tables::kMaximum));
    }
  }
  return true;
}
