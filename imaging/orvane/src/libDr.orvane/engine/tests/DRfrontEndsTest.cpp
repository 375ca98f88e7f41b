/*
 * Drives the dust, scratch and blemish front ends through the DRcontext calls, and the settings
 * file readers on their own. A run goes DRinitDetect, optional DRtune, DRsetRegion, DRdetect,
 * DRinitFix, DRfix, with the settings, class map and work size kept in the context between calls.
 * Synthetic pictures of a flat background with painted defects let the tests check both the class
 * map and how near the repaired samples come to the background. Each test that detects
 * successfully ends with DRrelease, and reads the class map before it.
 */
#include "DRblemishFrontEnd.h"
#include "DRcontext.h"
#include "DRdateSettingsFile.h"
#include "DRdustFrontEnd.h"
#include "DRredEyeSettingsFile.h"
#include "DRscratchFrontEnd.h"
#include "DRstatus.h"
#include "DroskPlatform.h"
#include "special_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// An interleaved three-band picture of 2-byte samples.
struct Picture {
  // w and h have to stay declared before s, because the constructor sizes s from these members and
  // members are initialised in order of declaration.
  int32_t w, h;
  std::vector<uint16_t> s;
  Picture(int32_t width, int32_t height, uint16_t r, uint16_t g, uint16_t b) : w(width), h(height), s(3 * w * h) {
    for (int32_t i = 0; i < w * h; ++i) {
      s[3 * i] = r;
      s[3 * i + 1] = g;
      s[3 * i + 2] = b;
    }
  }
  void set(int32_t x, int32_t y, uint16_t r, uint16_t g, uint16_t b) {
    // There is no bounds check here or in square, so callers keep their coordinates inside the
    // picture.
    uint16_t* p = &s[3 * (y * w + x)];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
  void square(int32_t x0, int32_t y0, int32_t side, uint16_t r, uint16_t g, uint16_t b) {
    for (int32_t y = y0; y < y0 + side; ++y)
      for (int32_t x = x0; x < x0 + side; ++x) set(x, y, r, g, b);
  }
  uint16_t at(int32_t x, int32_t y, int band) const { return s[3 * (y * w + x) + band]; }
};

// Takes the same layout arguments as initFix, so the picture being fixed is described just like
// the one searched; only its size may differ. With the default 12 bits, samples run from 0 to
// 4095.
int32_t initDetect(DRcontext& c, const Picture& p, int32_t type, int32_t bits = 12) {
  return DRinitDetect(&c, p.w, p.h, 2, bits, 0, 1, 2, 3, 0, type, 1, kDRencodingRgb);
}
int32_t initFix(DRcontext& c, const Picture& p, int32_t type, int32_t bits = 12) {
  return DRinitFix(&c, p.w, p.h, 2, bits, 0, 1, 2, 3, 0, type, 1, kDRencodingRgb);
}

// Largest distance of any sample from the expected background, in per cent
// of the background.
double worstDeviation(const Picture& p, const uint16_t (&background)[3]) {
  // The background must not hold a zero, as it is the divisor. A sample of 2060 over a background
  // of 2000 counts as 3.
  double worst = 0;
  for (int32_t y = 0; y < p.h; ++y)
    for (int32_t x = 0; x < p.w; ++x)
      for (int b = 0; b < 3; ++b)
        worst = std::max(worst, 100.0 * std::fabs(p.at(x, y, b) - double(background[b])) / background[b]);
  return worst;
}

int32_t countSet(const DRbitPlane* plane) {
  int32_t n = 0;
  for (int32_t y = 0; y < plane->height; ++y)
    for (int32_t x = 0; x < plane->width; ++x) n += DRplaneGetBitFast(plane, x, y);
  return n;
}

// Detect over the whole picture and fix it in place.
int32_t detectAndFix(DRcontext& c, Picture& p, int32_t type) {
  // The caller has already run initDetect, and tuned if needed. The first status other than 0
  // stops the chain and is returned, so the picture is not fixed after a failed detection.
  int32_t status = DRsetRegion(&c, 0, 0, p.w - 1, p.h - 1);
  if (status == 0) status = DRdetect(&c, p.s.data());
  if (status == 0) status = initFix(c, p, type);
  if (status == 0) status = DRfix(&c, p.s.data());
  return status;
}

// ---- dust ----

TEST(DRdustFrontEndTest, DefaultFilterSizeGrowsWithTheWidth) {
  // 768 and 769 sit on either side of a step from 11 to 23; 1000 is still on the middle size and
  // 1537 is on the largest.
  const std::pair<int32_t, int32_t> cases[] = {{768, 11}, {769, 23}, {1537, 33}, {1000, 23}};
  for (const auto& [width, size] : cases) {
    DRcontext c;
    Picture p(width, 2, 0, 0, 0);
    ASSERT_EQ(initDetect(c, p, kDRdefectDust), 0);
    EXPECT_EQ(c.dust.filterSize, size) << width;
    EXPECT_EQ(c.dust.type, 1);
    EXPECT_FLOAT_EQ(c.dust.avgRatio, 0.4f);
  }
}

TEST(DRdustFrontEndTest, TuneChecksDerivesAndValidates) {
  DRcontext c;
  Picture p(64, 64, 0, 0, 0);
  ASSERT_EQ(initDetect(c, p, kDRdefectDust), 0);
  ASSERT_EQ(DRsetRegion(&c, 10, 10, 29, 19), 0);
  // DRtune takes pairs of id and value, ended by a 0. In these tests ids such as 0x1205 are
  // followed by a double and ids such as 0x1104 by an integer. The arguments are variadic, so the
  // compiler does not convert a literal of the wrong type.
  EXPECT_EQ(DRtune(&c, 0x1104, 21, 0x1205, 0.5, 0), 0);
  EXPECT_EQ(c.dust.naveNum, 221);  // 220.5 rounded half up
  // The work area is the region plus half a filter on each side, 21 - 1 = 20 in all. The region's
  // corners are inclusive: 10 to 29 is 20 columns.
  EXPECT_EQ(c.detectWork.workWidth, 20 + 20);
  EXPECT_EQ(c.detectWork.workHeight, 10 + 20);
  // An even size is refused and leaves the earlier 21 in place.
  EXPECT_EQ(DRtune(&c, 0x1104, 20, 0), -1);
  EXPECT_EQ(c.dust.filterSize, 21);
  // 4096 is one above the largest 12-bit sample.
  EXPECT_EQ(DRtune(&c, 0x1102, 4096, 0), -1);
  EXPECT_EQ(DRtune(&c, 0x110A, 49, 0), -1);
  EXPECT_EQ(DRtune(&c, 0x110A, -1, 0), 0);
  // Light specks: an out-of-range dark field does not matter.
  c.dust.type = 2;
  // Written straight into the context, which gets it past the range check on DRtune's values. A
  // DRtune with no pairs still validates the settings as a whole.
  c.dust.darkThreshold = 99999;
  EXPECT_EQ(DRtune(&c, 0), 0);
  c.dust.type = 0;
  // A refused value gives -1, while settings that do not hold together give -4.
  EXPECT_EQ(DRtune(&c, 0), -4);
  // Puts a valid value back, since the calls below validate the whole record again.
  c.dust.darkThreshold = 200;
  EXPECT_EQ(DRtune(&c, 0x1108, 3, 0xF103, 9, 0), 0);
  EXPECT_EQ(c.dust.erosionWidth, 3);
  EXPECT_EQ(c.dust.erosionHeight, 3);
  // One id replaces a group of fields. 810 is 45 x 45 x 0.4, so the ratio of 0.5 tuned above is
  // gone as well.
  EXPECT_EQ(DRtune(&c, 0x11F0, 2, 0), 0);
  EXPECT_EQ(c.dust.filterSize, 45);
  EXPECT_EQ(c.dust.naveNum, 810);
  EXPECT_EQ(c.dust.erosionWidth, 5);
  EXPECT_EQ(c.dust.type, 0);
  // The work size follows a later change of filter without a new DRsetRegion: 45 - 1 = 44.
  EXPECT_EQ(c.detectWork.workWidth, 20 + 44);
}

TEST(DRdustFrontEndTest, FixQuorumAboveTheWindowFailsValidation) {
  DRcontext c;
  Picture p(32, 32, 100, 100, 100);
  ASSERT_EQ(initDetect(c, p, kDRdefectDust), 0);
  // Set directly in the context. Detection still passes with it, and the value is only refused
  // when the fix is initialised.
  c.dust.nErosionPixels = 26;
  ASSERT_EQ(DRsetRegion(&c, 0, 0, 31, 31), 0);
  ASSERT_EQ(DRdetect(&c, p.s.data()), 0);
  EXPECT_EQ(initFix(c, p, kDRdefectDust), -4);
  DRrelease(&c);
}

TEST(DRdustFrontEndTest, BufferNeedsAndCallerBufferCheck) {
  DRcontext c;
  Picture p(64, 64, 0, 0, 0);
  ASSERT_EQ(initDetect(c, p, kDRdefectDust), 0);
  // 20 x 10 pixels with the filter of 11 make a work area of 30 x 20. The margin is counted in
  // full although the region touches the picture's corner.
  ASSERT_EQ(DRsetRegion(&c, 0, 0, 19, 9), 0);
  int32_t count = 0, sizes[kDRmaxBuffers] = {};
  ASSERT_EQ(c.callbacks.bufferNeeds(&c, &count, sizes), 0);
  ASSERT_EQ(count, 5);
  // Three bands of 2-byte samples take 6 bytes a pixel.
  EXPECT_EQ(sizes[0], 30 * 20 * 6);
  EXPECT_EQ(sizes[2], DRplaneBufferSize(30, 20));
  // 12 bytes for each of the 4096 levels of a 12-bit sample.
  EXPECT_EQ(sizes[4], 4096 * 12);
  EXPECT_EQ(c.callbacks.checkBuffers(&c, count, sizes), 0);
  // One byte too few in a single buffer is enough for a refusal, as is one buffer too few.
  sizes[4] -= 1;
  EXPECT_EQ(c.callbacks.checkBuffers(&c, count, sizes), -2);
  EXPECT_EQ(c.callbacks.checkBuffers(&c, 4, sizes), -2);
}

struct DustCase {
  const char* name;
  int32_t type;
  uint16_t speck;
};

class DRdustEndToEndTest : public ::testing::TestWithParam<DustCase> {};

TEST_P(DRdustEndToEndTest, SpecksAreFoundAndFilledFromTheBackground) {
  const DustCase& k = GetParam();
  Picture p(96, 80, 2000, 1800, 1600);
  const uint16_t background[3] = {2000, 1800, 1600};
  const int32_t specks[][2] = {{20, 20}, {60, 30}, {40, 60}, {75, 65}};
  for (const auto& xy : specks) p.square(xy[0], xy[1], 3, k.speck, k.speck, k.speck);
  DRcontext c;
  ASSERT_EQ(initDetect(c, p, kDRdefectDust), 0);
  // 0 and 4095 are the two ends of the 12-bit sample range.
  ASSERT_EQ(DRtune(&c, 0x1101, k.type, 0x1102, 4095, 0x1103, 0, 0), 0);
  ASSERT_EQ(DRsetRegion(&c, 0, 0, p.w - 1, p.h - 1), 0);
  ASSERT_EQ(DRdetect(&c, p.s.data()), 0);
  DRbitPlane* map = nullptr;
  ASSERT_EQ(DRgetClassMap(&c, &map), 0);
  ASSERT_EQ(map->width, p.w);
  // The offset of 1 hits the centre of each 3 x 3 speck.
  for (const auto& xy : specks) EXPECT_EQ(DRplaneGetBitFast(map, xy[0] + 1, xy[1] + 1), 1);
  // 81 is a 9 x 9 square, the speck with three more pixels on every side.
  EXPECT_LT(countSet(map), 4 * 81);  // the specks, dilated, and nothing else
  EXPECT_EQ(DRplaneGetBitFast(map, 5, 5), 0);
  ASSERT_EQ(initFix(c, p, kDRdefectDust), 0);
  ASSERT_EQ(DRfix(&c, p.s.data()), 0);
  // An unrepaired speck would show at once: 300 against 2000 is 85 per cent off.
  EXPECT_LT(worstDeviation(p, background), 3.0);
  EXPECT_EQ(DRrelease(&c), 0);
}

// The last argument turns each case into a test name, so the name field must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DRdustEndToEndTest,
                         ::testing::Values(DustCase{"dark", 0, 300}, DustCase{"light", 1, 3800},
                                           DustCase{"both", 2, 3800}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DRdustFrontEndTest, AnEmptyClassMapLeavesThePictureByteIdentical) {
  Picture p(48, 40, 2000, 1800, 1600);
  // The line is off by about half a per cent, 10 in 2000, which has to stay below what counts as a
  // defect.
  for (int32_t x = 0; x < 48; ++x) p.set(x, 7, 2010, 1790, 1605);  // a gentle line, no speck
  const Picture before = p;
  DRcontext c;
  ASSERT_EQ(initDetect(c, p, kDRdefectDust), 0);
  ASSERT_EQ(detectAndFix(c, p, kDRdefectDust), 0);
  EXPECT_EQ(countSet(c.classMap), 0);
  EXPECT_EQ(p.s, before.s);
  DRrelease(&c);
}

TEST(DRdustFrontEndTest, BadInputGivesAStatus) {
  DRcontext c;
  Picture p(32, 32, 0, 0, 0);
  ASSERT_EQ(initDetect(c, p, kDRdefectDust), 0);
  // Corners are inclusive, so column 32 is already outside a picture 32 wide.
  EXPECT_EQ(DRsetRegion(&c, 0, 0, 32, 10), -1);
  EXPECT_EQ(DRdetect(&c, nullptr), -1);
  DRbitPlane* map = nullptr;
  EXPECT_EQ(DRgetClassMap(&c, &map), -4);  // nothing detected yet
  EXPECT_EQ(DRgetClassMap(&c, nullptr), -1);
  EXPECT_EQ(DRtune(&c, 0x1101, 3, 0), -1);
}

// ---- scratch ----

TEST(DRscratchFrontEndTest, ThicknessSetsTheFilterSize) {
  // The table fits 4 x thickness + 1 held between 11 and 51: 3 gives 13 and 12 gives 49, while 2
  // would give 9 and 13 would give 53.
  const std::pair<int32_t, int32_t> cases[] = {{2, 11}, {3, 13}, {12, 49}, {13, 51}};
  for (const auto& [thickness, size] : cases) {
    DRcontext c;
    Picture p(32, 32, 0, 0, 0);
    ASSERT_EQ(initDetect(c, p, kDRdefectScratch), 0);
    EXPECT_EQ(c.scratch.filterSize, 17);
    ASSERT_EQ(DRtune(&c, 0x3103, thickness, 0), 0);
    EXPECT_EQ(c.scratch.filterSize, size) << thickness;
  }
}

TEST(DRscratchFrontEndTest, KindsAnglesAndWorkSize) {
  DRcontext c;
  Picture p(200, 100, 0, 0, 0);
  ASSERT_EQ(initDetect(c, p, kDRdefectScratch), 0);
  // Kind 4 does not accept 45 degrees; the tests below use it with 0 and 90.
  EXPECT_EQ(DRtune(&c, 0x3101, 4, 0x3202, 45.0, 0), -4);
  // Angles are folded into half a turn and then taken to the nearest multiple of 45: 200 becomes
  // 20 and then 0, and -50 becomes 130 and then 135.
  EXPECT_EQ(DRtune(&c, 0x3101, 3, 0x3202, 200.0, 0), 0);
  EXPECT_FLOAT_EQ(c.scratch.angle, 0.0f);
  EXPECT_EQ(DRtune(&c, 0x3202, -50.0, 0), 0);
  EXPECT_FLOAT_EQ(c.scratch.angle, 135.0f);
  EXPECT_EQ(DRtune(&c, 0x3202, std::nan(""), 0), -4);
  EXPECT_EQ(DRtune(&c, 0x3202, 1e30, 0), 0);  // folded, never looped down
  // Choosing this kind leaves fixMode at 1, and an explicit 0x310F afterwards overrides it. The
  // order of the two matters.
  EXPECT_EQ(DRtune(&c, 0x3101, 2, 0), 0);
  EXPECT_EQ(c.scratch.fixMode, 1);
  EXPECT_EQ(DRtune(&c, 0x310F, 2, 0), 0);
  EXPECT_EQ(c.scratch.fixMode, 2);
  ASSERT_EQ(DRsetRegion(&c, 0, 0, 99, 49), 0);
  // The default filter of 17 adds 16 to each side length: 100 + 16 and 50 + 16.
  EXPECT_EQ(c.detectWork.workWidth, 116);
  EXPECT_EQ(c.detectWork.workHeight, 66);
  EXPECT_EQ(DRtune(&c, 0x3104, 101, 0), -1);
  EXPECT_EQ(DRtune(&c, 0x3205, 100.5, 0), -1);
}

TEST(DRscratchFrontEndTest, ProcessBuffersFollowTheAngle) {
  DRcontext c;
  Picture p(200, 100, 0, 0, 0);
  ASSERT_EQ(initDetect(c, p, kDRdefectScratch), 0);
  ASSERT_EQ(DRtune(&c, 0x3101, 4, 0x3202, 90.0, 0), 0);
  ASSERT_EQ(DRsetRegion(&c, 0, 0, 199, 99), 0);
  int32_t count = 0, sizes[kDRmaxBuffers] = {};
  ASSERT_EQ(c.callbacks.bufferNeeds(&c, &count, sizes), 0);
  ASSERT_EQ(count, 7);
  EXPECT_EQ(sizes[4], DRmedianBlockSize(21));
  // The last two buffers are sized by the region's width of 200, not by its height of 100.
  EXPECT_EQ(sizes[5], 200 * 4);
  EXPECT_EQ(sizes[6], 200 * 8);
}

// vertical decides how the line is painted and angle what the detector is told, so the two have to
// agree: 90 with true, 0 with false.
struct ScratchCase {
  const char* name;
  int32_t kind;
  float angle;
  bool vertical;
  int32_t fixMode;
};

class DRscratchEndToEndTest : public ::testing::TestWithParam<ScratchCase> {};

TEST_P(DRscratchEndToEndTest, ScratchIsFoundAndRepaired) {
  const ScratchCase& k = GetParam();
  Picture p(120, 90, 1500, 1400, 1300);
  const uint16_t background[3] = {1500, 1400, 1300};
  // A light two-pixel line through the whole frame.
  for (int32_t t = 0; t < (k.vertical ? p.h : p.w); ++t)
    for (int32_t d = 0; d < 2; ++d) {
      if (k.vertical)
        p.set(50 + d, t, 2600, 2500, 2400);
      else
        p.set(t, 40 + d, 2600, 2500, 2400);
    }
  DRcontext c;
  ASSERT_EQ(initDetect(c, p, kDRdefectScratch), 0);
  // The thickness of 2 matches the painted line. The kind comes before 0x310F so that the case's
  // own fix mode stands.
  ASSERT_EQ(DRtune(&c, 0x3101, k.kind, 0x3202, double(k.angle), 0x3103, 2, 0x310F, k.fixMode, 0), 0);
  ASSERT_EQ(DRsetRegion(&c, 0, 0, p.w - 1, p.h - 1), 0);
  ASSERT_EQ(DRdetect(&c, p.s.data()), 0);
  for (int32_t t = 0; t < (k.vertical ? p.h : p.w); t += 7)
    for (int32_t d = 0; d < 2; ++d)
      EXPECT_EQ(k.vertical ? DRplaneGetBitFast(c.classMap, 50 + d, t) : DRplaneGetBitFast(c.classMap, t, 40 + d), 1);
  EXPECT_EQ(DRplaneGetBitFast(c.classMap, 10, 10), 0);
  ASSERT_EQ(initFix(c, p, kDRdefectScratch), 0);
  ASSERT_EQ(DRfix(&c, p.s.data()), 0);
  // Covers the whole frame, including the line's ends at the picture's edges. Left unrepaired,
  // 2600 against 1500 would be 73 per cent off.
  EXPECT_LT(worstDeviation(p, background), 2.0);
  DRrelease(&c);
}

// Kinds 3 and 4 each run in both orientations; only the last case uses fix mode 1.
INSTANTIATE_TEST_SUITE_P(Cases, DRscratchEndToEndTest,
                         ::testing::Values(ScratchCase{"verticalLine", 3, 90.0f, true, 2},
                                           ScratchCase{"horizontalLine", 3, 0.0f, false, 2},
                                           ScratchCase{"processVertical", 4, 90.0f, true, 2},
                                           ScratchCase{"processFilled", 4, 0.0f, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DRscratchFrontEndTest, AnEmptyClassMapLeavesThePictureByteIdentical) {
  Picture p(60, 50, 1500, 1400, 1300);
  const Picture before = p;
  DRcontext c;
  ASSERT_EQ(initDetect(c, p, kDRdefectScratch), 0);
  ASSERT_EQ(DRtune(&c, 0x3202, 90.0, 0), 0);
  ASSERT_EQ(detectAndFix(c, p, kDRdefectScratch), 0);
  EXPECT_EQ(countSet(c.classMap), 0);
  EXPECT_EQ(p.s, before.s);
  DRrelease(&c);
}

// ---- blemish ----

TEST(DRblemishFrontEndTest, TuneRangesAndDefaults) {
  DRcontext c;
  Picture p(32, 32, 0, 0, 0);
  ASSERT_EQ(initDetect(c, p, kDRdefectBlemish), 0);
  EXPECT_EQ(c.blemish.lowSkinHue, 300);
  EXPECT_EQ(c.blemish.maxErosions, 5);
  EXPECT_EQ(DRtune(&c, 0x4108, 1, 0), -1);
  // Pairs are applied from left to right and not rolled back. The hue of 361 is refused, yet the
  // erosion width of 3 given before it stays.
  EXPECT_EQ(DRtune(&c, 0xF101, 3, 0xF102, 5, 0x4101, 361, 0), -1);
  EXPECT_EQ(c.blemish.erosionWidth, 3);
  EXPECT_EQ(DRtune(&c, 0x4107, 3, 0x410B, 70, 0x4117, 30, 0x410C, 140, 0x420D, 0.25, 0), 0);
  EXPECT_EQ(c.blemish.dilationFactor, 3);
  EXPECT_EQ(c.blemish.aggression, 70);
  EXPECT_EQ(c.blemish.blemThresholdDelta, 30);
  EXPECT_EQ(c.blemish.maxBlemMode, 140);
  EXPECT_DOUBLE_EQ(c.blemish.fomWeight, 0.25);
  EXPECT_EQ(DRtune(&c, 0x4107, 7, 0), -1);
  DRblemishSettings s;
  // This getter takes no context; it fills the caller's record and refuses a null one.
  EXPECT_EQ(BlemishGetParameterSet(nullptr), -1);
  ASSERT_EQ(BlemishGetParameterSet(&s), 0);
  EXPECT_EQ(s.nonBlemBndPct, 75);
}

// Skin tone in 12 bits with reddish spots: a 3 x 3 core and four faint tips.
Picture skinWithSpots() {
  Picture p(80, 80, 3400, 2600, 2100);
  const int32_t centres[][2] = {{20, 20}, {55, 25}, {30, 58}, {60, 60}};
  for (const auto& xy : centres) {
    // Red hardly changes while green falls from 2600 to 1700, about 35 per cent, and blue from
    // 2100 to 1400. The tips lose far less green, to 2300.
    p.square(xy[0] - 1, xy[1] - 1, 3, 3500, 1700, 1400);
    const int32_t tips[][2] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}};
    for (const auto& d : tips) p.set(xy[0] + d[0], xy[1] + d[1], 3450, 2300, 1900);
  }
  return p;
}

TEST(DRblemishFrontEndTest, ReddishSpotsOnSkinAreFoundAndBlended) {
  Picture p = skinWithSpots();
  const uint16_t background[3] = {3400, 2600, 2100};
  DRcontext c;
  ASSERT_EQ(initDetect(c, p, kDRdefectBlemish), 0);
  ASSERT_EQ(DRsetRegion(&c, 0, 0, p.w - 1, p.h - 1), 0);
  ASSERT_EQ(DRdetect(&c, p.s.data()), 0);
  EXPECT_LT(c.blemish.lowBlemThreshold, 256);
  EXPECT_EQ(DRplaneGetBitFast(c.classMap, 20, 20), 1);
  EXPECT_EQ(DRplaneGetBitFast(c.classMap, 60, 60), 1);
  EXPECT_EQ(DRplaneGetBitFast(c.classMap, 5, 5), 0);
  DRbitPlane* map = nullptr;
  ASSERT_EQ(DRgetClassMap(&c, &map), 0);
  // The map handed out marks as many pixels as the one held in the context.
  EXPECT_EQ(countSet(map), countSet(c.classMap));
  ASSERT_EQ(initFix(c, p, kDRdefectBlemish), 0);
  ASSERT_EQ(DRfix(&c, p.s.data()), 0);
  // The spots' cores carry full weight and become skin again.
  EXPECT_LT(100.0 * std::fabs(p.at(20, 20, 1) - 2600.0) / 2600.0, 4.0);
  // 4 per cent allows the green to be up to 104 levels away from 2600.
  EXPECT_LT(100.0 * std::fabs(p.at(60, 60, 1) - 2600.0) / 2600.0, 4.0);
  EXPECT_EQ(p.at(5, 5, 0), background[0]);
  DRrelease(&c);
}

// A fix image enlarged along one axis only takes each pixel's weight from
// the detection pixel it stems from.
TEST(DRblemishFrontEndTest, OneAxisEnlargementsBlendTheirSpots) {
  const Picture p = skinWithSpots();
  for (const int32_t kx : {1, 2}) {
    // Gives the pairs 1 x 2 and 2 x 1, so exactly one axis is doubled in each round.
    const int32_t ky = 3 - kx;
    Picture q(p.w * kx, p.h * ky, 0, 0, 0);
    for (int32_t y = 0; y < q.h; ++y)
      for (int32_t x = 0; x < q.w; ++x) q.set(x, y, p.at(x / kx, y / ky, 0), p.at(x / kx, y / ky, 1), p.at(x / kx, y / ky, 2));
    // Detection runs on a picture of the original size while q is the one fixed, so the class map
    // and the fix picture differ in size along one axis.
    Picture detected = p;
    DRcontext c;
    ASSERT_EQ(initDetect(c, detected, kDRdefectBlemish), 0);
    ASSERT_EQ(DRsetRegion(&c, 0, 0, p.w - 1, p.h - 1), 0);
    ASSERT_EQ(DRdetect(&c, detected.s.data()), 0);
    ASSERT_EQ(initFix(c, q, kDRdefectBlemish), 0);
    ASSERT_EQ(DRfix(&c, q.s.data()), 0);
    // Unblended, the spots' green lies 35 % below the skin's.
    EXPECT_LT(100.0 * std::fabs(q.at(20 * kx, 20 * ky, 1) - 2600.0) / 2600.0, 8.0) << kx;
    EXPECT_LT(100.0 * std::fabs(q.at(60 * kx, 60 * ky, 1) - 2600.0) / 2600.0, 8.0) << kx;
    // Away from the spots the enlarged picture has to keep its exact value, not just come close to
    // it.
    EXPECT_EQ(q.at(5 * kx, 5 * ky, 0), 3400) << kx;
    DRrelease(&c);
  }
}

TEST(DRblemishFrontEndTest, PixelsOutsideTheClassMapKeepTheirValues) {
  Picture p = skinWithSpots();
  // The copy is taken before the fix, which writes into p itself.
  const Picture before = p;
  DRcontext c;
  ASSERT_EQ(initDetect(c, p, kDRdefectBlemish), 0);
  ASSERT_EQ(detectAndFix(c, p, kDRdefectBlemish), 0);
  for (int32_t y = 0; y < p.h; ++y)
    for (int32_t x = 0; x < p.w; ++x)
      if (!DRplaneGetBitFast(c.classMap, x, y))
        for (int b = 0; b < 3; ++b) ASSERT_EQ(p.at(x, y, b), before.at(x, y, b)) << x << "," << y;
  DRrelease(&c);
}

TEST(DRblemishFrontEndTest, PlainSkinIsLeftByteIdentical) {
  // Skin colour alone must not be enough to mark a pixel.
  Picture p(40, 40, 3400, 2600, 2100);
  const Picture before = p;
  DRcontext c;
  ASSERT_EQ(initDetect(c, p, kDRdefectBlemish), 0);
  ASSERT_EQ(detectAndFix(c, p, kDRdefectBlemish), 0);
  EXPECT_EQ(countSet(c.classMap), 0);
  EXPECT_EQ(p.s, before.s);
  DRrelease(&c);
}

// ---- settings files ----

class DRsettingsFileTest : public ::testing::Test {
 protected:
  std::string path = ::testing::TempDir() + "dr_settings_file_test.su";
  // Mode "w" empties the file, so a second call in one test replaces the first text. The ASSERT
  // leaves only this helper, not the test that called it.
  void write(const char* text) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
  }
  // The result is ignored because a test may never have written the file.
  void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(DRsettingsFileTest, DustKeysOverrideTheDefaults) {
  // The commented-out type, the line without '=' and the value "none" must each leave their field
  // alone, so filterSize and lightThreshold are expected at their defaults.
  write("# DUST_TYPE = 2\n"
        "DUST_TYPE = 0\n"
        "DUST_FILTER_SIZE 13\n"  // no '=': skipped
        "DUST_DARK_THRESHOLD = -25\n"
        "DUST_DARK_STDDEV = .5\n"
        "DUST_AVG_RATIO = .5\n"
        "DUST_EROSION_SIZE = 7\n"
        "EROSION_QUORUM = 9\n"
        "DUST_LIGHT_THRESHOLD = none\n");
  DRdustSettings s;
  ASSERT_EQ(readDustSettingsFile(path.c_str(), &s), 0);
  EXPECT_EQ(s.type, 0);
  EXPECT_EQ(s.filterSize, 11);
  EXPECT_EQ(s.darkThreshold, -25);
  EXPECT_FLOAT_EQ(s.darkStdDev, 0.5f);
  EXPECT_FLOAT_EQ(s.avgRatio, 5.0f);  // only the stddev keys take a leading "."
  // A single size key sets both the width and the height.
  EXPECT_EQ(s.erosionWidth, 7);
  EXPECT_EQ(s.erosionHeight, 7);
  EXPECT_EQ(s.nErosionPixels, 9);
  EXPECT_EQ(s.lightThreshold, 100);
}

TEST_F(DRsettingsFileTest, ScratchAndBlemishKeys) {
  // SCRATCH_STDDEV is the beginning of SCRATCH_STDDEV_HI, so the reader has to match whole keys to
  // keep 7.5 and 2.25 apart. The low value is not given and stays at 3.
  write("SCRATCH_STDDEV_HI = 7.5\nSCRATCH_STDDEV = 2.25\nSCRATCH_ANGLE = -.5\nSCRATCH_TYPE = 4\n"
        "SCRATCH_EROSION_PIXELS = 4\n");
  DRscratchSettings s;
  ASSERT_EQ(readScratchSettingsFile(path.c_str(), &s), 0);
  EXPECT_FLOAT_EQ(s.stdDevHi, 7.5f);
  EXPECT_FLOAT_EQ(s.stdDev, 2.25f);
  EXPECT_FLOAT_EQ(s.stdDevLo, 3.0f);
  EXPECT_FLOAT_EQ(s.angle, 0.5f);
  EXPECT_EQ(s.type, 4);
  EXPECT_EQ(s.nErosionPixels, 4);
  EXPECT_EQ(s.filterSize, 17);
  write("BLEM_HIGH_SKIN_HUE = 40\nBLEM_N_EROSION_PIXELS = 8\nBLEM_EROSION_WIDTH = 3\n");
  DRblemishSettings b;
  ASSERT_EQ(readBlemishSettingsFile(path.c_str(), &b), 0);
  EXPECT_EQ(b.highSkinHue, 40);
  EXPECT_EQ(b.nErosionPixels, 8);
  EXPECT_EQ(b.erosionWidth, 3);
  EXPECT_EQ(b.lowSkinHue, 300);
}

TEST_F(DRsettingsFileTest, MissingFileOrRecordIsRefused) {
  DRdustSettings s;
  EXPECT_EQ(readDustSettingsFile((path + ".absent").c_str(), &s), -1);
  EXPECT_EQ(s.filterSize, 11);  // the defaults were still written
  EXPECT_EQ(readDustSettingsFile(path.c_str(), nullptr), -1);
  DRscratchSettings t;
  EXPECT_EQ(readScratchSettingsFile(nullptr, &t), -1);
  EXPECT_EQ(readBlemishSettingsFile(path.c_str(), nullptr), -1);
}

// A settings file of any kind that is not a regular file is refused at its
// open, the last error telling what it is: a folder is not read as an empty
// file, and a FIFO that nobody writes does not hold the reader.
TEST(DRsettingsFileKindTest, NamesThatAreNotFilesAreRefusedAtOnce) {
  // Declared before special, so it is destroyed after it and the folder outlives the files made
  // inside it.
  korvel::testing::TempDir dir;
  korvel::testing::SpecialFiles special(dir.path());
  // A device such as /dev/null would read as an empty file if it were opened like any other. The
  // folder is told apart from the rest by its own code, EISDIR.
  const struct {
    std::filesystem::path path;
    std::uint32_t code;
  } names[] = {
      {special.fifo, drosk_platform::kNotARegularFile},   {special.fifo_link, drosk_platform::kNotARegularFile},
      {special.socket, drosk_platform::kNotARegularFile}, {"/dev/null", drosk_platform::kNotARegularFile},
      {special.folder, EISDIR},
  };
  // The lambdas capture nothing, which lets them convert to plain function pointers. Each makes
  // its own record, so readers with different record types share one signature.
  const struct {
    const char* kind;
    int32_t (*read)(const char* path);
  } readers[] = {
      {"dust", [](const char* path) { DRdustSettings s; return readDustSettingsFile(path, &s); }},
      {"scratch", [](const char* path) { DRscratchSettings s; return readScratchSettingsFile(path, &s); }},
      {"blemish", [](const char* path) { DRblemishSettings s; return readBlemishSettingsFile(path, &s); }},
      {"date", [](const char* path) { DRdateSettings s; return readDateSettingsFile(path, &s); }},
      {"red-eye", [](const char* path) { DRredEyeSettings s; return readRedEyeSettingsFile(path, &s); }},
  };
  for (const auto& r : readers)
    for (const auto& n : names) {
      // Cleared before every read, so that a code left by the previous pair cannot pass for this
      // one's.
      drosk_platform::setLastErrorCode(0);
      EXPECT_EQ(r.read(n.path.c_str()), kDRbadArgument) << r.kind << " " << n.path;
      EXPECT_EQ(drosk_platform::lastErrorCode(), n.code) << r.kind << " " << n.path;
    }
  EXPECT_FALSE(special.released());
}

} // namespace
