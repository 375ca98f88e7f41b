/*
 * Yields the packed dmin triple, either from the roll's given values or, channel by channel, from
 * a low-rank sample over all frames together. Given values take precedence, and then the frames
 * are not read.
 */
#include "tcdfs_film_base.h"

#include <algorithm>
#include <vector>

namespace korvel {

namespace {

constexpr std::int64_t kMostValue = 4095;
// The estimate's point: 0.5 % of the samples lie below it.
constexpr std::size_t kRankDivisor = 200;

// -5 becomes 0 and 5000 becomes 4095, so the cast loses nothing.
std::uint16_t held(std::int64_t value) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, kMostValue)); }

std::uint16_t estimate(std::span<const TcdfsFrame> frames, std::size_t channel) {
  std::vector<std::int16_t> samples;
  std::size_t n = 0;
  for (const TcdfsFrame &frame : frames) n += frame.rows * frame.columns;
  samples.reserve(n);
  for (const TcdfsFrame &frame : frames)
    for (std::size_t i = 0; i < frame.rows * frame.columns; ++i)
      samples.push_back(frame.samples[i * frame.channels + channel]);
  if (samples.empty()) return 0;
  // 1000 samples give rank 5; fewer than 200 give rank 0, the minimum.
  const auto rank = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / kRankDivisor);
  // The selection reorders only this local copy, not the frames.
  std::nth_element(samples.begin(), rank, samples.end());
  return held(*rank);
}

}  // namespace

TcdfsDmin oem_tcdfs_film_base(std::span<const TcdfsFrame> frames,
                              const std::optional<std::array<std::int64_t, 3>> &film_base) {
  if (film_base) return tcdfs_pack_dmin({held((*film_base)[0]), held((*film_base)[1]), held((*film_base)[2])});
  return tcdfs_pack_dmin({estimate(frames, 0), estimate(frames, 1), estimate(frames, 2)});
}

}  // namespace korvel
