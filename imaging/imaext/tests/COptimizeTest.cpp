// The 16-bit row arithmetic: wrap-around sums and differences, clipped
// sums, scaling, the argument checks in their order, and the rounding mode
// held while an object lives.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "COptimize.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace c_optimize_test {

TEST(COptimize, AddAndSubtractWrapAround) {
  const COptimize rows;
  // The first two pairs and the last sit at the ends of the 16-bit range: 32767 + 1 comes out as
  // -32768, -32768 + -1 as 32767, and 0 - -32768 as -32768 because 32768 has no signed 16-bit
  // form.
  const std::vector<std::int16_t> a{32767, -32768, 100, -5, 0};
  const std::vector<std::int16_t> b{1, -1, 4000, 7, -32768};
  std::vector<std::int16_t> sum(a.size());
  std::vector<std::int16_t> difference(a.size());
  rows.Add16(a.data(), b.data(), sum.data(), static_cast<std::int32_t>(a.size()));
  rows.Sub16(a.data(), b.data(), difference.data(), static_cast<std::int32_t>(a.size()));
  EXPECT_EQ(sum, (std::vector<std::int16_t>{-32768, 32767, 4100, 2, -32768}));
  EXPECT_EQ(difference, (std::vector<std::int16_t>{32766, -32767, -3900, -12, -32768}));
  // In place, as the pyramid filters use them.
  std::vector<std::int16_t> c = a;
  // The output is also the first operand, so each sample has to be read before its place is
  // written; the second operand stays separate.
  rows.Sub16(c.data(), b.data(), c.data(), static_cast<std::int32_t>(c.size()));
  EXPECT_EQ(c, difference);
}

// The Add16 rows start with every argument bad and mend one per row, so each message shows which
// check comes first: pInA, pInB, pOut, then lWidth. The Sub16 and Add16Clip rows break a single
// argument each.
TEST(COptimize, ChecksArgumentsInOrder) {
  const COptimize rows;
  std::int16_t x[1] = {0};
  using Routine = void (COptimize::*)(const std::int16_t *, const std::int16_t *, std::int16_t *, std::int32_t) const;
  // A member pointer lets one table drive the three routines that share a signature; Add16to8Clip
  // and Scale16 take other argument types and have tables of their own.
  const struct {
    Routine routine;
    const std::int16_t *a;
    const std::int16_t *b;
    std::int16_t *out;
    std::int32_t width;
    const char *message;
  } cases[] = {
      {&COptimize::Add16, nullptr, nullptr, nullptr, 0, "COptimize::Add16 pInA = NULL"},
      {&COptimize::Add16, x, nullptr, nullptr, 0, "COptimize::Add16 pInB = NULL"},
      {&COptimize::Add16, x, x, nullptr, 0, "COptimize::Add16 pOut = NULL"},
      {&COptimize::Add16, x, x, x, 0, "COptimize::Add16 lWidth <= 0"},
      {&COptimize::Sub16, nullptr, x, x, 1, "COptimize::Sub16 pInA = NULL"},
      {&COptimize::Sub16, x, nullptr, x, 1, "COptimize::Sub16 pInB = NULL"},
      {&COptimize::Sub16, x, x, nullptr, 1, "COptimize::Sub16 pOut = NULL"},
      {&COptimize::Sub16, x, x, x, -3, "COptimize::Sub16 lWidth <= 0"},
      {&COptimize::Add16Clip, nullptr, x, x, 1, "COptimize::Add16Clip pInA = NULL"},
      {&COptimize::Add16Clip, x, nullptr, x, 1, "COptimize::Add16Clip pInB = NULL"},
      {&COptimize::Add16Clip, x, x, nullptr, 1, "COptimize::Add16Clip pOut = NULL"},
      {&COptimize::Add16Clip, x, x, x, 0, "COptimize::Add16Clip lWidth <= 0"},
  };
  for (const auto &c : cases) {
    // Emptied for each case, so a call that returns without throwing leaves "" and fails the
    // comparison. The handler takes only a plain C string; an exception of another type would
    // leave the test.
    std::string thrown;
    try {
      (rows.*c.routine)(c.a, c.b, c.out, c.width);
    } catch (const char *text) {
      thrown = text;
    }
    EXPECT_EQ(thrown, c.message);
  }
}

TEST(COptimize, ClippedSums) {
  const COptimize rows;
  // Sums are held to 0 .. 4095: 4000 + 200 gives 4095 and -5 + 2 gives 0. The last pair adds to
  // 65534, which wrapped to 16 bits would be -2 and clip to 0, so expecting 4095 demands that
  // overflow is handled before the clip.
  const std::vector<std::int16_t> a{4000, -5, 100, 4095, 32767};
  const std::vector<std::int16_t> b{200, 2, -100, 0, 32767};
  std::vector<std::int16_t> sum(a.size());
  rows.Add16Clip(a.data(), b.data(), sum.data(), static_cast<std::int32_t>(a.size()));
  EXPECT_EQ(sum, (std::vector<std::int16_t>{4095, 0, 0, 4095, 4095}));

  const std::vector<std::uint8_t> b8{10, 0, 255, 5};
  // The signed operand may lie outside the 8-bit range by itself: -3 + 0 is held to 0 and 300 +
  // 255 to 255, while 7 + 5 passes as 12.
  const std::vector<std::int16_t> a8{250, -3, 300, 7};
  std::vector<std::uint8_t> out8(a8.size());
  rows.Add16to8Clip(a8.data(), b8.data(), out8.data(), static_cast<std::int32_t>(a8.size()));
  EXPECT_EQ(out8, (std::vector<std::uint8_t>{255, 0, 255, 12}));
  std::uint8_t y[1] = {0};
  const std::int16_t x[1] = {0};
  const struct {
    const std::int16_t *a;
    const std::uint8_t *b;
    std::uint8_t *out;
    std::int32_t width;
    const char *message;
  } cases[] = {{nullptr, y, y, 1, "COptimize::Add16to8Clip pInA = NULL"},
               {x, nullptr, y, 1, "COptimize::Add16to8Clip pInB = NULL"},
               {x, y, nullptr, 1, "COptimize::Add16to8Clip pOut = NULL"},
               {x, y, y, 0, "COptimize::Add16to8Clip lWidth <= 0"}};
  for (const auto &c : cases) {
    std::string thrown;
    try {
      rows.Add16to8Clip(c.a, c.b, c.out, c.width);
    } catch (const char *text) {
      thrown = text;
    }
    EXPECT_EQ(thrown, c.message);
  }
}

// One rule for every sample and processor: the product truncated toward
// zero and held to 16 bits.
TEST(COptimize, ScaleTruncatesAndSaturates) {
  const COptimize rows;
  // Odd values of both signs tell truncation from other roundings: -1001 times 0.5 is -500.5 and
  // must give -500, where rounding down would give -501.
  const std::vector<std::int16_t> a{1001, -1001, 30000, -30000, 7, 3, -3, 1, 2, 4};
  std::vector<std::int16_t> out(a.size());
  rows.Scale16(a.data(), 0.5f, out.data(), static_cast<std::int32_t>(a.size()));
  EXPECT_EQ(out, (std::vector<std::int16_t>{500, -500, 15000, -15000, 3, 1, -1, 0, 1, 2}));
  // Doubling takes 30000 to 60000 and -30000 to -60000, past both ends of the range, so they stop
  // at 32767 and -32768.
  rows.Scale16(a.data(), 2.0f, out.data(), static_cast<std::int32_t>(a.size()));
  EXPECT_EQ(out, (std::vector<std::int16_t>{2002, -2002, 32767, -32768, 14, 6, -6, 2, 4, 8}));
  // Only two samples are scaled; they held 2002 and -2002 from the call before, so the zeros must
  // have been written by this one.
  rows.Scale16(a.data(), std::numeric_limits<float>::quiet_NaN(), out.data(), 2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  const struct {
    const std::int16_t *a;
    std::int16_t *out;
    std::int32_t width;
    const char *message;
  } cases[] = {{nullptr, out.data(), 1, "COptimize::Scale16 pInA = NULL"},
               {a.data(), nullptr, 1, "COptimize::Scale16 pOut = NULL"},
               {a.data(), out.data(), 0, "COptimize::Scale16 lWidth <= 0"}};
  for (const auto &c : cases) {
    std::string thrown;
    try {
      rows.Scale16(c.a, 0.5f, c.out, c.width);
    } catch (const char *text) {
      thrown = text;
    }
    EXPECT_EQ(thrown, c.message);
  }
}

#if defined(__SSE__)
TEST(COptimize, TruncatesWhileAliveAndRestoresAfter) {
  // Read before the object exists, since its constructor changes the rounding field, bits 13 and
  // 14 of this register; the value 3 there means toward zero.
  const unsigned before = _mm_getcsr();
  {
    const COptimize rows;
    EXPECT_EQ(rows.requestedRoundingMode(), 3);
    EXPECT_EQ(rows.savedRoundingMode(), static_cast<std::int32_t>((before >> 13) & 3u));
    EXPECT_EQ((_mm_getcsr() >> 13) & 3u, 3u);
    // This conversion follows the register's current mode, unlike a C++ cast, which truncates in
    // every mode; round to nearest would give 3.
    EXPECT_EQ(_mm_cvt_ss2si(_mm_set_ss(2.75f)), 2);
    EXPECT_EQ(rows.processorLevel(), 3) << "every processor this builds for has SSE2";
  }
  // Only the rounding field is compared, because the register also holds sticky exception flags,
  // and an inexact conversion such as that of 2.75 can set one.
  EXPECT_EQ((_mm_getcsr() >> 13) & 3u, (before >> 13) & 3u);
}
#endif

}  // namespace c_optimize_test
