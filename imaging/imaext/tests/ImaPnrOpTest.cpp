// The Pnr kernel: the settings check, the pyramid row routines and their
// quirks, the pyramid sizes, whole images through every level count (a
// constant stays constant, no levels give the input, one level is the
// mirrored sigma filter), the noise tables it keeps, its refusals, the
// scrub mode's missing profile and tiles asked from several threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Ima2DImage.h"
#include "ImaError.h"
#include "ImaPnrOp.h"
#include "ImaPnrOpBase.h"
#include "Tsc1DLutT.h"
#include "checkPnrParameters.h"

namespace ima_pnr_op_test {

using Level = ImaPnrOpBase::Level;
using Table = ConstDroskSmartPtr<Tsc1DLut>;
using Values = std::function<std::int32_t(std::int32_t, std::int32_t, std::int32_t)>;

// Takes image coordinates: the buffer's own origin is subtracted first, so a tile starting at (16,
// 16) is addressed with the same x and y as the whole image. The byte offset comes from the
// buffer's data organisation, so pixel- and band-interleaved buffers both work. The buffer must
// hold 16-bit samples and the position must lie inside it, since neither is checked here.
std::int16_t &at(ImaRectBuffer &buffer, std::int32_t x, std::int32_t y, std::int32_t b) {
  const ImaRect &r = buffer.getRect();
  return *reinterpret_cast<std::int16_t *>(buffer.data() + buffer.getDataOrg()->getByteOffset(x - r.x, y - r.y, b));
}

// Builds a 16-bit image with its origin at (0, 0) by calling value(x, y, b) for each sample. The
// result is cast to 16 bits, so a generator has to stay within -32768..32767. The layout matters
// to the callers: the tests that hand a level straight to the pyramid routines and use the result
// ask for BandInterleaved, while kernel inputs mostly keep the default.
Level shortImage(std::int32_t w, std::int32_t h, std::int32_t bands, const Values &value,
                 ImaLayout layout = PixelInterleaved) {
  Level image(new ImaRectBuffer(w, h, bands, layout, ImaDataType(ImaDataType::Short)));
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      for (std::int32_t b = 0; b < bands; ++b) at(*image, x, y, b) = static_cast<std::int16_t>(value(x, y, b));
  return image;
}

// A reproducible noise in [-amplitude, amplitude].
std::int32_t noise(std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t amplitude) {
  // The arithmetic is unsigned so that overflow wraps by definition and the pattern is the same on
  // each platform. The products are formed before the exclusive or, as * binds tighter than ^.
  std::uint32_t v = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                    static_cast<std::uint32_t>(b) * 83492791u;
  // One step of a linear congruential generator. Its low bits repeat with short periods, which is
  // why the next line drops eight of them.
  v = v * 1103515245u + 12345u;
  // The remainder lies in 0..2 x amplitude and is then shifted down, so amplitude must not be
  // negative. For x = y = b = 0 and amplitude 40, v is 12345, v >> 8 is 48, 48 % 81 is 48, and the
  // result is 8.
  return static_cast<std::int32_t>((v >> 8) % static_cast<std::uint32_t>(2 * amplitude + 1)) - amplitude;
}

// channels x entries sigmas, sigma(channel, entry).
Table floatTable(std::int32_t channels, std::int32_t entries, const std::function<float(std::int32_t, std::int32_t)> &sigma) {
  // The entries of one channel lie next to each other: channel c starts at c x entries.
  std::vector<float> values(static_cast<std::size_t>(channels) * entries);
  for (std::int32_t c = 0; c < channels; ++c)
    for (std::int32_t e = 0; e < entries; ++e) values[static_cast<std::size_t>(c) * entries + e] = sigma(c, e);
  // The vector ends with this function, so the table is told to copy the entries instead of
  // keeping a pointer to them.
  return Table(new Tsc1DLutT<float>(values.data(), channels, entries, Tsc1DLutT<float>::copy));
}

// With the same sigma at each entry, the threshold no longer depends on the sample value or the
// channel, so a test can state its expected result with a single number.
Table flatTable(float sigma, std::int32_t channels = 3) {
  return floatTable(channels, 4096, [sigma](std::int32_t, std::int32_t) { return sigma; });
}

// Construction does not report bad settings or tables: the refusal tests build such kernels here
// without an error and meet the refusal later, in outputInfo and genRect.
DroskSmartPtr<ImaPnrOp<short>> kernelOver(const Level &input, const Table &table, const ImaPnrSettings &settings) {
  return DroskSmartPtr<ImaPnrOp<short>>(
      new ImaPnrOp<short>(DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)), table, settings));
}

// Gets the whole result straight from computeOutput. Tests that need the tile path, its error
// wrapping or its threading call genRect themselves.
Level whole(const DroskSmartPtr<ImaPnrOp<short>> &kernel) { return kernel->computeOutput(); }

// An error's own text, after the line that names component, code, file and
// time.
std::string textOf(const DroskError &error) {
  // Only the first line break counts, so a text of several lines is kept whole. A message without
  // a line break is returned unchanged.
  const std::string message = error.getMessage();
  const std::size_t end = message.find('\n');
  return end == std::string::npos ? message : message.substr(end + 1);
}

// Sets the three values that most tests vary and leaves the others at their defaults, which the
// expected results of those tests also depend on.
ImaPnrSettings settingsOf(std::int32_t levels, std::int32_t mode = 0, std::int32_t window = 5) {
  ImaPnrSettings s;
  s.pyrLevels = levels;
  s.mode = mode;
  s.windowSize = window;
  return s;
}

// Many rows break a second rule on purpose, so the expected text also fixes the order of the
// rules: 17 levels with a window of 4 must report the levels. Other rows sit on the limits: 16
// levels, 256 nodes and a scrubbing factor of 1.0 are in range, while 17, 257 and 1.01 are not. A
// new rule placed between existing ones can change which text a row gets.
TEST(ImaPnrOp, SettingsCheckReportsTheFirstRuleBroken) {
  const struct {
    std::function<void(ImaPnrSettings &)> change;
    const char *text;
  } cases[] = {
      {[](ImaPnrSettings &) {}, ""},
      {[](ImaPnrSettings &s) { s.pyrLevels = 17, s.windowSize = 4; }, "iPyrLevels should not be larger than 16"},
      {[](ImaPnrSettings &s) { s.pyrLevels = 16, s.scaleFactor = 0; }, ""},
      {[](ImaPnrSettings &s) { s.scaleFactor = -0.01f, s.NFactor = -1; }, "Invalid value for fScaleFactor (must > 0)"},
      {[](ImaPnrSettings &s) { s.NFactor = -1, s.windowSize = 1; }, "Invalid value for fNFactor (must > 0)"},
      {[](ImaPnrSettings &s) { s.windowSize = 1; }, "iWindowSize must be greater than 2"},
      {[](ImaPnrSettings &s) { s.windowSize = 2; }, "iWindowSize must be odd"},
      {[](ImaPnrSettings &s) { s.windowSize = 3, s.pyrLevels = -1, s.skipLevels = -1; }, "iPyrLevels must be 0 or more"},
      {[](ImaPnrSettings &s) { s.skipLevels = -1, s.mode = -1; }, "iSkipLevels must be 0 or more"},
      {[](ImaPnrSettings &s) { s.mode = -1, s.LumFac = -1; }, "iMode must be 0 or more"},
      {[](ImaPnrSettings &s) { s.LumFac = -0.5f, s.ChrFac = -1; }, "fLumScaleFactor must be 0 or more"},
      {[](ImaPnrSettings &s) { s.ChrFac = -0.5f, s.nodes3D = -1; }, "fChrScaleFactor must be 0 or more"},
      {[](ImaPnrSettings &s) { s.nodes3D = -1, s.scrubbingScaleFactor = 2; }, "i3DNodes must be > 0 or < 256"},
      {[](ImaPnrSettings &s) { s.nodes3D = 257; }, "i3DNodes must be > 0 or < 256"},
      {[](ImaPnrSettings &s) { s.nodes3D = 256, s.scrubbingScaleFactor = 1.0f; }, ""},
      {[](ImaPnrSettings &s) { s.scrubbingScaleFactor = 1.01f, s.windowSize = 19; },
       "fScrubbingScaleFactor must be > 0 or < 1.0"},
      {[](ImaPnrSettings &s) { s.scrubbingScaleFactor = -0.01f; }, "fScrubbingScaleFactor must be > 0 or < 1.0"},
      {[](ImaPnrSettings &s) { s.scrubbingScaleFactor = 0; }, ""},
      // What the filter cannot serve, after the ranges.
      {[](ImaPnrSettings &s) { s.windowSize = 17; }, ""},
      {[](ImaPnrSettings &s) { s.windowSize = 19, s.mode = 3; }, "iWindowSize must be 17 or less"},
      {[](ImaPnrSettings &s) { s.mode = 3, s.nodes3D = 0; }, "iMode must be 0, 1 or 2"},
      {[](ImaPnrSettings &s) { s.nodes3D = 0; }, "i3DNodes must be 2 or more"},
      {[](ImaPnrSettings &s) { s.nodes3D = 1; }, "i3DNodes must be 2 or more"},
      {[](ImaPnrSettings &s) { s.nodes3D = 2; }, ""},
  };
  for (const auto &c : cases) {
    // Fresh settings for each row, so that a change made by one case cannot leak into the next.
    ImaPnrSettings s;
    c.change(s);
    EXPECT_EQ(s.check(), c.text);
    // The free function takes the same values one by one and must give the same text as the
    // method. A rule added to one of them has to be added to the other.
    EXPECT_EQ(checkPnrParameters(s.scaleFactor, s.windowSize, s.pyrLevels, s.NFactor, s.skipLevels, s.mode, s.LumFac,
                                 s.ChrFac, s.nodes3D, s.scrubbingScaleFactor),
              c.text);
  }
}

// Takes the sum of the four corner samples, the sum of the four edge neighbours and the centre
// sample. The weights add up to 65536 (4 x 1814 + 4 x 7276 + 29176), so a constant area keeps its
// value exactly.
std::int32_t conv2xReference(std::int32_t corners, std::int32_t edges, std::int32_t centre) {
  const std::int32_t v = 1814 * corners + 7276 * edges + 29176 * centre;
  // Rounds toward minus infinity, as an arithmetic shift by 16 would. Plain division truncates
  // toward zero: for v = -1 it gives 0, whereas this expression gives -(65536 / 65536) = -1.
  return v >= 0 ? v / 65536 : -((-v + 65535) / 65536);
}

// Output i is centred on input column 2i, so its neighbours are columns 2i - 1 and 2i + 1. The two
// lengths lie on either side of the 16-output limit at which the treatment of column -1 changes.
// The last argument tells the routine whether the input row has an odd length.
TEST(ImaPnrOp, Conv2xRowLeftEdgeDependsOnTheRowLength) {
  for (const std::int32_t n : {10, 20}) {
    std::vector<std::int16_t> up(2 * n), mid(2 * n), low(2 * n), out(n);
    for (std::int32_t i = 0; i < 2 * n; ++i) {
      // The three rows follow different patterns, so a mix-up of rows or a shift by one column
      // changes the sum.
      up[i] = static_cast<std::int16_t>(100 + 7 * i);
      mid[i] = static_cast<std::int16_t>(900 - 11 * i);
      low[i] = static_cast<std::int16_t>((i * 37) % 50 - 20);
    }
    ASSERT_TRUE(ImaPnrOpBase::conv2xRow(up.data(), mid.data(), low.data(), out.data(), n, 0));
    // Column -1 is column 0 for 10 outputs, column 1 for 20.
    const std::int32_t m = n < 16 ? 0 : 1;
    // For 20 outputs m is 1, so column 1 stands on both sides of column 0, which is a mirror. For
    // 10 outputs m is 0 and column 0 is repeated.
    EXPECT_EQ(out[0], conv2xReference(up[m] + up[1] + low[m] + low[1], up[0] + low[0] + mid[m] + mid[1], mid[0])) << n;
    // An inner output, centred on column 6, where the row length makes no difference.
    EXPECT_EQ(out[3], conv2xReference(up[5] + up[7] + low[5] + low[7], up[6] + low[6] + mid[5] + mid[7], mid[6])) << n;
    // The last output of an even row reads column 2n - 1 on its right.
    const std::int32_t c = 2 * n - 2;
    EXPECT_EQ(out[n - 1], conv2xReference(up[c - 1] + up[c + 1] + low[c - 1] + low[c + 1],
                                          up[c] + low[c] + mid[c - 1] + mid[c + 1], mid[c]));
  }
  // An odd row: its last column is its own right neighbour.
  const std::vector<std::int16_t> up{1, 2, 3}, mid{4, 5, 600}, low{7, 8, 9};
  std::vector<std::int16_t> out(2);
  ASSERT_TRUE(ImaPnrOpBase::conv2xRow(up.data(), mid.data(), low.data(), out.data(), 2, 1));
  EXPECT_EQ(out[1], conv2xReference(up[1] + up[2] + low[1] + low[2], up[2] + low[2] + mid[1] + mid[2], mid[2]));
  // A length of zero and a null row are reported through the return value, not by an exception.
  EXPECT_FALSE(ImaPnrOpBase::conv2xRow(up.data(), mid.data(), low.data(), out.data(), 0, 0));
  EXPECT_FALSE(ImaPnrOpBase::conv2xRow(nullptr, mid.data(), low.data(), out.data(), 1, 0));
}

// Averaging 1 and 2 gives the sum 3, whose half shows the rounding: 1 where it is rounded down, 2
// where it is rounded up. The widths listed fit one rule: below 16 no sample is rounded down, and
// from 16 on the first 4 x (floor(width / 4) - 1) are, so 17 gives 12 and 24 gives 20.
TEST(ImaPnrOp, Mag2xVerticalRoundingSplitsByWidth) {
  const struct {
    std::int32_t width, roundedDown;
  } cases[] = {{16, 12}, {8, 0}, {24, 20}, {17, 12}, {15, 0}};
  for (const auto &c : cases) {
    const std::vector<std::int16_t> ones(c.width, 1), twos(c.width, 2);
    std::vector<std::int16_t> out(c.width);
    ASSERT_TRUE(ImaPnrOpBase::mag2xVerticalWord(ones.data(), twos.data(), out.data(), c.width));
    for (std::int32_t x = 0; x < c.width; ++x) EXPECT_EQ(out[x], x < c.roundedDown ? 1 : 2) << c.width << ":" << x;
  }
  // The four-lane part adds in 16 bits: 20000 + 20000 wraps.
  const std::vector<std::int16_t> big(16, 20000);
  std::vector<std::int16_t> out(16);
  ASSERT_TRUE(ImaPnrOpBase::mag2xVerticalWord(big.data(), big.data(), out.data(), 16));
  // The sum 40000 becomes -25536 in 16 bits, and half of that is -12768. Sample 15 lies past the
  // first 12, where the sum does not wrap.
  EXPECT_EQ(out[0], -12768);
  EXPECT_EQ(out[15], 20000);
}

TEST(ImaPnrOp, Mag2xHorizontalInterpolatesAndRepeatsTheLastSample) {
  // Even outputs copy the samples and odd outputs are the mean of two neighbours, so n samples
  // give 2n outputs. The last sample has no right neighbour and is written twice.
  const std::vector<std::int16_t> s{1, 4, 9, -3};
  std::vector<std::int16_t> o(8);
  ASSERT_TRUE(ImaPnrOpBase::mag2xHorizontalWord(s.data(), o.data(), 4));
  // (9 + -3) >> 1 = 3; an odd negative sum shifts toward minus infinity.
  EXPECT_EQ(o, (std::vector<std::int16_t>{1, 2, 4, 6, 9, 3, -3, -3}));
  const std::vector<std::int16_t> odd{0, -3};
  ASSERT_TRUE(ImaPnrOpBase::mag2xHorizontalWord(odd.data(), o.data(), 2));
  // (0 + -3) >> 1 is -2, where division by 2 would give -1.
  EXPECT_EQ(o[1], -2);
  // Rows of 16 or more add their first 4 x floor((n - 1) / 4) pairs in 16
  // bits.
  const std::vector<std::int16_t> big(16, 20000);
  std::vector<std::int16_t> wide(32);
  ASSERT_TRUE(ImaPnrOpBase::mag2xHorizontalWord(big.data(), wide.data(), 16));
  EXPECT_EQ(wide[1], -12768);
  // With 16 samples the first 4 x floor(15 / 4) = 12 pairs wrap, so pair 11 is the last one that
  // does and pair 12 the first that keeps 20000. This limit differs from the vertical routine's,
  // which depends on floor(width / 4) - 1.
  EXPECT_EQ(wide[2 * 11 + 1], -12768);
  EXPECT_EQ(wide[2 * 12 + 1], 20000);
  EXPECT_FALSE(ImaPnrOpBase::mag2xHorizontalWord(s.data(), o.data(), 0));
}

// Reduction rounds sizes up: 7 x 5 becomes 4 x 3. Magnifying doubles that to 8 x 6, one column and
// one row more than the level it came from, and the difference has to come back to 7 x 5. The
// bands hold different constants, so a swapped plane would show.
TEST(ImaPnrOp, PyramidSizesAndAConstantLevel) {
  const Level level = shortImage(7, 5, 3, [](std::int32_t, std::int32_t, std::int32_t b) { return 1000 + b; },
                                 BandInterleaved);
  const Level reduced = ImaPnrOpBase::conv2x(level);
  EXPECT_EQ(reduced->getRect(), ImaRect(0, 0, 4, 3));
  const Level up = ImaPnrOpBase::mag2x(reduced);
  EXPECT_EQ(up->getRect(), ImaRect(0, 0, 8, 6));
  const Level difference = ImaPnrOpBase::sub2x_MMX(level, up);
  EXPECT_EQ(difference->getRect(), ImaRect(0, 0, 7, 5));
  for (std::int32_t b = 0; b < 3; ++b) {
    for (std::int32_t y = 0; y < 3; ++y)
      for (std::int32_t x = 0; x < 4; ++x) EXPECT_EQ(at(*reduced, x, y, b), 1000 + b);
    for (std::int32_t y = 0; y < 6; ++y)
      for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(at(*up, x, y, b), 1000 + b);
    for (std::int32_t y = 0; y < 5; ++y)
      for (std::int32_t x = 0; x < 7; ++x) EXPECT_EQ(at(*difference, x, y, b), 0);
  }
  // Clamped and unclamped sums.
  const Level high = shortImage(2, 1, 1, [](std::int32_t x, std::int32_t, std::int32_t) { return x ? -100 : 4000; },
                                BandInterleaved);
  // Larger than the other operand in both directions, to show that the sum covers only the 2 x 1
  // samples the two levels share.
  const Level more = shortImage(3, 2, 1, [](std::int32_t, std::int32_t, std::int32_t) { return 500; }, BandInterleaved);
  const Level clamped = ImaPnrOpBase::add2x_MMX(high, more);
  EXPECT_EQ(clamped->getRect(), ImaRect(0, 0, 2, 1));
  // 4000 + 500 is limited to 4095, the top 12-bit value. Passing false as the third argument
  // leaves it at 4500.
  EXPECT_EQ(at(*clamped, 0, 0, 0), 4095);
  EXPECT_EQ(at(*clamped, 1, 0, 0), 400);
  EXPECT_EQ(at(*ImaPnrOpBase::add2x_MMX(high, more, false), 0, 0, 0), 4500);
}

TEST(ImaPnrOp, EvenHeightReductionUsesItsLastThreeRows) {
  // Rows of one value each: output row 1 of 4 rows reads rows 1, 2 and 3.
  const std::int32_t rows[4] = {10, 200, 3000, 40};
  const Level level = shortImage(6, 4, 1, [&](std::int32_t, std::int32_t y, std::int32_t) { return rows[y]; },
                                 BandInterleaved);
  const Level reduced = ImaPnrOpBase::conv2x(level);
  ASSERT_EQ(reduced->getRect(), ImaRect(0, 0, 3, 2));
  // When a row holds a single value, the four corners are 2u + 2l and the edges are u + l plus the
  // row's own value twice, so the column plays no part.
  const auto expected = [](std::int32_t u, std::int32_t m, std::int32_t l) {
    return conv2xReference(2 * u + 2 * l, u + l + 2 * m, m);
  };
  // Output row 0 has no row above it and takes row 1 on both sides. With u = l = 200 and m = 10
  // the weighted sum is 4798880, which gives 73.
  EXPECT_EQ(at(*reduced, 1, 0, 0), expected(rows[1], rows[0], rows[1]));
  EXPECT_EQ(at(*reduced, 1, 1, 0), expected(rows[1], rows[2], rows[3]));
  // A 1-sample-high level has no reduction.
  try {
    ImaPnrOpBase::conv2x(shortImage(4, 1, 1, [](std::int32_t, std::int32_t, std::int32_t) { return 0; }));
    ADD_FAILURE() << "a 4 x 1 level was reduced";
  } catch (const ImaError &error) {
    // The refusal comes as an exception here, unlike in the row routines, which return false.
    EXPECT_EQ(error.getCode(), 719u);
  }
}

// A constant must pass through unchanged: the reduction weights add up to one, the differences are
// zero and the mean of equal samples is that sample. The odd size 23 x 17 makes the reductions
// round up, the skip count of 7 exceeds the 4 levels, and the window of 17 is wider than the 6 x 5
// level reached with 3 levels.
TEST(ImaPnrOp, AConstantImageStaysConstant) {
  const Level input = shortImage(23, 17, 3, [](std::int32_t, std::int32_t, std::int32_t b) { return 1000 + 500 * b; });
  const struct {
    std::int32_t levels, skip, window;
  } cases[] = {{0, 0, 5}, {1, 0, 5}, {2, 0, 3}, {4, 0, 5}, {4, 7, 5}, {3, 0, 17}, {5, 0, 9}};
  for (const auto &c : cases) {
    ImaPnrSettings s = settingsOf(c.levels, 0, c.window);
    s.skipLevels = c.skip;
    const Level out = whole(kernelOver(input, flatTable(40.0f), s));
    ASSERT_EQ(out->getRect(), ImaRect(0, 0, 23, 17));
    for (std::int32_t y = 0; y < 17; ++y)
      for (std::int32_t x = 0; x < 23; ++x)
        for (std::int32_t b = 0; b < 3; ++b)
          ASSERT_EQ(at(*out, x, y, b), 1000 + 500 * b) << c.levels << " levels, window " << c.window;
  }
}

// Half of the 17-sample window is 8, so index -8 reflects to 8, which is still outside a row of 3.
// One reflection is therefore not enough here. With 2 and 3 levels the coarsest sizes are 2 x 2
// and 1 x 1, and at 1 x 1 there is no neighbour to reflect to.
TEST(ImaPnrOp, LevelsSmallerThanTheWindowAreMirroredWithoutReadingOutside) {
  // A 3 x 3 image under a 17-sample window, and the 1 x 1 top of a pyramid.
  const Level input = shortImage(3, 3, 3, [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return 100 * (x + 1) + 10 * y + b;
  });
  for (const std::int32_t levels : {1, 2, 3}) {
    const Level out = whole(kernelOver(input, flatTable(1000.0f), settingsOf(levels, 0, 17)));
    ASSERT_EQ(out->getRect(), ImaRect(0, 0, 3, 3));
    // Sigma 1000 takes every window sample: the results stay within the
    // image's range.
    for (std::int32_t y = 0; y < 3; ++y)
      for (std::int32_t x = 0; x < 3; ++x)
        for (std::int32_t b = 0; b < 3; ++b) {
          // The input runs from 100 + b at (0, 0) to 300 + 20 + b at (2, 2).
          EXPECT_GE(at(*out, x, y, b), 100 + b) << levels;
          EXPECT_LE(at(*out, x, y, b), 320 + b) << levels;
        }
  }
}

// Noise is used as input because a filter run by mistake would change it, whereas a constant would
// hide it.
TEST(ImaPnrOp, NoLevelsGiveTheInput) {
  const Level input = shortImage(9, 6, 3, [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return 2000 + noise(x, y, b, 300);
  });
  const Level out = whole(kernelOver(input, flatTable(50.0f), settingsOf(0)));
  for (std::int32_t y = 0; y < 6; ++y)
    for (std::int32_t x = 0; x < 9; ++x)
      for (std::int32_t b = 0; b < 3; ++b) EXPECT_EQ(at(*out, x, y, b), at(*input, x, y, b));
}

// The star-window sigma filter over a mirrored border, written out
// directly: what one level of filtering must give.
std::int32_t referenceFilter(ImaRectBuffer &in, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t window,
                             std::int32_t sigma) {
  const ImaRect &r = in.getRect();
  // Reflects without repeating the border sample: -1 becomes 1 and n becomes n - 2. It reflects
  // once, so half the window must not exceed n - 1. The caller's largest half is 3, on an image of
  // 12 x 9.
  const auto mirror = [](std::int32_t k, std::int32_t n) { return k < 0 ? -k : k > n - 1 ? 2 * (n - 1) - k : k; };
  const std::int32_t h = window / 2;
  const std::int32_t v = at(in, x, y, b);
  std::int32_t sum = 0, count = 0;
  for (std::int32_t dy = -h; dy <= h; ++dy)
    for (std::int32_t dx = -h; dx <= h; ++dx) {
      // Keeps the row, the column and the two diagonals through the centre. A window of 3 uses all
      // 9 samples, a window of 5 uses 17 of its 25.
      if (dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy)) continue;
      const std::int32_t d = at(in, mirror(x + dx, r.width), mirror(y + dy, r.height), b);
      // The limit is inclusive and measured from the centre sample, not from a running mean. The
      // centre differs from itself by 0, so count is at least 1 and the division below is defined
      // for a sigma of 0 or more.
      if (std::abs(d - v) <= sigma) sum += d, ++count;
    }
  // Rounds to the nearest value with halves going up: a sum of 10 over 4 samples gives 12 / 4 = 3.
  // This holds for sums that are not negative, as with the positive images used here.
  return (sum + count / 2) / count;
}

TEST(ImaPnrOp, OneLevelIsTheMirroredSigmaFilter) {
  const Level input = shortImage(12, 9, 3, [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return 1500 + 40 * x - 25 * y + noise(x, y, b, 60);
  });
  // Band b is filtered with its own channel: sigma 20, 45 and 70.
  const Table table = floatTable(3, 4096, [](std::int32_t c, std::int32_t) { return 20.0f + 25.0f * c + 0.7f; });
  for (const std::int32_t window : {3, 5, 7}) {
    for (const std::int32_t skip : {0, 3}) {
      ImaPnrSettings s = settingsOf(1, 0, window);
      s.skipLevels = skip;  // one level is filtered whatever the skip count
      const Level out = whole(kernelOver(input, table, s));
      for (std::int32_t y = 0; y < 9; ++y)
        for (std::int32_t x = 0; x < 12; ++x)
          for (std::int32_t b = 0; b < 3; ++b)
            ASSERT_EQ(at(*out, x, y, b), referenceFilter(*input, x, y, b, window, 20 + 25 * b))
                << x << "," << y << "," << b << " window " << window;
    }
  }
}

// A level of band-interleaved planes holding the image's samples, as the
// kernel reads its input.
Level planesOf(const Level &image) {
  // The kernel's input may be pixel-interleaved, so the samples are copied into a level of the
  // kind the pyramid routines work on.
  const ImaRect &r = image->getRect();
  const Level level = ImaPnrOpBase::makeLevel(r.width, r.height, image->getDataOrg()->numBands);
  level->copyFrom(*image, r);
  return level;
}

// Three channels of 4096 equal entries, in the integer form that filterLevel takes.
Tsc1DLutT<short> shortSigmas(short sigma) {
  std::vector<short> values(3 * 4096, sigma);
  return Tsc1DLutT<short>(values.data(), 3, 4096, Tsc1DLutT<short>::copy);
}

// With NFactor 2 the coarse 15 x 11 level is filtered with half the sigma. The expected image is
// put together from the kernel's own building blocks, so this test checks their order and the
// sigma for each level, while the blocks themselves are checked by the tests above.
TEST(ImaPnrOp, TwoLevelsFilterTheCoarseLevelWithTheTableOverNFactor) {
  const Level input = shortImage(30, 22, 3, [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return 1000 + 20 * x + 7 * y + noise(x, y, b, 45);
  });
  for (const std::int32_t skip : {0, 1}) {
    ImaPnrSettings s = settingsOf(2);
    s.NFactor = 2.0f;
    s.skipLevels = skip;
    const DroskSmartPtr<ImaPnrOp<short>> kernel = kernelOver(input, flatTable(40.0f), s);
    const Level result = whole(kernel);
    // The same steps by hand: reduce, keep the difference, filter the
    // coarse level with sigma 40 / 2, magnify, add, filter with 40 unless
    // skipped.
    const Level level0 = planesOf(input);
    const Level coarse = ImaPnrOpBase::conv2x(level0);
    // The difference is taken from the unfiltered coarse level. Adding it back to the filtered one
    // returns the fine detail and carries over the noise removed at the coarse level.
    const Level difference = ImaPnrOpBase::sub2x_MMX(level0, ImaPnrOpBase::mag2x(coarse));
    const Level filteredCoarse = kernel->filterLevel(coarse, shortSigmas(20));
    Level expected = ImaPnrOpBase::add2x_MMX(difference, ImaPnrOpBase::mag2x(filteredCoarse));
    // The skip count works from the finest level: a count of 1 leaves out this last filtering but
    // keeps that of the coarse level.
    if (skip == 0) expected = kernel->filterLevel(expected, shortSigmas(40));
    std::int32_t changed = 0;
    for (std::int32_t y = 0; y < 22; ++y)
      for (std::int32_t x = 0; x < 30; ++x)
        for (std::int32_t b = 0; b < 3; ++b) {
          ASSERT_EQ(at(*result, x, y, b), at(*expected, x, y, b)) << x << "," << y << "," << b << " skip " << skip;
          changed += at(*result, x, y, b) != at(*input, x, y, b);
        }
    // Guards against an empty agreement: more than 660 of the 1980 samples must differ from the
    // input, also when the finest level is skipped.
    EXPECT_GT(changed, 30 * 22) << "skip " << skip;
  }
}

// Mean absolute deviation from the flat value over the image.
double deviation(ImaRectBuffer &image, std::int32_t value) {
  double sum = 0;
  const ImaRect &r = image.getRect();
  for (std::int32_t y = 0; y < r.height; ++y)
    for (std::int32_t x = 0; x < r.width; ++x)
      for (std::int32_t b = 0; b < 3; ++b) sum += std::abs(at(image, x, y, b) - value);
  return sum / (3.0 * r.width * r.height);
}

TEST(ImaPnrOp, PyramidFilteringRemovesNoiseInEveryMode) {
  const Level input = shortImage(64, 48, 3, [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return 2000 + noise(x, y, b, 40);
  });
  // Values spread evenly over -40..40 deviate by about 20 on average, so the limits of 0.6 and
  // 0.45 below amount to roughly 12 and 9 code values.
  const double before = deviation(*input, 2000);
  for (const std::int32_t mode : {0, 1}) {
    // The LCC mode's way back lifts green by a code value or two per level:
    // part of the measure, small against the noise.
    const double oneLevel = deviation(*whole(kernelOver(input, flatTable(45.0f), settingsOf(1, mode))), 2000);
    EXPECT_LT(oneLevel, 0.6 * before) << "mode " << mode;
    for (const std::int32_t levels : {3, 4}) {
      // More levels must do better than one: a coarse sample already averages its neighbourhood,
      // so the same window reaches further across the image there.
      const double pyramid = deviation(*whole(kernelOver(input, flatTable(45.0f), settingsOf(levels, mode))), 2000);
      EXPECT_LT(pyramid, 0.45 * before) << "mode " << mode << ", " << levels << " levels";
      EXPECT_LT(pyramid, oneLevel) << "mode " << mode << ", " << levels << " levels";
    }
  }
}

// On a constant image the filter has nothing to change, so the extra 1 in green comes from the
// conversion to the LCC form and back. The exact values are fixed here, so a change in how that
// conversion rounds will show.
TEST(ImaPnrOp, LccModeBringsANeutralBackWithGreenOneHigher) {
  const Level input = shortImage(10, 8, 3, [](std::int32_t, std::int32_t, std::int32_t) { return 100; });
  const Level out = whole(kernelOver(input, flatTable(30.0f), settingsOf(1, 1)));
  for (std::int32_t y = 0; y < 8; ++y)
    for (std::int32_t x = 0; x < 10; ++x) {
      EXPECT_EQ(at(*out, x, y, 0), 100);
      EXPECT_EQ(at(*out, x, y, 1), 101);
      EXPECT_EQ(at(*out, x, y, 2), 100);
    }
}

// The settings name no profile. Building the kernel still succeeds and the failure appears in
// genRect, whose text gives the location number reached and the mode. Location 32 here against 33
// in the next test tells which of the two steps stopped.
TEST(ImaPnrOp, ScrubModeWithoutAProfileFailsAtTheIccStep) {
  const Level input = shortImage(8, 8, 3, [](std::int32_t, std::int32_t, std::int32_t) { return 700; });
  const DroskSmartPtr<ImaPnrOp<short>> kernel = kernelOver(input, flatTable(30.0f), settingsOf(2, 2));
  EXPECT_EQ(kernel->getModeText(), "RGB SCRUB Mode");
  const Level tile(new ImaRectBuffer(8, 8, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  try {
    kernel->genRect(*tile, 0);
    ADD_FAILURE() << "an empty profile rendered";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 10u);
    EXPECT_EQ(textOf(error), "ImaPnrOp::genRect::iLoc EXCEPTION = 32 - RGB SCRUB Mode");
  }
}

// With a profile that opens, the blend is rendered through it; the FUGC
// table step after it has no kernel in this library yet.
TEST(ImaPnrOp, ScrubModeRendersThroughTheProfileUpToTheTableStep) {
  const Level input = shortImage(8, 8, 3, [](std::int32_t, std::int32_t, std::int32_t) { return 700; });
  ImaPnrSettings settings = settingsOf(2, 2);
  // The path is joined to a directory given as a macro at build time. The test needs this file in
  // place to get past the profile step.
  settings.profileString = std::string(KORVEL_ASSETS_DIR) + "/oem/orvane/deRender/sRGB-to-linear.icc";
  const DroskSmartPtr<ImaPnrOp<short>> kernel = kernelOver(input, flatTable(30.0f), settings);
  const Level tile(new ImaRectBuffer(8, 8, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  try {
    kernel->genRect(*tile, 0);
    ADD_FAILURE() << "the table step ran";
  } catch (const ImaError &error) {
    // The location number is what shows that the profile step was passed. The error code is left
    // unchecked.
    EXPECT_EQ(textOf(error), "ImaPnrOp::genRect::iLoc EXCEPTION = 33 - RGB SCRUB Mode");
  }
}

// The blend is f + s x (u - f), with u the unfiltered and f the filtered level. For s = 0.25 and u
// = 1000 it is 2000 - 250 = 1750. A factor of 1 therefore returns u and a factor of 0 returns f.
TEST(ImaPnrOp, ScrubBlendWeighsTheResidual) {
  const Level u = shortImage(3, 1, 1, [](std::int32_t x, std::int32_t, std::int32_t) { return 1000 + 1000 * x; },
                             BandInterleaved);
  const Level f = shortImage(3, 1, 1, [](std::int32_t, std::int32_t, std::int32_t) { return 2000; }, BandInterleaved);
  const struct {
    float s;
    std::int16_t expected[3];
  } cases[] = {{1.0f, {1000, 2000, 3000}}, {0.0f, {2000, 2000, 2000}}, {0.25f, {1750, 2000, 2250}}};
  for (const auto &c : cases) {
    ImaPnrSettings s = settingsOf(1, 2);
    s.scrubbingScaleFactor = c.s;
    const DroskSmartPtr<ImaPnrOp<short>> kernel = kernelOver(u, flatTable(1.0f, 1), s);
    std::int32_t iLoc = 0;
    const Level blended = kernel->AddBackScaledResidual(u, f, iLoc);
    // The location counter is passed by reference and is advanced by the call.
    EXPECT_EQ(iLoc, 93);
    for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(at(*blended, x, 0, 0), c.expected[x]) << c.s;
  }
}

TEST(ImaPnrOp, ScrubModeMapsTheRenderedLevelThroughTheFugcTable) {
  // Three 16-bit planes through a 4096-entry table from 0; samples beyond
  // the table take its ends.
  std::vector<short> entries(4096);
  // A falling table makes the two ends easy to tell apart: entry 0 holds 4095 and entry 4095 holds
  // 0. It has a single channel, which serves all three bands.
  for (std::int32_t k = 0; k < 4096; ++k) entries[k] = static_cast<short>(4095 - k);
  ImaPnrSettings s = settingsOf(1, 2);
  s.fugcLut = Table(new Tsc1DLutT<short>(entries.data(), 4096, Tsc1DLutT<short>::copy));
  const Level rendered = shortImage(
      4, 2, 3, [](std::int32_t x, std::int32_t y, std::int32_t b) { return x == 3 ? (y == 0 ? -7 : 5000) : 100 * x + b; },
      BandInterleaved);
  const DroskSmartPtr<ImaPnrOp<short>> kernel = kernelOver(rendered, flatTable(1.0f), s);
  const Level mapped = kernel->fugcMapped(rendered);
  ASSERT_EQ(mapped->getDataOrg()->numBands, 3);
  for (std::int32_t b = 0; b < 3; ++b) {
    EXPECT_EQ(at(*mapped, 2, 1, b), 4095 - (200 + b));
    // The sample -7 is read as entry 0 and 5000 as entry 4095, so the out-of-range samples come
    // out as 4095 and 0.
    EXPECT_EQ(at(*mapped, 3, 0, b), 4095);
    EXPECT_EQ(at(*mapped, 3, 1, b), 0);
  }
}

// Both kernels get the same table object. If the scaling were done in place, the second kernel
// would see it doubled twice and the original would no longer hold 16.095 at channel 2, entry
// 4095.
TEST(ImaPnrOp, KernelsScaleTheirOwnCopiesOfTheNoiseTable) {
  const Table table = floatTable(3, 4096, [](std::int32_t c, std::int32_t e) { return 10.0f + c + e / 1000.0f; });
  ImaPnrSettings s = settingsOf(4);
  s.scaleFactor = 2.0f;
  const Level input = shortImage(20, 16, 3, [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return 900 + noise(x, y, b, 30);
  });
  const DroskSmartPtr<ImaPnrOp<short>> first = kernelOver(input, table, s);
  const DroskSmartPtr<ImaPnrOp<short>> second = kernelOver(input, table, s);
  const auto &original = dynamic_cast<const Tsc1DLutT<float> &>(*table);
  for (const auto *kernel : {first.get(), second.get()})
    for (std::int32_t c = 0; c < 3; ++c)
      for (const std::int32_t e : {0, 1500, 4095}) {
        EXPECT_EQ(kernel->getNoiseTable().channel(c)[e], 2.0f * original.channel(c)[e]);
        // The 16-bit table is made from the scaled sigma, then truncated: 16.095 becomes 32.19 and
        // is stored as 32. Truncating before scaling could lose nearly a whole scale factor.
        EXPECT_EQ(kernel->getShortNoiseTable().channel(c)[e], static_cast<short>(2.0f * original.channel(c)[e]));
      }
  EXPECT_EQ(original.channel(2)[4095], 12.0f + 4.095f);
  // A computation leaves the tables as they were built.
  const std::vector<float> before(first->getNoiseTable().channel(1), first->getNoiseTable().channel(1) + 4096);
  // Four levels need the sigmas divided by NFactor for the coarser ones. That must not be written
  // back to the kept table, or a second computation would start from other values.
  whole(first);
  EXPECT_EQ(std::vector<float>(first->getNoiseTable().channel(1), first->getNoiseTable().channel(1) + 4096), before);
  // Mode 3 (refused by the check) leaves its tables unscaled and unbuilt.
  const DroskSmartPtr<ImaPnrOp<short>> unknown = kernelOver(input, table, settingsOf(2, 3));
  EXPECT_EQ(unknown->getModeText(), "UNKNOWN Mode");
}

// With 17 nodes the spacing is 256 entries, and node 16 would fall on entry 4096, so it is held at
// the last entry. Cube 0 is scaled by LumFac, cubes 1 and 2 by ChrFac.
TEST(ImaPnrOp, SigmaCubesOfTheLccMode) {
  // Channel c at entry e: (c + 1) x e / 64.
  const Table table = floatTable(3, 4096, [](std::int32_t c, std::int32_t e) { return (c + 1) * e / 64.0f; });
  ImaPnrSettings s = settingsOf(2, 1);
  s.LumFac = 2.0f;
  s.ChrFac = 0.5f;
  s.scaleFactor = 9.0f;  // not used in mode 1
  const DroskSmartPtr<ImaPnrOp<short>> kernel =
      kernelOver(shortImage(8, 8, 3, [](std::int32_t, std::int32_t, std::int32_t) { return 0; }), table, s);
  const C3DLutT<float> &l = kernel->sigmaCube(0);
  EXPECT_EQ(l.step[0], 256);
  EXPECT_EQ(l.name, "Lsigma");
  EXPECT_EQ(kernel->shortSigmaCube(2).name, "IsigmaShort");
  // Node 16 reads entry 4095, node 1 entry 256.
  const double r = 4095 / 64.0, g = 2 * 256 / 64.0, b = 0;
  EXPECT_FLOAT_EQ(l.value(16, 1, 0), static_cast<float>(std::sqrt((r * r + g * g + b * b) / 9) * 2.0));
  EXPECT_FLOAT_EQ(kernel->sigmaCube(1).value(16, 1, 0), static_cast<float>(std::sqrt((r * r + 4 * g * g) / 16) * 0.5));
  EXPECT_FLOAT_EQ(kernel->sigmaCube(2).value(16, 1, 0), static_cast<float>(std::sqrt(r * r / 4) * 0.5));
  // The cube value is about 42.99 and its 16-bit copy is 42, truncated like the one-dimensional
  // table.
  EXPECT_EQ(kernel->shortSigmaCube(0).value(16, 1, 0), static_cast<short>(l.value(16, 1, 0)));
}

// Turns both outcomes into one comparable pair: code 1 marks an accepted description, otherwise
// the code and text come from the status that outputInfo filled in.
std::pair<std::uint32_t, std::string> describeStatus(ImaImageOp &kernel) {
  ImaOutputInfo info;
  if (kernel.outputInfo(info, 0)) return {1, ""};
  return {info.status.getCode(), textOf(info.status)};
}

// A refusal has to reach the caller twice with the same text: as a status from outputInfo and as
// an exception from genRect. The size limit is seen from both sides: 8 x 8 shrinks to 4, 2 and 1,
// so 4 levels fit and a fifth would have to reduce 1 x 1. A 9 x 1 image is accepted with one level
// because nothing is reduced.
TEST(ImaPnrOp, RefusalsOfTheDescription) {
  const Level rgb = shortImage(8, 8, 3, [](std::int32_t, std::int32_t, std::int32_t) { return 0; });
  const std::vector<std::int16_t> shorts(4096, 1);
  // Uses 3 x 1024 = 3072 of the 4096 values. The cast is needed because the vector is const, and
  // the table copies the entries.
  const Table shortTable(new Tsc1DLutT<short>(const_cast<std::int16_t *>(shorts.data()), 3, 1024,
                                              Tsc1DLutT<short>::copy));
  const struct {
    Level input;
    Table table;
    ImaPnrSettings settings;
    std::uint32_t code;
    const char *text;
  } cases[] = {
      {rgb, flatTable(5.0f), settingsOf(4), 1, ""},
      {rgb, flatTable(5.0f), settingsOf(4, 0, 19), 719, "iWindowSize must be 17 or less"},
      {rgb, Table(), settingsOf(4), 719, "The noise table noiseTablePtr is missing."},
      {rgb, shortTable, settingsOf(4), 719, "The noise table must hold float entries."},
      {rgb, flatTable(5.0f, 2), settingsOf(4), 719, "The noise table has 2 channels, fewer than the image's 3 bands."},
      {rgb, floatTable(3, 100, [](std::int32_t, std::int32_t) { return 1.0f; }), settingsOf(4, 1), 719,
       "The noise table has 100 entries; 3-D tables of 17 nodes read 3841."},
      {shortImage(8, 8, 2, [](std::int32_t, std::int32_t, std::int32_t) { return 0; }), flatTable(5.0f), settingsOf(4, 1),
       719, "The LCC mode needs an image of 3 bands and a noise table of 3 channels."},
      {rgb, flatTable(5.0f), settingsOf(5), 719,
       "An image of 1 x 1 samples at level 3 is too small for 5 pyramid levels."},
      {shortImage(9, 1, 3, [](std::int32_t, std::int32_t, std::int32_t) { return 0; }), flatTable(5.0f), settingsOf(1),
       1, ""},
  };
  for (const auto &c : cases) {
    const DroskSmartPtr<ImaPnrOp<short>> kernel = kernelOver(c.input, c.table, c.settings);
    const auto status = describeStatus(*kernel);
    EXPECT_EQ(status.first, c.code) << c.text;
    EXPECT_EQ(status.second, c.text);
    // Accepted descriptions stop here; their results are covered by the tests above.
    if (c.code == 1) continue;
    const Level tile(new ImaRectBuffer(8, 8, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
    try {
      kernel->genRect(*tile, 0);
      ADD_FAILURE() << "refused kernel computed: " << c.text;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 719u);
      EXPECT_EQ(textOf(error), c.text);
    }
  }
}

TEST(ImaPnrOp, SampleTypeOfEachInstance) {
  const Level floats(new ImaRectBuffer(8, 8, 3, PixelInterleaved, ImaDataType(ImaDataType::Float)));
  const DroskSmartPtr<Ima2DImage> image(new Ima2DImage(floats));
  // The input holds floats while the kernel is built for 16-bit samples. The type comparison is
  // made when the output is described, not in the constructor.
  ImaPnrOp<short> wrongType(image, flatTable(5.0f), settingsOf(2));
  EXPECT_EQ(describeStatus(wrongType),
            std::make_pair(603u, std::string(
                                     "Input image data type does not match template data type in ImaPnrOp::outputInfo()")));
  // The float kernel takes the float input, whose output would be float.
  ImaPnrOp<float> floatKernel(image, flatTable(5.0f), settingsOf(2));
  EXPECT_EQ(describeStatus(floatKernel), std::make_pair(603u, std::string("ImaPnrOp produces signed 16-bit output only.")));
}

// Six tiles of 16 x 16 cover 48 x 32, more than the 40 x 30 image, so tiles at the right and
// bottom reach past its edge. The result of a separate kernel serves as reference, and the tiles
// must match it whichever thread comes first.
TEST(ImaPnrOp, TilesAskedFromSeveralThreadsComeFromOneComputation) {
  const Level input = shortImage(40, 30, 3, [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return 1200 + 10 * x + noise(x, y, b, 50);
  });
  const Level expected = whole(kernelOver(input, flatTable(40.0f), settingsOf(3)));
  const DroskSmartPtr<ImaPnrOp<short>> shared = kernelOver(input, flatTable(40.0f), settingsOf(3));
  std::vector<Level> tiles;
  for (std::int32_t ty = 0; ty < 2; ++ty)
    for (std::int32_t tx = 0; tx < 3; ++tx)
      tiles.emplace_back(new ImaRectBuffer(ImaRect(tx * 16, ty * 16, 16, 16), 3, PixelInterleaved,
                                           ImaDataType(ImaDataType::Short)));
  std::vector<std::thread> threads;
  // The tile pointer is captured by value because the loop variable changes, while the kernel is
  // captured by reference and outlives the threads, which are joined below. An exception leaving
  // genRect here would end the whole test program, not just this test.
  for (const Level &tile : tiles) threads.emplace_back([&shared, tile]() { shared->genRect(*tile, 0); });
  for (std::thread &t : threads) t.join();
  for (const Level &tile : tiles) {
    // Compares only the part inside the image: the tile at x = 32 is checked for columns 32 to 39,
    // and the lower tiles for rows 16 to 29.
    const ImaRect r = tile->getRect().intersect(ImaRect(0, 0, 40, 30));
    for (std::int32_t y = r.y; y < r.y + r.height; ++y)
      for (std::int32_t x = r.x; x < r.x + r.width; ++x)
        for (std::int32_t b = 0; b < 3; ++b) ASSERT_EQ(at(*tile, x, y, b), at(*expected, x, y, b)) << x << "," << y;
  }
}

}  // namespace ima_pnr_op_test
