// The CNA analysis: smoothing widths, the spread fit, the tone scale of
// textured and flat frames, the luminance shifts and the saturation test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "CnaFrames.h"
#include "OrvCnaCapabilityImpl.h"
#include "cnaFitSigmas.h"
#include "cnaSmoothHistogram.h"
#include "orvNoError.h"

namespace orv_cna_analysis_test {

using namespace cna_testing;

class CnaAnalysis : public ::testing::Test {
 protected:
  // Runs the analysis of `frame` with `params`; false when the record is
  // refused or the arrays cannot be had.
  void analyse(CnaFrame &frame, const OrvCnaParams &params = OrvCnaParams::cleared()) {
    impl = std::make_unique<OrvCnaCapabilityImpl>(params);
    ASSERT_EQ(impl->getError(), orvNoError);
    OrvErrorPtr error;
    impl->allocateMemory(error, frame.width, frame.height);
    ASSERT_EQ(error, orvNoError);
    const OrvImageData image = frame.record();
    error = OrvError::create(1, "test", "not run", "test", 0);
    impl->runAnalysis(error, image);
    ASSERT_EQ(error, orvNoError);
  }
  const OrvCnaResults &results() const { return impl->results; }
  bool identity() const {
    for (std::int32_t i = 0; i < impl->params.histSize; ++i)
      if (results().ToneScaleLut[i] != i) return false;
    return true;
  }

  std::unique_ptr<OrvCnaCapabilityImpl> impl;
};

TEST(CnaSmoothing, DefaultSigmasUse81And17And33Taps) {
  const OrvCnaParams p = OrvCnaParams::cleared();
  EXPECT_EQ(2 * cnaHalfWidth(p, p.laplacianHistSmoothingSigma) + 1, 81);
  EXPECT_EQ(2 * cnaHalfWidth(p, p.coarseHistSmoothingSigma) + 1, 17);
  EXPECT_EQ(2 * cnaHalfWidth(p, p.toneScaleSmoothingSigma) + 1, 33);
}

TEST(CnaSmoothing, AnImpulseSpreadsIntoTheGaussianAndPaddingRepeatsTheEnds) {
  const OrvCnaParams p = OrvCnaParams::cleared();
  OrvCnaResults r = OrvCnaResults::fresh();
  std::vector<float> padded(400), taps(100), values(101, 0.0f);
  r.smoothBuffer = padded.data(), r.kernel = taps.data();
  values[50] = 1.0f;
  cnaSmoothHistogram(p, r, values.data(), 101, 2.0f, values.data());
  float sum = 0.0f;
  for (std::int32_t i = 0; i < 101; ++i) sum += values[i];
  EXPECT_NEAR(sum, 1.0f, 1e-4f);
  EXPECT_NEAR(values[50], 0.19947114f, 1e-6f);
  EXPECT_FLOAT_EQ(values[48], values[52]);
  EXPECT_EQ(values[41], 0.0f) << "beyond the 8 taps of each side";
  // A constant stays (almost) constant to the ends: the padding repeats them.
  std::vector<float> flat(30, 5.0f);
  cnaSmoothHistogram(p, r, flat.data(), 30, 2.0f, flat.data());
  EXPECT_NEAR(flat.front(), flat[15], 1e-5f);
}

TEST(CnaFit, DarkOutSigmaIsTheGainBoundedByTheMeanSigma) {
  OrvCnaParams p = OrvCnaParams::cleared();
  p.darkMeanSigma = 243.75f;
  OrvCnaResults r = OrvCnaResults::fresh();
  std::vector<float> padded(4000), taps(2000), fit(4000);
  r.smoothBuffer = padded.data(), r.kernel = taps.data(), r.fitBuffer = fit.data();
  // Two equal spikes 10 buckets either side of bucket 30: spread 10 (the
  // moments are single-precision sums, so near 10).
  std::vector<std::int32_t> coarse(500, 0), fitted(500);
  coarse[20] = coarse[40] = 1000;
  float in = 0, out = 0;
  cnaFitSigmas(p, r, coarse.data(), 500, 30, p.darkMeanSigma / 10.0f, p.darkMaxContrastGain, in, out,
               fitted.data());
  EXPECT_NEAR(in, 10.0f, 1e-3f);
  EXPECT_FLOAT_EQ(out, in * (4.0f / 3.0f));
  EXPECT_NEAR(out, 13.333f, 1e-2f);
  // A spread past mean / gain takes the mean sigma itself.
  coarse[20] = coarse[40] = 0, coarse[0] = coarse[60] = 1000;
  cnaFitSigmas(p, r, coarse.data(), 500, 30, 24.375f, p.darkMaxContrastGain, in, out, fitted.data());
  EXPECT_NEAR(in, 30.0f, 1e-3f);
  EXPECT_EQ(out, 24.375f);
}

TEST_F(CnaAnalysis, FlatFrameGivesTheIdentity) {
  CnaFrame frame = flatFrame(40, 30);
  analyse(frame);
  EXPECT_TRUE(identity());
  EXPECT_GT(results().ToneScaleLut[4999], 4095) << "entries above 4095 keep their own value";
  EXPECT_EQ(results().threshold, 4) << "the last threshold tried before it fell below 4";
  EXPECT_EQ(results().nEdgePixels, 0);
  EXPECT_EQ(results().nPixels, 1200);
  EXPECT_EQ(results().darkInSigma, -1.0f) << "left as the allocation set it";
  EXPECT_EQ(results().elmoPercent, -1.0f);
}

TEST_F(CnaAnalysis, NoEdgesAskedForAndNoneFoundGivesTheIdentity) {
  OrvCnaParams p = OrvCnaParams::cleared();
  p.minLapPixelRatio = 0.0f;
  CnaFrame frame = flatFrame(20, 20);
  analyse(frame, p);
  EXPECT_TRUE(identity());
  EXPECT_EQ(results().nEdgePixels, 0);
}

TEST_F(CnaAnalysis, TexturedFrameKeepsThePivotAndRisesMonotonically) {
  CnaFrame frame = texturedFrame(96, 64);
  analyse(frame);
  const OrvCnaResults &r = results();
  EXPECT_GT(r.nEdgePixels, (94 * 62) / 10 - 1);
  EXPECT_GE(r.threshold, 4);
  EXPECT_GT(r.darkInSigma, 0.0f);
  EXPECT_GT(r.lightOutSigma, 0.0f);
  EXPECT_EQ(r.ToneScaleLut[1550], 1550);
  for (std::int32_t i = 1; i < 5000; ++i) {
    ASSERT_GE(r.ToneScaleLut[i], r.ToneScaleLut[i - 1]) << i;
    ASSERT_LE(r.ToneScaleLut[i], 4095) << i;
  }
  EXPECT_FALSE(identity());
  std::int64_t interior = 0;
  for (std::int32_t i = 0; i < 5000; ++i) interior += r.LuminanceHist[i];
  EXPECT_EQ(interior, 94 * 62);
}

TEST_F(CnaAnalysis, PivotShareAboveTheMaximumMovesThePivotBinButKeepsThePivot) {
  OrvCnaParams p = OrvCnaParams::cleared();
  p.pivot = 2600;  // nearly every edge of the frame lies below
  CnaFrame frame = texturedFrame(96, 64);
  analyse(frame, p);
  EXPECT_EQ(results().ToneScaleLut[2600], 2600);
}

TEST_F(CnaAnalysis, TheShiftSumEntersTheLuminance) {
  struct Case {
    std::int16_t red, green, blue;
    std::int16_t sample;
    std::int16_t luminance;
  } cases[] = {
      {0, 0, 0, 5000, 5000},      // no shift: no clamp
      {30, -30, 0, 5000, 5000},   // the sum is 0: no clamp either
      {3, 0, 0, 5000, 4095},      // a shift: clamped
      {0, 0, 6, 1000, 1002},      // (3000 + 1 + 6) / 3
      {0, -6000, 0, 1000, 0},     // clamped below
  };
  for (const Case &c : cases) {
    OrvCnaParams p = OrvCnaParams::cleared();
    p.redShift = c.red, p.greenShift = c.green, p.blueShift = c.blue;
    CnaFrame frame = flatFrame(5, 4, c.sample);
    analyse(frame, p);
    EXPECT_EQ(results().lumImage[7], c.luminance) << c.red << " " << c.green << " " << c.blue;
  }
}

TEST_F(CnaAnalysis, LuminanceOutsideTheHistogramIsCountedAtItsEnd) {
  CnaFrame frame = flatFrame(6, 5, 6000);
  frame.samples[3 * 7] = frame.samples[3 * 7 + 1] = frame.samples[3 * 7 + 2] = -200;
  analyse(frame);
  EXPECT_EQ(results().LuminanceHist[4999], 11);
  EXPECT_EQ(results().LuminanceHist[0], 1);
}

TEST_F(CnaAnalysis, FramesWithoutAnInteriorGiveTheIdentity) {
  for (const auto &[w, h] : {std::pair{2, 10}, std::pair{10, 2}, std::pair{1, 1}}) {
    CnaFrame frame = texturedFrame(w, h);
    analyse(frame);
    EXPECT_TRUE(identity()) << w << "x" << h;
  }
}

TEST_F(CnaAnalysis, SaturationTestCountsDarkColourfulPixels) {
  CnaFrame grey = texturedFrame(96, 64);
  analyse(grey);
  // No pixel above the channel limits: nothing counts whenever the test runs.
  if (results().lightInSigma > results().lightOutSigma) {
    EXPECT_EQ(results().elmoPercent, 0.0f);
  } else {
    EXPECT_EQ(results().elmoPercent, -1.0f);
  }
  EXPECT_FALSE(results().bElmoOccured);

  OrvCnaParams p = OrvCnaParams::cleared();
  p.lightMeanSigma = 1.0f;  // a narrow light target: the test runs
  CnaFrame colour = texturedFrame(96, 64, true);
  analyse(colour, p);
  ASSERT_GT(results().lightInSigma, results().lightOutSigma);
  EXPECT_NEAR(results().elmoPercent, 50.0f, 1.0f);
  EXPECT_TRUE(results().bElmoOccured);
}

TEST_F(CnaAnalysis, ATinyChangeInTheShareBelowThePivotMovesTheToneScaleLittle) {
  // A frame whose tones lie above the pivot but for a few dark columns, as
  // an over-exposed frame's do: five columns put 1.8 % of its edges at or
  // below the pivot, six 2.2 %. A least share of 0.02 moves the pivot bin
  // of the first up to where 2 % of the edges are reached, past the empty
  // bins above the pivot, and its light tones come out some 70 code values
  // above the second's (0.05 of a print); without a least share both turn
  // about the pivot itself.
  const auto light_tones = [&](std::int32_t dark_columns, float least_share) {
    CnaFrame frame = overExposedFrame(192, 128, dark_columns);
    OrvCnaParams p = OrvCnaParams::cleared();
    p.minLapPixelRatio = 0.3f;
    p.minPivotPercentile = least_share;
    analyse(frame, p);
    double below = 0.0, edges = 0.0;
    for (std::int32_t i = 0; i < p.histSize; ++i) {
      edges += results().EdgeHist[i];
      if (i <= p.pivot) below += results().EdgeHist[i];
    }
    EXPECT_EQ(below / edges < 0.02, dark_columns == 5) << dark_columns;
    return results().ToneScaleLut[2100];
  };
  EXPECT_GT(light_tones(5, 0.02f) - light_tones(6, 0.02f), 50);
  EXPECT_LT(std::abs(light_tones(5, 0.0f) - light_tones(6, 0.0f)), 15);
}

TEST(OrvCnaCapabilityImpl, InvalidRecordIsTheStatus) {
  OrvCnaParams record = OrvCnaParams::cleared();
  record.blend = 0.05f;
  const OrvCnaCapabilityImpl impl(record);
  ASSERT_NE(impl.getError(), orvNoError);
  EXPECT_EQ(impl.getError()->getCode(), 105u);
  EXPECT_NE(std::string(impl.getError()->what()).find("Bad field(#8) in OrvCnaParams structure!"), std::string::npos);
}

}  // namespace orv_cna_analysis_test
