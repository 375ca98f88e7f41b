/*
 * Checks the text scanner and the decimal reader beneath it directly, without an emulated guest.
 * Each scan case gives an input and a format and expects the exact bytes handed to the store
 * callback, the number of assignments and the number of characters consumed. The expected bytes
 * are built by small helpers in the guest's little-endian layout, so a wrong width or a missing
 * terminator shows up as a difference. The decimal tests then look at prefix lengths, signed zeros
 * and the ends of the floating-point range.
 */
#include "tcdfs_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tcdfs_decimal.h"

namespace korvel {
namespace tcdfs_scan_test {

using Bytes = std::vector<std::uint8_t>;

// Lowest byte first, whatever the host's own order: the 32-bit value 42 becomes 2A 00 00 00.
// Floats go through bit_cast, so their exact bit pattern is compared.
template <class T>
Bytes le(T value) {
  using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                                  std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint16_t>>;
  // Sizes 8 and 4 have their own integer type and everything else takes 16 bits, so a one-byte
  // type would not compile here.
  const auto bits = std::bit_cast<Bits>(value);
  Bytes bytes(sizeof(T));
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return bytes;
}
Bytes i32(std::int32_t v) { return le(v); }
Bytes i16(std::int16_t v) { return le(v); }
Bytes f32(float v) { return le(v); }
Bytes f64(double v) { return le(v); }
// What %s stores, closing zero included; chars() is the %c form, which has none.
Bytes word(const std::string &w) {
  Bytes bytes(w.begin(), w.end());
  bytes.push_back(0);
  return bytes;
}
Bytes chars(const std::string &c) { return Bytes(c.begin(), c.end()); }

// One expected entry in stores per assignment, in order; consumed counts characters of the input,
// including those passed before a failed conversion.
struct ScanCase {
  std::string input, format;
  std::vector<Bytes> stores;
  std::size_t consumed;
};

std::vector<Bytes> scan(const ScanCase &c, TcdfsScanCount &result) {
  std::vector<Bytes> stores;
  // The callback copies each span, so the bytes outlive the call that delivered them. The
  // expectations in the case are not read here.
  result = tcdfs_scan_text(c.input, c.format, [&stores](std::span<const std::uint8_t> bytes) {
    stores.emplace_back(bytes.begin(), bytes.end());
  });
  return stores;
}

TEST(TcdfsScan, FieldsLimitsAndStops) {
  // Integers are read in 64 bits and then cut to the target: 70000 - 65536 = 4464 for %hd, and
  // 4294967295 becomes -1 for %d. %ld stores four bytes as well. Leading white space does not use
  // up a field width, so "  42x" with %2d still gives 42. A space in the format matches a run of
  // white space of any length, or none.
  const ScanCase cases[] = {
      // integers
      {"abc", "%d", {}, 0},
      {"  -", "%d", {}, 3},  // white space and sign passed count as consumed
      {"  42x", "%2d%s", {i32(42), word("x")}, 5},
      {"70000", "%hd", {i16(4464)}, 5},
      {"4294967295", "%d", {i32(-1)}, 10},
      {"12345678901234567890", "%d", {}, 20},  // beyond 64 bits: stops
      {"-9223372036854775808", "%d", {i32(0)}, 20},
      {"9223372036854775807", "%ld", {i32(-1)}, 19},
      {"+7 -8 9", "%d %i %u", {i32(7), i32(-8), i32(9)}, 7},
      {"1 2", "%*d %d", {i32(2)}, 3},
      {"123", "%2d%d", {i32(12), i32(3)}, 3},
      {"-5", "%1d", {}, 1},  // the field holds only the sign
      {"\x0b" "5", "%d", {}, 0},  // the vertical tab is no white space
      {"\t\n\f\r 5", "%d", {i32(5)}, 6},
      {"   ", "%d", {}, 3},
      {"", "%d", {}, 0},
      // floating point
      {"1e+", "%lf%s", {f64(1.0), word("e+")}, 3},
      {"5.", "%f", {f32(5.0f)}, 2},
      {".", "%f", {}, 0},
      {"-.", "%f", {}, 1},
      {".25", "%f", {f32(0.25f)}, 3},
      {"3.5 2.5e2", "%lf %le", {f64(3.5), f64(250.0)}, 9},
      {"1E-2x", "%G", {f32(0.01f)}, 4},
      {"1.2345", "%4f", {f32(1.23f)}, 4},
      {"12e5", "%3g%s", {f32(12.0f), word("e5")}, 4},  // the exponent leaves the field: not taken
      {"0.1", "%f%n", {f32(0.1f)}, 3},
      {"0.1", "%lf", {f64(0.1)}, 3},
      {"1e999 -1e999 1e-999", "%lf %f %lf", {f64(INFINITY), f32(-INFINITY), f64(0.0)}, 19},
      {"inf", "%f", {}, 0},
      // words and characters
      {"ab", "%3c", {}, 0},
      {"ab", "%2c", {chars("ab")}, 2},
      {" x", "%c", {chars(" ")}, 1},
      {"hello world", "%3s%s", {word("hel"), word("lo")}, 5},
      {"name\x0bvalue", "%s", {word("name\x0bvalue")}, 10},
      {"  ", "%s", {}, 2},
      // literals and percent signs
      {"10%", "%d%%", {i32(10)}, 3},
      {"10x", "%d%%", {i32(10)}, 2},
      {"a=1", "a=%d", {i32(1)}, 3},
      {"b=1", "a=%d", {}, 0},
      {"key  \t = 4", "key = %d", {i32(4)}, 10},
      // conversions the engine does not know, and formats cut short
      {"ff", "%x", {}, 0},
      {"1 2", "%d %o", {i32(1)}, 2},
      {"1", "%", {}, 0},
      {"1", "%l", {}, 0},
      {"1", "%*", {}, 0},
  };
  for (const ScanCase &c : cases) {
    SCOPED_TRACE("input '" + c.input + "' format '" + c.format + "'");
    TcdfsScanCount result;
    const std::vector<Bytes> stores = scan(c, result);
    EXPECT_EQ(stores, c.stores);
    // A field skipped with %* gives neither a store nor a count, so the two numbers must agree.
    EXPECT_EQ(result.count, c.stores.size());
    EXPECT_EQ(result.consumed, c.consumed);
  }
}

TEST(TcdfsScan, FloatsAreRoundedOnceFromTheText) {
  // 1.00000005960464477539 lies exactly between two floats and a hair above:
  // read as a double first and then narrowed, it would round down.
  const std::string text = "1.000000059604644775390625000001";
  TcdfsScanCount result;
  // Only the input and the format matter here; scan() ignores the other two members.
  const std::vector<Bytes> stores = scan({text, "%f", {}, 0}, result);
  ASSERT_EQ(stores.size(), 1u);
  // The halfway point is 1 + 2^-24. A double near 1 has steps of about 2.2e-16 and loses the final
  // 1e-30, and the tie would then go to the even neighbour, 1.0f.
  EXPECT_EQ(stores[0], f32(std::nextafter(1.0f, 2.0f)));
}

TEST(TcdfsDecimal, PrefixesAndValues) {
  const struct {
    std::string text;
    std::size_t prefix;
  } prefixes[] = {{"1.5e3x", 5}, {"1e", 1}, {"1e+", 1}, {"-.5", 3}, {"+5.", 3}, {".", 0}, {"-", 0},
                  {"e5", 0},     {"", 0},   {"7E-0", 4}, {"1.2.3", 3}};
  // An exponent belongs to the prefix only when it has a digit: "1e+" counts 1, "7E-0" counts 4. A
  // sign or a point without digits counts 0.
  for (const auto &p : prefixes) EXPECT_EQ(tcdfs_decimal_prefix(p.text), p.prefix) << p.text;

  EXPECT_EQ(tcdfs_decimal_value<double>("+5."), 5.0);
  EXPECT_EQ(tcdfs_decimal_value<double>("-0"), 0.0);
  // -0.0 compares equal to 0.0, so the sign needs its own check.
  EXPECT_TRUE(std::signbit(tcdfs_decimal_value<double>("-0")));
  // The exponent is too large for any built-in integer. A zero mantissa must still give 0, while
  // one nonzero digit gives infinity.
  EXPECT_EQ(tcdfs_decimal_value<double>("0.000e99999999999999999999"), 0.0);
  EXPECT_EQ(tcdfs_decimal_value<double>("0.001e99999999999999999999"), INFINITY);
  EXPECT_EQ(tcdfs_decimal_value<double>("-100000e-99999999999999999999"), 0.0);
  EXPECT_TRUE(std::signbit(tcdfs_decimal_value<double>("-100000e-99999999999999999999")));
  EXPECT_EQ(tcdfs_decimal_value<double>("4e-320"), 4e-320);  // subnormal, not zero
  // Above the point where rounding leaves the float range, about 3.40282357e38, though still an
  // ordinary double.
  EXPECT_EQ(tcdfs_decimal_value<float>("3.4028236e38"), INFINITY);
  EXPECT_EQ(tcdfs_decimal_value<double>("123456789012345678901234567890"), 123456789012345678901234567890.0);
}

}  // namespace tcdfs_scan_test
}  // namespace korvel
