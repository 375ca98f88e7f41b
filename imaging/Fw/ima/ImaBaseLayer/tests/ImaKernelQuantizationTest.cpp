// Integer kernels for the fixed-point filters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ImaFixedPointRange.h"
#include "ImaKernelQuantization.h"
#include "ImaMmxPacking.h"

namespace ima_kernel_quantization_test {

using Reals = std::vector<double>;
using Ints = std::vector<std::int32_t>;

// Tests the conversion of real filter kernels to integers, from choosing a power-of-two scale up
// to the tables and packed words that the filters read. The quantized() helper runs quantizeKernel
// and returns its outputs together in this struct, so a test can compare flag, scale, sum and
// coefficients at once. Functions here report failure by returning true, hence EXPECT_FALSE for
// success. The later tests repeat the same scaling through prepareSeparableKernels and check where
// each number is stored.
struct Quantized {
  bool failed;
  std::int32_t scale, negativeSum;
  Ints coefficients;
};

// Scale 0 asks for a scale to be chosen; any other value is used as given. The outputs start at -1
// and -99, so values that were never written are recognisable in a comparison.
Quantized quantized(const Reals &values, std::int32_t scale = 0, std::int32_t precision = 2) {
  Quantized q{false, scale, -1, Ints(values.size(), -99)};
  q.failed = quantizeKernel(values.data(), static_cast<std::int32_t>(values.size()), precision, q.scale,
                            q.negativeSum, q.coefficients.data());
  return q;
}

// Rounding errors are settled so that the magnitudes add up to the scaled total. Three thirds at
// 16384 round to 5461 each, 16383 together, so the centre gets the missing 1. Five times 0.2 round
// to 3277 each, 16385 together, so the centre gives 1 back. In the row with negative ends,
// negativeSum is 2 * 1365 = 2730, a positive number.
TEST(KernelQuantization, KeepsTheSumAndTheSymmetry) {
  struct Case {
    Reals values;
    std::int32_t scale, negativeSum;
    Ints coefficients;
  };
  const Case cases[] = {
      {{0.25, 0.5, 0.25}, 16384, 0, {4096, 8192, 4096}},
      {{1.0 / 3, 1.0 / 3, 1.0 / 3}, 16384, 0, {5461, 5462, 5461}},
      {{0.2, 0.2, 0.2, 0.2, 0.2}, 16384, 0, {3277, 3277, 3276, 3277, 3277}},
      {{0.75, 0.75}, 8192, 0, {6144, 6144}},
      {{0.3, 0.3}, 16384, 0, {4915, 4915}},
      {{-1.0 / 6, 4.0 / 3, -1.0 / 6}, 8192, 2730, {-1365, 10923, -1365}},
      // Small kernels are scaled up until they reach half the limit.
      {{0.01, 0.02}, 524288, 0, {5243, 10485}},
      {{0.1, 0.2, 0.3, 0.4}, 16384, 0, {1638, 3277, 4915, 6554}},
  };
  for (const Case &c : cases) {
    const Quantized q = quantized(c.values);
    EXPECT_FALSE(q.failed);
    EXPECT_EQ(q.scale, c.scale);
    EXPECT_EQ(q.negativeSum, c.negativeSum);
    EXPECT_EQ(q.coefficients, c.coefficients);
  }
}

// Mirrored random kernels of 2 to 25 coefficients, with negative values among them, must come out
// mirrored. The fixed seed makes a failing trial repeatable with the same C library.
TEST(KernelQuantization, SymmetricKernelsStaySymmetric) {
  std::srand(7);
  for (int trial = 0; trial < 200; ++trial) {
    const int half = 1 + std::rand() % 12;
    const bool odd = std::rand() % 2 != 0;
    Reals values(static_cast<std::size_t>(2 * half + (odd ? 1 : 0)));
    for (int i = 0; i < half; ++i)
      values[static_cast<std::size_t>(i)] = values[values.size() - 1 - static_cast<std::size_t>(i)] =
          (std::rand() % 2001 - 700) / 1000.0;
    if (odd) values[values.size() / 2] = (std::rand() % 3001) / 1000.0;
    const Quantized q = quantized(values);
    // Some random kernels may have no usable scale; they say nothing about symmetry and are passed
    // over.
    if (q.failed) continue;
    for (std::size_t i = 0; i < values.size(); ++i)
      ASSERT_EQ(q.coefficients[i], q.coefficients[values.size() - 1 - i]) << "trial " << trial;
  }
}

// At precision 2 the scaled sum of magnitudes may reach 16384 and should be at least half of that.
// For 3.0 the scale 8192 would give 24576, too much, so 4096 is chosen and gives 12288.
TEST(KernelQuantization, ScalesAndFailures) {
  struct Case {
    double value;
    std::int32_t scale, scaledSum;
  };
  for (const Case &c : {Case{3.0, 4096, 12288}, Case{1.5, 8192, 12288}, Case{0.5, 16384, 8192}}) {
    std::int32_t scale = 0, sum = 0;
    EXPECT_FALSE(chooseKernelScale(&c.value, 1, 2, scale, sum));
    EXPECT_EQ(scale, c.scale);
    EXPECT_EQ(sum, c.scaledSum);
  }
  std::int32_t scale = 5, sum = 5;
  const double huge = 20000;
  EXPECT_TRUE(chooseKernelScale(&huge, 1, 2, scale, sum));
  // A failed search leaves the caller's scale as it was.
  EXPECT_EQ(scale, 5);
  const double small = 200;
  // Precision 1 has a far lower limit: 200 already fits at scale 1.
  EXPECT_FALSE(chooseKernelScale(&small, 1, 1, scale, sum));
  EXPECT_EQ(scale, 1);

  EXPECT_TRUE(quantized({20000.0}).failed);
  EXPECT_TRUE(quantized({0.75, 0.75}, 16384).failed);  // a given scale may not overshoot
  // The sign of a given scale is dropped: -256 works as 256, and 0.25 * 256 is 64.
  const Quantized given = quantized({0.25, 0.5, 0.25}, -256);
  EXPECT_FALSE(given.failed);
  EXPECT_EQ(given.scale, 256);
  EXPECT_EQ(given.coefficients, (Ints{64, 128, 64}));
  EXPECT_EQ(quantized({0.5, 0.5}, 0, 1).scale, 256);
  // A kernel of zeros has no scale that brings it near the limit.
  EXPECT_TRUE(quantized({0.0, 0.0, 0.0}).failed);
  // Without coefficients only the check runs; nothing is stored.
  std::int32_t untouchedScale = 0, untouchedSum = 77;
  const double kernel[] = {0.75, 0.75};
  EXPECT_FALSE(quantizeKernel(kernel, 2, 2, untouchedScale, untouchedSum, nullptr));
  EXPECT_EQ(untouchedScale, 0);
  EXPECT_EQ(untouchedSum, 77);
  // More coefficients than the local remainder storage holds.
  const Quantized wide = quantized(Reals(25, 0.04));
  EXPECT_FALSE(wide.failed);
  std::int64_t total = 0;
  for (std::int32_t q : wide.coefficients) total += q;
  EXPECT_EQ(total, 16384);
}

TEST(KernelQuantization, SmallHelpers) {
  const double symmetric[] = {1, 2, 1}, lopsided[] = {1, 2, 3};
  EXPECT_TRUE(isSymmetricKernel(symmetric, 3));
  EXPECT_FALSE(isSymmetricKernel(lopsided, 3));
  // A single coefficient is symmetric by definition.
  EXPECT_TRUE(isSymmetricKernel(lopsided, 1));
  EXPECT_EQ(sumOfMagnitudes(lopsided, 3), 6.0L);
  struct Case {
    std::int32_t a, log;
  };
  // Zero and negative input give 0, and the result rounds down: 16383 is one short of 2 to the
  // 14th and gives 13.
  for (const Case &c : {Case{-4, 0}, Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{16384, 14}, Case{16383, 13}})
    EXPECT_EQ(floorLog2(c.a), c.log) << c.a;
  // The first argument lands in the lowest 16 bits. Higher bits of an argument are cut off, so
  // 0x12345 enters as 0x2345, and packTwo16 repeats its pair in both halves.
  EXPECT_EQ(packFour16(1, 2, 3, 4), 0x0004000300020001u);
  EXPECT_EQ(packTwo16(0x12345, 7), 0x0007234500072345u);
  EXPECT_EQ(packOne16(0x18001), 0x8001800180018001u);
  EXPECT_EQ(repeat16x4(-1), 0xffffffffffffffffu);
  std::uint64_t range[4];
  ImaFixedPointRange::compute(300, 5, range);
  EXPECT_EQ(range[0], 0x8000800080008000u);
  EXPECT_EQ(range[1], repeat16x4(0x7ffa));
  EXPECT_EQ(range[2], repeat16x4(294));
  EXPECT_EQ(range[3], repeat16x4(300));
}

// Checks both output layouts for the same kind of kernel, first as 32-bit tables and then as
// packed 64-bit words.
TEST(SeparableKernels, TablesCarryRoundingShiftAndCoefficients) {
  const double first[] = {1, 2, 1}, second[] = {0.25, 0.5, 0.25};
  std::int32_t tables[16];
  for (std::int32_t &w : tables) w = -7;
  std::int32_t *firstTable = tables, *secondTable = tables + 8;
  ASSERT_FALSE(
      prepareSeparableKernels(first, 3, 0, second, 3, 0, false, false, firstTable, secondTable, nullptr, nullptr));
  // Word 0 is the rounding term, half the scale; word 2 is the shift, 14 for scale 16384; the
  // coefficients start at word 5. Words 3 and 4 are not written and keep the -7.
  EXPECT_EQ((Ints(secondTable, secondTable + 8)), (Ints{8192, 0, 14, -7, -7, 4096, 8192, 4096}));
  // The first kernel carries the sum of 4 at scale 4096.
  EXPECT_EQ((Ints(firstTable, firstTable + 8)), (Ints{2048, 0, 12, -7, -7, 4096, 8192, 4096}));

  void *block = nullptr;
  std::uint64_t *firstPacked = nullptr, *secondPacked = nullptr;
  allocKernelBlock(2, 2, block, firstPacked, secondPacked);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(firstPacked) % 8, 0u);
  // 9 leading words plus the 2 requested for coefficients separate the two kernels.
  EXPECT_EQ(secondPacked - firstPacked, 11);
  const double reversed[] = {0.1, 0.2, 0.7};
  ASSERT_FALSE(
      prepareSeparableKernels(first, 3, 0, reversed, 3, 0, true, true, nullptr, nullptr, firstPacked, secondPacked));
  // The rounding term 8192 (0x2000) stands in both 32-bit halves of the word.
  EXPECT_EQ(secondPacked[0], 0x0000200000002000u);
  EXPECT_EQ(secondPacked[2], 14u);
  // Reversed: 0.7, 0.2, 0.1; the odd last coefficient in the high half.
  EXPECT_EQ(secondPacked[9], packTwo16(11469, 3277));
  // Two coefficients go into one word, so the third stands alone with a zero in the low place.
  EXPECT_EQ(secondPacked[10], packTwo16(0, 1638));
  EXPECT_EQ(firstPacked[0], 0x0000080000000800u);
  EXPECT_EQ(firstPacked[1], 0u);
  EXPECT_EQ(firstPacked[2], 12u);
  EXPECT_EQ(firstPacked[9], packTwo16(4096, 8192));
  EXPECT_EQ(firstPacked[10], packTwo16(0, 4096));
  // One free releases the storage of both kernels; the packed pointers must not be used after it.
  std::free(block);
}

TEST(SeparableKernels, RefusesKernelsItCannotScale) {
  const double first[] = {1, 2, 1}, tooLarge[] = {1.0, 1.5}, zeros[] = {0, 0, 0};
  // Starts as zeros, so a written rounding term would show up in word 0 or word 8.
  std::int32_t tables[16] = {};
  EXPECT_TRUE(prepareSeparableKernels(first, 3, 0, tooLarge, 2, 0, false, false, tables, tables + 8, nullptr, nullptr));
  // The first kernel could be scaled by itself, yet its table stays empty: a failure in the second
  // must be found before the first is stored.
  EXPECT_EQ(tables[0], 0);  // nothing written
  EXPECT_TRUE(prepareSeparableKernels(first, 3, 0, zeros, 3, 0, false, false, tables, tables + 8, nullptr, nullptr));
  // Without normalisation a kernel of zeros still fails its own scale search.
  EXPECT_TRUE(prepareSeparableKernels(first, 3, -1, zeros, 3, 0, false, false, tables, tables + 8, nullptr, nullptr));
  EXPECT_EQ(tables[8], 0);
}

}  // namespace ima_kernel_quantization_test
