// The base layer's conversions, organisations and kernel quantisation give
// the same bytes in the host build and in the emulated DLL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace ima_base_layer_guest_test {

using ima_guest_testing::ImaGuestSession;
using Bytes = std::vector<std::uint8_t>;

// The raw bytes of `n` values, so that results are compared bit by bit: 0.0 and -0.0 differ, and
// equal NaN patterns match. The copy is skipped for n = 0 because an empty vector may hand over a
// null pointer, which memcpy must not get.
template <class T>
Bytes bytesOf(const T *values, std::size_t n) {
  Bytes bytes(n * sizeof(T));
  if (n != 0) std::memcpy(bytes.data(), values, bytes.size());
  return bytes;
}

// googletest builds a new fixture for each test, so every test starts with its own guest session
// and blocks put by one test are not seen by another. The put helpers return the guest address of
// the data, which is what the emulated entries take in place of a pointer.
class BaseLayerGuest : public ::testing::Test {
 protected:
  std::uint32_t putDouble(double value) { return guest.put(&value, sizeof value); }
  std::uint32_t putDoubles(const std::vector<double> &values) {
    return guest.put(values.data(), values.size() * sizeof(double));
  }
  ImaGuestSession guest;
};

struct UnitCase {
  double number;
  std::int32_t from, to;
};

// Each row is a number, the unit code it is in and the code to convert it to. Besides ordinary
// pairs there are rows with equal codes, with code 0 and with 256, far above the others; host and
// guest must agree on those as well, whatever the answer is.
const UnitCase kUnitCases[] = {
    {90, 10, 7},      {1, 43, 31},      {25.4, 31, 43}, {2, 21, 20},   {48, 22, 6},      {1e-3, 13, 11},
    {7.5, 0, 43},     {7.5, 1, 0},      {3, 1, 1},      {72, 41, 43},  {12.25, 42, 40},  {2, 1, 5},
    {1, 2, 3},        {1, 8, 5},        {1, 256, 5},    {0.1, 30, 32}, {1.0000009, 5, 5}, {1.00001, 33, 32},
    {-3.5, 12, 10},   {1, 23, 22},      {6e7, 40, 5},
};

TEST_F(BaseLayerGuest, UnitConversionsAndComparisons) {
  for (const UnitCase &c : kUnitCases) {
    // Both outputs start at -1, so an entry that leaves its output alone on one side only is
    // noticed.
    double host = -1;
    const std::uint32_t hostConverted = ImaValueConvertNumber(&c.number, c.from, c.to, &host);
    const std::uint32_t out = putDouble(-1);
    EXPECT_EQ(guest.call("ImaValueConvertNumber", {putDouble(c.number), static_cast<std::uint32_t>(c.from),
                                                   static_cast<std::uint32_t>(c.to), out}),
              hostConverted)
        << c.number << " " << c.from << " -> " << c.to;
    EXPECT_EQ(guest.bytes(out, 8), bytesOf(&host, 1)) << c.number << " " << c.from << " -> " << c.to;

    // The second value is larger in size by five parts in ten million, and the codes are swapped
    // against the conversion above. For the row {3, 1, 1} this compares 3 with 3.0000015 in the
    // same unit, which probes how near two values must be to count as equal.
    const double other = c.number * 1.0000005;
    const std::uint32_t hostOrder = ImaValueCompare(&c.number, c.to, &other, c.from);
    EXPECT_EQ(guest.call("ImaValueCompare", {putDouble(c.number), static_cast<std::uint32_t>(c.to),
                                             putDouble(other), static_cast<std::uint32_t>(c.from)}),
              hostOrder)
        << c.number << " " << c.to << " against " << other << " " << c.from;
  }
}

TEST_F(BaseLayerGuest, TypeLimits) {
  // The range runs past both ends of the element types 0 to 7 that samplesOf builds, so the answer
  // for unknown codes is compared too, along with whether the two markers are left alone.
  for (std::int32_t code = -1; code <= 10; ++code) {
    double host[2] = {-1, -1};
    const std::uint32_t supported = ImaDataTypeMinMax(code, host);
    const double markers[2] = {-1, -1};
    const std::uint32_t guestOut = guest.put(markers, sizeof markers);
    EXPECT_EQ(guest.call("ImaDataTypeMinMax", {static_cast<std::uint32_t>(code), guestOut}), supported) << code;
    EXPECT_EQ(guest.bytes(guestOut, 16), bytesOf(host, 2)) << code;
  }
}

TEST_F(BaseLayerGuest, HexDigitsAsTheDumpsWriteThem) {
  // The sizes include tight ones: 0xff at two digits leaves just one character of its three for a
  // terminating zero, while the three digits of 0x100 leave none. 0x7f with a minimum of 20 needs
  // 18 zeros in front.
  const struct {
    std::uint32_t value, minDigits, size;
  } cases[] = {
      {0, 8, 16},          {0xabc, 8, 16}, {0xdeadbeef, 8, 16}, {0x12345678, 0, 16},
      {0xff, 2, 3},        {0x100, 2, 3},  {0, 0, 2},           {0x7f, 20, 32},
  };
  for (const auto &c : cases) {
    // The whole buffer is compared, including the '#' filler behind the text, so a stray write
    // past the end shows up.
    std::vector<char> host(c.size, '#');
    const std::uint32_t written = ImaHexDigitsText(c.value, c.minDigits, host.data(), c.size);
    const std::uint32_t out = guest.put(std::vector<char>(c.size, '#').data(), c.size);
    EXPECT_EQ(guest.call("ImaHexDigitsText", {c.value, c.minDigits, out, c.size}), written)
        << c.value << " in " << c.minDigits;
    EXPECT_EQ(guest.bytes(out, c.size), std::vector<std::uint8_t>(host.begin(), host.end()))
        << c.value << " in " << c.minDigits;
  }
}

TEST_F(BaseLayerGuest, NumbersAsPrintfWritesThem) {
  // The values sit where the formats change: 123456 has exactly the six digits that "%g" keeps,
  // 1234567 turns into 1.23457e+06, and -0.0 must keep its sign. In "%f" form 3.0e300 takes 301
  // digits, a point and six decimals, 308 characters in all, which fits the 400 used here.
  for (const double value : {0.0, -0.0, 1.0, 0.1, 123456.0, 1234567.0, 1e-5, -2.5e-300, 3.0e300, 1.0 / 3, 2.5e-7}) {
    // 0 asks for the "%g" form and 1 for the "%f" form, so this is a switch and not a number of
    // decimals.
    for (const std::uint32_t decimals : {0u, 1u}) {
      char expected[400];
      std::snprintf(expected, sizeof expected, decimals != 0 ? "%f" : "%g", value);
      std::vector<char> host(400, '#');
      const std::uint32_t written = ImaNumberTextOf(&value, decimals, host.data(), 400);
      EXPECT_EQ(std::string(host.data()), expected) << value;
      const std::uint32_t out = guest.put(std::vector<char>(400, '#').data(), 400);
      EXPECT_EQ(guest.call("ImaNumberTextOf", {putDouble(value), decimals, out, 400}), written) << value;
      // The guest's text is held against snprintf's directly, not just against the host entry's.
      EXPECT_EQ(guest.text(out), std::string(expected)) << value;
    }
  }
}

TEST_F(BaseLayerGuest, DataOrganisationLayouts) {
  struct Case {
    std::int32_t width, height, code, bands, layout;
  };
  // The large row has 32768 x 32767 = 1073709056 samples. At the two bytes of type 1 that makes
  // 2147418112 bytes, just below 2^31, so a signed 32-bit size is nearly used up. Other rows have
  // no bands at all, or a layout code of 4 beside the usual 0 to 3.
  const Case cases[] = {
      {10, 4, 0, 3, 0},  {10, 4, 0, 3, 1},    {10, 4, 0, 3, 2},  {10, 4, 0, 3, 3},   {128, 128, 1, 1, 0},
      {7, 5, 4, 4, 2},   {32768, 32767, 1, 1, 0}, {3, 3, 3, 2, 4}, {3, 3, 3, 0, 0},  {256, 9, 7, 5, 1},
  };
  for (const Case &c : cases) {
    // Eleven words preset to -1; all of them are compared, so words beyond those the entry fills
    // must stay as they were on both sides.
    std::vector<std::int32_t> host(3 + 8, -1);
    const std::uint32_t words = ImaSimpleDataOrgLayout(c.width, c.height, c.code, c.bands, c.layout, host.data());
    const std::uint32_t out = guest.put(std::vector<std::int32_t>(host.size(), -1).data(), host.size() * 4);
    EXPECT_EQ(guest.call("ImaSimpleDataOrgLayout",
                         {static_cast<std::uint32_t>(c.width), static_cast<std::uint32_t>(c.height),
                          static_cast<std::uint32_t>(c.code), static_cast<std::uint32_t>(c.bands),
                          static_cast<std::uint32_t>(c.layout), out}),
              words)
        << c.width << "x" << c.height << " layout " << c.layout;
    EXPECT_EQ(guest.bytes(out, host.size() * 4), bytesOf(host.data(), host.size()))
        << c.width << "x" << c.height << " layout " << c.layout;
  }
}

// The kernels of the quantisation cases and a spread of generated ones.
std::vector<std::vector<double>> kernels() {
  // The fixed kernels cover sums of 1, sums above and below it, a negative weight, one huge
  // weight, all zeros and an empty kernel.
  std::vector<std::vector<double>> all = {
      {0.25, 0.5, 0.25},   {1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.2, 0.2, 0.2, 0.2, 0.2}, {0.75, 0.75},
      {0.3, 0.3},          {-1.0 / 6, 4.0 / 3, -1.0 / 6}, {0.01, 0.02},            {20000.0},
      {0.0, 0.0, 0.0},     std::vector<double>(25, 0.04), {3.0},                   {},
  };
  // The seed is fixed, so with a given C library every run tests the same kernels. Both sides get
  // their input from this one host list, so the sequence itself may differ between libraries.
  std::srand(11);
  for (int k = 0; k < 24; ++k) {
    std::vector<double> values(static_cast<std::size_t>(1 + std::rand() % 23));
    // Gives values from -6000 / 9973 to 14000 / 9973, about -0.6 to 1.4, in kernels of 1 to 23
    // entries.
    for (double &v : values) v = (std::rand() % 20001 - 6000) / 9973.0;
    // Every third kernel is made symmetric by mirroring its first half: with five entries, entry 4
    // takes entry 0 and entry 3 takes entry 1, while the middle one stays.
    if (k % 3 == 0)
      for (std::size_t i = 0; i < values.size() / 2; ++i) values[values.size() - 1 - i] = values[i];
    all.push_back(values);
  }
  return all;
}

TEST_F(BaseLayerGuest, KernelQuantisation) {
  for (const std::vector<double> &values : kernels()) {
    const auto n = static_cast<std::int32_t>(values.size());
    // The scale is read from the first output word: 0 leaves the choice to the entry, the others
    // are given scales, one of them negative.
    for (const std::int32_t givenScale : {0, 4096, -256}) {
      for (const std::int32_t precision : {2, 1}) {
        std::vector<std::int32_t> host(values.size() + 2, -5);
        host[0] = givenScale;
        // The result is a failure flag and not a count. Failing kernels are kept in the run,
        // because the flag and whatever was written before the failure must match as well.
        const std::uint32_t hostFailed = ImaQuantizeKernel(values.data(), n, precision, &host[0], &host[1],
                                                          host.data() + 2);
        std::vector<std::int32_t> start(host.size(), -5);
        start[0] = givenScale;
        const std::uint32_t out = guest.put(start.data(), start.size() * 4);
        EXPECT_EQ(guest.call("ImaQuantizeKernel", {putDoubles(values), static_cast<std::uint32_t>(n),
                                                   static_cast<std::uint32_t>(precision), out, out + 4, out + 8}),
                  hostFailed)
            << n << " values, scale " << givenScale;
        EXPECT_EQ(guest.bytes(out, host.size() * 4), bytesOf(host.data(), host.size()))
            << n << " values, scale " << givenScale << ", precision " << precision;
      }
    }
  }
}

TEST_F(BaseLayerGuest, SeparableKernelTables) {
  const std::vector<std::vector<double>> all = kernels();
  // Pairs each kernel with its successor, so that kernels of different lengths meet and each one
  // but the first and last serves in both places.
  for (std::size_t k = 0; k + 1 < all.size(); ++k) {
    const std::vector<double> &first = all[k], &second = all[k + 1];
    const auto m = static_cast<std::int32_t>(first.size()), n = static_cast<std::int32_t>(second.size());
    // The allowance and the flags both follow from k: pairs 0 to 5 get the allowances 0, 100, 200,
    // -1, 100, 200 and the flags 0, 1, 2, 3, 0, 1. The allowance -1 thus comes with flags 3 only.
    const std::int32_t allowance = k % 4 == 3 ? -1 : static_cast<std::int32_t>(k % 3) * 100;
    const std::uint32_t flags = static_cast<std::uint32_t>(k % 4);
    // Two integer tables of 32 words, then two packed tables of 24, in one
    // block.
    const std::size_t intWords = 2 * 32, packedWords = 2 * 24;
    // One block of 256 + 384 = 640 bytes keeps the four tables side by side, so a write that runs
    // from one table into the next is seen in a single comparison. The integer tables fill 256
    // bytes, which puts the 64-bit tables at an offset divisible by 8.
    std::vector<std::uint8_t> host(intWords * 4 + packedWords * 8, 0xA5);
    auto *ints = reinterpret_cast<std::int32_t *>(host.data());
    auto *packed = reinterpret_cast<std::uint64_t *>(host.data() + intWords * 4);
    const std::uint32_t hostFailed = ImaPrepareSeparableKernels(first.data(), m, allowance, second.data(), n, 50, flags,
                                                                ints, ints + 32, packed, packed + 24);
    const std::uint32_t block = guest.put(std::vector<std::uint8_t>(host.size(), 0xA5).data(), host.size());
    // The guest addresses repeat the host offsets: the integer tables at 0 and 128, the packed
    // ones at 256 and 448. They must change together with the host pointers above.
    const std::uint32_t packedAt = block + static_cast<std::uint32_t>(intWords * 4);
    EXPECT_EQ(guest.call("ImaPrepareSeparableKernels",
                         {putDoubles(first), static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(allowance),
                          putDoubles(second), static_cast<std::uint32_t>(n), 50, flags, block, block + 32 * 4,
                          packedAt, packedAt + 24 * 8}),
              hostFailed)
        << "pair " << k;
    EXPECT_EQ(guest.bytes(block, host.size()), host) << "pair " << k;
  }
}

// Bytes of samples of every element type, with the values the conversions
// treat specially: signs, wrap-around, NaN, reals beyond every integer type.
std::vector<std::uint8_t> samplesOf(std::int32_t code) {
  // 16777217 is 2^24 + 1, the first whole number a float cannot hold. The values around 40000 and
  // 4294967295 lie beyond the signed types of their width.
  const double values[] = {0, 1, -1, 127.5, 200, -56, 255.9, 256, 300, -0.5, 40000, 70000.7, 16777217,
                           -16777219, 2147483647.0, 4294967295.0, 1e30, -1e30, std::nan(""), 0.1};
  std::vector<std::uint8_t> bytes;
  auto add = [&bytes](const auto value) {
    const auto *p = reinterpret_cast<const std::uint8_t *>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
  };
  for (const double v : values) {
    const double clean = std::isnan(v) ? 0 : v;
    // Casting NaN or a real outside the target's range to an integer is undefined, so NaN becomes
    // 0 and 1e30 is held at 9e18 first. The casts below then narrow a whole number and keep its
    // low bits: 300 is stored as 44 in an unsigned byte.
    const auto whole = static_cast<std::int64_t>(std::fmax(-9e18, std::fmin(9e18, clean)));
    switch (code) {
      case 0: add(static_cast<std::uint8_t>(whole)); break;
      case 1: add(static_cast<std::int16_t>(whole)); break;
      case 2: add(static_cast<std::int32_t>(whole)); break;
      // The two real types take `v` itself and not the clamped number, so NaN and 1e30 do reach
      // the conversions.
      case 3: add(static_cast<float>(v)); break;
      case 4: add(v); break;
      case 5: add(static_cast<std::uint16_t>(whole)); break;
      case 6: add(static_cast<std::int8_t>(whole)); break;
      // Stands for type 7 here, as the test passes only 0 to 7.
      default: add(static_cast<std::uint32_t>(whole)); break;
    }
  }
  return bytes;
}

TEST_F(BaseLayerGuest, CopyConversions) {
  // Bytes per element, indexed by type code. The order must match the switch in samplesOf, or the
  // count and the buffer sizes come out wrong.
  const std::int32_t sizes[] = {1, 2, 4, 4, 8, 2, 1, 4};
  for (std::int32_t from = 0; from < 8; ++from) {
    std::vector<std::uint8_t> source = samplesOf(from);
    const auto count = static_cast<std::int32_t>(source.size() / static_cast<std::size_t>(sizes[from]));
    for (std::int32_t to = 0; to < 8; ++to) {
      std::vector<std::uint8_t> host(static_cast<std::size_t>(count * sizes[to]), 0xA5);
      // Stops the test on a refused conversion, since comparing the output would then say nothing.
      ASSERT_EQ(ImaCopyConvert(from, to, count, source.data(), host.data()), 1u);
      const std::uint32_t out = guest.put(std::vector<std::uint8_t>(host.size(), 0xA5).data(), host.size());
      EXPECT_EQ(guest.call("ImaCopyConvert", {static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to),
                                              static_cast<std::uint32_t>(count), guest.put(source.data(), source.size()),
                                              out}),
                1u);
      EXPECT_EQ(guest.bytes(out, host.size()), host) << "type " << from << " -> " << to;
    }
  }
}

}  // namespace ima_base_layer_guest_test
