// The arithmetic of the four-lane 16-bit multiply-add filters, in portable
// code that gives the vector form's results bit for bit. A pixel's bands
// are lanes (a three-band pixel leaves the fourth lane unstored, so it is
// not computed here). The tables are the packed blocks the separable base
// builds: word 0 the rounding addend, word 2 the shift, from word 9 the
// coefficient pairs; words 5 to 8 of the horizontal block the clamp words.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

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

// One pass of a packed block unpacked: its rounding addend, its shift and
// its coefficients in tap order (an odd last coefficient sits in the high
// half of its pair, against the odd last input).
struct PackedPass {
  PackedPass(const std::uint64_t *block, std::int32_t taps)
      : rounding(static_cast<std::uint32_t>(block[0])), shift(static_cast<std::int32_t>(block[2])) {
    const std::uint64_t *entries = block + kFirstEntryWord;
    for (std::int32_t k = 0; k < taps; ++k)
      coefficients.push_back(k + 1 < taps || taps % 2 == 0 ? lane16(entries[k / 2], k % 2) : lane16(entries[k / 2], 1));
  }
  // The multiply-add forms each pair's sum in 32 bits and the lanes add in
  // 32 bits, both wrapping: all of it is one sum modulo 2^32 (unsigned
  // arithmetic here, so that the wrap-around is defined), whatever the
  // order. `input(k)` gives the k-th 16-bit input; the shift is arithmetic.
  template <class Input>
  std::int32_t apply(Input input) const {
    std::uint32_t acc = rounding;
    for (std::size_t k = 0; k < coefficients.size(); ++k)
      acc += static_cast<std::uint32_t>(input(static_cast<std::int32_t>(k)) * coefficients[k]);
    return static_cast<std::int32_t>(acc) >> shift;
  }

  std::uint32_t rounding;
  std::int32_t shift;
  std::vector<std::int32_t> coefficients;
};

// The clamp to [low, high] through the horizontal block's clamp words: add
// 0x8000, add 0x7fff - high with unsigned saturation, subtract low - high -
// 1 with unsigned saturation, add low (16-bit wrap-around where not
// saturated). For low <= high this is min(max(v, low), high).
// The four words in order (ImaFixedPointRange::compute), lane `lane`.
inline std::int16_t clampFourWords(std::int16_t v, const std::uint64_t *words, int lane = 0) {
  std::int32_t t = static_cast<std::uint16_t>(v + lane16(words[0], lane));
  t = std::min(65535, t + static_cast<std::uint16_t>(lane16(words[1], lane)));
  t = std::max(0, t - static_cast<std::uint16_t>(lane16(words[2], lane)));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(t + lane16(words[3], lane)));
}
inline std::int16_t clampWords(std::int16_t v, const std::uint64_t *horizontal) {
  return clampFourWords(v, horizontal + 5);
}

}  // namespace ima_mmx_arithmetic
