/*
 * Checks the conversion between double and the ten-byte x87 extended format in both directions.
 * Expected values are written as sign, exponent and significand and packed by bytes_of, so the
 * tables test each direction without relying on the other. Random bit patterns then go through
 * both conversions in turn.
 */
#include "x87_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace korvel {
namespace {

// The exponent is biased by 16383 and the significand carries its integer bit openly at bit 63.
// The value is significand × 2^(exponent - 16446), which is where the 16446 in the tables comes
// from: 2^-1074 has the exponent 16446 - 1074 - 63 = 15309.
struct Extended {
  bool negative;
  std::uint16_t exponent;
  std::uint64_t significand;
};

// Packs the significand first, low byte leading, then sign and exponent. For -2.5 the top word is
// 0x8000 | 0x4000 = 0xC000, so the last three bytes are A0 00 C0. The exponent must fit in 15 bits
// or it would run into the sign.
X87Bytes bytes_of(const Extended &e) {
  X87Bytes b{};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(e.significand >> (8 * i));
  const std::uint16_t top = static_cast<std::uint16_t>((e.negative ? 0x8000 : 0) | e.exponent);
  b[8] = static_cast<std::uint8_t>(top);
  b[9] = static_cast<std::uint8_t>(top >> 8);
  return b;
}

// Comparing bit patterns tells -0.0 from 0.0, which == treats as equal.
std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

TEST(X87FromDouble, WritesEachKindOfValue) {
  const double min_subnormal = std::numeric_limits<double>::denorm_min();
  const struct {
    const char *what;
    double value;
    Extended expected;
  } cases[] = {
      {"zero", 0.0, {false, 0, 0}},
      {"negative zero", -0.0, {true, 0, 0}},
      {"one", 1.0, {false, 0x3FFF, 0x8000000000000000ull}},
      {"minus 2.5", -2.5, {true, 0x4000, 0xA000000000000000ull}},
      {"infinity", INFINITY, {false, 0x7FFF, 0x8000000000000000ull}},
      {"minus infinity", -INFINITY, {true, 0x7FFF, 0x8000000000000000ull}},
      {"NaN", std::numeric_limits<double>::quiet_NaN(), {false, 0x7FFF, 0xC000000000000000ull}},
      {"negative NaN", -std::numeric_limits<double>::quiet_NaN(), {false, 0x7FFF, 0xC000000000000000ull}},
      {"smallest subnormal", min_subnormal, {false, 16446 - 1074 - 63, 0x8000000000000000ull}},
      {"largest subnormal", std::bit_cast<double>(0x000FFFFFFFFFFFFFull),
       {false, 15372 - 12, 0xFFFFFFFFFFFFF000ull}},
      {"smallest normal", std::numeric_limits<double>::min(), {false, 1 + 15360, 0x8000000000000000ull}},
      {"largest", std::numeric_limits<double>::max(), {false, 0x7FE + 15360, 0xFFFFFFFFFFFFF800ull}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(x87_from_double(c.value), bytes_of(c.expected));
  }
}

TEST(X87ToDouble, ReadsSpecialsAndRoundsOnce) {
  // A double keeps 53 of the 64 significand bits, so the low 11 are rounded away and 0x400 is
  // exactly half a unit. Subnormal results lose more bits and must still be rounded once: just
  // above half of the smallest subnormal, rounding to 53 bits first would make a tie and wrongly
  // give zero.
  const struct {
    const char *what;
    Extended value;
    double expected;
  } cases[] = {
      {"zero", {false, 0, 0}, 0.0},
      {"negative zero", {true, 0, 0}, -0.0},
      {"infinity", {false, 0x7FFF, 0x8000000000000000ull}, INFINITY},
      {"minus infinity", {true, 0x7FFF, 0x8000000000000000ull}, -INFINITY},
      {"pseudo-infinity (integer bit clear)", {true, 0x7FFF, 0}, -INFINITY},
      {"tie rounds to even (down)", {false, 0x3FFF, 0x8000000000000400ull}, 1.0},
      {"tie rounds to even (up)", {false, 0x3FFF, 0x8000000000000C00ull}, 1.0 + 2 * 0x1p-52},
      {"above a tie rounds up", {false, 0x3FFF, 0x8000000000000401ull}, 1.0 + 0x1p-52},
      {"carry into the exponent", {false, 0x3FFF, 0xFFFFFFFFFFFFFFFFull}, 2.0},
      {"too large", {false, 0x7FFE, 0x8000000000000000ull}, INFINITY},
      {"rounds up to infinity", {false, 0x3FFF + 1023, 0xFFFFFFFFFFFFFC00ull}, INFINITY},
      {"too small", {true, 1, 0x8000000000000000ull}, -0.0},
      {"x87 denormal", {false, 0, 0x4000000000000000ull}, 0.0},
      {"unnormal (integer bit clear)", {false, 0x3FFF, 0x4000000000000000ull}, 0.5},
      {"subnormal result", {false, 16446 - 1074 - 63, 0x8000000000000000ull},
       std::numeric_limits<double>::denorm_min()},
      {"half of the smallest subnormal ties to zero", {false, 16446 - 1075 - 63, 0x8000000000000000ull}, 0.0},
      {"above half of the smallest subnormal", {false, 16446 - 1075 - 63, 0x8000000000000001ull},
       std::numeric_limits<double>::denorm_min()},
      {"subnormal carries into the smallest normal", {false, 15360, 0xFFFFFFFFFFFFFFFFull},
       std::numeric_limits<double>::min()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bits(x87_to_double(bytes_of(c.value))), bits(c.expected));
  }
  EXPECT_TRUE(std::isnan(x87_to_double(bytes_of({false, 0x7FFF, 0xC000000000000000ull}))));
  // Only the lowest significand bit separates this NaN from infinity, and rounding would drop it,
  // so the kind must be decided on the full significand.
  EXPECT_TRUE(std::isnan(x87_to_double(bytes_of({true, 0x7FFF, 0x8000000000000001ull}))));
}

TEST(X87RoundTrip, EveryFiniteDoubleComesBackExactly) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 200000; ++i) {
    const double value = std::bit_cast<double>(random());
    // NaNs can't come back bit for bit, because the conversion writes a single pattern for them.
    // Infinities aren't skipped and must survive.
    if (std::isnan(value)) continue;
    ASSERT_EQ(bits(x87_to_double(x87_from_double(value))), bits(value)) << value;
  }
}

}  // namespace
}  // namespace korvel
