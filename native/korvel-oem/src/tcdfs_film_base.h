// The film-base (dmin) triple of the Quorix 2.4 scene balance: the roll's
// own values when the roll has them, else an estimate from the frames.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "tcdfs_frame.h"

namespace korvel {

// Each value of a given film base held to 0 … 4095; without one, per
// channel the sample of rank ⌊N / 200⌋ (rank 0 the smallest) among the N
// samples of that channel of every frame, held to 0 … 4095 (0 when there
// are no samples). The rank is found by selection, without sorting.
TcdfsDmin oem_tcdfs_film_base(std::span<const TcdfsFrame> frames,
                              const std::optional<std::array<std::int64_t, 3>> &film_base);

}  // namespace korvel
