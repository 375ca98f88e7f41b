// Operands of the 16-bit multiply-add filters: four 16-bit lanes in one
// 64-bit word, lane 0 lowest. Only the low 16 bits of each argument count.
#pragma once

#include <cstdint>

inline std::uint64_t packFour16(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(a)) |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(b)) << 16 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(c)) << 32 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(d)) << 48;
}
// a, b, a, b: the pair as a 32-bit value in both halves.
inline std::uint64_t packTwo16(std::int32_t a, std::int32_t b) { return packFour16(a, b, a, b); }
inline std::uint64_t packOne16(std::int32_t a) { return packFour16(a, a, a, a); }
inline std::uint64_t repeat16x4(std::int32_t a) { return packOne16(a); }
