// The arithmetic of the packed 16-bit multiply-add resampling pass, lane
// by lane: 16 x 16-bit products summed in pairs into 32 bits (wrapping as
// the vector form does), plus the rounding constant 8192, shifted right
// arithmetically by 14 (toward minus infinity) and saturated to signed 16
// bits as the pack instruction does. Weights come packed in quadwords of
// four 16-bit lanes: (1 - w, w, 1 - w, w) for two taps, (w0, w1, ...) and
// (w2, w3, ...) for four.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ima_packed_pass {

// Lane k (0 lowest) of a packed quadword, as a signed 16-bit weight.
inline std::int32_t lane(std::uint64_t packed, std::int32_t k) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(packed >> (16 * k)));
}

inline std::int16_t passResult(std::int64_t sum) {
  const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum + 8192));
  const std::int32_t v = wrapped >> 14;
  return static_cast<std::int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

inline std::int16_t twoTaps(std::int32_t a, std::int32_t b, std::uint64_t weights) {
  return passResult(static_cast<std::int64_t>(a) * lane(weights, 0) + static_cast<std::int64_t>(b) * lane(weights, 1));
}

inline std::int16_t fourTaps(const std::int32_t p[4], const std::uint64_t *weights) {
  return passResult(static_cast<std::int64_t>(p[0]) * lane(weights[0], 0) +
                    static_cast<std::int64_t>(p[1]) * lane(weights[0], 1) +
                    static_cast<std::int64_t>(p[2]) * lane(weights[1], 0) +
                    static_cast<std::int64_t>(p[3]) * lane(weights[1], 1));
}

}  // namespace ima_packed_pass

// The vertical pass over `count` consecutive samples of 8-bit rows `line`
// bytes apart, starting at `top` (the first tap's row): two taps with one
// weight quadword, or four with two. With `vector` the SSE2 form computes
// eight samples at a time (where the build has SSE2); both forms give the
// same values.
void imaPackedVerticalPass(const std::uint8_t *top, std::ptrdiff_t line, std::int32_t count,
                           const std::uint64_t *weights, bool cubic, std::int16_t *out, bool vector);
