/*
 * Splits a frame's offsets into level and colour, and rebuilds them from the frame's level and the
 * shared cast, moved by the level difference.
 */
#include "locked_offsets.h"

#include <cmath>

namespace korvel {

std::array<float, 3> locked_offsets(const std::array<float, 3> &offsets, const std::array<float, 3> &cast,
                                    std::optional<float> cast_level, const LayerGains *layers) {
  const float level = (offsets[0] + offsets[1] + offsets[2]) / 3.0f;
  std::array<float, 3> slope{};
  if (cast_level && layers != nullptr) {
    double mean_inverse = 0.0;
    bool usable = true;
    for (float g : layers->gain) {
      usable = usable && g > 0.0f && std::isfinite(g);
      mean_inverse += 1.0 / (3.0 * g);
    }
    // Gains 1, 1 and 2 have a mean inverse of 0.8333, giving slopes 0.2, 0.2 and -0.4. They sum to
    // 0, so the shift leaves the level alone.
    if (usable)
      for (std::size_t c = 0; c < 3; ++c)
        slope[c] = static_cast<float>(1.0 / layers->gain[c] / mean_inverse - 1.0);
  }
  const float shift = cast_level ? level - *cast_level : 0.0f;
  std::array<float, 3> locked{};
  for (std::size_t c = 0; c < 3; ++c) locked[c] = level + cast[c] + slope[c] * shift;
  return locked;
}

}  // namespace korvel
