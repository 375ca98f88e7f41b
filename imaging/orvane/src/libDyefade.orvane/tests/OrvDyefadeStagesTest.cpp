// The analysis stages after the pre-processor: the colour fit of the Mxb
// stage, the x-value prediction and the tone scale, with the Vora
// operations they stand on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DyefadeTestImage.h"
#include "OrvDyefadeMxb.h"
#include "OrvDyefadePredictX.h"
#include "OrvDyefadeTonescale.h"
#include "VoraImageData.h"
#include "orvNoError.h"

namespace orv_dyefade_stages_test {

// Random brightness with a colour cast of its own per channel.
DyefadeTestImage castImage(std::int32_t width, std::int32_t height, std::int32_t bits, std::uint32_t seed) {
  DyefadeTestRandom random(seed);
  const std::int32_t top = bits == 8 ? 230 : 3700;
  std::vector<std::int32_t> values(static_cast<std::size_t>(width) * height);
  for (auto &v : values) v = random.next(top / 10, top);
  return DyefadeTestImage(width, height, bits, [&](std::int32_t b, std::int32_t r, std::int32_t c) {
    const std::int32_t v = values[static_cast<std::size_t>(r) * width + c];
    const double channel = b == 0 ? v : b == 1 ? 0.8 * v + top / 20 : 0.7 * v + top / 40;
    return static_cast<std::int16_t>(channel);
  });
}

DyefadeTestImage flatImage(std::int32_t width, std::int32_t height, std::int16_t value) {
  return DyefadeTestImage(width, height, 12, [&](std::int32_t, std::int32_t, std::int32_t) { return value; });
}


}  // namespace orv_dyefade_stages_test

using namespace orv_dyefade_stages_test;

TEST(VoraImageFit, WidensAnEmptyMaskToTheMinimumShare) {
  // Every pixel far from the typical colour: a random colour each, with
  // one neutral value, so the threshold of half the neutral spread is 0.
  DyefadeTestRandom random(11);
  DyefadeTestImage image(40, 40, 12, [&](std::int32_t b, std::int32_t, std::int32_t) {
    return static_cast<std::int16_t>(b == 2 ? 0 : random.next(200, 3000));
  });
  for (std::int32_t r = 0; r < 40; ++r)
    for (std::int32_t c = 0; c < 40; ++c) image.at(2, r, c) = static_cast<std::int16_t>(3000 - image.at(0, r, c) - image.at(1, r, c) + 900);
  VoraImageData<float> vora(image.record(), false);
  ASSERT_TRUE(vora.readFrom(image.record()));
  vora.saturationMask(0.1f);
  EXPECT_EQ(vora.maskThreshold, 0.0f);
  EXPECT_EQ(vora.maskFraction, 0.0f);
  std::int32_t inside = 0;
  for (std::uint8_t m : vora.getMask()) inside += m;
  // About a tenth; a few pixels are left out as too dark or clipped.
  EXPECT_NEAR(inside / 1600.0, 0.1, 0.02);
}

// Mostly greys of a narrow range and a strip of one strong colour: the
// rare hue weighs most in the typical colour, so the greys, all at one
// distance from it, lie outside half the neutral spread. The widened
// threshold is interpolated inside the whole-number distance at which the
// minimum share is reached, as if its pixels were spread evenly over it:
// it stops below the greys' common distance, and the strip lies further.
// With nothing under the mask the fit leaves every channel as it is.
TEST(VoraImageFit, AWidenedThresholdIsInterpolatedInsideItsWholeDistance) {
  DyefadeTestImage image(40, 40, 12, [](std::int32_t b, std::int32_t r, std::int32_t c) {
    const std::int32_t grey = 1000 + c;
    if (r >= 2) return static_cast<std::int16_t>(grey);
    return static_cast<std::int16_t>(b == 0 ? grey + 400 : b == 1 ? grey : grey - 400);
  });
  VoraImageData<float> vora(image.record(), false);
  ASSERT_TRUE(vora.readFrom(image.record()));
  vora.saturationMask(0.1f);
  ASSERT_LE(vora.maskFraction, 0.1f);  // the widening runs
  std::int32_t inside = 0;
  for (std::uint8_t m : vora.getMask()) inside += m;
  EXPECT_EQ(inside, 0);
  vora.accumulateMaskedMoments();
  vora.fitChannelLines();
  for (std::int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(vora.getGain(k), 1.0f) << k;
    EXPECT_EQ(vora.getOffset(k), 0.0f) << k;
  }
  EXPECT_EQ(vora.percentCorrection, 1.0f);
}

TEST(VoraImageFit, ANeutralImageGivesAFiniteFitWithoutCorrection) {
  DyefadeTestRandom random(3);
  DyefadeTestImage image(30, 30, 12, [&](std::int32_t b, std::int32_t r, std::int32_t c) {
    return static_cast<std::int16_t>(300 + 100 * ((r * 30 + c) % 30) + 0 * b);
  });
  VoraImageData<float> vora(image.record(), false);
  ASSERT_TRUE(vora.readFrom(image.record()));
  vora.saturationMask(0.1f);
  vora.accumulateMaskedMoments();
  vora.fitChannelLines();
  for (std::int32_t k = 0; k < 3; ++k) {
    EXPECT_TRUE(std::isfinite(vora.getGain(k)));
    EXPECT_NEAR(vora.getGain(k), 1.0f, 0.02f);
    EXPECT_NEAR(vora.getOffset(k), 0.0f, 20.0f);
  }
  EXPECT_TRUE(std::isfinite(vora.goodnessOfFit));
  EXPECT_TRUE(std::isfinite(vora.goodnessRatio));
}

TEST(OrvDyefadeMxb, ReportsTheThresholdInEightBitUnitsAndNeutralisesTheCast) {
  for (const std::int32_t bits : {8, 12}) {
    SCOPED_TRACE(bits);
    DyefadeTestImage image = castImage(120, 80, bits, 5);
    OrvDyefadeParams params;
    OrvDyefadeMxb mxb(image.record(), params);
    ASSERT_EQ(mxb.performAnalysis(), orvNoError);

    DyefadeTestImage again = castImage(120, 80, bits, 5);
    VoraImageData<short> whole(again.record(), false);
    whole.readFrom(again.record());
    const auto border = whole.cropBorder(0.025f);
    auto f = border->subsample(1);
    auto s = f->cropCentredSquare();
    f->computeMeans();
    s->computeMeans();
    auto &a = (f->channelMean[0] > s->channelMean[0] || f->channelMean[1] > s->channelMean[1] ||
               f->channelMean[2] > s->channelMean[2])
                  ? *f
                  : *s;
    a.saturationMask(params.MinCheck);
    EXPECT_FLOAT_EQ(static_cast<float>(mxb.saturationMask), bits == 8 ? a.maskThreshold : a.maskThreshold / 16);

    OrvDyefadeResults results;
    mxb.copyResults(results);
    EXPECT_EQ(results.percentageCorrection, 1.0f);
    // Green and blue were darkened against red: their gains rise above red's.
    EXPECT_GT(results.greenSlope, results.redSlope);
    EXPECT_GT(results.blueSlope, results.greenSlope);
    // The rewritten image is nearer neutral than before.
    double before = 0, after = 0;
    DyefadeTestImage original = castImage(120, 80, bits, 5);
    for (std::int32_t r = 10; r < 70; ++r)
      for (std::int32_t c = 10; c < 110; ++c) {
        before += std::abs(original.at(0, r, c) - original.at(2, r, c));
        after += std::abs(image.at(0, r, c) - image.at(2, r, c));
      }
    EXPECT_LT(after, 0.5 * before);
  }
}

// However far the fit moves a channel, its lines are applied: a cast of
// 0.8 and 0.7 on green and blue comes back with their gains well above 5 %
// over red's.
TEST(OrvDyefadeMxb, AFitThatMovesAChannelFarIsApplied) {
  for (const std::int32_t bits : {8, 12}) {
    SCOPED_TRACE(bits);
    DyefadeTestImage image = castImage(120, 80, bits, 5);
    OrvDyefadeParams params;
    OrvDyefadeMxb mxb(image.record(), params);
    ASSERT_EQ(mxb.performAnalysis(), orvNoError);
    OrvDyefadeResults results;
    mxb.copyResults(results);
    EXPECT_GT(results.greenSlope / results.redSlope, 1.05f);
    EXPECT_GT(results.blueSlope / results.redSlope, 1.1f);
    EXPECT_NE(image.samples(), castImage(120, 80, bits, 5).samples());
  }
}

TEST(OrvDyefadePredictX, KeepsTheFirstEstimateInRangeAndStaysFinite) {
  struct Case {
    const char *name;
    DyefadeTestImage image;
  } cases[] = {{"cast", castImage(60, 40, 12, 9)},
               {"grey", flatImage(60, 40, 2000)},
               {"black", flatImage(60, 40, 0)},
               {"tiny", castImage(2, 2, 12, 4)}};
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    OrvDyefadeResults results;
    results.saturationMask = 3.0f;
    results.gof = 0.5f;
    results.gofRatio = 2.0f;
    results.percentageCorrection = 1.0f;
    OrvDyefadePredictX predict(c.image.record(), results);
    ASSERT_EQ(predict.calculateXvalue(), orvNoError);
    EXPECT_GE(predict.baseX, OrvDyefadePredictX::kLowestBaseX);
    EXPECT_LE(predict.baseX, OrvDyefadePredictX::kHighestBaseX);
    EXPECT_GE(predict.differenceWeight, 0.0f);
    EXPECT_LE(predict.differenceWeight, 1.0f);
    EXPECT_TRUE(std::isfinite(predict.xValue));
  }
}

TEST(OrvDyefadePredictX, MovesWithTheFitRatioAndFallsBackWithoutFit) {
  DyefadeTestImage image = castImage(60, 40, 12, 9);
  OrvDyefadeResults results;
  results.saturationMask = 3.0f;
  results.gof = 0.5f;
  results.gofRatio = 2.0f;
  results.percentageCorrection = 1.0f;
  OrvDyefadePredictX first(image.record(), results);
  first.calculateXvalue();
  results.gofRatio = 3.0f;
  OrvDyefadePredictX second(image.record(), results);
  second.calculateXvalue();
  EXPECT_NEAR(second.xValue - first.xValue, -0.002482f, 1e-6f);

  OrvDyefadeResults noFit;
  OrvDyefadePredictX third(image.record(), noFit);
  ASSERT_EQ(third.calculateXvalue(), orvNoError);
  EXPECT_EQ(third.xValue, third.baseX);
  OrvDyefadeResults copied;
  third.copyResults(copied);
  EXPECT_EQ(copied.matrixCoeff, third.xValue);
  EXPECT_EQ(copied.rawMatrixCoeff, third.xValue);
}

TEST(OrvDyefadeTonescale, AdjustsTheMatrixCoefficient) {
  struct Case {
    float predicted, adjustment, upperClip, mxb, expected;
  } cases[] = {{0.05f, 1.0f, 1.0f, 1.0f, 0.15f},     {0.5f, -1.0f, 1.0f, 1.0f, 0.0f},
               {0.2f, -10.0f, 1.0f, 1.0f, -0.33333334f}, {1.5f, 0.0f, 1.0f, 1.0f, 1.0f},
               {-0.3f, 1.0f, 1.0f, 1.0f, 0.1f},     {0.3f, 0.5f, 0.4f, 0.0f, 0.05f},
               {0.3f, 0.0f, 0.4f, 0.0f, 0.0f}};
  DyefadeTestImage image = flatImage(4, 4, 100);
  for (const Case &c : cases) {
    OrvDyefadeParams params;
    params.XIncrementalValue = c.adjustment;
    params.UpperClipXvalue = c.upperClip;
    OrvDyefadeResults results;
    results.matrixCoeff = c.predicted;
    results.mxbModifierValue = c.mxb;
    OrvDyefadeTonescale tone(image.record(), params, results);
    tone.adjustMatrixCoeff();
    EXPECT_FLOAT_EQ(tone.matrixCoeff, c.expected) << c.predicted << " " << c.adjustment;
  }
}

TEST(OrvDyefadeTonescale, MeasuresTheCentreAndGivesFiniteValues) {
  struct Case {
    const char *name;
    DyefadeTestImage image;
  } cases[] = {{"cast", castImage(60, 100, 12, 2)}, {"flat", flatImage(60, 100, 1500)},
               {"black", flatImage(60, 100, 0)},    {"white", flatImage(60, 100, 4095)},
               {"tiny", castImage(3, 3, 12, 1)}};
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    OrvDyefadeParams params;
    OrvDyefadeResults results;
    OrvDyefadeTonescale tone(c.image.record(), params, results);
    ASSERT_EQ(tone.performAnalysis(), orvNoError);
    EXPECT_TRUE(std::isfinite(tone.neutralGamma));
    EXPECT_TRUE(std::isfinite(tone.neutralGain));
    EXPECT_TRUE(std::isfinite(tone.neutralOffset));
    tone.copyResults(results);
    EXPECT_TRUE(dyefadeResultsFinite(results));
    EXPECT_EQ(results.minLowEndRGBMean, results.neutralOffset);
    EXPECT_EQ(results.gamma, params.GammaScale);
    EXPECT_EQ(results.scale, params.BrightnessScale);
  }
}

TEST(VoraImageTone, GammaOfOneBecomesPointNineAndTheGainTakesTheWhiteCalibration) {
  // A picture whose detailed areas average exactly the aim: the gamma is 1.
  DyefadeTestImage image(20, 20, 12, [](std::int32_t, std::int32_t r, std::int32_t c) {
    return static_cast<std::int16_t>((r + c) % 2 == 0 ? 0 : 4095);
  });
  VoraImageData<float> vora(image.record(), 20, 20, true);
  vora.readFrom(image.record());
  for (std::int32_t k = 0; k < 3; ++k)
    for (std::int32_t i = 0; i < 400; ++i) vora.plane(k)[i] = vora.plane(k)[i] / 4095.0f;
  VoraFilter filter(3, 3);
  filter.at(1, 1) = 1.0f;
  vora.toneGain = 2.0f;
  // Detail mask: all pixels; Lm = 0.5; aim 0.5 gives the target 0.5.
  vora.toneScale(filter, 0.5f, 0.5f, 1.5f, 1.0f, 0.8f);
  EXPECT_FLOAT_EQ(vora.toneGamma, 0.9f);
  EXPECT_FLOAT_EQ(vora.toneGain, 2.0f * 1.5f * 0.8f);
}

TEST(VoraImageTone, AnEmptyDetailMaskLeavesTheGammaAtOne) {
  DyefadeTestImage image = flatImage(10, 10, 1000);
  VoraImageData<float> vora(image.record(), 10, 10, true);
  vora.readFrom(image.record());
  VoraFilter filter(3, 3);
  vora.toneGain = 2.0f;
  vora.toneScale(filter, 0.5f, 0.4f, 1.0f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(vora.toneGamma, 0.9f);
}

TEST(VoraImageTone, ConvolvesTheInteriorAndKeepsOrZeroesTheBorder) {
  DyefadeTestImage image = flatImage(4, 3, 0);
  VoraImageData<float> vora(image.record(), 3, 4, false);
  VoraFilter filter(3, 3);
  filter.at(0, 0) = 1.0f;
  filter.at(2, 2) = 2.0f;
  std::vector<float> values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<float> kept = values;
  vora.convolve(values, filter, true);
  EXPECT_EQ(values, (std::vector<float>{0, 0, 0, 0, 0, 1 + 2 * 11, 2 + 2 * 12, 0, 0, 0, 0, 0}));
  vora.convolve(kept, filter, false);
  EXPECT_EQ(kept, (std::vector<float>{1, 2, 3, 4, 5, 23, 26, 8, 9, 10, 11, 12}));
}
