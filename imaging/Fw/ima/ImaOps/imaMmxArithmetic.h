// The arithmetic of the four-lane 16-bit multiply-add filters, in portable
// code that gives the vector form's results bit for bit. A pixel's bands
// are lanes (a three-band pixel leaves the fourth lane unstored, so it is
// not computed here). The tables are the packed blocks the separable base
// builds: word 0 the rounding addend, word 2 the shift, from word 9 the
// coefficient pairs; words 5 to 8 of the horizontal block the clamp words.
#pragma once

#include <algorithm>
#include <cstdint>

namespace ima_mmx_arithmetic {

constexpr std::int32_t kFirstEntryWord = 9;

inline std::int32_t lane16(std::uint64_t word, int lane) { return static_cast<std::int16_t>(word >> (16 * lane)); }

// Signed saturation to 16 bits, as the pack to words does.
inline std::int16_t saturate16(std::int32_t v) {
  return static_cast<std::int16_t>(std::min<std::int32_t>(32767, std::max<std::int32_t>(-32768, v)));
}
// Unsigned saturation of a 16-bit lane to a byte, as the pack to bytes does.
inline std::uint8_t saturateByte(std::int16_t v) {
  return static_cast<std::uint8_t>(std::min<std::int32_t>(255, std::max<std::int32_t>(0, v)));
}

// One filter of a packed block over `taps` 16-bit inputs, input(k) giving
// the k-th. The multiply-add forms each pair's sum in 32 bits and the lanes
// add in 32 bits, both wrapping (unsigned arithmetic here, so that the
// wrap-around is defined); the shift is arithmetic. An odd last input sits
// in the high half of its pair, against the last coefficient.
template <class Input>
std::int32_t filter(const std::uint64_t *block, std::int32_t taps, Input input) {
  std::uint32_t acc = static_cast<std::uint32_t>(block[0]);
  const std::uint64_t *entries = block + kFirstEntryWord;
  std::int32_t k = 0;
  for (; k + 1 < taps; k += 2) {
    const std::uint64_t e = entries[k / 2];
    const std::uint32_t pair =
        static_cast<std::uint32_t>(input(k) * lane16(e, 0)) + static_cast<std::uint32_t>(input(k + 1) * lane16(e, 1));
    acc += pair;
  }
  if (k < taps) acc += static_cast<std::uint32_t>(input(k) * lane16(entries[k / 2], 1));
  return static_cast<std::int32_t>(acc) >> static_cast<std::int32_t>(block[2]);
}

// The clamp to [low, high] through the horizontal block's clamp words: add
// 0x8000, add 0x7fff - high with unsigned saturation, subtract low - high -
// 1 with unsigned saturation, add low (16-bit wrap-around where not
// saturated). For low <= high this is min(max(v, low), high).
inline std::int16_t clampWords(std::int16_t v, const std::uint64_t *horizontal) {
  std::int32_t t = static_cast<std::uint16_t>(v + lane16(horizontal[5], 0));
  t = std::min(65535, t + static_cast<std::uint16_t>(lane16(horizontal[6], 0)));
  t = std::max(0, t - static_cast<std::uint16_t>(lane16(horizontal[7], 0)));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(t + lane16(horizontal[8], 0)));
}

}  // namespace ima_mmx_arithmetic
