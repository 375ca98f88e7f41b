/*
 * Checks the JImage operations that build a new image or change samples in place: scaling, label
 * mapping, conversion to and from IemTImage, windows and morphology. Each test fills a tiny image
 * from a list with filled, runs one operation, and compares the result through samplesOf or at.
 * Pixel coordinates and planes count from 1, while the sample lists are plain arrays from 0.
 * Operations that build an image return a pointer the tests take ownership of, or null when
 * refused; most of those that work in place return 0 for success. The pseudo-colour test also
 * depends on the shared state of RE_Rand, so nothing else may draw from it during that test.
 */
#include "IemTImage.h"
#include "JImage.h"
#include "RE_Rand.h"
#include "RE_RowTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Values are taken in storage order: along a row, then row by row, then plane by plane. The list
// must hold at least width x height x planes entries, and the sizes must be ones that create
// accepts, since its result is used at once.
template <class Sample>
std::unique_ptr<JImage<Sample>> filled(std::int32_t w, std::int32_t h, std::int32_t planes,
                                       const std::vector<int> &values, std::int32_t maxValue = 255) {
  std::unique_ptr<JImage<Sample>> image(JImage<Sample>::create("img", w, h, planes, maxValue));
  for (std::int32_t i = 0; i < image->totalSamples; ++i) image->samples[i] = static_cast<Sample>(values[i]);
  return image;
}

template <class Sample>
std::vector<int> samplesOf(const JImage<Sample> &image) {
  return std::vector<int>(image.samples, image.samples + image.totalSamples);
}

std::vector<int> ramp(int n, int start = 0) {
  std::vector<int> v(n);
  for (int i = 0; i < n; ++i) v[i] = start + i;
  return v;
}

TEST(JImageReduceTest, Reduce2DropsOddEdgeAndFloors) {
  // The fifth row and column have no partner for a 2 x 2 block, so the samples 4, 9, 14, 19 and 20
  // to 24 take no part in the result.
  auto image = filled<std::int16_t>(5, 5, 1, ramp(25));
  std::unique_ptr<JImage16> half(image->reduce(2));
  ASSERT_TRUE(half);
  EXPECT_EQ(half->width, 2);
  EXPECT_EQ(half->height, 2);
  // (0+1+5+6)/4 = 3, (2+3+7+8)/4 = 5, (10+11+15+16)/4 = 13, (12+13+17+18)/4 = 15
  EXPECT_EQ(samplesOf(*half), (std::vector<int>{3, 5, 13, 15}));
  // A negative block sum shifts down: -1 + 0 + 0 + 0 gives -1, not 0.
  auto negative = filled<std::int16_t>(2, 2, 1, {-1, 0, 0, 0});
  std::unique_ptr<JImage16> n(negative->reduce2());
  EXPECT_EQ(n->at(1, 1), -1);
}

TEST(JImageReduceTest, FactorOneIsAnExactCopyAndBelowOneIsRefused) {
  auto image = filled<std::int16_t>(3, 2, 2, ramp(12, -6), 4095);
  std::unique_ptr<JImage16> copy(image->reduce(1));
  ASSERT_TRUE(copy);
  EXPECT_EQ(samplesOf(*copy), samplesOf(*image));
  EXPECT_EQ(copy->maxValue, 4095);
  // A refused factor gives a null pointer, so callers must test the result before using it.
  EXPECT_EQ(image->reduce(0.5), nullptr);
  EXPECT_EQ(image->reduce(0), nullptr);
}

TEST(JImageReduceTest, Reduce3AndReduceNTruncateTheirMeans) {
  auto image = filled<std::int16_t>(6, 3, 1, {1, 1, 1, 9, 9, 9,  //
                                              1, 1, 1, 9, 9, 9,  //
                                              1, 1, 2, 9, 9, 8});
  std::unique_ptr<JImage16> third(image->reduce(3));
  EXPECT_EQ(samplesOf(*third), (std::vector<int>{1, 8}));  // 10/9, 80/9
  // n = 4 across then down: row means 2, 3 truncated separately.
  auto wide = filled<std::int16_t>(4, 4, 1, {1, 2, 3, 4, 1, 2, 3, 4, 2, 2, 2, 3, 5, 5, 5, 5});
  std::unique_ptr<JImage16> quarter(wide->reduce(4));
  ASSERT_TRUE(quarter);
  EXPECT_EQ(quarter->width, 1);
  // The row means are 10/4 = 2, 10/4 = 2, 9/4 = 2 and 20/4 = 5, and their mean 11/4 gives 2. One
  // mean over all sixteen samples would give 49/16 = 3, so this value shows that truncation
  // happens twice.
  EXPECT_EQ(quarter->at(1, 1), (2 + 2 + 2 + 5) / 4);
  // A factor with a fraction reduces by its whole part.
  std::unique_ptr<JImage16> real(wide->reduce(4.5));
  ASSERT_TRUE(real);
  EXPECT_EQ(real->at(1, 1), quarter->at(1, 1));
}

TEST(JImageReduceTest, EnlargeRepeatsEachSampleInABlock) {
  auto image = filled<std::uint8_t>(2, 1, 1, {1, 2});
  std::unique_ptr<JImage8> big(image->enlargeN(2));
  ASSERT_TRUE(big);
  EXPECT_EQ(samplesOf(*big), (std::vector<int>{1, 1, 2, 2, 1, 1, 2, 2}));
  std::unique_ptr<JImage8> same(image->enlargeN(1));
  EXPECT_EQ(samplesOf(*same), samplesOf(*image));
  EXPECT_EQ(image->enlargeN(0), nullptr);
}

TEST(JImageLabelsTest, MapThroughRowClampsToTheTable) {
  // The table has columns 0 to 3 and its last row is 2. Rows 3 and 0 must be refused before a
  // sample is changed, which the unchanged list after the first call confirms.
  RE_RowTable<std::int32_t> table(0, 3, 2);
  for (int c = 0; c <= 3; ++c) table.At(2, c) = 10 * c + 0x10000;  // high bits dropped
  auto image = filled<std::int16_t>(5, 1, 1, {-4, 0, 1, 3, 9});
  EXPECT_EQ(image->mapThroughRow(table, 3, 1), -1);
  EXPECT_EQ(samplesOf(*image), (std::vector<int>{-4, 0, 1, 3, 9}));
  EXPECT_EQ(image->mapThroughRow(table, 0, 1), -1);
  EXPECT_EQ(image->mapThroughRow(table, 2, 1), 0);
  // Samples below the first column take its entry and samples above the last take that one: -4
  // becomes 0 and 9 becomes 30. Entry 0x10000 + 30 does not fit 16 bits, and its low half is 30.
  EXPECT_EQ(samplesOf(*image), (std::vector<int>{0, 0, 10, 30, 30}));
}

TEST(JImageLabelsTest, PseudoColourGivesEachValueOneColour) {
  auto labels = filled<std::int16_t>(3, 1, 1, {1, 2, 1}, 2);
  // The state is saved before the colours are made, so that the same draws can be replayed below.
  std::uint32_t state = RE_Rand::State();
  std::unique_ptr<JImage8> colours(labels->pseudoColor());
  ASSERT_TRUE(colours);
  EXPECT_EQ(colours->planes, 3);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(colours->at(1, 1, p), colours->at(3, 1, p));
  // The colours are the engine generator's draws for 0, 1, 2 in that order,
  // and nothing else drew from it meanwhile.
  std::vector<int> draws;
  // Labels 0 to 2 take three draws each, nine in all. A draw is the value of the current state,
  // which is stepped afterwards, so after nine steps the local state must equal the generator's.
  for (int i = 0; i < 9; ++i, state = RE_Rand::Step(state))
    draws.push_back(static_cast<int>(RE_Rand::Value(state) * 0.007782219916379284) & 0xFF);
  EXPECT_EQ(RE_Rand::State(), state);
  for (int p = 1; p <= 3; ++p) {
    // Label v finds its colour at draws[3 * v + p - 1]: label 1 starts at index 3 and label 2 at
    // index 6.
    EXPECT_EQ(colours->at(1, 1, p), draws[3 + p - 1]);
    EXPECT_EQ(colours->at(2, 1, p), draws[6 + p - 1]);
  }
  // Out-of-range labels are black instead of read past the table.
  auto wild = filled<std::int16_t>(2, 1, 1, {-3, 500}, 2);
  std::unique_ptr<JImage8> black(wild->pseudoColor());
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(black->at(1, 1, p) + black->at(2, 1, p), 0);
}

TEST(JImageIemTest, ViewAndCopiesOfThePlaneToolkitImages) {
  auto image = filled<std::int16_t>(3, 2, 1, ramp(6, 100), 4095);
  IemTImage<short> view = image->asIemImage();
  ASSERT_NE(view.getBody(), nullptr);
  EXPECT_EQ(view.getCols(), 3);
  EXPECT_EQ(view.getRows(), 2);
  // getRow counts from 0 and row from 1, so both name the second row. Equal addresses mean that
  // the view looks into the image's own block, which must therefore stay alive while the view is
  // used.
  EXPECT_EQ(view.getTPlane(0).getRow(1), image->row(2));  // not copied
  std::unique_ptr<JImage16> back(JImage16::fromIemImage(view, 4095));
  ASSERT_TRUE(back);
  EXPECT_EQ(samplesOf(*back), samplesOf(*image));
  auto three = filled<std::int16_t>(1, 1, 3, {1, 2, 3});
  // The ordinary conversion refuses three planes, whereas the debug one accepts them and sets a
  // maximum of 3000.
  EXPECT_EQ(JImage16::fromIemImage(three->asIemImage(), 255), nullptr);
  std::unique_ptr<JImage16> debug(JImage16::fromIemImageDebug(three->asIemImage()));
  ASSERT_TRUE(debug);
  EXPECT_EQ(debug->maxValue, 3000);
  EXPECT_EQ(samplesOf(*debug), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(JImage16::fromIemImage(IemTImage<short>(), 255), nullptr);
}

// One window with its expected result. The window starts at (x, y), counted from 1, and columns
// before the image are taken off its width: x = -2 with w = 4 covers columns -2 to 1, so one
// column is left.
struct CutCase {
  std::int32_t x, y, w, h;
  std::int32_t expectedWidth, expectedHeight;
  int firstSample;  // value at (1, 1) of the cut
};

TEST(JImageWindowTest, CutClipsToTheImage) {
  auto image = filled<std::uint8_t>(5, 4, 1, ramp(20));
  const CutCase cases[] = {
      {2, 2, 2, 2, 2, 2, 6},   // inside
      {0, 1, 3, 2, 2, 2, 0},   // x = 0: one column narrower
      {-2, 1, 4, 1, 1, 1, 0},  // x = -2: three columns narrower
      {4, 3, 5, 5, 2, 2, 13},  // past the right and bottom edges
      {1, 0, 1, 2, 1, 1, 0},   // y = 0
  };
  for (const CutCase &c : cases) {
    std::unique_ptr<JImage8> cut(image->cut<std::uint8_t>(c.x, c.y, c.w, c.h));
    ASSERT_TRUE(cut) << c.x << "," << c.y;
    EXPECT_STREQ(cut->name, "Cut Image");
    EXPECT_EQ(cut->width, c.expectedWidth) << c.x << "," << c.y;
    EXPECT_EQ(cut->height, c.expectedHeight) << c.x << "," << c.y;
    EXPECT_EQ(cut->at(1, 1), c.firstSample) << c.x << "," << c.y;
  }
  // Windows that miss the image altogether give null instead of an empty image: the first covers
  // columns -5 to -3, the second starts at column 9 of 5.
  EXPECT_EQ(image->cut<std::uint8_t>(-5, 1, 3, 3), nullptr);
  EXPECT_EQ(image->cut<std::uint8_t>(9, 1, 3, 3), nullptr);
  // The cut may have another sample type than its source. The last pixel, (5, 4), holds 3 * 5 + 4
  // = 19.
  std::unique_ptr<JImage16> wide(image->cut<std::int16_t>(5, 4, 1, 1));
  EXPECT_EQ(wide->at(1, 1), 19);
}

TEST(JImageWindowTest, PasteSkipsAValueClipsAndTakesLowBytes) {
  auto target = filled<std::uint8_t>(3, 2, 1, std::vector<int>(6, 1));
  auto source = filled<std::int16_t>(2, 2, 1, {7, -1, 0x1FF, 9});
  // Of the source, the 7 lands on (2, 2). The -1 beside it is the value to skip, and the second
  // source row falls below the target.
  EXPECT_EQ(target->paste(2, 2, *source, -1), 0);
  EXPECT_EQ(samplesOf(*target), (std::vector<int>{1, 1, 1, 1, 7, 1}));
  EXPECT_EQ(target->paste(0, 0, *source, 7), 0);  // only (2, 2) of the source lands, at (1, 1)
  EXPECT_EQ(target->at(1, 1), 9);
  target->paste(1, 1, *source, -1);
  // 0x1FF does not fit a byte and is stored as its low byte, 0xFF, not limited to a maximum.
  EXPECT_EQ(target->at(1, 2), 0xFF);
  auto three = filled<std::int16_t>(1, 1, 3, {1, 2, 3});
  // Three planes do not go into a one-plane target, and the refusal must leave the 7 of the
  // previous paste in place.
  EXPECT_EQ(target->paste(1, 1, *three, -1), -1);
  EXPECT_EQ(target->at(1, 1), 7);
}

TEST(JImageWindowTest, BlitCopiesOnePlaneClipped) {
  auto target = filled<std::int16_t>(3, 3, 2, std::vector<int>(18, 0));
  auto source = filled<std::int16_t>(2, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  // Plane 2 of the source holds 5, 6, 7, 8. At column 3 only its first column fits, which brings
  // over 5 and 7.
  target->blit(3, 2, 2, *source, 2);
  EXPECT_EQ(target->at(3, 2, 2), 5);
  EXPECT_EQ(target->at(3, 3, 2), 7);
  EXPECT_EQ(samplesOf(*target)[0], 0);
  int total = 0;
  for (int v : samplesOf(*target)) total += v;
  // 5 + 7 = 12 over both planes, so neither 6 nor 8 was written anywhere.
  EXPECT_EQ(total, 12);
}

TEST(JImageWindowTest, PadPlaneRepeatsTheEdges) {
  auto image = filled<std::uint8_t>(2, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  // Zero margins give a one-plane copy of the chosen plane, here the second.
  std::unique_ptr<JImage8> same(image->padPlane(0, 0, 0, 0, 2));
  ASSERT_TRUE(same);
  EXPECT_EQ(samplesOf(*same), (std::vector<int>{5, 6, 7, 8}));
  // The first pair of numbers is horizontal and the second vertical; left and top margins are
  // given as negative offsets. The width becomes 1 + 2 + 2 = 5 and the height 1 + 2 + 1 = 4.
  std::unique_ptr<JImage8> padded(image->padPlane(-1, 2, -1, 1, 1));
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->width, 5);
  EXPECT_EQ(padded->height, 4);
  EXPECT_EQ(samplesOf(*padded), (std::vector<int>{1, 1, 2, 2, 2,  //
                                                  1, 1, 2, 2, 2,  //
                                                  3, 3, 4, 4, 4,  //
                                                  3, 3, 4, 4, 4}));
  EXPECT_EQ(image->padPlane(0, 0, 0, 0, 3), nullptr);
}

TEST(JImageMorphologyTest, SinglePixelDilatesToASquareAndErodesBack) {
  std::vector<int> dot(25, 0);
  // Index 12 of a 5 x 5 image is its middle, (3, 3), so one dilation reaches columns and rows 2 to
  // 4 without touching the border.
  dot[12] = 255;
  auto image = filled<std::uint8_t>(5, 5, 1, dot);
  EXPECT_EQ(image->dilate3x3(1), 0);
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(image->at(x, y), (x >= 2 && x <= 4 && y >= 2 && y <= 4) ? 255 : 0);
  EXPECT_EQ(image->erode3x3(1), 0);
  EXPECT_EQ(samplesOf(*image), dot);
  auto closed = filled<std::uint8_t>(5, 5, 1, dot);
  EXPECT_EQ(closed->close(3, 3, 1), 0);
  EXPECT_EQ(samplesOf(*closed), dot);
}

TEST(JImageMorphologyTest, ErosionDoesNotEatInFromTheBorder) {
  std::vector<int> mask(20, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) mask[y * 5 + x] = 255;  // touches left, top, bottom
  auto image = filled<std::uint8_t>(5, 4, 1, mask);
  EXPECT_EQ(image->erode(3, 3, 1), 0);
  // What lies outside the image does not count as 0 in an erosion. The mask covers columns 1 to 3,
  // and just column 3 is lost, because its right neighbour is 0; rows 1 and 4 survive.
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(image->at(x, y), x <= 2 ? 255 : 0) << x << "," << y;
}

TEST(JImageMorphologyTest, RectanglesMatchABruteForceReference) {
  // A fixed seed gives the same samples for every window size, and values below 200 stay under the
  // maximum of 250.
  std::srand(3);
  std::vector<int> values(9 * 7);
  for (int &v : values) v = std::rand() % 200;
  for (int w = 1; w <= 5; ++w)
    for (int h = 1; h <= 4; ++h) {
      for (bool dilation : {true, false}) {
        auto image = filled<std::int16_t>(9, 7, 1, values, 250);
        const std::int32_t done = dilation ? image->dilate(w, h, 1) : image->erode(w, h, 1);
        // A 1 x 1 window is answered with a nonzero result for both operations, so there is
        // nothing to compare.
        if (w == 1 && h == 1) {
          EXPECT_NE(done, 0);
          continue;
        }
        ASSERT_EQ(done, 0);
        for (int y = 0; y < 7; ++y)
          for (int x = 0; x < 9; ++x) {
            // The search starts from the neutral value, 0 for a maximum and the image's maximum
            // 250 for a minimum. Positions outside the image yield the same value and so cannot
            // decide the result.
            int best = dilation ? 0 : 250;
            // A window of even size has no middle sample, and its extra row or column lies below
            // or to the right: width 4 gives offsets -1 to 2, width 2 gives 0 to 1.
            for (int dy = -(h - 1) / 2; dy <= h - 1 - (h - 1) / 2; ++dy)
              for (int dx = -(w - 1) / 2; dx <= w - 1 - (w - 1) / 2; ++dx) {
                const int xx = x + dx, yy = y + dy;
                const int v = (xx < 0 || yy < 0 || xx >= 9 || yy >= 7) ? (dilation ? 0 : 250) : values[yy * 9 + xx];
                best = dilation ? std::max(best, v) : std::min(best, v);
              }
            ASSERT_EQ(image->at(x + 1, y + 1), best) << w << "x" << h << " at " << x << "," << y;
          }
      }
    }
  auto image = filled<std::uint8_t>(2, 2, 1, {1, 2, 3, 4});
  EXPECT_NE(image->dilate(0, 3, 1), 0);
  EXPECT_NE(image->erode(3, -1, 1), 0);
  EXPECT_NE(image->close(1, 1, 1), 0);
}

}  // namespace
