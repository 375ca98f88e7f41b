/*
 * Exercises the date-imprint engine through its public calls, from default settings to a repaired
 * picture. A detection goes through DRtestInitDetect, DRsetRegion, optional DRtune calls and
 * DRdetect; a repair follows with DRtestInitFix and DRfix on the same context, which carries the
 * settings, the region and the detected map from one phase to the next. Settings are inspected
 * directly in c.date, and the buffer rules by calling the installed callbacks. The settings-file
 * test stands apart: it parses text into a DRdateSettings without a context.
 */
#include "DRcontext.h"
#include "DRdateFrontEnd.h"
#include "DRdateSettingsFile.h"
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

namespace DRdateFrontEndTestFile {

using DRtestPictures::background;
using DRtestPictures::datePicture;
using DRtestPictures::kDigitLeft;
using DRtestPictures::kDigitTop;
using DRtestPictures::kHeight;
using DRtestPictures::kOrange;
using DRtestPictures::kWidth;

// Zeroing gives the context known contents before the first init call. The release sits in the
// destructor because a failed ASSERT returns from the test early, and the buffers must be released
// on that way out too.
struct Context {
  DRcontext c;
  Context() { std::memset(&c, 0, sizeof c); }
  ~Context() { DRrelease(&c); }
};

TEST(DRdateFrontEnd, DefaultsComeFromTheParameterSet) {
  Context k;
  DRtestImage image(20, 10);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectDate), kDRok);
  DRdateSettings expected;
  ASSERT_EQ(DateGetParameterSet(&expected), kDRok);
  // The comparison is bytewise, so a field added to DRdateSettings is covered without a change
  // here; both sides must then agree in every byte, padding included.
  EXPECT_EQ(std::memcmp(&k.c.date, &expected, sizeof expected), 0);
  EXPECT_EQ(k.c.date.fixMode, 2);
  EXPECT_EQ(k.c.date.dilationFactor, 5);
}

TEST(DRdateFrontEnd, BufferNeedsAndChecks) {
  Context k;
  DRtestImage image(100, 80);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectDate), kDRok);
  // Region corners are inclusive: 49 - 10 + 1 = 40 columns and 34 - 5 + 1 = 30 rows.
  ASSERT_EQ(DRsetRegion(&k.c, 10, 5, 49, 34), kDRok);  // 40 x 30
  int32_t count = 0, sizes[kDRmaxBuffers];
  ASSERT_EQ(k.c.callbacks.bufferNeeds(&k.c, &count, sizes), kDRok);
  ASSERT_EQ(count, 6);
  const int32_t plane = DRplaneBufferSize(40, 30);
  // Sizes are in bytes: 40 * 30 * 6 = 7200 is three int16_t bands, 40 * 30 * 2 = 2400 is one, and
  // 320 equals 2 * 40 * 4, the room two int32_t profiles of the longer side take.
  const int32_t expected[6] = {7200, 7200, 2400, 320, plane, plane};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sizes[i], expected[i]) << i;
  EXPECT_EQ(k.c.callbacks.checkBuffers(&k.c, 6, sizes), kDRok);
  // One buffer too few, and then one buffer a single byte short, are both refused with the same
  // status.
  EXPECT_EQ(k.c.callbacks.checkBuffers(&k.c, 5, sizes), kDRoutside);
  sizes[3] = 319;
  EXPECT_EQ(k.c.callbacks.checkBuffers(&k.c, 6, sizes), kDRoutside);

  // The fix image is twice the detect image in both directions, so the region scales with it:
  // columns 10..49 become 20..99 and rows 5..34 become 10..69. The last row is (34 + 1) * 2 - 1 =
  // 69, not 68, which keeps the far edge whole and gives 80 x 60 pixels for the buffer sizes
  // below.
  DRtestImage fixImage(200, 160);
  ASSERT_EQ(DRtestInitFix(&k.c, fixImage, kDRdefectDate), kDRok);
  EXPECT_EQ(k.c.fixRegion.left, 20);
  EXPECT_EQ(k.c.fixRegion.bottom, 69);
  ASSERT_EQ(k.c.callbacks.bufferNeeds(&k.c, &count, sizes), kDRok);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(sizes[0], 80 * 60 * 6);
  EXPECT_EQ(sizes[4], DRplaneBufferSize(80, 60));
}

struct TuneCase {
  int32_t tag;
  int32_t value;
  int32_t status;
};

TEST(DRdateFrontEnd, TuneChecksAndStores) {
  // Several cases sit on either side of a limit: colour 4 passes and 5 fails, dilation 21 passes
  // and 23 fails. For orientation and character height -1 is accepted while 0 is not.
  const TuneCase cases[] = {
      {kDRdateTagDetectMode, 3, kDRbadArgument}, {kDRdateTagColour, 4, kDRok},
      {kDRdateTagColour, 5, kDRbadArgument},     {kDRdateTagOrientation, -1, kDRok},
      {kDRdateTagOrientation, 0, kDRbadArgument}, {kDRdateTagCharHeight, -1, kDRok},
      {kDRdateTagCharHeight, 0, kDRbadArgument}, {kDRdateTagStringWidth, 300, kDRok},
      {kDRdateTagAggression, 0, kDRbadArgument}, {kDRdateTagAggression, 100, kDRok},
      {kDRdateTagDilation, 21, kDRok},           {kDRdateTagDilation, 23, kDRbadArgument},
      {kDRdateTagDilation, 4, kDRbadArgument},   {kDRdateTagFixMode, 3, kDRbadArgument},
      {kDRtagErosionWidth, 9, kDRok},            {kDRtagErosionWidth, 11, kDRbadArgument},
      {kDRtagErosionQuorum, 0, kDRbadArgument},  {0x2101, 7, kDRok},  // another type's tag: ignored
  };
  for (const auto& t : cases) {
    // A fresh context per case keeps an accepted value from influencing the next one.
    Context k;
    DRtestImage image(20, 10);
    ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectDate), kDRok);
    const DRdateSettings before = k.c.date;
    EXPECT_EQ(DRtune(&k.c, t.tag, t.value, 0), t.status) << std::hex << t.tag << " " << std::dec << t.value;
    // A refused value must leave the whole settings block as it was, not just the field its tag
    // addresses.
    if (t.status != kDRok) {
      EXPECT_EQ(std::memcmp(&before, &k.c.date, sizeof before), 0) << std::hex << t.tag;
    }
  }
}

TEST(DRdateFrontEnd, DetectModeCarriesItsThresholds) {
  Context k;
  DRtestImage image(20, 10);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectDate), kDRok);
  // Tuning the mode also overwrites threshold and thresholdAdjFactor. Going to mode 2 and back to
  // mode 1 shows that both are rewritten on every switch and nothing of mode 2 lingers.
  ASSERT_EQ(DRtune(&k.c, kDRdateTagDetectMode, 2, 0), kDRok);
  EXPECT_EQ(k.c.date.threshold, 240);
  EXPECT_DOUBLE_EQ(k.c.date.thresholdAdjFactor, 0.9);
  ASSERT_EQ(DRtune(&k.c, kDRdateTagDetectMode, 1, 0), kDRok);
  EXPECT_EQ(k.c.date.threshold, 64);
  EXPECT_DOUBLE_EQ(k.c.date.thresholdAdjFactor, 0.75);
}

TEST(DRdateFrontEnd, Validation) {
  Context k;
  DRtestImage image(20, 10);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectDate), kDRok);
  // Writing the field directly bypasses the per-tag checks of DRtune. A call with no pairs, just
  // the closing 0, still validates the complete settings and reports the bad field as a wrong
  // state, not as a bad argument.
  k.c.date.color = 0;
  EXPECT_EQ(DRtune(&k.c, 0), kDRwrongState);
  k.c.date.color = 1;
  // 6 lies between the accepted values 5 and 21, so being within the range is not enough.
  k.c.date.dilationFactor = 6;
  EXPECT_EQ(DRtune(&k.c, 0), kDRwrongState);
  k.c.date.dilationFactor = 5;
  EXPECT_EQ(DRtune(&k.c, 0), kDRok);
  // A quorum the window cannot reach fails the fix set-up.
  ASSERT_EQ(DRtune(&k.c, kDRdateTagFixMode, 1, kDRtagErosionWidth, 3, kDRtagErosionHeight, 3,
                   kDRtagErosionQuorum, 10, 0),
            kDRok);
  EXPECT_EQ(DRtestInitFix(&k.c, image, kDRdefectDate), kDRwrongState);
  // 9 is the full count of a 3 x 3 window, the largest quorum it can still meet. DRtune took 10
  // above because the combination is only judged when the fix is set up.
  k.c.date.nErosionPixels = 9;
  EXPECT_EQ(DRtestInitFix(&k.c, image, kDRdefectDate), kDRok);
  k.c.date.fixMode = 7;
  EXPECT_EQ(DRtune(&k.c, 0), kDRwrongState);
}

TEST(DRdateFrontEnd, BadInputGivesAStatus) {
  Context k;
  DRtestImage image = datePicture(true);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectDate), kDRok);
  EXPECT_EQ(DRdetect(&k.c, image.data()), kDRwrongState);  // no region yet
  // Corners are inclusive, so kWidth is already one column past the image; the next call fails
  // because its right edge lies left of its left edge.
  EXPECT_EQ(DRsetRegion(&k.c, 0, 0, kWidth, 10), kDRbadArgument);
  EXPECT_EQ(DRsetRegion(&k.c, 5, 5, 4, 10), kDRbadArgument);
  ASSERT_EQ(DRsetRegion(&k.c, 0, 0, kWidth - 1, kHeight - 1), kDRok);
  // The null image is tried only once a region is set; before that the missing region would have
  // been reported instead.
  EXPECT_EQ(DRdetect(&k.c, nullptr), kDRbadArgument);
  DRbitPlane* map = nullptr;
  EXPECT_EQ(DRgetClassMap(&k.c, &map), kDRwrongState);  // nothing detected yet
  // In the same state a null result pointer gives a different status, so the argument is checked
  // before the state.
  EXPECT_EQ(DRgetClassMap(&k.c, nullptr), kDRbadArgument);
  // A fix image of one and a half times the detect size is refused; equal size and twice the size
  // are accepted elsewhere in these tests.
  DRtestImage odd(kWidth * 3 / 2, kHeight * 3 / 2);
  EXPECT_EQ(DRtestInitFix(&k.c, odd, kDRdefectDate), kDRbadArgument);
  ASSERT_EQ(DRtestInitFix(&k.c, image, kDRdefectDate), kDRok);
  const DRtestImage original = image;
  EXPECT_EQ(DRfix(&k.c, image.data()), kDRwrongState);  // nothing was detected
  EXPECT_EQ(image.samples, original.samples);
}

int32_t maskCount(const DRbitPlane* p) {
  int32_t n = 0;
  for (int32_t y = 0; y < p->height; ++y)
    for (int32_t x = 0; x < p->width; ++x) n += DRplaneGetBitFast(p, x, y);
  return n;
}

// Tells a stroke pixel by its blue sample, limited to the 96 x 15 box of the digits so that an
// equal value elsewhere does not count. It needs the picture as it was before the repair, since
// repaired strokes no longer have that colour.
bool isDigitPixel(const DRtestImage& withDate, int32_t x, int32_t y) {
  return withDate.at(x, y, 2) == kOrange[2] && y >= kDigitTop && y < kDigitTop + 15 && x >= kDigitLeft &&
         x < kDigitLeft + 6 * 16;
}

TEST(DRdateFrontEnd, FindsAndRepairsTheDate) {
  for (const int32_t fixMode : {2, 1}) {
    Context k;
    DRtestImage image = datePicture(true);
    // DRfix writes into the image in place, so the untouched copy is needed later to find the
    // strokes and compare the rest.
    const DRtestImage original = image;
    ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectDate), kDRok);
    ASSERT_EQ(DRsetRegion(&k.c, 0, 0, kWidth - 1, kHeight - 1), kDRok);
    ASSERT_EQ(DRtune(&k.c, kDRdateTagFixMode, fixMode, 0), kDRok);
    ASSERT_EQ(DRdetect(&k.c, image.data()), kDRok);
    DRbitPlane* map = nullptr;
    ASSERT_EQ(DRgetClassMap(&k.c, &map), kDRok);
    // Every stroke pixel is marked; nothing far from the date line is.
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) {
        if (isDigitPixel(original, x, y)) {
          EXPECT_EQ(DRplaneGetBitFast(map, x, y), 1) << x << "," << y;
        }
        // The rows from 20 above kDigitTop to 35 below it are left open for non-stroke pixels,
        // because the map may spread beyond the strokes themselves.
        if (y < kDigitTop - 20 || y > kDigitTop + 35) {
          EXPECT_EQ(DRplaneGetBitFast(map, x, y), 0) << x << "," << y;
        }
      }
    ASSERT_EQ(DRtestInitFix(&k.c, image, kDRdefectDate), kDRok);
    ASSERT_EQ(DRfix(&k.c, image.data()), kDRok);
    int32_t worst = 0;
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x)
        for (int32_t b = 0; b < 3; ++b) {
          if (isDigitPixel(original, x, y)) {
            // Deviation in thousandths of the background, truncated: with a background of 200, an
            // error of 6 gives 30 and passes, an error of 7 gives 35 and fails. The background
            // must not be 0.
            const int32_t off = std::abs(image.at(x, y, b) - background(x, y, b)) * 1000 / background(x, y, b);
            worst = off > worst ? off : worst;
          } else if (y < kDigitTop - 20 || y > kDigitTop + 35) {
            ASSERT_EQ(image.at(x, y, b), original.at(x, y, b)) << x << "," << y;
          }
        }
    EXPECT_LE(worst, 30) << "per mille, fix mode " << fixMode;
  }
}

TEST(DRdateFrontEnd, NoDateNoBandNoChange) {
  Context k;
  DRtestImage image = datePicture(false);
  const DRtestImage original = image;
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectDate), kDRok);
  ASSERT_EQ(DRsetRegion(&k.c, 0, 0, kWidth - 1, kHeight - 1), kDRok);
  // Finding no date is a success with an empty map, so the later DRfix also returns kDRok and
  // changes nothing. That differs from fixing without a detection, which is a wrong state.
  ASSERT_EQ(DRdetect(&k.c, image.data()), kDRok);
  DRbitPlane* map = nullptr;
  ASSERT_EQ(DRgetClassMap(&k.c, &map), kDRok);
  EXPECT_EQ(maskCount(map), 0);
  ASSERT_EQ(DRtestInitFix(&k.c, image, kDRdefectDate), kDRok);
  ASSERT_EQ(DRfix(&k.c, image.data()), kDRok);
  EXPECT_EQ(image.samples, original.samples);
}

TEST(DRdateFrontEnd, RepairsAFixImageTwiceTheSize) {
  Context k;
  DRtestImage image = datePicture(true);
  ASSERT_EQ(DRtestInitDetect(&k.c, image, kDRdefectDate), kDRok);
  ASSERT_EQ(DRsetRegion(&k.c, 0, 0, kWidth - 1, kHeight - 1), kDRok);
  ASSERT_EQ(DRdetect(&k.c, image.data()), kDRok);
  // Every detect pixel becomes a 2 x 2 block, so halving a coordinate leads back to the pixel it
  // came from. The map found on the small image must be applied at the doubled scale.
  DRtestImage big(2 * kWidth, 2 * kHeight);
  for (int32_t y = 0; y < big.height; ++y)
    for (int32_t x = 0; x < big.width; ++x)
      big.set(x, y, image.at(x / 2, y / 2, 0), image.at(x / 2, y / 2, 1), image.at(x / 2, y / 2, 2));
  ASSERT_EQ(DRtestInitFix(&k.c, big, kDRdefectDate), kDRok);
  ASSERT_EQ(DRfix(&k.c, big.data()), kDRok);
  for (int32_t y = 0; y < big.height; ++y)
    for (int32_t x = 0; x < big.width; ++x)
      if (isDigitPixel(image, x / 2, y / 2)) {
        // Whole percent after truncation: with a background of 200, an error of 9 gives 4 and
        // passes, an error of 10 gives 5 and fails.
        EXPECT_LE(std::abs(big.at(x, y, 2) - background(x / 2, y / 2, 2)) * 100 / background(x / 2, y / 2, 2), 4)
            << x << "," << y;
      }
}

TEST(DRdateFrontEnd, SettingsFile) {
  const std::string path = DRtestWriteFile(
      "# DATE_COLOR = 3\n"
      "DATE_DETECT_MODE = 2\n"
      "DATE_COLOR = 4\n"
      "DATE_ORIENTATION = -1\n"
      "DATE_CHAR_HEIGHT = 18 pixels\n"
      "DATE_AGGRESSION 70\n"
      "DATE_DILATION_FACTOR = .7\n"
      "EROSION_QUORUM = 4\n"
      "DATE_FIX_MODE = one\n");
  // Left unset on purpose of the checks below: the reader must fill in defaults itself, as the
  // values of skipped lines, such as aggression 50, can come from nowhere else.
  DRdateSettings s;
  ASSERT_EQ(readDateSettingsFile(path.c_str(), &s), kDRok);
  std::remove(path.c_str());
  EXPECT_EQ(s.detectMode, 2);
  EXPECT_EQ(s.threshold, 64);  // a mode read from a file keeps the mode-1 constants
  EXPECT_DOUBLE_EQ(s.thresholdAdjFactor, 0.75);
  EXPECT_EQ(s.color, 4);
  EXPECT_EQ(s.orientation, -1);
  // Text after the number is ignored, so "18 pixels" reads as 18.
  EXPECT_EQ(s.charHeight, 18);
  EXPECT_EQ(s.aggression, 50);      // no "=": skipped
  EXPECT_EQ(s.dilationFactor, 7);   // no leading point for date keys
  EXPECT_EQ(s.nErosionPixels, 4);
  EXPECT_EQ(s.fixMode, 2);          // no number: unchanged
  EXPECT_EQ(readDateSettingsFile("/nonexistent/date.su", &s), kDRbadArgument);
  EXPECT_EQ(readDateSettingsFile(path.c_str(), nullptr), kDRbadArgument);
}

} // namespace DRdateFrontEndTestFile
