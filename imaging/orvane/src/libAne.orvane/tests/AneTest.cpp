// The noise estimator: its two filters against plain restatements of their
// rules, the robust sigma and the filter correction on hand-worked cases,
// sigmas of flat patches with noise of a known sigma, bins without
// samples, the colour-correlation mask, scaling, the table handed out, the
// print forms and the errors of bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Ane.h"
#include "AneTestImages.h"
#include "IemError.h"
#include "aneFilterCorrection.h"
#include "aneRobustSigma.h"
#include "aneSampleAndResidual.h"

namespace ane_test {

using ane_test_images::noisyFlat;
using ane_test_images::randomImage;

// The sample and residual of one grid point, as the rules state them.
struct Point {
  int sample, residual;
};

Point pincubAt(const IemTPlane<short> &p, int y, int x, bool useAvg) {
  const auto at = [&](int dy, int dx) { return static_cast<int>(p.getRow(y + dy)[x + dx]); };
  const int lines[4][4][2] = {{{0, -1}, {0, 1}, {0, -2}, {0, 2}},
                              {{-1, 0}, {1, 0}, {-2, 0}, {2, 0}},
                              {{-1, -1}, {1, 1}, {-2, -2}, {2, 2}},
                              {{-1, 1}, {1, -1}, {-2, 2}, {2, -2}}};
  int winner = 0, best = 65535, sum = at(0, 0);
  for (const auto &line : lines) {
    const int prediction = 4 * (at(line[0][0], line[0][1]) + at(line[1][0], line[1][1])) -
                           (at(line[2][0], line[2][1]) + at(line[3][0], line[3][1]));
    if (std::abs(6 * at(0, 0) - prediction) < best) {
      best = std::abs(6 * at(0, 0) - prediction);
      winner = prediction;
    }
    for (const auto &offset : line) sum += at(offset[0], offset[1]);
  }
  const int residual = static_cast<int>(std::floor((winner * 1365.0 + 4096.0) / 8192.0)) - at(0, 0);
  return {useAvg ? sum / 17 : at(0, 0), residual};
}

Point laplacianAt(const IemTPlane<short> &p, int y, int x, bool useAvg, int half) {
  int sum = 0;
  for (int dy = -half; dy <= half; ++dy)
    for (int dx = -half; dx <= half; ++dx) sum += p.getRow(y + dy)[x + dx];
  const int mean = sum / ((2 * half + 1) * (2 * half + 1));
  return {useAvg ? mean : p.getRow(y)[x], mean - p.getRow(y)[x]};
}

AneParams quiet() {
  AneParams params;
  params.useMasking = false;
  return params;
}

// The 3 x 3 box without the masking pass.
AneParams box3() {
  AneParams params = quiet();
  params.filterMode = 1;
  params.filterSize = 3;
  return params;
}

// One pair sampled from the image with the settings' filter and grid.
void sampled(const IemTImage<short> &image, const AneParams &params, Ane::Images &samples, Ane::Images &residuals) {
  IemTImage<short> x, r;
  aneSampleAndResidual(image, params.rowSampling, params.colSampling, x, r, params.filterMode, params.useAvg,
                       params.filterSize);
  samples.push_back(x);
  residuals.push_back(r);
}

// The estimate of one image under the settings.
void estimateOne(Ane &ane, const AneParams &params, const IemTImage<short> &image) {
  ane.configure(params);
  Ane::Images samples, residuals;
  sampled(image, params, samples, residuals);
  ane.estimateNoise(samples, residuals);
}

std::vector<double> sigmasOf(const Ane &ane, std::int32_t band) {
  std::vector<double> sigmas;
  const IemLinearArray &array = ane.getResults().table[static_cast<std::size_t>(1 + band)];
  for (std::int32_t k = 0; k < array.getSize(); ++k) sigmas.push_back(array.get(k));
  return sigmas;
}

std::string userText(const IemError &error) { return error.message; }

}  // namespace ane_test

using namespace ane_test;

TEST(AneFilters, EveryGridPointAsTheRulesSay) {
  struct Case {
    std::int32_t mode, size, rowStep, colStep;
    bool useAvg;
  };
  const Case cases[] = {{0, 5, 1, 1, false}, {0, 5, 2, 3, true}, {0, 5, 3, 1, false}, {1, 3, 1, 1, false},
                        {1, 3, 2, 2, true},  {1, 5, 1, 2, true}, {1, 5, 3, 3, false}, {1, 7, 1, 1, false}};
  // Signed samples exercise truncation toward zero and the arithmetic shift.
  const IemTImage<short> image = randomImage(3, 23, 19, -300, 4095, 7);
  for (const Case &c : cases) {
    IemTImage<short> x, r;
    aneSampleAndResidual(image, c.rowStep, c.colStep, x, r, c.mode, c.useAvg, c.size);
    const bool small = c.mode == 1 && c.size == 3;
    const int border = small ? 1 : 2, y0 = small ? 1 : 1 + c.rowStep, x0 = small ? 1 : 1 + c.colStep;
    const int rows = (23 - 1 - border - y0) / c.rowStep + 1, cols = (19 - 1 - border - x0) / c.colStep + 1;
    ASSERT_EQ(x.getRows(), rows) << c.mode << " " << c.size;
    ASSERT_EQ(x.getCols(), cols);
    ASSERT_EQ(r.getRows(), rows);
    for (int b = 0; b < 3; ++b)
      for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
          const int y = y0 + i * c.rowStep, xx = x0 + j * c.colStep;
          const Point want = c.mode == 0 ? pincubAt(image.getTPlane(b), y, xx, c.useAvg)
                                         : laplacianAt(image.getTPlane(b), y, xx, c.useAvg, small ? 1 : 2);
          ASSERT_EQ(x.getTPlane(b).getRow(i)[j], want.sample) << c.mode << " " << b << " " << i << " " << j;
          ASSERT_EQ(r.getTPlane(b).getRow(i)[j], want.residual) << c.mode << " " << b << " " << i << " " << j;
        }
  }
}

TEST(AneFilters, PincubMeanTruncatesTowardZero) {
  // One grid point; its 17 pixels sum to -16, which truncates to 0 (not -1).
  IemTImage<short> image(3, 5, 5);
  for (int b = 0; b < 3; ++b)
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) image.getTPlane(b).getRow(y)[x] = static_cast<short>(x == 2 && y == 2 ? 0 : -1);
  IemTImage<short> samples, residuals;
  aneSampleAndResidual(image, 1, 1, samples, residuals, 0, true, 5);
  ASSERT_EQ(samples.getRows(), 1);
  EXPECT_EQ(samples.getTPlane(0).getRow(0)[0], 0);
}

TEST(AneFilters, BadImagesAndStepsAreRefused) {
  struct Case {
    IemTImage<short> image;
    std::int32_t rowStep, colStep, mode;
    const char *text;
  };
  const Case cases[] = {
      {randomImage(3, 4, 40, 0, 100, 1), 1, 1, 0, "An image of 4 x 40 is too small to sample."},
      {randomImage(3, 40, 2, 0, 100, 1), 1, 1, 1, "An image of 40 x 2 is too small to sample."},
      {randomImage(3, 40, 40, 0, 100, 1), 0, 1, 0, "rowStep and colStep must be at least 1."},
      {randomImage(3, 40, 40, 0, 100, 1), 1, 0, 1, "rowStep and colStep must be at least 1."},
      {randomImage(1, 40, 40, 0, 100, 1), 1, 1, 0, "Attempt to access plane 1 in a 1-plane image"},
      {IemTImage<short>(), 1, 1, 0, "The image is empty."},
  };
  for (const Case &c : cases) {
    IemTImage<short> x, r;
    try {
      aneSampleAndResidual(c.image, c.rowStep, c.colStep, x, r, c.mode, false, 3);
      ADD_FAILURE() << c.text;
    } catch (const IemError &error) {
      EXPECT_EQ(userText(error), c.text);
    }
  }
}

TEST(AneRobustSigma, HandWorkedHistograms) {
  struct Case {
    std::vector<std::int64_t> counts;
    double alpha, sigma;
  };
  const double root2 = std::sqrt(2.0);
  const Case cases[] = {
      // Everything at residual 0.
      {{0, 0, 0, 40, 0, 0, 0}, 5.0, 0.0},
      // Each side stops at its second empty bin: the 7s are not taken.
      {{7, 0, 5, 0, 10, 0, 5, 0, 7}, 5.0, root2},
      // A clip of 0.5 sigma keeps no side bin.
      {{0, 3, 4, 3, 0}, 0.5, 0.0},
      // Balanced: both sides at sqrt(2 / 4).
      {{0, 0, 2, 4, 2, 0, 0}, 5.0, std::sqrt(0.5)},
      // Leaning right (t = 8/6): vR = sqrt(16/5), F = (vR - t) / 2vR, vL = 0.
      {{0, 0, 0, 2, 0, 4, 0}, 5.0, 0.2277605243332492},
      // Leaning left mirrors it.
      {{0, 4, 0, 2, 0, 0, 0}, 5.0, 0.2277605243332492},
  };
  for (const Case &c : cases)
    EXPECT_NEAR(aneRobustSigma(c.counts.data(), static_cast<std::int32_t>(c.counts.size()), c.alpha), c.sigma, 1e-12)
        << c.counts.size() << " " << c.alpha;
}

TEST(AneRobustSigma, ClipsAnOutlierTail) {
  // A spread of sigma 1 with a far bin (distance 6) inside the first pass:
  // clipped at 2 sigma the far bin no longer counts.
  std::vector<std::int64_t> counts(21, 0);
  counts[10] = 40;
  counts[9] = counts[11] = 24;
  counts[8] = counts[12] = 6;
  counts[16] = 1;
  counts[13] = counts[14] = counts[15] = 1;
  const double wide = aneRobustSigma(counts.data(), 21, 100.0), clipped = aneRobustSigma(counts.data(), 21, 1.5);
  EXPECT_GT(wide, clipped);
}

TEST(AneFilterCorrection, TableAndEnds) {
  struct Case {
    double sigma, d, expected;
  };
  const Case cases[] = {
      {0.681, 0.0, 1.0},                                   // d <= 0 is 1000
      {0.681, -3.0, 1.0},
      {0.681, 10.0, (0.681 - 0.064) / 0.617},              // top of the table
      {1.0, 0.01, (1.0 - 0.212) / 0.321},                  // below the table
      {0.1, 0.01, 0.0},                                    // under the offset
      {1.0, 1.0, (1.0 - 0.046) / 0.608},                   // on a knot (h = 0)
      {1.0, 0.06, (1.0 - (0.2 + (-1.2218487496 + 1.222) * 3.137 * (0.069 - 0.2))) /
                      (0.326 + (-1.2218487496 + 1.222) * 3.137 * (0.437 - 0.326))},
      {2.0, std::sqrt(10.0), (2.0 - (0.046 + 0.5 * (0.064 - 0.046))) / (0.608 + 0.5 * (0.617 - 0.608))},
  };
  for (const Case &c : cases) EXPECT_NEAR(aneFilterCorrection(c.sigma, c.d), c.expected, 1e-9) << c.sigma << " " << c.d;
}

TEST(AneEstimate, FlatPatchesGiveTheirSigma) {
  // Box mean of 3: the residual of independent noise has sigma sqrt(8/9)
  // of the noise; the cubic predictor is corrected for (tau 0 is d 1000).
  // The patch stays inside bin 3 (1536 .. 2047): a bin that held only the
  // patch's bright tail would see residuals biased by the choice of bin.
  struct Case {
    std::int32_t mode, size;
    bool correct;
    double sigma, expected;
  };
  const Case cases[] = {
      {1, 3, false, 8.0, 8.0 * std::sqrt(8.0 / 9.0)},
      {1, 5, false, 20.0, 20.0 * std::sqrt(24.0 / 25.0)},
      {0, 5, true, 10.0, 10.0},
  };
  for (const Case &c : cases) {
    AneParams params = quiet();
    params.filterMode = c.mode;
    params.filterSize = c.size;
    params.correctForFilter = c.correct;
    Ane ane;
    estimateOne(ane, params, noisyFlat(200, 200, 1800, c.sigma, 11));
    EXPECT_EQ(ane.getResults().nInputImages, 1);
    for (std::int32_t b = 0; b < 3; ++b)
      for (const double sigma : sigmasOf(ane, b)) EXPECT_NEAR(sigma, c.expected, 0.05 * c.expected) << c.mode;
  }
}

TEST(AneEstimate, BinsWithoutSamplesPoolOrStayZero) {
  // A patch at 2000 fills bin 3 of 8 only; code values outside the range
  // fall into the end bins.
  struct Case {
    int level;
    std::int32_t minSamples, filled;
  };
  const Case cases[] = {{2000, 0, 3}, {-50, 0, 0}, {5000, 0, 7}};
  for (const Case &c : cases) {
    AneParams params = box3();
    params.minSamples = c.minSamples;
    Ane ane;
    estimateOne(ane, params, noisyFlat(60, 60, c.level, 6.0, 3));
    const std::vector<double> sigmas = sigmasOf(ane, 1);
    for (std::int32_t k = 0; k < 8; ++k)
      if (k == c.filled)
        EXPECT_NEAR(sigmas[static_cast<std::size_t>(k)], 6.0 * std::sqrt(8.0 / 9.0), 0.6) << c.level;
      else
        EXPECT_EQ(sigmas[static_cast<std::size_t>(k)], 0.0) << c.level << " bin " << k;
  }
  // With a minimum of samples every bin borrows from the filled one.
  Ane ane;
  estimateOne(ane, box3(), noisyFlat(60, 60, 2000, 6.0, 3));
  const std::vector<double> sigmas = sigmasOf(ane, 1);
  for (const double sigma : sigmas) EXPECT_EQ(sigma, sigmas[3]);
}

TEST(AneEstimate, ScaleFactorAboveTheUnitTolerance) {
  struct Case {
    double scale, factor;
  };
  const Case cases[] = {{1.0000001, 1.0}, {1.001, 1.001}, {0.5, 0.5}};
  const AneParams base = box3();
  Ane::Images samples, residuals;
  sampled(noisyFlat(40, 40, 1000, 5.0, 5), base, samples, residuals);
  Ane reference;
  reference.configure(base);
  reference.estimateNoise(samples, residuals);
  for (const Case &c : cases) {
    AneParams params = base;
    params.scaleFactor = c.scale;
    Ane ane;
    ane.configure(params);
    ane.estimateNoise(samples, residuals);
    for (std::int32_t b = 0; b < 3; ++b)
      for (std::size_t k = 0; k < 8; ++k)
        EXPECT_EQ(sigmasOf(ane, b)[k], sigmasOf(reference, b)[k] * c.factor) << c.scale;
  }
}

TEST(AneEstimate, MaskKeepsUncorrelatedPixels) {
  AneParams params = box3();
  params.tau = 0.5;
  Ane ane;
  estimateOne(ane, params, noisyFlat(40, 40, 1000, 4.0, 9));
  const double s = ane.getResults().table[1].get(1);
  ASSERT_GT(s, 0.0);
  // Two pixels at code 1000: one residual shared by all bands (q near 1),
  // one only in band 0 (q 0).
  IemTImage<short> x(3, 1, 2), r(3, 1, 2);
  const short shared = static_cast<short>(std::lround(2 * s));
  for (int b = 0; b < 3; ++b) {
    x.getTPlane(b).getRow(0)[0] = x.getTPlane(b).getRow(0)[1] = 1000;
    r.getTPlane(b).getRow(0)[0] = shared;
    r.getTPlane(b).getRow(0)[1] = static_cast<short>(b == 0 ? shared : 0);
  }
  IemTImage<unsigned char> mask(3, 1, 2);
  for (int b = 0; b < 3; ++b) mask.getTPlane(b).getRow(0)[0] = mask.getTPlane(b).getRow(0)[1] = 7;
  ane.color_correlation_mask(x, r, mask);
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(mask.getTPlane(b).getRow(0)[0], 0);
    EXPECT_EQ(mask.getTPlane(b).getRow(0)[1], 1);
  }
  EXPECT_DOUBLE_EQ(ane.getResults().maskAreaFraction, 0.5);
}

TEST(AneEstimate, MaskedPassSeesThroughCorrelatedDetail) {
  // Half of the rows carry one noise draw shared by the three bands (as
  // detail would), half independent noise of the same sigma; the masked
  // pass measures the independent half only.
  AneParams params;
  params.filterMode = 1;
  params.filterSize = 3;
  params.tau = 0.3;
  params.codeValueBins = 1;
  const IemTImage<short> shared = noisyFlat(120, 120, 1500, 12.0, 21, true);
  const IemTImage<short> independent = noisyFlat(120, 120, 1500, 4.0, 22);
  IemTImage<short> mixed(3, 240, 120);
  for (int b = 0; b < 3; ++b)
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 120; ++x)
        mixed.getTPlane(b).getRow(y)[x] = (y < 120 ? shared : independent).getTPlane(b).getRow(y % 120)[x];
  Ane::Images samples, residuals;
  sampled(mixed, params, samples, residuals);
  Ane masked, plain;
  masked.configure(params);
  params.useMasking = false;
  plain.configure(params);
  masked.estimateNoise(samples, residuals);
  plain.estimateNoise(samples, residuals);
  const double truth = 4.0 * std::sqrt(8.0 / 9.0);
  EXPECT_GT(std::fabs(sigmasOf(plain, 0)[0] - truth), std::fabs(sigmasOf(masked, 0)[0] - truth));
  EXPECT_GT(masked.getResults().maskAreaFraction, 0.0);
  EXPECT_LT(masked.getResults().maskAreaFraction, 1.0);
}

TEST(AneEstimate, TheTableAsAPlane) {
  Ane ane;
  estimateOne(ane, box3(), noisyFlat(30, 30, 700, 3.0, 2));
  IemTPlane<float> plane;
  ane.getNoiseTable(plane);
  ASSERT_EQ(plane.getRows(), 8);
  ASSERT_EQ(plane.getCols(), 4);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(plane.getRow(k)[0], 256.0f + 512.0f * k);
    for (int b = 0; b < 3; ++b)
      EXPECT_EQ(plane.getRow(k)[1 + b], static_cast<float>(sigmasOf(ane, b)[static_cast<std::size_t>(k)]));
  }
}

TEST(AneEstimate, BadInputIsAnIemErrorFromAne) {
  const IemTImage<short> three = randomImage(3, 10, 10, 0, 50, 1), one = randomImage(1, 10, 10, 0, 50, 1);
  const IemTImage<short> other = randomImage(3, 9, 10, 0, 50, 1);
  struct Case {
    Ane::Images samples, residuals;
    const char *text;
  };
  const Case cases[] = {
      {{}, {}, "Empty or mismatched sample/residual vectors."},
      {{three}, {}, "Empty or mismatched sample/residual vectors."},
      {{three, three}, {three}, "Empty or mismatched sample/residual vectors."},
      {{one}, {one}, "Attempt to access plane 1 in a 1-plane image"},
      {{three}, {other}, "Sample and residual images differ in size."},
      {{IemTImage<short>()}, {three}, "Attempt to access plane 0 in a 0-plane image"},
  };
  for (const Case &c : cases) {
    Ane ane;
    try {
      ane.estimateNoise(c.samples, c.residuals);
      ADD_FAILURE() << c.text;
    } catch (const IemError &error) {
      EXPECT_EQ(userText(error), c.text);
      EXPECT_STREQ(error.getFileName(), "Ane");
    }
    EXPECT_EQ(ane.getResults().nInputImages, 0) << c.text;
  }
}

TEST(AneEstimate, UnbuildableLayoutsAreRefused) {
  struct Case {
    void (*change)(AneParams &);
    const char *text;
  };
  const Case cases[] = {
      {[](AneParams &p) { p.codeValueBins = 0; }, "codeValueBins must be at least 1."},
      {[](AneParams &p) { p.codeValueBins = 5000; }, "codeValueBins must not exceed the number of code values."},
      {[](AneParams &p) { p.codeValueMax = 0; }, "codeValueMax must exceed codeValueMin."},
      {[](AneParams &p) { p.resMax = 0; }, "resMax must lie within 1 to 65535."},
      {[](AneParams &p) { p.colSampling = 0; }, "rowSampling and colSampling must be at least 1."},
      {[](AneParams &p) { p.nBands = 4; }, "nBands must be 3."},
  };
  for (const Case &c : cases) {
    AneParams params;
    c.change(params);
    Ane ane;
    try {
      ane.configure(params);
      ADD_FAILURE() << c.text;
    } catch (const IemError &error) {
      EXPECT_EQ(userText(error), c.text);
    }
    // The estimator keeps its former, buildable layout.
    EXPECT_EQ(ane.getParams().codeValueBins, 8);
  }
}

TEST(AnePrint, ParametersAndResultsByLevel) {
  Ane ane;
  std::ostringstream low, high;
  ane.print(low, 2);
  ane.print(high, 3);
  const std::string text = low.str();
  EXPECT_EQ(text.rfind("AneParams:\n  alpha              = 5\n  scaleFactor        = 1\n", 0), 0u);
  EXPECT_NE(text.find("  filterMode         = Pincub\n"), std::string::npos);
  EXPECT_NE(text.find("  minNumImages       = 1\nAneResults:\n  nInputImages = 0\n  Color maskAreaPercent = 0\n"),
            std::string::npos);
  EXPECT_NE(text.find("  Ntable = not printed due to dump level 2\n"), std::string::npos);
  EXPECT_NE(text.find("  MaskHistogram = not printed due to dump level 2\n"), std::string::npos);
  EXPECT_NE(high.str().find("  Ntable = \n   256\t  0.00000\t  0.00000\t  0.00000\n"), std::string::npos);
  EXPECT_NE(high.str().find("  ImgHistogram = \n   256\t0\t0\t0\n"), std::string::npos);
}
