/*
 * Tests the pre-processing of a dye-fade analysis image one stage at a time and then as a whole,
 * on synthetic pictures made from fixed seeds. The constructor reads the samples into planes on an
 * 8-bit scale. calculateAutoGo finds each channel's black and white level, its gain and its
 * offset, and corrects the planes. calculateVariCurve then fits a cubic per channel between those
 * levels and decides whether the curves are used. The rewrite finally turns gains, offsets and
 * curves into tables and maps the image through them. The stages share their state through public
 * members, which many tests set by hand to isolate one stage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "DyefadeTestImage.h"
#include "OrvDyefadePreProcessor.h"
#include "orvNoError.h"

namespace orv_dyefade_pre_processor_test {

// Neutral samples of random brightness in 12-bit codes.
DyefadeTestImage neutralImage(std::int32_t width, std::int32_t height, std::uint32_t seed) {
  DyefadeTestRandom random(seed);
  // The brightnesses are drawn before the image is filled, so the three bands read the same value
  // at each pixel. Drawing inside the callback would give each band its own noise.
  std::vector<std::int16_t> values(static_cast<std::size_t>(width) * height);
  for (auto &v : values) v = static_cast<std::int16_t>(random.next(200, 3800));
  return DyefadeTestImage(width, height, 12, [&](std::int32_t, std::int32_t r, std::int32_t c) {
    return values[static_cast<std::size_t>(r) * width + c];
  });
}

// Each channel a different straight line, scale[c] v + offset[c], of one
// random brightness v, as faded dyes leave it.
DyefadeTestImage fadedImage(std::int32_t width, std::int32_t height, std::uint32_t seed,
                            const float scale[3], const float offset[3]) {
  DyefadeTestRandom random(seed);
  std::vector<float> values(static_cast<std::size_t>(width) * height);
  // With the scales and offsets used in this file, brightnesses from 20 to 230 stay inside the
  // 12-bit range. The highest is 1.05 * 230 + 5 = 246.5, or code 3944. A clipped sample would bend
  // the straight lines that the tests count on.
  for (auto &v : values) v = static_cast<float>(random.next(20, 230));
  return DyefadeTestImage(width, height, 12, [&](std::int32_t b, std::int32_t r, std::int32_t c) {
    const float v = values[static_cast<std::size_t>(r) * width + c];
    return static_cast<std::int16_t>((scale[b] * v + offset[b]) * 16.0f);
  });
}

// Red is left alone, so it serves as the reference in the ratios the tests expect.
const float kFadedScale[3] = {1.0f, 0.7f, 0.6f};
const float kFadedOffset[3] = {0.0f, 25.0f, 20.0f};
DyefadeTestImage fadedImage(std::int32_t width, std::int32_t height, std::uint32_t seed) {
  return fadedImage(width, height, seed, kFadedScale, kFadedOffset);
}

// The message proper: the last line of the error's text, after "<function>: ".
std::string messageOf(const OrvErrorPtr &error) {
  // The last line must contain a colon followed by a blank, since what follows the last such pair
  // is returned.
  if (error == orvNoError) return "";
  const std::string text = error->getMessage();
  const std::string line = text.substr(text.rfind('\n') + 1);
  return line.substr(line.rfind(": ") + 2);
}

bool allFinite(const OrvDyefadeResults &r) {
  // Checks the unbroken run of floats from autoGoRedLo to scale, so a float field outside that run
  // is not looked at.
  const float *first = &r.autoGoRedLo;
  const float *last = &r.scale;
  for (const float *f = first; f <= last; ++f)
    if (!std::isfinite(*f)) return false;
  return true;
}

TEST(OrvDyefadePreProcessor, ReadsTwelveBitSamplesOnTheEightBitScale) {
  // The samples encode their own band, row and column, so a swapped index shows up as a wrong
  // value. Band 2, row 1, column 1 is 2112, which reads as 132.
  DyefadeTestImage image(2, 2, 12, [](std::int32_t b, std::int32_t r, std::int32_t c) {
    return static_cast<std::int16_t>(b * 1000 + r * 100 + c * 8 + 4);
  });
  OrvDyefadePreProcessor pre(image.record());
  ASSERT_EQ(pre.getStatus(), orvNoError);
  EXPECT_EQ(pre.analysisPlanes[0][0], 0.25f);
  EXPECT_EQ(pre.analysisPlanes[2][3], (2000 + 100 + 8 + 4) / 16.0f);
  // Before any crop the count covers the whole picture, and the curves count as off.
  EXPECT_EQ(pre.cropCount, 4);
  EXPECT_EQ(pre.mxbFlag, 0);
}

// The bit depth of the record decides the divisor: 12-bit samples are divided by 16, while 8-bit
// samples are taken as they are.
TEST(OrvDyefadePreProcessor, ReadsEightBitSamplesUnscaled) {
  DyefadeTestImage image(2, 1, 8, [](std::int32_t, std::int32_t, std::int32_t c) {
    return static_cast<std::int16_t>(c ? 200 : 7);
  });
  OrvDyefadePreProcessor pre(image.record());
  EXPECT_EQ(pre.analysisPlanes[1][1], 200.0f);
  EXPECT_EQ(pre.analysisPlanes[1][0], 7.0f);
}

// The constructor does not let the failure out but keeps it as the status. A run on such an object
// returns an error of its own instead of touching the planes.
TEST(OrvDyefadePreProcessor, AnImageWithoutSamplesMakesItUnusable) {
  DyefadeTestImage image = neutralImage(4, 4, 1);
  image.record().image = nullptr;
  OrvDyefadePreProcessor pre(image.record());
  ASSERT_NE(pre.getStatus(), orvNoError);
  EXPECT_EQ(pre.getStatus()->getCode(), 1u);
  EXPECT_EQ(messageOf(pre.getStatus()), "Caught exception.");
  const OrvErrorPtr result = pre.calculatePreProcessor();
  EXPECT_EQ(messageOf(result), "Exception occurred!");
}

// Rows that are flat black count as border; rows of random brightness do not.
DyefadeTestImage imageWithBlackRows(std::initializer_list<std::int32_t> blackRows) {
  DyefadeTestRandom random(5);
  const std::int32_t width = 50;
  const std::int32_t height = 40;
  std::vector<std::int16_t> values(static_cast<std::size_t>(width) * height);
  // The rows vary between 800 and 3200, far from flat black, so none of them can be mistaken for a
  // border.
  for (auto &v : values) v = static_cast<std::int16_t>(random.next(800, 3200));
  for (std::int32_t row : blackRows)
    for (std::int32_t c = 0; c < width; ++c) values[static_cast<std::size_t>(row) * width + c] = 0;
  return DyefadeTestImage(width, height, 12, [&](std::int32_t, std::int32_t r, std::int32_t c) {
    return values[static_cast<std::size_t>(r) * width + c];
  });
}

// A set of black rows with the crop it must lead to: its height and the picture row its first
// sample comes from.
struct CropCase {
  const char *name;
  std::vector<std::int32_t> blackRows;
  std::int32_t cropHeight;
  float firstCropValue;  // index into the row-major analysis plane of the crop's first sample
  std::int32_t firstRow;
};

class OrvDyefadeAutoCrop : public ::testing::TestWithParam<CropCase> {};

// The inset leaves rows 1 to 38. With rows 0, 1, 2 and 39 black, the top edge moves on to row 3,
// and row 39 is already outside, so rows 3 to 38 remain, 36 in all. A single black row 2 changes
// nothing, because row 1 is not border and ends the scan.
TEST_P(OrvDyefadeAutoCrop, MovesTheEdgesOverConsecutiveBorderRowsOnly) {
  const CropCase &c = GetParam();
  DyefadeTestImage image = imageWithBlackRows({});
  for (std::int32_t row : c.blackRows)
    for (std::int32_t b = 0; b < 3; ++b)
      for (std::int32_t col = 0; col < 50; ++col) image.at(b, row, col) = 0;
  OrvDyefadePreProcessor pre(image.record());
  ASSERT_EQ(pre.autoCrop(pre.analysisPlanes), orvNoError);
  // The margin of (50 + 40) * 0.01 is 0: one pixel in from each edge.
  EXPECT_EQ(pre.cropHeight, c.cropHeight);
  EXPECT_EQ(pre.cropWidth, 48);
  EXPECT_EQ(pre.cropCount, c.cropHeight * 48);
  // The crop starts in column 1, and the analysis planes are stored row by row with 50 samples
  // each, hence firstRow * 50 + 1.
  EXPECT_EQ(pre.cropPlanes[1][0], pre.analysisPlanes[1][c.firstRow * 50 + 1]);
}

INSTANTIATE_TEST_SUITE_P(
    Borders, OrvDyefadeAutoCrop,
    ::testing::Values(CropCase{"borderless", {}, 38, 0, 1},
                      CropCase{"topRowsAndBottomRow", {0, 1, 2, 39}, 36, 0, 3},
                      // Row 2 is border but rows 0 and 1 are not: the scan stops.
                      CropCase{"separatedRow", {2}, 38, 0, 1},
                      // Row 1 lies next to the edge row, which may be skipped.
                      CropCase{"secondRow", {1}, 37, 0, 2}),
    [](const ::testing::TestParamInfo<CropCase> &info) { return std::string(info.param.name); });

// One pixel off each edge would leave nothing of a 2 x 2 picture, so the crop falls back to the
// full picture.
TEST(OrvDyefadePreProcessor, AutoCropOfAPictureTooSmallForItsInsetMeasuresItWhole) {
  DyefadeTestImage image = neutralImage(2, 2, 3);
  OrvDyefadePreProcessor pre(image.record());
  ASSERT_EQ(pre.autoCrop(pre.analysisPlanes), orvNoError);
  EXPECT_EQ(pre.cropHeight, 2);
  EXPECT_EQ(pre.cropWidth, 2);
}

struct LinearCase {
  float gain;
  float offset;
};

class OrvDyefadeLinearLut : public ::testing::TestWithParam<LinearCase> {};

// Each code i stands for i / 16 on the 8-bit scale. With gain 1.3 and offset -20, code 1600 is
// 100, becomes 110 and is stored as 1760, while code 100 falls to -11.875 and is stored as 0. With
// gain 2 and offset 10, code 2000 gives 260 and is stored as 4095.
TEST_P(OrvDyefadeLinearLut, WithCurvesOffAppliesOnlyTheLinearCorrection) {
  DyefadeTestImage image = neutralImage(2, 2, 4);
  OrvDyefadePreProcessor pre(image.record());
  pre.variCurveOn = 0.0f;
  pre.greenGain = GetParam().gain;
  pre.greenOffset = GetParam().offset;
  pre.curve[1][0] = 50.0f;  // ignored while the curves are off
  std::int16_t table[4096];
  pre.buildLut(1, table);
  for (std::int32_t i = 0; i < 4096; ++i) {
    const float x = static_cast<float>(i * 0.0625 * GetParam().gain + GetParam().offset);
    // A result above 255 goes to 4095, not to 4080, so full scale is reached although 255 * 16 is
    // less than that.
    const std::int32_t expected = x > 255.0f ? 4095 : x < 0.0f ? 0 : static_cast<std::int32_t>(16.0f * x + 0.5f);
    ASSERT_EQ(table[i], expected) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Corrections, OrvDyefadeLinearLut,
                         ::testing::Values(LinearCase{1.0f, 0.0f}, LinearCase{1.3f, -20.0f},
                                           LinearCase{0.77f, 3.3f}, LinearCase{2.0f, 10.0f}));

// The black level itself belongs to the curve. Code 159 is 9.9375, just below the level of 10, and
// stays 159. Code 160 is exactly 10, where the curve gives 5 + 5 + 0.1 = 10.1 and the entry is
// 162.
TEST(OrvDyefadePreProcessor, CodesBelowTheBlackLevelKeepTheLinearValueWhenCurvesAreOn) {
  DyefadeTestImage image = neutralImage(2, 2, 4);
  OrvDyefadePreProcessor pre(image.record());
  pre.variCurveOn = 1.0f;
  pre.loLevel[0] = 10.0f;
  pre.hiLevel[0] = 200.0f;
  const float curve[4] = {5.0f, 0.5f, 0.001f, 0.0f};
  std::memcpy(pre.curve[0], curve, sizeof curve);
  std::int16_t table[4096];
  pre.buildLut(0, table);
  EXPECT_EQ(table[159], static_cast<std::int16_t>(16.0f * 9.9375f + 0.5f));  // x below 10
  const float x = 10.0f;
  EXPECT_EQ(table[160], static_cast<std::int16_t>(16.0f * (5.0f + 0.5f * x + 0.001f * x * x) + 0.5f));
}

// A cubic through both end levels, fitted between them, runs off above the
// white level: this one reaches full scale by 230. Above the white level
// the table keeps the linear map, which the curve meets there.
TEST(OrvDyefadePreProcessor, CodesAboveTheWhiteLevelKeepTheLinearValueWhenCurvesAreOn) {
  DyefadeTestImage image = neutralImage(2, 2, 4);
  OrvDyefadePreProcessor pre(image.record());
  pre.variCurveOn = 1.0f;
  pre.redGain = 1.0f;
  pre.redOffset = 0.0f;
  pre.loLevel[0] = 20.0f;
  pre.hiLevel[0] = 150.0f;
  // p(x) = x + 0.0004 (x - 20)(x - 150)(x - 60): through (20, 20) and
  // (150, 150), 20 above x at 230.
  const double a = 20, b = 150, r = 60, k = 0.0004;
  // These are the coefficients of p multiplied out, constant term first, which is the order the
  // curve array uses.
  const float curve[4] = {static_cast<float>(-k * a * b * r), static_cast<float>(1 + k * (a * b + a * r + b * r)),
                          static_cast<float>(-k * (a + b + r)), static_cast<float>(k)};
  std::memcpy(pre.curve[0], curve, sizeof curve);
  std::int16_t table[4096];
  pre.buildLut(0, table);
  const auto cubic = [&](float x) { return curve[0] + curve[1] * x + curve[2] * x * x + curve[3] * x * x * x; };
  // At 100 the cubic is 100 + 0.0004 * 80 * -50 * 40 = 36, so the entry is near 576 and cannot be
  // confused with the linear 1600. The table builder applies the curve even where it falls,
  // because whether a curve is usable is decided earlier, in calculateVariCurve.
  EXPECT_EQ(table[1600], static_cast<std::int16_t>(16.0f * cubic(100.0f) + 0.5f));  // inside: the curve
  EXPECT_NE(table[1600], 1600);
  EXPECT_EQ(table[2400], static_cast<std::int16_t>(16.0f * cubic(150.0f) + 0.5f));  // at the white level
  EXPECT_NEAR(table[2400], 2400, 1);
  // Above it: linear, full scale beyond 255.
  for (std::int32_t i = 2401; i < 4096; ++i) ASSERT_EQ(table[i], i <= 4080 ? i : 4095) << i;
}

TEST(OrvDyefadePreProcessor, RewritesTheImageClampingSamplesToTheTable) {
  // Two samples lie outside the table's 4096 entries. The -5 must read entry 0 and the 5000 entry
  // 4095, not memory beside the table.
  DyefadeTestImage image(4, 1, 12, [](std::int32_t, std::int32_t, std::int32_t c) {
    const std::int16_t values[4] = {-5, 0, 5000, 1600};
    return values[c];
  });
  OrvDyefadePreProcessor pre(image.record());
  pre.redOffset = 1.0f;    // entry 0 is 16
  pre.blueGain = 0.5f;     // entry 4095 is trunc(16 * 127.96875 + 0.5) = 2048
  ASSERT_EQ(pre.applyAnalysisTooOriginalImage(), orvNoError);
  EXPECT_EQ(image.sample(0, 0, 0), 16);
  EXPECT_EQ(image.sample(0, 0, 1), 16);
  // Code 1600 is 100, the offset makes it 101, and 16 * 101 is 1616.
  EXPECT_EQ(image.sample(0, 0, 3), 1616);
  EXPECT_EQ(image.sample(2, 0, 2), 2048);
  // Green has no correction, yet entry 4095 is 255.9375 and thus above 255, so it stays at full
  // scale.
  EXPECT_EQ(image.sample(1, 0, 2), 4095);
}

TEST(OrvDyefadePreProcessor, CopyResultsFillsTheRecordAndZeroesMxbWordsOnlyWhenMxbIsOff) {
  DyefadeTestImage image = neutralImage(2, 2, 4);
  OrvDyefadePreProcessor pre(image.record());
  pre.redGain = 1.1f;
  pre.blueOffset = -2.0f;
  pre.variCurveOn = 1.0f;
  pre.loLevel[2] = 12.0f;
  pre.hiLevel[1] = 240.0f;
  pre.curve[2][3] = 0.25f;
  OrvDyefadeResults results;
  // These two belong to the Mxb words. They are given values other than zero first, so that the
  // first call can be seen to leave them alone and the second to clear them.
  results.gof = 3.0f;
  results.redSlope = 2.0f;
  pre.mxbFlag = 1;
  ASSERT_EQ(pre.copyResults(results), orvNoError);
  EXPECT_EQ(results.mxbModifierValue, 1.0f);
  EXPECT_EQ(results.gof, 3.0f);
  EXPECT_EQ(results.autoGoBluLo, 12.0f);
  EXPECT_EQ(results.autoGoGrnHi, 240.0f);
  EXPECT_EQ(results.variCurveB3, 0.25f);
  // The opParams entries are checked by position, so whoever reads that array depends on this
  // order: red gain at 0, blue offset at 5, the curve switch at 6, blue's black level at 9 and its
  // last curve coefficient at 21.
  EXPECT_EQ(results.opParams[0], 1.1f);
  EXPECT_EQ(results.opParams[5], -2.0f);
  EXPECT_EQ(results.opParams[6], 1.0f);
  EXPECT_EQ(results.opParams[9], 12.0f);
  EXPECT_EQ(results.opParams[21], 0.25f);
  // The same results record is used again on purpose. With the flag off, what the first call left
  // in it must be wiped.
  pre.mxbFlag = 0;
  ASSERT_EQ(pre.copyResults(results), orvNoError);
  EXPECT_EQ(results.mxbModifierValue, 0.0f);
  EXPECT_EQ(results.gof, 0.0f);
  EXPECT_EQ(results.redSlope, 0.0f);
}

TEST(OrvDyefadePreProcessor, PixelsAtATruncatedChannelExtremeAreExcluded) {
  DyefadeTestImage image = neutralImage(2, 2, 4);
  OrvDyefadePreProcessor pre(image.record());
  // The crop planes are filled by hand in place of autoCrop, so the plane size and cropCount have
  // to be set together.
  ASSERT_TRUE(pre.cropPlanes.allocate(3, 4));
  pre.cropCount = 4;
  // The extremes are cut to whole numbers, here 10 and 200. A pixel at or below the lower bound,
  // or at or above the upper one, is excluded, so 200.7 goes while 10.5 stays.
  const float red[4] = {10.0f, 10.5f, 200.7f, 150.0f};  // bounds 10 and 200
  const float other[4] = {50.0f, 60.0f, 90.0f, 70.0f};
  for (std::int32_t i = 0; i < 4; ++i) {
    pre.cropPlanes[0][i] = red[i];
    pre.cropPlanes[1][i] = other[i];
    pre.cropPlanes[2][i] = other[i];
  }
  pre.excludeCropExtremes();
  // An excluded pixel is marked with -100 in all three channels, a value no sample can have, so
  // that the channels keep describing the same pixels.
  const float expectedRed[4] = {-100.0f, 10.5f, -100.0f, 150.0f};
  const float expectedOther[4] = {-100.0f, 60.0f, -100.0f, 70.0f};
  for (std::int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(pre.cropPlanes[0][i], expectedRed[i]) << i;
    EXPECT_EQ(pre.cropPlanes[2][i], expectedOther[i]) << i;
  }
}

// Three equal channels need no correction, so the strength must be exactly 0 and the gains 1
// within rounding. The samples span 12.5 to 237.5 on the 8-bit scale, which is why the levels are
// expected near those ends.
TEST(OrvDyefadeAutoGo, ANeutralPictureHasNoGainSpreadAndNoStrength) {
  DyefadeTestImage image = neutralImage(80, 60, 11);
  OrvDyefadePreProcessor pre(image.record());
  ASSERT_EQ(pre.calculateAutoGo(), orvNoError);
  EXPECT_EQ(pre.strength, 0.0f);
  EXPECT_FLOAT_EQ(pre.redGain, pre.greenGain);
  EXPECT_FLOAT_EQ(pre.greenGain, pre.blueGain);
  EXPECT_NEAR(pre.redGain, 1.0f, 1e-5);
  EXPECT_NEAR(pre.blueOffset, 0.0f, 1e-3);
  EXPECT_NEAR(pre.lowSpread, 0.0f, 1e-3);
  EXPECT_LT(pre.loLevel[0], 30.0f);
  EXPECT_GT(pre.hiLevel[0], 220.0f);
  // The crop serves the level search alone and is released when calculateAutoGo is done.
  EXPECT_TRUE(pre.cropPlanes.empty());
}

TEST(OrvDyefadeAutoGo, AFadedPictureIsStretchedToCommonLevels) {
  DyefadeTestImage image = fadedImage(80, 60, 12);
  OrvDyefadePreProcessor pre(image.record());
  ASSERT_EQ(pre.calculateAutoGo(), orvNoError);
  // Green spans 0.7 and blue 0.6 of red's range.
  EXPECT_NEAR(pre.greenGain / pre.redGain, 1.0f / 0.7f, 2e-3);
  EXPECT_NEAR(pre.blueGain / pre.redGain, 1.0f / 0.6f, 3e-3);
  // The plain correction leaves no deviation for a further one to reduce.
  EXPECT_LT(pre.strength, 1e-6f);
  EXPECT_NEAR(pre.loLevel[0], pre.loLevel[2], 0.05f);
  EXPECT_NEAR(pre.hiLevel[0], pre.hiLevel[1], 0.05f);
  EXPECT_LT(pre.highSpread, 0.1f);
  // The analysis planes now hold the corrected values.
  const std::int32_t i = 123;
  // Any pixel would do. Once corrected, the channels are the same straight line of brightness, so
  // they agree up to the truncation of the samples.
  EXPECT_NEAR(pre.analysisPlanes[1][i], pre.analysisPlanes[0][i], 0.05f);
  EXPECT_NEAR(pre.analysisPlanes[2][i], pre.analysisPlanes[0][i], 0.05f);
}

// Channels that are straight lines of one brightness share their darkest
// and brightest pixels: at the brightnesses L and H of the black and white
// levels, each channel's levels are scale L + offset and scale H + offset. Every channel's range
// is stretched to the mean of the three ranges, g = (scales' sum) / (3
// scale), and its black level goes to the mean of the three black levels:
// whichever channel lies highest, and whatever colour the levels have.
TEST(OrvDyefadeAutoGo, LevelsGoToTheMeansOfTheThreeChannels) {
  struct Row {
    const char *what;
    float scale[3];
    float offset[3];
  };
  const Row rows[] = {
      {"green and blue faded", {1.0f, 0.7f, 0.6f}, {0.0f, 25.0f, 20.0f}},
      {"green above red", {0.8f, 1.05f, 0.9f}, {10.0f, 5.0f, 0.0f}},
      {"whites coloured as no black is", {1.0f, 0.75f, 0.6f}, {0.0f, 4.0f, 8.0f}},
      {"neutral", {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    DyefadeTestImage image = fadedImage(80, 60, 12, row.scale, row.offset);
    OrvDyefadePreProcessor pre(image.record());
    ASSERT_EQ(pre.calculateAutoGo(), orvNoError);
    // In the first row the scales add up to 2.3, so the gains are 0.767 for red, 1.095 for green
    // and 1.278 for blue.
    const double scaleSum = row.scale[0] + row.scale[1] + row.scale[2];
    const float gains[3] = {pre.redGain, pre.greenGain, pre.blueGain};
    const float offsets[3] = {pre.redOffset, pre.greenOffset, pre.blueOffset};
    for (std::int32_t c = 0; c < 3; ++c) EXPECT_NEAR(gains[c], scaleSum / (3.0 * row.scale[c]), 2e-3) << c;
    // The brightness at the black and white levels, from red's raw levels,
    // which its map and its corrected levels give.
    const double low = ((pre.loLevel[0] - offsets[0]) / gains[0] - row.offset[0]) / row.scale[0];
    const double high = ((pre.hiLevel[0] - offsets[0]) / gains[0] - row.offset[0]) / row.scale[0];
    const double offsetMean = (row.offset[0] + row.offset[1] + row.offset[2]) / 3.0;
    for (std::int32_t c = 0; c < 3; ++c) {
      // At a brightness of 100 the first row has red 100, green 95 and blue 80, with a mean of
      // 91.67. The formula gives the same: 2.3 / 3 * 100 + 15.
      EXPECT_NEAR(pre.loLevel[c], scaleSum / 3.0 * low + offsetMean, 0.05) << c;
      EXPECT_NEAR(pre.hiLevel[c], scaleSum / 3.0 * high + offsetMean, 0.05) << c;
    }
    EXPECT_LT(pre.strength, 1e-6f);
  }
}

// The lowest score wins, and a later channel must be strictly lower to replace an earlier one.
// With 3, 1, 1 green is chosen, not blue.
TEST(OrvDyefadeAutoGo, EqualScoresPickTheEarlierChannel) {
  const double allEqual[3] = {2.0, 2.0, 2.0};
  const double greenBlueEqual[3] = {3.0, 1.0, 1.0};
  const double blueLeast[3] = {3.0, 2.0, 1.0};
  EXPECT_EQ(OrvDyefadePreProcessor::bestChannel(allEqual), 0);
  EXPECT_EQ(OrvDyefadePreProcessor::bestChannel(greenBlueEqual), 1);
  EXPECT_EQ(OrvDyefadePreProcessor::bestChannel(blueLeast), 2);
}

// Evaluates a cubic with its constant term first, in double, so that the check adds little
// rounding of its own to the float coefficients.
double curveAt(const float *c, double x) { return c[0] + c[1] * x + c[2] * x * x + c[3] * x * x * x; }

// A picture whose channels bend differently in the mid-tones.
DyefadeTestImage bentImage(std::int32_t width, std::int32_t height, std::uint32_t seed) {
  DyefadeTestRandom random(seed);
  std::vector<float> values(static_cast<std::size_t>(width) * height);
  for (auto &v : values) v = static_cast<float>(random.next(10, 245));
  return DyefadeTestImage(width, height, 12, [&](std::int32_t b, std::int32_t r, std::int32_t c) {
    const float v = values[static_cast<std::size_t>(r) * width + c];
    const float t = v / 255.0f;
    // The exponents leave black and white in place and move what lies between. A brightness of
    // 127.5 becomes about 141 in green and 111 in blue, while red keeps it. No gain and offset can
    // undo that.
    const float channel = b == 0 ? v : b == 1 ? 255.0f * std::pow(t, 0.85f) : 255.0f * std::pow(t, 1.2f);
    return static_cast<std::int16_t>(channel * 16.0f);
  });
}

TEST(OrvDyefadeVariCurve, EveryCurveMeetsItsEndLevels) {
  DyefadeTestImage image = bentImage(120, 90, 21);
  OrvDyefadePreProcessor pre(image.record());
  ASSERT_EQ(pre.calculateAutoGo(), orvNoError);
  ASSERT_EQ(pre.calculateVariCurve(), orvNoError);
  // Outside its two levels a channel uses the linear map, so each curve has to return the level
  // itself at both ends or the table would jump there.
  for (std::int32_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(curveAt(pre.curve[c], pre.loLevel[c]), pre.loLevel[c], 1e-3) << c;
    EXPECT_NEAR(curveAt(pre.curve[c], pre.hiLevel[c]), pre.hiLevel[c], 1e-3) << c;
  }
  // The green channel was lifted in the mid-tones: its curve lowers them;
  // blue was lowered: its curve lifts them.
  const double greenMiddle = (pre.loLevel[1] + pre.hiLevel[1]) * 0.5;
  EXPECT_LT(curveAt(pre.curve[1], greenMiddle), greenMiddle - 2.0);
  const double blueMiddle = (pre.loLevel[2] + pre.hiLevel[2]) * 0.5;
  EXPECT_GT(curveAt(pre.curve[2], blueMiddle), blueMiddle + 2.0);
  EXPECT_EQ(pre.variCurveOn, 1.0f);
  EXPECT_EQ(pre.mxbFlag, 1);
  EXPECT_TRUE(pre.cropPlanes.empty());
}

TEST(OrvDyefadeVariCurve, ACurveIsUsableOnlyWhereItRisesBetweenItsEnds) {
  struct Row {
    const char *what;
    float curve[4];
    float lo, hi;
    bool rises;
  };
  const Row rows[] = {
      {"identity", {0.0f, 1.0f, 0.0f, 0.0f}, 20.0f, 200.0f, true},
      {"a gentle bend", {1.19f, 0.954f, 0.000364f, -8.13e-7f}, 34.6f, 183.8f, true},
      // x + 0.0004 (x - 20)(x - 150)(x - 60): falls around x = 100.
      {"falls inside", {-72.0f, 2.68f, -0.092f, 0.0004f}, 20.0f, 150.0f, false},
      // 2 x - 0.005 x^2: rises up to 200 only.
      {"falls towards the white", {0.0f, 2.0f, -0.005f, 0.0f}, 0.0f, 255.0f, false},
      {"rises as far as the white", {0.0f, 2.0f, -0.005f, 0.0f}, 0.0f, 150.0f, true},
      {"falls towards the black", {0.0f, -1.0f, 0.01f, 0.0f}, 20.0f, 200.0f, false},
      // Fitted to opposing ramps of colour: 139 at 64, below 0 at 128.
      {"turns back and forth", {-520.649f, 24.9154f, -0.288941f, 0.000948078f}, 34.57f, 183.75f, false},
  };
  // Comparing the two ends is not enough. The curve 0.01 x^2 - x goes from -16 at 20 up to 200 at
  // 200, yet it falls until x reaches 50, so it must be rejected.
  for (const Row &row : rows)
    EXPECT_EQ(OrvDyefadePreProcessor::curveRises(row.curve, row.lo, row.hi), row.rises) << row.what;
}

// Colours that change along the tone range: warm up to the mid-tones, cool
// above them, warm again in the lightest tones. The fitted curves cannot follow
// them without turning back, and the rewrite keeps the channels straight.
TEST(OrvDyefadeVariCurve, CurvesThatTurnBackAreNotUsed) {
  DyefadeTestRandom random(23);
  std::vector<float> values(120 * 90);
  for (auto &v : values) v = static_cast<float>(random.next(10, 245));
  DyefadeTestImage image(120, 90, 12, [&](std::int32_t b, std::int32_t r, std::int32_t c) {
    const float v = values[static_cast<std::size_t>(r) * 120 + c];
    // The swing is a full sine over 200 brightness steps: zero at 0, 100 and 200, positive up to
    // 100, negative from there to 200 and positive again beyond. Red gets it added and blue gets
    // it subtracted.
    const float swing = 30.0f * std::sin(v * 6.2831853f / 200.0f);
    return static_cast<std::int16_t>((b == 0 ? v + swing : b == 1 ? v : v - swing) * 16.0f);
  });
  OrvDyefadePreProcessor pre(image.record());
  ASSERT_EQ(pre.calculateAutoGo(), orvNoError);
  ASSERT_EQ(pre.calculateVariCurve(), orvNoError);
  bool allRise = true;
  for (std::int32_t c = 0; c < 3; ++c) {
    // The fitted coefficients are stored all the same.
    EXPECT_NEAR(curveAt(pre.curve[c], pre.hiLevel[c]), pre.hiLevel[c], 1e-2) << c;
    // The shape of the stored curves is tested again here, to show that at least one of them
    // really turns back in this picture.
    allRise = allRise && OrvDyefadePreProcessor::curveRises(pre.curve[c], pre.loLevel[c], pre.hiLevel[c]);
  }
  EXPECT_FALSE(allRise);
  EXPECT_EQ(pre.variCurveOn, 0.0f);
  EXPECT_EQ(pre.mxbFlag, 0);
}

// The correction figures put in front of the decision, and whether the curves are expected to stay
// on.
struct SwitchCase {
  const char *name;
  float strength;
  float lowSpread;
  float highSpread;
  float on;
};

class OrvDyefadeVariCurveSwitch : public ::testing::TestWithParam<SwitchCase> {};

// The curves go off when the correction is strong and the levels of either end are spread too far.
// A strength of 0.5 passes even with spreads of 9 and 20. At 0.6 a low spread of 4.6 or a high
// spread of 12.1 is enough, while 4.5 and 12.0 still pass at 0.9.
TEST_P(OrvDyefadeVariCurveSwitch, AStrongCorrectionWithSpreadLevelsSwitchesTheCurvesOff) {
  const SwitchCase &c = GetParam();
  DyefadeTestImage image = bentImage(120, 90, 22);
  OrvDyefadePreProcessor pre(image.record());
  ASSERT_EQ(pre.calculateAutoGo(), orvNoError);
  // These must be set between the two calls, because calculateAutoGo computes them and
  // calculateVariCurve reads them.
  pre.strength = c.strength;
  pre.lowSpread = c.lowSpread;
  pre.highSpread = c.highSpread;
  ASSERT_EQ(pre.calculateVariCurve(), orvNoError);
  EXPECT_EQ(pre.variCurveOn, c.on);
  EXPECT_EQ(pre.mxbFlag, c.on == 1.0f ? 1 : 0);
  // The fitted coefficients are stored either way.
  EXPECT_NEAR(curveAt(pre.curve[0], pre.hiLevel[0]), pre.hiLevel[0], 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Decisions, OrvDyefadeVariCurveSwitch,
                         ::testing::Values(SwitchCase{"weak", 0.5f, 9.0f, 20.0f, 1.0f},
                                           SwitchCase{"strongLow", 0.6f, 4.6f, 0.0f, 0.0f},
                                           SwitchCase{"strongHigh", 0.6f, 0.0f, 12.1f, 0.0f},
                                           SwitchCase{"strongClose", 0.9f, 4.5f, 12.0f, 1.0f}),
                         [](const ::testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.name); });

// Most pixels carry one reddish cast; a tenth are of random hues, which the
// hue weights favour, so that the weighted colour lies far from the plain
// one in every slice.
DyefadeTestImage castImage(bool withCast) {
  DyefadeTestRandom random(41);
  const std::int32_t width = 120;
  const std::int32_t height = 90;
  std::vector<std::int16_t> values(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    // Brightnesses from 60 to 190 with shifts of up to 50 stay between 10 and 240, so no sample is
    // clipped and the cast is the same at every brightness.
    const std::int32_t v = random.next(60, 190);
    const bool odd = random.next(0, 9) == 0;
    // Choosing the cast takes no random number, so the pictures with and without it have the same
    // brightnesses and the same odd pixels. Values in braces are evaluated from left to right,
    // which keeps the order of the draws fixed.
    const std::int32_t offsets[3] = {odd ? random.next(-50, 50) : (withCast ? 40 : 0), odd ? random.next(-50, 50) : 0,
                                     odd ? random.next(-50, 50) : (withCast ? -20 : 0)};
    for (std::int32_t b = 0; b < 3; ++b)
      values[i * 3 + b] = static_cast<std::int16_t>((v + offsets[b]) * 16);
  }
  return DyefadeTestImage(width, height, 12, [&](std::int32_t b, std::int32_t r, std::int32_t c) {
    return values[(static_cast<std::size_t>(r) * width + c) * 3 + b];
  });
}

TEST(OrvDyefadeVariCurve, AStrongColourCastSwitchesTheCurvesOff) {
  for (const bool withCast : {false, true}) {
    DyefadeTestImage image = castImage(withCast);
    OrvDyefadePreProcessor pre(image.record());
    // calculateAutoGo is left out, so the planes still hold the cast as it was built. The levels
    // it would have found are filled in by hand, since the curve fit needs them.
    for (std::int32_t c = 0; c < 3; ++c) {
      pre.loLevel[c] = 20.0f;
      pre.hiLevel[c] = 235.0f;
    }
    ASSERT_EQ(pre.calculateVariCurve(), orvNoError);
    // The picture without the cast is the control: it keeps its curves, so the cast alone is what
    // switches them off.
    EXPECT_EQ(pre.variCurveOn, withCast ? 0.0f : 1.0f) << withCast;
    EXPECT_EQ(pre.mxbFlag, withCast ? 0 : 1) << withCast;
  }
}

struct DegenerateCase {
  const char *name;
  std::int32_t width;
  std::int32_t height;
  bool flat;
};

class OrvDyefadeDegenerate : public ::testing::TestWithParam<DegenerateCase> {};

// Pictures with no range or with hardly any pixels must go through the whole run without an error.
// Afterwards the results must be finite, the working planes released and all samples valid 12-bit
// codes.
TEST_P(OrvDyefadeDegenerate, RunsCleanAndLeavesFiniteResults) {
  const DegenerateCase &c = GetParam();
  DyefadeTestImage image = c.flat ? DyefadeTestImage(c.width, c.height, 12,
                                                      [](std::int32_t b, std::int32_t, std::int32_t) {
                                                        // The bands are flat at 1000, 1300 and 1600, so each
                                                        // channel's black and white levels coincide and
                                                        // there is no range to divide by.
                                                        return static_cast<std::int16_t>(1000 + 300 * b);
                                                      })
                                  : neutralImage(c.width, c.height, 31);
  OrvDyefadePreProcessor pre(image.record());
  ASSERT_EQ(pre.getStatus(), orvNoError);
  EXPECT_EQ(pre.calculatePreProcessor(), orvNoError);
  OrvDyefadeResults results;
  ASSERT_EQ(pre.copyResults(results), orvNoError);
  EXPECT_TRUE(allFinite(results));
  EXPECT_TRUE(pre.analysisPlanes.empty());
  for (std::int16_t v : image.samples()) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 4095);
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, OrvDyefadeDegenerate,
                         ::testing::Values(DegenerateCase{"flat", 40, 30, true},
                                           DegenerateCase{"onePixel", 1, 1, false},
                                           DegenerateCase{"twoByTwo", 2, 2, false},
                                           DegenerateCase{"fiveByFour", 5, 4, false},
                                           DegenerateCase{"grey", 60, 40, false},
                                           DegenerateCase{"flatTiny", 3, 3, true}),
                         [](const ::testing::TestParamInfo<DegenerateCase> &info) {
                           return std::string(info.param.name);
                         });

TEST(OrvDyefadePreProcessor, AFlatPictureIsLeftUncorrectedWithTheCurvesOff) {
  DyefadeTestImage image(40, 30, 12, [](std::int32_t b, std::int32_t, std::int32_t) {
    return static_cast<std::int16_t>(1000 + 300 * b);
  });
  OrvDyefadePreProcessor pre(image.record());
  ASSERT_EQ(pre.calculatePreProcessor(), orvNoError);
  // Without a range the correction stays at gain 1 and offset 0, even though the three bands
  // differ. Blue's code 1600 is exactly 100 on the 8-bit scale and so comes back unchanged.
  EXPECT_EQ(pre.redGain, 1.0f);
  EXPECT_EQ(pre.blueOffset, 0.0f);
  EXPECT_EQ(pre.variCurveOn, 0.0f);
  EXPECT_EQ(pre.mxbFlag, 0);
  // The tables then only round the samples to the 8-bit scale and back.
  EXPECT_EQ(image.sample(2, 5, 5), 1600);
}

TEST(OrvDyefadePreProcessor, TheWholeRunRewritesAFadedPictureTowardsNeutral) {
  DyefadeTestImage image = fadedImage(80, 60, 13);
  const std::int32_t before = std::abs(image.sample(0, 10, 10) - image.sample(2, 10, 10));
  OrvDyefadePreProcessor pre(image.record());
  ASSERT_EQ(pre.calculatePreProcessor(), orvNoError);
  const std::int32_t after = std::abs(image.sample(0, 10, 10) - image.sample(2, 10, 10));
  // Red and blue of this picture differ by 0.4 v - 20, which is close to zero for brightnesses
  // near 50. The extra 2 codes keep the bound reachable if the pixel is one of those, and allow
  // for rounding.
  EXPECT_LT(after, before / 4 + 2);
}

// Channels that bend their own ways in the mid-tones meet at their black
// and white levels, so no linear map brings their mid-tones together: the
// rewrite does, through the fitted curves.
TEST(OrvDyefadePreProcessor, TheRewriteBendsTheMidTonesThroughTheFittedCurves) {
  // Averages how far green and blue lie from red, over the pixels whose red is between 80 and 180
  // on the 8-bit scale. The choice uses the picture's own red, so it is made anew after a rewrite.
  // At least one pixel has to fall in that range, since the sum is divided by their count.
  const auto midToneSpread = [](DyefadeTestImage &image) {
    double spread = 0;
    std::int32_t count = 0;
    for (std::int32_t r = 0; r < 90; ++r)
      for (std::int32_t c = 0; c < 120; ++c) {
        const std::int32_t red = image.sample(0, r, c);
        if (red < 80 * 16 || red > 180 * 16) continue;
        spread += std::abs(image.sample(1, r, c) - red) + std::abs(image.sample(2, r, c) - red);
        ++count;
      }
    return spread / count;
  };
  DyefadeTestImage image = bentImage(120, 90, 21);
  const double before = midToneSpread(image);
  OrvDyefadePreProcessor pre(image.record());
  ASSERT_EQ(pre.calculatePreProcessor(), orvNoError);
  ASSERT_EQ(pre.variCurveOn, 1.0f);
  const double after = midToneSpread(image);
  // The same levels without the curves leave the mid-tones as far apart.
  DyefadeTestImage straight = bentImage(120, 90, 21);
  // Runs the stages by hand on the same picture, made again from the same seed, as a control
  // without curves.
  OrvDyefadePreProcessor linear(straight.record());
  ASSERT_EQ(linear.calculateAutoGo(), orvNoError);
  ASSERT_EQ(linear.calculateVariCurve(), orvNoError);
  // The switch is cleared after calculateVariCurve, which would otherwise set it again, and before
  // the rewrite, which reads it.
  linear.variCurveOn = 0.0f;
  ASSERT_EQ(linear.applyAnalysisTooOriginalImage(), orvNoError);
  const double linearAfter = midToneSpread(straight);
  // The control must keep more than 0.6 of the spread. Without it, the drop to under a quarter
  // could be the work of the linear correction and not of the curves.
  EXPECT_GT(linearAfter, 0.6 * before);
  EXPECT_LT(after, 0.25 * before);
}

}  // namespace orv_dyefade_pre_processor_test
