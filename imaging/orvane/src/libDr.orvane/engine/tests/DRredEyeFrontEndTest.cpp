/*
 * Drives the red-eye repair through its public calls, in the order a caller uses them: init for
 * detection, set a region, tune, detect, init for the fix image, fix. A DRcontext carries the
 * settings, the work buffers and the candidate list from one step to the next, and steps taken out
 * of order return a status. A rectangle region searches for a pair of eyes, a one-pixel region is
 * a click with a square window around it. Synthetic faces with known pupils let the tests compare
 * class map and repaired pixels with the exact shapes.
 */
#include "DRcontext.h"
#include "DRredCandidate.h"
#include "DRredEyeFrontEnd.h"
#include "DRredEyeSettingsFile.h"
#include "DRstatus.h"
#include "DRtestImage.h"
#include "DRtestPictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace DRredEyeFrontEndTestFile {

using DRtestPictures::face;
using DRtestPictures::inAnyPupil;
using DRtestPictures::inPupil;
using DRtestPictures::kEyeY;
using DRtestPictures::kLeftEyeX;
using DRtestPictures::kPupil;
using DRtestPictures::kRightEyeX;
using DRtestPictures::kSkin;
constexpr int32_t kWidth = DRtestPictures::kFaceWidth, kHeight = DRtestPictures::kFaceHeight;

// Zeroes the context before first use and releases it on leaving the scope, also when a failed
// ASSERT returns early from the test.
struct Context {
  DRcontext c;
  Context() { std::memset(&c, 0, sizeof c); }
  ~Context() { DRrelease(&c); }
};

TEST(DRredEyeFrontEnd, RecordSizes) {
  EXPECT_EQ(sizeof(DRredEyeSettings), 52u);
#if defined(__i386__)
  EXPECT_EQ(sizeof(DRredCandidate), 112u);
#else
  // The record holds two pointers. Each grows from 4 to 8 bytes in a 64-bit build, which makes 112
  // + 8 = 120.
  EXPECT_EQ(sizeof(DRredCandidate), 112u + 2 * (sizeof(void*) - 4));
#endif
}

TEST(DRredEyeFrontEnd, Defaults) {
  Context k;
  DRtestImage image(20, 10);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  DRredEyeSettings s;
  ASSERT_EQ(RedEyeGetParameters(&k.c, &s), kDRok);
  EXPECT_EQ(s.type, 1);
  EXPECT_FLOAT_EQ(s.redRatio, 1.6f);
  EXPECT_EQ(s.numberOfEyes, 2);
  EXPECT_EQ(s.centerWt, 1);
  EXPECT_EQ(s.area, 0);
  EXPECT_FLOAT_EQ(s.calcRatio, -1.0f);
  // This is a half side: the window is 2 * 30 + 1 = 61 pixels wide.
  EXPECT_EQ(s.detSearchSize, 30);
  EXPECT_FLOAT_EQ(s.bodyLightnessFactor, 0.5f);
  EXPECT_FLOAT_EQ(s.borderLightnessFactor, 0.7f);
  // Zero until the fix image is known, since it depends on the scale between the two images.
  EXPECT_EQ(s.fixSearchSize, 0);
  EXPECT_FLOAT_EQ(s.adjRedRatio, 0.0f);
}

// The value is a double for both kinds of tag; the test converts it to the type the tag calls for.
struct TuneCase {
  int32_t tag;
  double value;  // an integer for the integer tags
  int32_t status;
};

TEST(DRredEyeFrontEnd, TuneChecksAndStores) {
  const TuneCase cases[] = {
      {kDRredEyeTagType, 0, kDRok},  // both types validate, so both tune
      {kDRredEyeTagType, 1, kDRok},
      {kDRredEyeTagType, 2, kDRbadArgument},
      {kDRredEyeTagRedRatio, 3.0, kDRok},
      {kDRredEyeTagRedRatio, 0.99, kDRbadArgument},
      {kDRredEyeTagNumEyes, 3, kDRbadArgument},
      {kDRredEyeTagIgnoreShape, 17, kDRok},
      {kDRredEyeTagModifyArea, -100, kDRok},
      {kDRredEyeTagModifyArea, 101, kDRbadArgument},
      {kDRredEyeTagCenterWeight, 0, kDRbadArgument},
      {kDRredEyeTagCalcRatio, 4, kDRbadArgument},
      {kDRredEyeTagCalcRatio, 95, kDRok},
      {kDRredEyeTagBodyLightness, 1.0, kDRok},
      {kDRredEyeTagBorderLightness, 1.01, kDRbadArgument},
      {0x5101, 9, kDRok},  // another type's tag: ignored
  };
  for (const auto& t : cases) {
    Context k;
    DRtestImage image(20, 10);
    ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
    const DRredEyeSettings before = k.c.redEye;
    // DRtune takes its values as variable arguments, so the type passed must match the tag. Bit
    // 0x100 marks the integer tags; the others are read as double. The final 0 ends the list.
    const int32_t status = (t.tag & 0x100) ? DRtune(&k.c, t.tag, static_cast<int32_t>(t.value), 0)
                                           : DRtune(&k.c, t.tag, t.value, 0);
    EXPECT_EQ(status, t.status) << std::hex << t.tag << " " << t.value;
    if (t.status != kDRok) {
      // A refused value must leave the whole record as it was, compared byte for byte.
      EXPECT_EQ(std::memcmp(&before, &k.c.redEye, sizeof before), 0) << std::hex << t.tag;
    }
  }
}

TEST(DRredEyeFrontEnd, CalcRatioSwitches) {
  Context k;
  DRtestImage image(20, 10);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRtune(&k.c, kDRredEyeTagCalcRatio, 20, 0), kDRok);
  // The tag stores the percentage in `area` and sets calcRatio to 0, which asks detection to
  // measure the ratio. With -1 both go back to their defaults.
  EXPECT_EQ(k.c.redEye.area, 20);
  EXPECT_FLOAT_EQ(k.c.redEye.calcRatio, 0.0f);
  ASSERT_EQ(DRtune(&k.c, kDRredEyeTagCalcRatio, -1, 0), kDRok);
  EXPECT_EQ(k.c.redEye.area, 0);
  EXPECT_FLOAT_EQ(k.c.redEye.calcRatio, -1.0f);
}

TEST(DRredEyeFrontEnd, Validation) {
  Context k;
  DRtestImage image(20, 10);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  struct Spoil {
    void (*apply)(DRredEyeSettings&);
  };
  // Each entry breaks one field directly in the record, past the range checks of the tags. The
  // last one pairs a requested measurement with an area of 4, a value the tag refuses as well.
  const Spoil spoils[] = {
      {[](DRredEyeSettings& s) { s.type = 2; }},       {[](DRredEyeSettings& s) { s.redRatio = 3.5f; }},
      {[](DRredEyeSettings& s) { s.numberOfEyes = 0; }}, {[](DRredEyeSettings& s) { s.modifyAreaPercent = -101; }},
      {[](DRredEyeSettings& s) { s.centerWt = 101; }},    {[](DRredEyeSettings& s) { s.calcRatio = 0.5f; }},
      {[](DRredEyeSettings& s) { s.calcRatio = 0.0f, s.area = 4; }},
  };
  const DRredEyeSettings good = k.c.redEye;
  for (const auto& spoil : spoils) {
    // The good record is put back first, so that each case carries a single broken field.
    k.c.redEye = good;
    spoil.apply(k.c.redEye);
    // A tune with no tags only validates the record. What is wrong there gives kDRwrongState,
    // while a bad value passed to a tag gives kDRbadArgument.
    EXPECT_EQ(DRtune(&k.c, 0), kDRwrongState);
  }
  k.c.redEye = good;
  k.c.redEye.type = 0;
  EXPECT_EQ(DRtune(&k.c, 0), kDRok);
  ASSERT_EQ(DRsetRegion(&k.c, 2, 2, 2, 2), kDRok);
  // The fix init validates too, so a record spoilt after the region was set is still caught.
  k.c.redEye.borderLightnessFactor = -0.1f;
  EXPECT_EQ(DRtestInitFix(&k.c, image, kDRdefectRedEye), kDRwrongState);
}

TEST(DRredEyeFrontEnd, SearchSideTuning) {
  Context k;
  DRtestImage image(3000, 2000);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRsetRegion(&k.c, 100, 100, 100, 100), kDRok);
  ASSERT_EQ(DRtune(&k.c, kDRredEyeTagSearchSide, 40, 0), kDRok);
  // The side asked for is raised to a minimum that depends on the shorter image side. That gives a
  // window of 63 and a half side of (63 - 1) / 2 = 31.
  EXPECT_EQ(k.c.redEye.detSearchSize, 31);  // 2000 / 32 = 62.5 -> 62, made odd
  EXPECT_EQ(k.c.detectWork.workWidth, 63);
  EXPECT_EQ(k.c.redEye.numberOfEyes, 1);
  ASSERT_EQ(DRtune(&k.c, kDRredEyeTagSearchSide, 81, 0), kDRok);
  EXPECT_EQ(k.c.redEye.detSearchSize, 40);
  ASSERT_EQ(DRtune(&k.c, kDRredEyeTagSearchSide, 90, 0), kDRok);
  // 90 is even and becomes 91, so the clicked pixel has the same number of pixels on either side.
  EXPECT_EQ(k.c.redEye.detSearchSize, 45);
  EXPECT_EQ(k.c.detectWork.workWidth, 91);
}

TEST(DRredEyeFrontEnd, SearchSizeRoundTrips) {
  // A record's half side, tuned back as its full side, comes back the same;
  // a full side tuned in comes out as the same side.
  for (int32_t half : {30, 31, 40, 100}) {
    Context k;
    DRtestImage image(400, 300);
    ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
    k.c.redEye.detSearchSize = half;
    ASSERT_EQ(DRtune(&k.c, kDRredEyeTagSearchSide, DRredEyeSearchSide(&k.c.redEye), 0), kDRok);
    EXPECT_EQ(k.c.redEye.detSearchSize, half);
    for (int32_t side : {61, 63, 81, 201}) {
      ASSERT_EQ(DRtune(&k.c, kDRredEyeTagSearchSide, side, 0), kDRok);
      EXPECT_EQ(DRredEyeSearchSide(&k.c.redEye), side);
    }
  }
}

TEST(DRredEyeFrontEnd, RegionsAndBufferNeeds) {
  Context k;
  DRtestImage image(kWidth, kHeight);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  // A region one pixel high or wide is refused as a line; only a single pixel in both directions
  // counts as a click.
  EXPECT_EQ(DRsetRegion(&k.c, 10, 10, 30, 10), kDRlineRegion);
  EXPECT_EQ(DRsetRegion(&k.c, 10, 10, 10, 30), kDRlineRegion);
  // The edges are inclusive, so kHeight is already one row too far.
  EXPECT_EQ(DRsetRegion(&k.c, 10, 10, 10, kHeight), kDRbadArgument);
  ASSERT_EQ(DRsetRegion(&k.c, 20, 30, 59, 49), kDRok);
  EXPECT_EQ(k.c.redEye.numberOfEyes, 2);
  int32_t count = 0, sizes[kDRmaxBuffers];
  ASSERT_EQ(k.c.callbacks.bufferNeeds(&k.c, &count, sizes), kDRok);
  ASSERT_EQ(count, 6);
  // The region is 40 x 20 pixels, with three bands of 2-byte samples: 6 bytes a pixel.
  EXPECT_EQ(sizes[0], 40 * 20 * 6);
  EXPECT_EQ(sizes[4], DRplaneBufferSize(40, 20));
  // The last buffer holds the candidate list, 25 records.
  EXPECT_EQ(sizes[5], 25 * static_cast<int32_t>(sizeof(DRredCandidate)));
  EXPECT_EQ(k.c.callbacks.checkBuffers(&k.c, 6, sizes), kDRok);
  // One byte less than needed is enough to be refused.
  sizes[5] -= 1;
  EXPECT_EQ(k.c.callbacks.checkBuffers(&k.c, 6, sizes), kDRoutside);
  ASSERT_EQ(DRsetRegion(&k.c, 5, 7, 5, 7), kDRok);
  // A click looks for one eye, and its work area is the 61 x 61 window, not the one-pixel region.
  EXPECT_EQ(k.c.redEye.numberOfEyes, 1);
  EXPECT_EQ(k.c.detectWork.workWidth, 61);
  EXPECT_EQ(k.c.detectWork.workHeight, 61);
}

TEST(DRredEyeFrontEnd, FixGeometry) {
  Context k;
  DRtestImage image(100, 80);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRsetRegion(&k.c, 10, 20, 19, 29), kDRok);
  // Only whole-number scales work, up or down; 1.5 is refused below. The fix init may be repeated
  // on one context, and each run works out the geometry anew from the detect region.
  DRtestImage same(100, 80), twice(200, 160), oneAndAHalf(150, 120), half(50, 40);
  ASSERT_EQ(DRtestInitFix(&k.c, same, kDRdefectRedEye), kDRok);
  EXPECT_EQ(k.c.fixRegion.right, 19);
  EXPECT_EQ(k.c.redEye.fixSearchSize, 30);
  ASSERT_EQ(DRtestInitFix(&k.c, twice, kDRdefectRedEye), kDRok);
  EXPECT_EQ(k.c.fixRegion.left, 20);
  EXPECT_EQ(k.c.fixRegion.top, 40);
  // The right edge scales as (19 + 1) * 2 - 1 = 39, so the last column is covered in full and the
  // width doubles from 10 to 20. For the half-size image the same rule gives 20 / 2 - 1 = 9.
  EXPECT_EQ(k.c.fixRegion.right, 39);
  EXPECT_EQ(k.c.fixRegion.bottom, 59);
  EXPECT_EQ(k.c.fixWork.workWidth, 20);
  EXPECT_EQ(k.c.redEye.fixSearchSize, 61);  // 2 x 61 = 122, made odd
  int32_t count = 0, sizes[kDRmaxBuffers];
  ASSERT_EQ(k.c.callbacks.bufferNeeds(&k.c, &count, sizes), kDRok);
  // A larger fix image is searched again and needs planes of its own. The smaller one below reuses
  // the detected map and gets by with one buffer.
  EXPECT_EQ(count, 8);
  EXPECT_EQ(DRtestInitFix(&k.c, oneAndAHalf, kDRdefectRedEye), kDRbadArgument);
  ASSERT_EQ(DRtestInitFix(&k.c, half, kDRdefectRedEye), kDRok);
  EXPECT_EQ(k.c.fixRegion.left, 5);
  EXPECT_EQ(k.c.fixRegion.right, 9);
  EXPECT_EQ(k.c.redEye.fixSearchSize, 15);
  ASSERT_EQ(k.c.callbacks.bufferNeeds(&k.c, &count, sizes), kDRok);
  EXPECT_EQ(count, 1);

  Context p;
  ASSERT_EQ(DRtestInitDetect(&p.c, image, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRsetRegion(&p.c, 40, 30, 40, 30), kDRok);
  ASSERT_EQ(DRtestInitFix(&p.c, twice, kDRdefectRedEye), kDRok);
  EXPECT_EQ(p.c.fixRegion.left, 80);
  // A click stays one pixel: both edges become 2 * 40 = 80, not 80 and 81. The window around it is
  // 2 * 61 + 1 = 123 wide.
  EXPECT_EQ(p.c.fixRegion.right, 80);
  EXPECT_EQ(p.c.fixRegion.bottom, 60);
  EXPECT_EQ(p.c.fixWork.workWidth, 123);
}

// The greys a repaired pupil takes: no saturation, its lightness scaled.
int32_t greyOf(const int32_t* c, double factor) {
  // This is the lightness of the HSL model, the mean of the largest and smallest band, scaled and
  // rounded to the nearest integer.
  const int32_t hi = std::max(c[0], std::max(c[1], c[2])), lo = std::min(c[0], std::min(c[1], c[2]));
  return static_cast<int32_t>((hi + lo) / 2.0 * factor + 0.5);
}

// A pupil pixel whose eight neighbours are pupil too.
bool interiorOf(int32_t x, int32_t y, int32_t cx) {
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx)
      if (!inPupil(x + dx, y + dy, cx, kEyeY)) return false;
  return true;
}

// Checks a repaired face against the original, pupil by pupil. A wanted pupil must be grey in its
// interior, an unwanted one untouched, and so must everything more than 10 columns from both eye
// centres. The skin close to a pupil is left unchecked.
void expectPupilsGrey(const DRtestImage& image, const DRtestImage& original, bool left, bool right) {
  // The factor 0.5 is the default bodyLightnessFactor, so this holds only for untuned settings.
  const int32_t body = greyOf(kPupil, 0.5);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const bool inLeft = inPupil(x, y, kLeftEyeX, kEyeY), inRight = inPupil(x, y, kRightEyeX, kEyeY);
      const bool interior = interiorOf(x, y, kLeftEyeX) || interiorOf(x, y, kRightEyeX);
      if ((inLeft && left) || (inRight && right)) {
        // The rim is skipped because border pixels are treated with a factor of their own.
        if (!interior) continue;
        for (int32_t b = 0; b < 3; ++b)
          EXPECT_NEAR(image.at(x, y, b), body, body * 0.03) << x << "," << y << " band " << b;
      } else if (std::abs(x - kLeftEyeX) > 10 && std::abs(x - kRightEyeX) > 10) {
        for (int32_t b = 0; b < 3; ++b) ASSERT_EQ(image.at(x, y, b), original.at(x, y, b)) << x << "," << y;
      } else if (inLeft || inRight) {
        for (int32_t b = 0; b < 3; ++b) ASSERT_EQ(image.at(x, y, b), original.at(x, y, b)) << x << "," << y;
      }
    }
}

TEST(DRredEyeFrontEnd, RectangleFindsAndGreysBothPupils) {
  Context k;
  DRtestImage image = face(true);
  const DRtestImage original = image;
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRsetRegion(&k.c, 0, 20, kWidth - 1, 99), kDRok);
  ASSERT_EQ(DRdetect(&k.c, image.data()), kDRok);
  // Buffer 5 is the candidate list, the one sized for 25 records.
  const auto* list = static_cast<const DRredCandidate*>(k.c.detectWork.buffers[5]);
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list[0].count, 0);
  EXPECT_GT(list[1].count, 0);
  // Two eyes are wanted by default, so the list is cut after the second.
  EXPECT_EQ(list[2].count, 0);
  DRbitPlane* map = nullptr;
  ASSERT_EQ(DRgetClassMap(&k.c, &map), kDRok);
  int32_t marked = 0, pupils = 0;
  for (int32_t y = 20; y < 100; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      // The map has its origin at the region's corner, so image row 20 is map row 0.
      marked += DRplaneGetBitFast(map, x, y - 20);
      if (inAnyPupil(x, y)) {
        ++pupils;
        EXPECT_EQ(DRplaneGetBitFast(map, x, y - 20), 1) << x << "," << y;
      }
    }
  // Every pupil pixel was found set above; equal totals then show that nothing outside the pupils
  // is marked.
  EXPECT_EQ(marked, pupils);
  ASSERT_EQ(DRtestInitFix(&k.c, image, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRfix(&k.c, image.data()), kDRok);
  expectPupilsGrey(image, original, true, true);
}

TEST(DRredEyeFrontEnd, OneEyeWantedKeepsOne) {
  Context k;
  DRtestImage image = face(true);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRsetRegion(&k.c, 0, 20, kWidth - 1, 99), kDRok);
  // A rectangle would look for two eyes, so the single one has to be asked for.
  ASSERT_EQ(DRtune(&k.c, kDRredEyeTagNumEyes, 1, 0), kDRok);
  ASSERT_EQ(DRdetect(&k.c, image.data()), kDRok);
  const auto* list = static_cast<const DRredCandidate*>(k.c.detectWork.buffers[5]);
  EXPECT_GT(list[0].count, 0);
  EXPECT_EQ(list[1].count, 0);
}

TEST(DRredEyeFrontEnd, ClickNearAPupilGreysThatPupil) {
  Context k;
  DRtestImage image = face(true);
  const DRtestImage original = image;
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  // A click on skin just beside the left pupil moves to its nearest red pixel.
  ASSERT_EQ(DRsetRegion(&k.c, kLeftEyeX + 9, kEyeY, kLeftEyeX + 9, kEyeY), kDRok);
  ASSERT_EQ(DRdetect(&k.c, image.data()), kDRok);
  // Detection writes the moved click back into the region. The nearest red pixel lies 3 columns to
  // the left, on the pupil's right edge.
  EXPECT_EQ(k.c.region.left, kLeftEyeX + 6);
  ASSERT_EQ(DRtestInitFix(&k.c, image, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRfix(&k.c, image.data()), kDRok);
  expectPupilsGrey(image, original, true, false);
}

TEST(DRredEyeFrontEnd, RatioAdjustments) {
  // Skin has the ratio 3000 / 2200 (bin 136), the pupils beyond the last
  // counted bin; nothing lies between 1.36 and 4.99.
  struct Case {
    int32_t modify, calc;
    float effective, measured;
  };
  const Case cases[] = {
      {40, -1, 1.36f, -1.0f},  // more area: down to the skin's bin
      {-50, -1, 1.6f, -1.0f},  // less area: nothing between 1.6 and 3.0 to give up
      {0, 20, 1.6f, 1.36f},    // a fifth of the window: the pupils and then skin
  };
  for (const auto& t : cases) {
    Context k;
    DRtestImage image = face(true);
    ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
    ASSERT_EQ(DRsetRegion(&k.c, kLeftEyeX, kEyeY, kLeftEyeX, kEyeY), kDRok);
    // Several tag and value pairs go into one call, closed by a single 0.
    ASSERT_EQ(DRtune(&k.c, kDRredEyeTagModifyArea, t.modify, kDRredEyeTagCalcRatio, t.calc, 0), kDRok);
    ASSERT_EQ(DRdetect(&k.c, image.data()), kDRok);
    EXPECT_FLOAT_EQ(k.c.redEye.adjRedRatio, t.effective) << t.modify;
    EXPECT_FLOAT_EQ(k.c.redEye.calcRatio, t.measured) << t.calc;
  }
}

TEST(DRredEyeFrontEnd, ClickAtTheBorderShrinksTheWindow) {
  Context k;
  DRtestImage image = face(false);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRsetRegion(&k.c, 5, 50, 5, 50), kDRok);
  // The clicked pixel itself is painted red, so the click has no reason to move.
  image.set(5, 50, kPupil[0], kPupil[1], kPupil[2]);
  ASSERT_EQ(DRdetect(&k.c, image.data()), kDRok);
  // Column 5 has only 5 pixels to its left: 5 + 1 + 30 = 36. Vertically the window runs from row
  // 20 to row 80 and keeps its 61.
  EXPECT_EQ(k.c.detectWork.workWidth, 36);
  EXPECT_EQ(k.c.detectWork.workHeight, 61);
}

TEST(DRredEyeFrontEnd, NothingRedLeavesThePictureAlone) {
  Context k;
  DRtestImage image = face(false);
  const DRtestImage original = image;
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRsetRegion(&k.c, 60, 60, 60, 60), kDRok);
  // Finding nothing is a valid result: detection succeeds with an empty map, and the fix that
  // follows succeeds without changing a sample.
  ASSERT_EQ(DRdetect(&k.c, image.data()), kDRok);
  DRbitPlane* map = nullptr;
  ASSERT_EQ(DRgetClassMap(&k.c, &map), kDRok);
  int32_t empty = 0;
  ASSERT_EQ(DRplaneIsUniform(map, 0, &empty), kDRok);
  EXPECT_EQ(empty, 1);
  ASSERT_EQ(DRtestInitFix(&k.c, image, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRfix(&k.c, image.data()), kDRok);
  EXPECT_EQ(image.samples, original.samples);
}

TEST(DRredEyeFrontEnd, FixImageTwiceTheSizeIsSearchedAgain) {
  Context k;
  DRtestImage image = face(true);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRsetRegion(&k.c, 0, 20, kWidth - 1, 99), kDRok);
  ASSERT_EQ(DRdetect(&k.c, image.data()), kDRok);
  DRtestImage big(2 * kWidth, 2 * kHeight);
  // Each detect pixel becomes a 2 x 2 block, so a pupil centre moves to twice its coordinates.
  for (int32_t y = 0; y < big.height; ++y)
    for (int32_t x = 0; x < big.width; ++x)
      big.set(x, y, image.at(x / 2, y / 2, 0), image.at(x / 2, y / 2, 1), image.at(x / 2, y / 2, 2));
  ASSERT_EQ(DRtestInitFix(&k.c, big, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRfix(&k.c, big.data()), kDRok);
  const int32_t body = greyOf(kPupil, 0.5);
  for (const int32_t cx : {kLeftEyeX, kRightEyeX}) {
    for (int32_t b = 0; b < 3; ++b) EXPECT_NEAR(big.at(2 * cx, 2 * kEyeY, b), body, body * 0.03) << cx;
  }
  // The scaled region starts at row 40, so this pixel lies outside it and must keep the skin
  // colour.
  EXPECT_EQ(big.at(10, 10, 0), kSkin[0]);
}

TEST(DRredEyeFrontEnd, FixImageHalfTheSizeGreysBlocks) {
  Context k;
  DRtestImage image = face(true);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRsetRegion(&k.c, 0, 20, kWidth - 1, 99), kDRok);
  ASSERT_EQ(DRdetect(&k.c, image.data()), kDRok);
  DRtestImage small(kWidth / 2, kHeight / 2);
  // Takes every second pixel in both directions, so one pixel here stands for a 2 x 2 block of the
  // detected map.
  for (int32_t y = 0; y < small.height; ++y)
    for (int32_t x = 0; x < small.width; ++x)
      small.set(x, y, image.at(2 * x, 2 * y, 0), image.at(2 * x, 2 * y, 1), image.at(2 * x, 2 * y, 2));
  ASSERT_EQ(DRtestInitFix(&k.c, small, kDRdefectRedEye), kDRok);
  ASSERT_EQ(DRfix(&k.c, small.data()), kDRok);
  // A whole 2 x 2 block of pupil: grey of the pupil's luma, halved.
  const double luma = 0.299 * kPupil[0] + 0.587 * kPupil[1] + 0.114 * kPupil[2];
  // Unlike the fix at equal or double size, the grey comes from the luma and not from the HSL
  // lightness, again with the default factor 0.5.
  const int32_t expected = static_cast<int32_t>(luma * 0.5 + 0.5);
  for (int32_t b = 0; b < 3; ++b) EXPECT_EQ(small.at(kLeftEyeX / 2, kEyeY / 2, b), expected);
  EXPECT_EQ(small.at(5, 5, 0), kSkin[0]);
}

TEST(DRredEyeFrontEnd, BadInputGivesAStatus) {
  Context k;
  DRtestImage image = face(true);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectRedEye), kDRok);
  EXPECT_EQ(DRdetect(&k.c, image.data()), kDRwrongState);  // no region
  ASSERT_EQ(DRsetRegion(&k.c, 10, 10, 10, 10), kDRok);
  EXPECT_EQ(DRdetect(&k.c, nullptr), kDRbadArgument);
  EXPECT_EQ(DRtune(&k.c, kDRredEyeTagRedRatio, 5.0, 0), kDRbadArgument);
  EXPECT_EQ(RedEyeGetParameters(&k.c, nullptr), kDRbadArgument);
  ASSERT_EQ(DRtestInitFix(&k.c, image, kDRdefectRedEye), kDRok);
  // Once the fix image is set, the region is closed for changes, as the fix geometry was derived
  // from it.
  EXPECT_EQ(DRsetRegion(&k.c, 10, 10, 10, 10), kDRwrongState);
  const DRtestImage original = image;
  // The init succeeded without a detection, so it is the fix itself that has to notice and return
  // before it touches the picture.
  EXPECT_EQ(DRfix(&k.c, image.data()), kDRwrongState);  // nothing was detected
  EXPECT_EQ(image.samples, original.samples);
}

TEST(DRredEyeFrontEnd, SettingsFile) {
  const std::string path = DRtestWriteFile(
      "# REDEYE_TYPE = 0\n"
      "REDEYE_TYPE = 0\n"
      "REDEYE_RED_RATIO = 2.25\n"
      "REDEYE_NUM_EYES =1\n"
      "REDEYE_CENTER_WT =   7\n"
      "REDEYE_CALC_RATIO = 40\n"
      "REDEYE_SEARCH_SIZE = 45\n"
      "REDEYE_BODY_LIGHTNESS_FACTOR = .25\n"
      "REDEYE_BORDER_LIGHTNESS_FACTOR = -.5\n"
      "REDEYE_DISPLAY_RATIO = 9\n"
      "REDEYE_MODIFY_AREA_PERCENT = x\n");
  // Left uninitialised on purpose of the test: the reader has to supply defaults for whatever the
  // file does not give, such as the 2 eyes and the modify area of 0.
  DRredEyeSettings s;
  ASSERT_EQ(readRedEyeSettingsFile(path.c_str(), &s), kDRok);
  std::remove(path.c_str());
  EXPECT_EQ(s.type, 0);
  EXPECT_FLOAT_EQ(s.redRatio, 2.25f);
  EXPECT_EQ(s.numberOfEyes, 2);  // number right after the "=": not taken
  EXPECT_EQ(s.centerWt, 7);
  // As with the tag, a percentage in the file goes into `area` and leaves calcRatio at 0.
  EXPECT_EQ(s.area, 40);
  EXPECT_FLOAT_EQ(s.calcRatio, 0.0f);
  EXPECT_EQ(s.detSearchSize, 45);  // a half side, as stored
  EXPECT_FLOAT_EQ(s.bodyLightnessFactor, 0.25f);
  // The reader stores the number without a range check; a negative factor is turned down when a
  // context validates its record.
  EXPECT_FLOAT_EQ(s.borderLightnessFactor, -0.5f);
  // The text after this key is no number, so the default stays.
  EXPECT_EQ(s.modifyAreaPercent, 0);
  EXPECT_EQ(readRedEyeSettingsFile("/nonexistent/redeye.su", &s), kDRbadArgument);
  EXPECT_EQ(readRedEyeSettingsFile(path.c_str(), nullptr), kDRbadArgument);
}

} // namespace DRredEyeFrontEndTestFile
