// The packed-integer arithmetic of the red-eye stages' four- and
// eight-sample fast forms, in portable code: four 16-bit lanes, two 32-bit
// lanes and eight 8-bit lanes, each operation computing what the processor's
// packed instruction of the same meaning computes, wrap-around, saturation
// and flooring shifts included. A fast form built from these gives the
// vector form's results bit for bit, also where they differ from the plain
// form's (a saturated sum, a clamped label).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace re_lanes {

// Four 16-bit lanes, held as their bit patterns.
struct Words {
  std::array<std::uint16_t, 4> lane{};
};
// Eight 8-bit lanes.
struct Bytes {
  std::array<std::uint8_t, 8> lane{};
};

// `count` samples from `from` (at most 4), the other lanes 0.
template <class T>
inline Words load(const T *from, int count = 4) {
  Words w;
  for (int k = 0; k < count; ++k) w.lane[k] = static_cast<std::uint16_t>(from[k]);
  return w;
}
inline Words splat(std::int32_t value) {
  Words w;
  w.lane.fill(static_cast<std::uint16_t>(value));
  return w;
}
inline std::int16_t signedLane(const Words &w, int k) { return static_cast<std::int16_t>(w.lane[k]); }
inline void store(const Words &w, std::int16_t *to, int count = 4) {
  for (int k = 0; k < count; ++k) to[k] = signedLane(w, k);
}

template <class Op>
inline Words each(const Words &a, const Words &b, Op op) {
  Words r;
  for (int k = 0; k < 4; ++k) r.lane[k] = static_cast<std::uint16_t>(op(a.lane[k], b.lane[k]));
  return r;
}

// Add and subtract, wrapping modulo 2^16.
inline Words add(const Words &a, const Words &b) {
  return each(a, b, [](std::uint32_t x, std::uint32_t y) { return x + y; });
}
inline Words subtract(const Words &a, const Words &b) {
  return each(a, b, [](std::uint32_t x, std::uint32_t y) { return x - y; });
}
// Unsigned add that saturates at 65535.
inline Words addSaturatingUnsigned(const Words &a, const Words &b) {
  return each(a, b, [](std::uint32_t x, std::uint32_t y) { return std::min<std::uint32_t>(x + y, 65535u); });
}
// The high 16 bits of the signed 32-bit product: floor(a x b / 65536).
inline Words multiplyHigh(const Words &a, const Words &b) {
  return each(a, b, [](std::uint16_t x, std::uint16_t y) {
    const std::int32_t product = static_cast<std::int16_t>(x) * static_cast<std::int16_t>(y);
    return static_cast<std::uint32_t>(product >> 16);
  });
}
inline Words shiftLeft(const Words &a, int n) {
  Words r;
  for (int k = 0; k < 4; ++k) r.lane[k] = static_cast<std::uint16_t>(a.lane[k] << n);
  return r;
}
inline Words shiftRightLogical(const Words &a, int n) {
  Words r;
  for (int k = 0; k < 4; ++k) r.lane[k] = static_cast<std::uint16_t>(a.lane[k] >> n);
  return r;
}
inline Words shiftRightArithmetic(const Words &a, int n) {
  Words r;
  for (int k = 0; k < 4; ++k) r.lane[k] = static_cast<std::uint16_t>(signedLane(a, k) >> n);
  return r;
}
inline Words minSigned(const Words &a, const Words &b) {
  Words r;
  for (int k = 0; k < 4; ++k) r.lane[k] = static_cast<std::uint16_t>(std::min(signedLane(a, k), signedLane(b, k)));
  return r;
}
inline Words maxSigned(const Words &a, const Words &b) {
  Words r;
  for (int k = 0; k < 4; ++k) r.lane[k] = static_cast<std::uint16_t>(std::max(signedLane(a, k), signedLane(b, k)));
  return r;
}

// Two signed 32-bit lanes: the products of the low and the high halves of
// four words, as the 16 x 16 -> 32 multiply pairs them (lanes 0, 1 or 2,
// 3), with a 32-bit add and a flooring shift.
struct Dwords {
  std::array<std::int32_t, 2> lane{};
};
inline Dwords multiplyWide(const Words &a, const Words &b, int half) {
  Dwords r;
  for (int k = 0; k < 2; ++k)
    r.lane[k] = static_cast<std::int16_t>(a.lane[2 * half + k]) * static_cast<std::int16_t>(b.lane[2 * half + k]);
  return r;
}
inline Dwords add(const Dwords &a, std::int32_t b) {
  Dwords r;
  for (int k = 0; k < 2; ++k)
    r.lane[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(a.lane[k]) + static_cast<std::uint32_t>(b));
  return r;
}
inline Dwords shiftRightArithmetic(const Dwords &a, int n) {
  Dwords r;
  for (int k = 0; k < 2; ++k) r.lane[k] = a.lane[k] >> n;
  return r;
}

// Signed words to unsigned bytes with saturation: a's four lanes, then b's.
inline Bytes packUnsignedSaturating(const Words &a, const Words &b) {
  Bytes r;
  for (int k = 0; k < 4; ++k) {
    r.lane[k] = static_cast<std::uint8_t>(std::clamp<std::int32_t>(signedLane(a, k), 0, 255));
    r.lane[4 + k] = static_cast<std::uint8_t>(std::clamp<std::int32_t>(signedLane(b, k), 0, 255));
  }
  return r;
}
inline Bytes loadBytes(const std::uint8_t *from) {
  Bytes b;
  std::copy(from, from + 8, b.lane.begin());
  return b;
}
inline Bytes splatByte(std::uint8_t value) {
  Bytes b;
  b.lane.fill(value);
  return b;
}
// 0xFF where the lanes are equal, 0 elsewhere.
inline Bytes compareEqual(const Bytes &a, const Bytes &b) {
  Bytes r;
  for (int k = 0; k < 8; ++k) r.lane[k] = a.lane[k] == b.lane[k] ? 0xFF : 0;
  return r;
}
inline Bytes bitOr(const Bytes &a, const Bytes &b) {
  Bytes r;
  for (int k = 0; k < 8; ++k) r.lane[k] = static_cast<std::uint8_t>(a.lane[k] | b.lane[k]);
  return r;
}
// Each of the low (half 0) or high (half 1) four bytes twice, in order:
// the interleave of a register with itself.
inline Bytes doubleBytes(const Bytes &a, int half) {
  Bytes r;
  for (int k = 0; k < 4; ++k) r.lane[2 * k] = r.lane[2 * k + 1] = a.lane[4 * half + k];
  return r;
}

}  // namespace re_lanes
