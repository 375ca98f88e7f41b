/*
 * Checks the detector's image helpers, from resizing and padding through redness, morphology and
 * peak suppression to turns and widening. The tests run a helper on a seeded random image or a
 * small hand-made one, then compare the result with values worked out in the test. Where a helper
 * has a fast path, both paths are run, and they must agree exactly or within one step. Coordinates
 * given to at() start at 1, while samples[] is indexed from 0. Images returned by pointer go
 * straight into a unique_ptr, so the caller owns them, and a null result means the arguments were
 * refused.
 */
#include "RE_DetectorImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "RE_DetectFixtures.h"

namespace {

using namespace re_detect_fixtures;

// The sizes are compared first, so memcmp runs only on images of one shape. maxValue and name are
// not compared; a test that depends on them must check them itself.
template <class Sample>
bool sameSamples(const JImage<Sample> &a, const JImage<Sample> &b) {
  return a.width == b.width && a.height == b.height && a.planes == b.planes &&
         std::memcmp(a.samples, b.samples, a.totalBytes) == 0;
}

// At scale 1 both paths must be exact, not merely within one step, for 8-bit three-plane and
// 16-bit single-plane images alike.
TEST(RE_DetectorImageTest, ResizeToOwnSizeReproducesTheImage) {
  for (bool fast : {false, true}) {
    auto a = randomImage<std::uint8_t>(9, 7, 3, 255, 5);
    std::unique_ptr<JImage8> a2(RE_Resize(*a, 9, 7, fast));
    ASSERT_TRUE(a2);
    EXPECT_TRUE(sameSamples(*a, *a2)) << fast;
    auto b = randomImage<std::int16_t>(6, 11, 1, 4095, 6);
    std::unique_ptr<JImage16> b2(RE_Resize(*b, 6, 11, fast));
    ASSERT_TRUE(b2);
    EXPECT_TRUE(sameSamples(*b, *b2)) << fast;
    EXPECT_EQ(b2->maxValue, 4095);
  }
}

// The first and last samples of source and result coincide, so output column x reads source
// position 1 + (x - 1) / 4. Column 2 lies a quarter of the way from 0 to 100 and gives 25. The
// single source row is repeated in all three output rows.
TEST(RE_DetectorImageTest, ResizeAlignsCornersAndInterpolates) {
  std::unique_ptr<JImage16> image(JImage16::create("r", 2, 1, 1, 255));
  image->at(1, 1) = 0;
  image->at(2, 1) = 100;
  for (bool fast : {false, true}) {
    std::unique_ptr<JImage16> out(RE_Resize(*image, 5, 3, fast));
    ASSERT_TRUE(out);
    const std::int16_t expected[5] = {0, 25, 50, 75, 100};
    for (int y = 1; y <= 3; ++y)
      for (int x = 1; x <= 5; ++x) EXPECT_EQ(out->at(x, y), expected[x - 1]) << fast << " " << x;
  }
}

TEST(RE_DetectorImageTest, FastResizeDiffersFromPlainByAtMostOne) {
  // The sizes mix shrinking and enlarging, also with one axis each way (17 x 12 to 3 x 17), and
  // end with a width and a height of 1, where there is no second corner to align.
  struct Size {
    int w, h;
  } sizes[] = {{13, 5}, {40, 33}, {3, 17}, {1, 9}, {7, 1}};
  for (const Size &s : sizes) {
    auto a = randomImage<std::int16_t>(17, 12, 3, 4095, 9);
    std::unique_ptr<JImage16> plain(RE_Resize(*a, s.w, s.h, false)), fast(RE_Resize(*a, s.w, s.h, true));
    ASSERT_TRUE(plain && fast);
    for (std::int32_t i = 0; i < plain->totalSamples; ++i)
      ASSERT_LE(std::abs(plain->samples[i] - fast->samples[i]), 1) << s.w << "x" << s.h << " " << i;
    auto b = randomImage<std::uint8_t>(8, 19, 1, 255, 10);
    std::unique_ptr<JImage8> plain8(RE_Resize(*b, s.w, s.h, false)), fast8(RE_Resize(*b, s.w, s.h, true));
    ASSERT_TRUE(plain8 && fast8);
    for (std::int32_t i = 0; i < plain8->totalSamples; ++i)
      ASSERT_LE(std::abs(plain8->samples[i] - fast8->samples[i]), 1) << s.w << "x" << s.h << " " << i;
  }
}

TEST(RE_DetectorImageTest, ResizeToOneTakesTheFirstSampleAndRefusesEmptySizes) {
  auto a = randomImage<std::int16_t>(5, 4, 1, 255, 3);
  std::unique_ptr<JImage16> one(RE_Resize(*a, 1, 1, false));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->at(1, 1), a->at(1, 1));
  // The height stays 4, so only the width collapses and each row keeps its own first sample.
  std::unique_ptr<JImage16> column(RE_Resize(*a, 1, 4, true));
  ASSERT_TRUE(column);
  for (int y = 1; y <= 4; ++y) EXPECT_EQ(column->at(1, y), a->at(1, y));
  EXPECT_EQ(RE_Resize(*a, 0, 4, false), nullptr);
  EXPECT_EQ(RE_Resize(*a, 3, -1, false), nullptr);
}

// The four numbers are shifts of the source's edges: a negative left or top adds samples and a
// positive one crops, while right and bottom work the other way round. The first case gives 2 + 4
// + 2 = 8 columns and 1 + 4 = 5 rows.
TEST(RE_DetectorImageTest, PadOrCropPlacesTheSourceAndFillsTheRest) {
  auto a = randomImage<std::uint8_t>(4, 3, 2, 255, 4);
  struct Case {
    int left, right, top, bottom;
  } cases[] = {{-2, 2, -1, 1}, {1, -1, 1, 0}, {-3, -2, 2, 1}, {0, 0, 0, 0}};
  for (const Case &c : cases) {
    std::unique_ptr<JImage8> out(RE_Pad_Or_Crop<std::uint8_t>(*a, c.left, c.right, c.top, c.bottom, 7));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->width, c.right + 4 - c.left);
    ASSERT_EQ(out->height, c.bottom + 3 - c.top);
    for (int p = 1; p <= 2; ++p)
      for (int y = 1; y <= out->height; ++y)
        for (int x = 1; x <= out->width; ++x) {
          // With left = -2, output column 3 is source column 1, and columns 1 and 2 hold the fill
          // value 7.
          const int sx = x + c.left, sy = y + c.top;
          const int expected = a->isInside(sx, sy) ? a->at(sx, sy, p) : 7;
          ASSERT_EQ(out->at(x, y, p), expected) << c.left << " " << x << "," << y;
        }
  }
  // The width would be -2 + 4 - 2 = 0, which gives null instead of an empty image.
  EXPECT_EQ(RE_Pad_Or_Crop<std::uint8_t>(*a, 2, -2, 0, 0, 0), nullptr);
}

// The border of 2 goes on every side: 6 + 2 x 2 = 10 columns and 5 + 2 x 2 = 9 rows. The resized
// picture therefore fills columns 3 to 8 and rows 3 to 7, with 0 around it.
TEST(RE_DetectorImageTest, ResizeAndPadReplacesTheImageAndKeepsItsName) {
  auto a = rgbImage(4, 4, 50, 60, 70);
  ASSERT_EQ(RE_Resize_And_Pad(*a, 6, 5, 2, false), 0);
  EXPECT_STREQ(a->name, "rgb");
  ASSERT_EQ(a->width, 10);
  ASSERT_EQ(a->height, 9);
  EXPECT_EQ(a->at(1, 1, 1), 0);
  EXPECT_EQ(a->at(3, 3, 1), 50);
  EXPECT_EQ(a->at(8, 7, 3), 70);
  EXPECT_EQ(a->at(9, 7, 3), 0);
  // A refused size must leave the image as the earlier call made it, so the width is still 10.
  EXPECT_EQ(RE_Resize_And_Pad(*a, 0, 5, 2, false), -1);
  EXPECT_EQ(a->width, 10);
}

// Redness is red minus the larger of green and blue, cut off at 0. RE_Difference subtracts in
// place with the same cut-off, so each path gets its own clone.
TEST(RE_DetectorImageTest, RednessAndDifferenceFastMatchPlain) {
  auto a = randomImage<std::int16_t>(13, 7, 3, 4095, 21);
  std::unique_ptr<JImage16> plain(RE_Redness(*a, false)), fast(RE_Redness(*a, true));
  ASSERT_TRUE(plain && fast);
  EXPECT_TRUE(sameSamples(*plain, *fast));
  for (int y = 1; y <= 7; ++y)
    for (int x = 1; x <= 13; ++x)
      EXPECT_EQ(plain->at(x, y), std::max(0, a->at(x, y, 1) - std::max(a->at(x, y, 2), a->at(x, y, 3))));
  auto b = randomImage<std::int16_t>(13, 7, 1, 4095, 22);
  std::unique_ptr<JImage16> d1(plain->clone()), d2(plain->clone());
  ASSERT_EQ(RE_Difference(*d1, *b, 1, false), 0);
  ASSERT_EQ(RE_Difference(*d2, *b, 1, true), 0);
  EXPECT_TRUE(sameSamples(*d1, *d2));
  EXPECT_EQ(d1->at(3, 4), std::max(0, plain->at(3, 4) - b->at(3, 4)));
  // One column fewer than d1, so the sizes do not match.
  auto c = randomImage<std::int16_t>(12, 7, 1, 4095, 23);
  EXPECT_EQ(RE_Difference(*d1, *c, 1, false), -1);
  EXPECT_EQ(RE_Redness(*b, false), nullptr);
}

// The merge writes into its first argument; a itself stays unmerged to compare against.
TEST(RE_DetectorImageTest, MaximumMergeTakesTheLargerSample) {
  auto a = randomImage<std::uint8_t>(5, 5, 1, 255, 1);
  auto b = randomImage<std::uint8_t>(5, 5, 1, 255, 2);
  std::unique_ptr<JImage8> m(a->clone());
  ASSERT_EQ(RE_Maximum_Merge(*m, *b, 1), 0);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(m->samples[i], std::max(a->samples[i], b->samples[i]));
  auto c = randomImage<std::uint8_t>(5, 4, 1, 255, 2);
  EXPECT_EQ(RE_Maximum_Merge(*m, *c, 1), -1);
}

TEST(RE_DetectorImageTest, OneByOneWindowSkipsMorphology) {
  auto a = randomImage<std::int16_t>(6, 6, 1, 255, 8);
  std::unique_ptr<JImage16> copy(a->clone());
  EXPECT_EQ(RE_Closing(*a, 1, 1, 1), 1);
  // A side of 0 skips the step as well, even though the other side is 3.
  EXPECT_EQ(RE_Opening(*a, 0, 3, 1), 1);
  EXPECT_TRUE(sameSamples(*a, *copy));
}

// Redness is 200 - 40 = 160 in both spots and 0 on the grey. Opening removes the small spot, so
// subtracting the opened image leaves 160 there; the large spot survives opening and cancels to 0.
TEST(RE_DetectorImageTest, TopHatKeepsSmallRedSpotsAndDropsLargeOnes) {
  auto image = rgbImage(30, 20, 60, 60, 60);
  // A 2 x 2 red pupil and a 10 x 10 red cheek.
  for (int y = 5; y <= 6; ++y)
    for (int x = 5; x <= 6; ++x) setPixel(*image, x, y, 200, 40, 40);
  for (int y = 5; y <= 14; ++y)
    for (int x = 15; x <= 24; ++x) setPixel(*image, x, y, 200, 40, 40);
  for (bool fast : {false, true}) {
    std::unique_ptr<JImage16> hat(RE_Red_Top_Hat(*image, 3, 5, 255, fast));
    ASSERT_TRUE(hat);
    EXPECT_EQ(hat->planes, 1);
    EXPECT_EQ(hat->at(5, 5), 160) << fast;
    EXPECT_EQ(hat->at(20, 10), 0) << fast;
    EXPECT_EQ(hat->at(1, 1), 0) << fast;
  }
}

TEST(RE_DetectorImageTest, BinomialSmoothingReadsOnlyUnfilteredSamples) {
  std::unique_ptr<JImage16> image(JImage16::create("b", 4, 3, 1, 255));
  image->fill(0);
  image->at(2, 2) = 160;
  // Filtering in place must not feed results back: if (3, 2) read the smoothed centre 40 instead
  // of 160, it would get 2 x 40 / 16 = 5.
  RE_Binomial_Smooth(*image, 1);
  EXPECT_EQ(image->at(2, 2), 40);  // 4 x 160 / 16
  EXPECT_EQ(image->at(3, 2), 20);  // 2 x 160 / 16, from the unfiltered centre
  EXPECT_EQ(image->at(1, 1), 0);   // border unchanged
  EXPECT_EQ(image->at(4, 2), 0);
}

TEST(RE_DetectorImageTest, PeakSuppressionKeepsOnlyWindowMaxima) {
  for (int n : {3, 7, 4}) {
    std::unique_ptr<JImage16> flat(JImage16::create("f", 9, 9, 1, 255));
    // Every sample ties with its window's maximum, and ties are kept, so a flat image must come
    // through unchanged.
    flat->fill(17);
    ASSERT_EQ(RE_Suppress_Peaks(*flat, n, 1), 0);
    for (int i = 0; i < 81; ++i) ASSERT_EQ(flat->samples[i], 17) << n;

    std::unique_ptr<JImage16> spot(JImage16::create("s", 15, 15, 1, 255));
    spot->fill(10);
    spot->at(8, 8) = 90;
    ASSERT_EQ(RE_Suppress_Peaks(*spot, n, 1), 0);
    EXPECT_EQ(spot->at(8, 8), 90) << n;
    // An even window is lopsided: for n = 4, before is 1 and after is 2, so the spot at 8 clears
    // pixels 6 to 9 on each axis.
    const int before = (n - 1) / 2, after = n - 1 - before;
    for (int y = 1; y <= 15; ++y)
      for (int x = 1; x <= 15; ++x) {
        // The pixel's window reaches the spot: pixel - before ... pixel + after.
        const bool sees = x - before <= 8 && 8 <= x + after && y - before <= 8 && 8 <= y + after;
        // Background out of reach of the spot equals its own window's maximum and keeps 10.
        const int expected = (x == 8 && y == 8) ? 90 : (sees ? 0 : 10);
        ASSERT_EQ(spot->at(x, y), expected) << n << " " << x << "," << y;
      }
  }
  // Two equal neighbours see each other, and neither may suppress the other.
  std::unique_ptr<JImage16> pair(JImage16::create("p", 5, 1, 1, 255));
  pair->fill(0);
  pair->at(2, 1) = pair->at(3, 1) = 50;
  ASSERT_EQ(RE_Suppress_Peaks(*pair, 3, 1), 0);
  EXPECT_EQ(pair->at(2, 1), 50);
  EXPECT_EQ(pair->at(3, 1), 50);
}

// Any non-zero value counts, whatever its size. Columns 2 to 7 give width 7 - 2 + 1 = 6, and rows
// 2 to 5 give height 4. An image of zeros is reported by width 0.
TEST(RE_DetectorImageTest, BoundingBoxOfNonZeroSamples) {
  auto image = mask8(8, 6);
  EXPECT_EQ(RE_Bounding_Box(*image).width, 0);
  image->at(5, 2) = 1;
  image->at(2, 4) = 9;
  image->at(7, 5) = 3;
  const RE_Box box = RE_Bounding_Box(*image);
  EXPECT_EQ(box.x, 2);
  EXPECT_EQ(box.y, 2);
  EXPECT_EQ(box.width, 6);
  EXPECT_EQ(box.height, 4);
}

// Width and height swap in the quarter turns. Source sample (1, 1) goes to (3, 1) in one and to
// (1, 5) in the other; the half turn works in place and sends it to (5, 3).
TEST(RE_DetectorImageTest, TurnsMoveSamplesAsStated) {
  auto image = randomImage<std::uint8_t>(5, 3, 2, 255, 12);
  std::unique_ptr<JImage8> quarter(RE_Quarter_Turn(*image)), other(RE_Other_Quarter_Turn(*image));
  ASSERT_TRUE(quarter && other);
  ASSERT_EQ(quarter->width, 3);
  ASSERT_EQ(quarter->height, 5);
  for (int p = 1; p <= 2; ++p)
    for (int r = 1; r <= 3; ++r)
      for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(quarter->at(3 - r + 1, k, p), image->at(k, r, p));
        EXPECT_EQ(other->at(r, 5 - k + 1, p), image->at(k, r, p));
      }
  std::unique_ptr<JImage8> half(image->clone());
  RE_Half_Turn(*half);
  for (int r = 1; r <= 3; ++r)
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(half->at(5 - k + 1, 3 - r + 1, 2), image->at(k, r, 2));
}

TEST(RE_DetectorImageTest, WidenAndName) {
  auto image = randomImage<std::uint8_t>(3, 2, 1, 255, 13);
  std::unique_ptr<JImage16> wide(RE_Widen(*image));
  ASSERT_TRUE(wide);
  // Values above 127 must stay positive when they become signed 16-bit samples.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(wide->samples[i], image->samples[i]);
  RE_Name(*image, "eye");
  EXPECT_STREQ(image->name, "eye");
}

}  // namespace
