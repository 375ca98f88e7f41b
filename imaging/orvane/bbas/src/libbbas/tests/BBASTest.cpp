// The sharpening filter's stages and whole runs on small synthetic images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "BBAS.h"
#include "BBASAmosCalculatorT.h"
#include "GaussianKernel.h"
#include "bbasCoreTable.h"
#include "IemError.h"
#include "IemTImage.h"
#include "iemPad.h"

namespace bbas_test {

const std::vector<double> kMeans = {0, 1000, 4095}, kSigmas = {4, 6, 8};

// A grey image (every band alike) from a function of the pixel.
template <class T, class F>
IemTImage<T> greyImage(std::int32_t rows, std::int32_t columns, F value) {
  IemTImage<T> image(3, rows, columns);
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < rows; ++y)
      for (std::int32_t x = 0; x < columns; ++x) image.getTPlane(b).getRow(y)[x] = static_cast<T>(value(y, x));
  return image;
}

// A vertical step from 1000 to 2000 between columns 7 and 8.
IemTImage<short> stepImage() {
  return greyImage<short>(12, 16, [](std::int32_t, std::int32_t x) { return x < 8 ? 1000 : 2000; });
}

IemImage run(const BBASParameters &parameters, const IemImage &input, const std::vector<BBASSharpenBelief> &beliefs = {},
             DebugHandler *handler = nullptr) {
  BBAS filter(parameters, handler);
  IemImage output;
  filter.apply(output, input, kMeans, kSigmas, kSigmas, kSigmas, beliefs);
  return output;
}

std::vector<double> samplesOf(const IemImage &image) {
  std::vector<double> values;
  for (std::int32_t p = 0; p < image.getNumPlanes(); ++p)
    for (std::int32_t y = 0; y < image.getRows(); ++y)
      for (std::int32_t x = 0; x < image.getCols(); ++x) values.push_back(image.getValue(p, y, x));
  return values;
}

// Every way of choosing the stages.
std::vector<BBASParameters> everyMode() {
  std::vector<BBASParameters> modes;
  for (std::int32_t m = 0; m < 32; ++m) {
    BBASParameters p;
    p.backGroundGain = 3.0f;
    p.bBetterSNR = (m & 1) != 0;
    p.bBetterEdge = (m & 2) != 0;
    p.bNoAmos = (m & 4) != 0;
    p.hpAttenuate = (m & 8) != 0 ? 30 : -1;
    p.noiseAverageDown = (m & 16) != 0 ? 2 : 1;
    modes.push_back(p);
  }
  return modes;
}

TEST(BBAS, FlatImagesStayFlat) {
  for (const BBASParameters &p : everyMode()) {
    const IemTImage<short> flat = greyImage<short>(16, 16, [](std::int32_t, std::int32_t) { return 1500; });
    EXPECT_EQ(samplesOf(run(p, flat)), samplesOf(flat));
    const IemTImage<unsigned char> bytes = greyImage<unsigned char>(16, 16, [](std::int32_t, std::int32_t) { return 90; });
    EXPECT_EQ(samplesOf(run(p, bytes)), samplesOf(bytes));
  }
}

std::string modeOf(const BBASParameters &p) {
  return "betterSNR " + std::to_string(p.bBetterSNR) + " betterEdge " + std::to_string(p.bBetterEdge) + " noAmos " +
         std::to_string(p.bNoAmos) + " hpAttenuate " + std::to_string(p.hpAttenuate) + " averageDown " +
         std::to_string(p.noiseAverageDown);
}

// The steepest rise along row 6 of band b.
double steepest(const IemImage &image, std::int32_t b) {
  double most = 0.0;
  for (std::int32_t x = 0; x + 1 < image.getCols(); ++x)
    most = std::max(most, image.getValue(b, 6, x + 1) - image.getValue(b, 6, x));
  return most;
}

TEST(BBAS, AnEdgeGetsSharper) {
  // A soft edge: 1000 rising over five columns to 2000.
  const IemTImage<short> soft = greyImage<short>(16, 18, [](std::int32_t, std::int32_t x) {
    return std::clamp(1000 + 200 * (x - 6), 1000, 2000);
  });
  for (const BBASParameters &p : everyMode()) {
    SCOPED_TRACE(modeOf(p));
    const IemImage sharp = run(p, soft);
    for (std::int32_t b = 0; b < 3; ++b) {
      EXPECT_GT(steepest(sharp, b), steepest(soft, b));
      EXPECT_EQ(sharp.getValue(b, 6, 0), 1000);
      EXPECT_EQ(sharp.getValue(b, 6, 17), 2000);
    }
  }
  // Unsharp masking alone overshoots on both sides of a hard step.
  BBASParameters p;
  p.backGroundGain = 3.0f;
  p.bNoAmos = true;
  const IemImage step = run(p, stepImage());
  EXPECT_LT(step.getValue(0, 6, 7), 1000);
  EXPECT_GT(step.getValue(0, 6, 8), 2000);
}

// A vertical step from 1000 to 1600 at the middle with Gaussian noise of
// sigma 8 on every band, from a fixed seed.
IemTImage<short> noisyStep(std::int32_t rows, std::int32_t columns) {
  std::mt19937 random(42);
  std::normal_distribution<double> noise(0.0, 8.0);
  IemTImage<short> image(3, rows, columns);
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < rows; ++y)
      for (std::int32_t x = 0; x < columns; ++x)
        image.getTPlane(b).getRow(y)[x] =
            static_cast<short>(std::lround((x < columns / 2 ? 1000 : 1600) + noise(random)));
  return image;
}

// Standard deviation of band b over a block of columns, every row.
double spread(const IemImage &image, std::int32_t b, std::int32_t x0, std::int32_t x1) {
  double sum = 0.0, squares = 0.0, n = 0.0;
  for (std::int32_t y = 0; y < image.getRows(); ++y)
    for (std::int32_t x = x0; x < x1; ++x) {
      const double v = image.getValue(b, y, x);
      sum += v;
      squares += v * v;
      n += 1.0;
    }
  return std::sqrt(squares / n - (sum / n) * (sum / n));
}

// Contrast across the edge: the mean of the two columns right of the middle
// less that of the two left of it, over every row (the noise averages out).
double edgeContrast(const IemImage &image, std::int32_t b) {
  const std::int32_t middle = image.getCols() / 2;
  double sum = 0.0;
  for (std::int32_t y = 0; y < image.getRows(); ++y)
    for (std::int32_t d = 0; d < 2; ++d) sum += image.getValue(b, y, middle + d) - image.getValue(b, y, middle - 1 - d);
  return sum / (2.0 * image.getRows());
}

TEST(BBAS, AnEdgeOverNoiseIsSharpenedWhileTheFlatNoiseDoesNotGrow) {
  const std::int32_t rows = 48, columns = 64;
  const IemTImage<short> input = noisyStep(rows, columns);
  const std::vector<double> sigmas = {8.0, 8.0, 8.0};
  for (BBASParameters p : everyMode()) {
    SCOPED_TRACE(modeOf(p));
    p.noisyGain = 1.0f;
    BBAS filter(p, nullptr);
    IemImage output;
    filter.apply(output, input, kMeans, sigmas, sigmas, sigmas, {});
    // The local-contrast stage stretches toward its window's extremes, which
    // a hard step already reaches, so it can add only a little; unsharp
    // masking overshoots.
    const double rise = p.bNoAmos ? 1.15 : 1.0;
    for (std::int32_t b = 0; b < 3; ++b) {
      EXPECT_GT(edgeContrast(output, b), edgeContrast(input, b) * rise);
      // Well away from the edge on both sides.
      for (const auto &[x0, x1] : {std::pair{4, 20}, std::pair{44, 60}})
        EXPECT_LE(spread(output, b, x0, x1), spread(input, b, x0, x1) * 1.05) << "band " << b << " from " << x0;
    }
  }
}

TEST(BBAS, UnitGainWithoutAmosMovesOnlyTheRoundingOfNegativeDetail) {
  const IemTImage<short> input = greyImage<short>(9, 11, [](std::int32_t y, std::int32_t x) { return 500 + 37 * ((x * 7 + y * 3) % 11); });
  BBASParameters p;
  p.bNoAmos = true;
  // The high pass as the filter makes it.
  std::vector<double> taps;
  GaussianKernel::build(taps, 1.0);
  IemTPlane<short> low(9, 11);
  GaussianKernel::apply(low, taps, input.getTPlane(0));
  const IemImage output = run(p, input);
  for (std::int32_t y = 0; y < 9; ++y)
    for (std::int32_t x = 0; x < 11; ++x) {
      const std::int32_t neutral = input.getTPlane(0).getRow(y)[x], hp = neutral - low.getRow(y)[x];
      EXPECT_EQ(output.getValue(1, y, x), neutral + (hp < 0 ? 1 : 0)) << y << "," << x;
    }
  // Attenuating at 0 leaves every pixel as it was.
  p.hpAttenuate = 0;
  EXPECT_EQ(samplesOf(run(p, input)), samplesOf(input));
}

TEST(BBAS, AmosOnlyGivesTheLocalContrastResult) {
  const IemTImage<short> input = greyImage<short>(8, 9, [](std::int32_t y, std::int32_t x) { return 800 + 90 * ((x * 5 + y * 2) % 7); });
  BBASParameters p;
  p.bAmosOnly = true;
  const IemImage output = run(p, input);
  const IemTPlane<short> padded(iemPad(input.getTPlane(0), 1, 1, 2, 0.0));
  BBASAmosCalculatorT<short> amos(padded, 2.5, 3, 3, nullptr);
  for (std::int32_t y = 0; y < 8; ++y)
    for (std::int32_t x = 0; x < 9; ++x) EXPECT_EQ(output.getValue(2, y, x), amos.value(y, x)) << y << "," << x;
}

IemTPlane<unsigned char> beliefPlane(std::int32_t rows, std::int32_t columns, unsigned char value) {
  IemTPlane<unsigned char> plane(rows, columns);
  plane.getBody()->fill(value);
  return plane;
}

TEST(BBAS, GainPlaneFromBeliefs) {
  const BBAS filter(BBASParameters(), nullptr);
  const std::vector<BBASSharpenBelief> both = {{beliefPlane(4, 6, 255), 2.0f}, {beliefPlane(4, 6, 255), 4.0f}};
  EXPECT_FLOAT_EQ(filter.computeBetaPlane(4, 6, both, 1.0f, false).getRow(2)[3], 3.0f);
  const std::vector<BBASSharpenBelief> half = {{beliefPlane(4, 6, 127), 3.0f}};
  EXPECT_NEAR(filter.computeBetaPlane(4, 6, half, 1.0f, false).getRow(0)[0], 1.996, 1e-3);
  EXPECT_NEAR(filter.computeBetaPlane(4, 6, half, 1.0f, true).getRow(0)[0], 1.0 + 2.0 * std::sqrt(127.0 / 255), 1e-5);
  // A quarter-size map is resampled; one halved in rows only is refused.
  const std::vector<BBASSharpenBelief> quarter = {{beliefPlane(2, 3, 255), 5.0f}};
  const IemTPlane<float> upsampled = filter.computeBetaPlane(4, 6, quarter, 1.0f, false);
  EXPECT_EQ(upsampled.getRows(), 4);
  EXPECT_FLOAT_EQ(upsampled.getRow(3)[5], 5.0f);
  const std::vector<BBASSharpenBelief> rowsOnly = {{beliefPlane(2, 6, 255), 5.0f}};
  try {
    filter.computeBetaPlane(4, 6, rowsOnly, 1.0f, false);
    ADD_FAILURE() << "unequal factors were taken";
  } catch (const IemError &error) {
    EXPECT_EQ(error.message, "factorR != factorC, in computeBetaPlane()");
  }
}

TEST(BBAS, ABeliefOfZeroChangesNothing) {
  const IemTImage<short> step = stepImage();
  BBASParameters p;
  p.backGroundGain = 2.0f;
  p.bNoAmos = true;
  const std::vector<BBASSharpenBelief> zero = {{beliefPlane(12, 16, 0), 6.0f}};
  EXPECT_EQ(samplesOf(run(p, step, zero)), samplesOf(run(p, step)));
  // A full belief in a larger gain sharpens more.
  const std::vector<BBASSharpenBelief> full = {{beliefPlane(12, 16, 255), 6.0f}};
  EXPECT_LT(run(p, step, full).getValue(0, 6, 7), run(p, step).getValue(0, 6, 7));
  // The smallest gain taken everywhere: a belief over half the image then
  // does nothing.
  IemTPlane<unsigned char> left = beliefPlane(12, 16, 0);
  for (std::int32_t y = 0; y < 12; ++y) std::fill(left.getRow(y), left.getRow(y) + 8, 255);
  p.bSharpenMaxBelief = true;
  EXPECT_EQ(samplesOf(run(p, step, {{left, 6.0f}})), samplesOf(run(p, step)));
}

TEST(BBAS, NoiseSigmaTableBetweenAndBeyondTheKnots) {
  BBASParameters p;
  p.minNoiseTableValue = 1.5f;
  const BBAS filter(p, nullptr);
  std::vector<double> table;
  filter.makeNoiseSigmaTable(table, {4.0, 10.7, 20.0}, {1.0, 3.0, 8.0}, 3);
  ASSERT_EQ(table.size(), 4096u);
  // Written by neither segment, so it is filled from its neighbours rather
  // than left at a sigma of 0 (which would sharpen that code fully).
  EXPECT_DOUBLE_EQ(table[10], (table[9] + table[11]) / 2);
  EXPECT_DOUBLE_EQ(table[5], std::max(1.0 + (5 - 4.0) * 2.0 / 6.7, 1.5));
  EXPECT_DOUBLE_EQ(table[11], 3.0 + (11 - 10.7) * 5.0 / 9.3);
  EXPECT_EQ(table[0], 1.5);
  EXPECT_EQ(table[3], 1.5);
  EXPECT_DOUBLE_EQ(table[20], table[19]);
  EXPECT_DOUBLE_EQ(table[4095], table[19]);
  // Every knot with a fraction of .5 or more skips one entry; none stays 0,
  // and the fill below the first knot reads the filled entry.
  filter.makeNoiseSigmaTable(table, {2.6, 30.5, 70.9, 100.0}, {3.0, 5.0, 2.0, 4.0}, 4);
  for (std::int32_t j = 0; j < 4096; ++j) ASSERT_GE(table[static_cast<std::size_t>(j)], 1.5) << j;
  EXPECT_DOUBLE_EQ(table[2], table[3]);
  EXPECT_DOUBLE_EQ(table[0], table[3]);
  EXPECT_DOUBLE_EQ(table[30], (table[29] + table[31]) / 2);
  EXPECT_DOUBLE_EQ(table[70], (table[69] + table[71]) / 2);
  // Knots off the code scale are held to the table.
  filter.makeNoiseSigmaTable(table, {-50.0, 9000.0}, {2.0, 2.0}, 2);
  EXPECT_EQ(table[0], 2.0);
  EXPECT_EQ(table[4095], 2.0);
}

TEST(BBAS, NoiseBeliefFallsBetweenTheRatios) {
  const BBAS filter(BBASParameters(), nullptr);
  IemTPlane<short> snr(1, 256);
  for (std::int32_t i = 0; i < 256; ++i) snr.getRow(0)[i] = static_cast<short>(i);
  const IemTPlane<short> belief = filter.makeNoiseBelief(snr, 2.0f, 5.0f, 1);
  EXPECT_EQ(belief.getRow(0)[51], 255);
  EXPECT_EQ(belief.getRow(0)[52], 255 + (255 * (51 - 52)) / (127 - 51));
  EXPECT_EQ(belief.getRow(0)[126], 255 + (255 * (51 - 126)) / (127 - 51));
  EXPECT_EQ(belief.getRow(0)[127], 0);
  // A low ratio above the high one acts as the high one.
  const IemTPlane<short> swapped = filter.makeNoiseBelief(snr, 6.0f, 5.0f, 1);
  EXPECT_EQ(swapped.getRow(0)[126], 255);
  EXPECT_EQ(swapped.getRow(0)[127], 0);
  // Ratios beyond the map's scale are held to its ends.
  const IemTPlane<short> wide = filter.makeNoiseBelief(snr, 20.0f, 40.0f, 1);
  EXPECT_EQ(wide.getRow(0)[255], 255);
}

std::string raised(const BBASParameters &p, const IemImage &input, const std::vector<double> &knots = kMeans,
                   const std::vector<BBASSharpenBelief> &beliefs = {}) {
  try {
    BBAS filter(p, nullptr);
    IemImage output;
    filter.apply(output, input, knots, knots, knots, knots, beliefs);
  } catch (const IemError &error) {
    EXPECT_STREQ(error.getFileName(), "BBAS");
    return error.message;
  }
  return "";
}

TEST(BBAS, BadInputGivesErrorsNeverACrash) {
  const BBASParameters defaults;
  EXPECT_EQ(raised(defaults, IemTImage<short>(4, 8, 8)), "inImage: (4)");
  EXPECT_EQ(raised(defaults, IemTImage<short>(2, 8, 8)), "inImage: (2)");
  EXPECT_EQ(raised(defaults, IemTImage<float>(3, 8, 8)), "Unknown input data type, not IemShort or IemByte");
  EXPECT_EQ(raised(defaults, IemImage()), "Unknown input data type, not IemShort or IemByte");
  EXPECT_EQ(raised(defaults, IemTImage<short>(3, 8, 8), {0}),
            "The noise table needs at least two knots, as many sigmas as means per band.");
  const std::vector<BBASSharpenBelief> empty = {{IemTPlane<unsigned char>(), 2.0f}};
  EXPECT_EQ(raised(defaults, IemTImage<short>(3, 8, 8), kMeans, empty), "Belief map 0 has no samples.");
  // Belief maps through the whole filter: unequal factors, and a map larger
  // than the image (factors of 0).
  const struct {
    std::int32_t rows, columns;
    const char *text;
  } maps[] = {
      {4, 8, "factorR != factorC, in computeBetaPlane()"},
      {8, 3, "factorR != factorC, in computeBetaPlane()"},
      {16, 16, "Belief map 0 (16x16) is larger than the image (8x8)."},
      {8, 9, "Belief map 0 (8x9) is larger than the image (8x8)."},
  };
  for (const auto &m : maps) {
    const std::vector<BBASSharpenBelief> map = {{beliefPlane(m.rows, m.columns, 200), 2.0f}};
    EXPECT_EQ(raised(defaults, IemTImage<short>(3, 8, 8), kMeans, map), m.text) << m.rows << "x" << m.columns;
  }
  // The largest supported ratio still runs.
  BBASParameters highest;
  highest.noisySNRHigh = 10.0f;
  EXPECT_EQ(raised(highest, IemTImage<short>(3, 8, 8)), "");
  const struct {
    void (*set)(BBASParameters &);
    const char *text;
  } tunings[] = {
      {[](BBASParameters &p) { p.noiseBlur = 0; }, "noiseBlur 0 is outside 1 to 255."},
      {[](BBASParameters &p) { p.amosWindowSize = -3; }, "amosWindowSize -3 is outside 1 to 255."},
      {[](BBASParameters &p) { p.noiseAverageDown = 0; }, "noiseAverageDown 0 is outside 1 to 255."},
      {[](BBASParameters &p) { p.noiseAverageDown = 16; }, "A 8x8 image has no 16 x 16 blocks to average."},
      {[](BBASParameters &p) { p.gaussianFilterSize = 0.0f; }, "The Gaussian size 0 is outside 0 (excluded) to 100."},
      {[](BBASParameters &p) { p.amosSlope = 1.0f / 0.0f; }, "The tuning holds a value that is not a finite number."},
      {[](BBASParameters &p) { p.noisySNRHigh = 10.5f; },
       "noisySNRHigh 10.5 is above 10, the largest ratio the signal-to-noise map holds."},
  };
  for (const auto &t : tunings) {
    BBASParameters p;
    t.set(p);
    EXPECT_EQ(raised(p, IemTImage<short>(3, 8, 8)), t.text);
  }
  // Tiny images: a result or an error, and every result in range.
  for (std::int32_t size : {1, 2, 3, 6})
    for (const BBASParameters &p : everyMode()) {
      const IemTImage<short> tiny = greyImage<short>(size, size, [](std::int32_t y, std::int32_t x) { return (x + y) % 2 ? 4000 : 10; });
      const std::string text = raised(p, tiny);
      if (!text.empty()) continue;
      for (double v : samplesOf(run(p, tiny))) {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 4095.0);
      }
    }
  // Small planes on the plain signal-to-noise path need the window.
  BBASParameters plain;
  plain.bBetterSNR = false;
  EXPECT_EQ(raised(plain, IemTImage<short>(3, 4, 4)), "Kernel size (7x7) is too large for plane (4x4).");
}

TEST(BBAS, OutputImageRulesAndClipping) {
  const IemTImage<short> step = stepImage();
  BBASParameters p;
  p.backGroundGain = 40.0f;
  p.noisyGain = 40.0f;
  p.bNoAmos = true;
  // Into the input itself: the same pixels as into a new image, clipped.
  IemImage same = step.clone();
  BBAS(p, nullptr).apply(same, same, kMeans, kSigmas, kSigmas, kSigmas, {});
  const IemImage fresh = run(p, step);
  EXPECT_EQ(samplesOf(same), samplesOf(fresh));
  EXPECT_EQ(fresh.getValue(0, 5, 7), 0.0);
  EXPECT_EQ(fresh.getValue(0, 5, 8), 4095.0);
  // Bytes clip to 255.
  const IemTImage<unsigned char> bytes = greyImage<unsigned char>(12, 16, [](std::int32_t, std::int32_t x) { return x < 8 ? 20 : 230; });
  const IemImage sharpBytes = run(p, bytes);
  EXPECT_TRUE(sharpBytes.getType() == IemElement<unsigned char>::type);
  EXPECT_EQ(sharpBytes.getValue(1, 5, 7), 0.0);
  EXPECT_EQ(sharpBytes.getValue(1, 5, 8), 255.0);
  // A given output of another size is refused before anything is written.
  IemImage smaller = IemTImage<short>(3, 11, 16);
  BBAS filter(p, nullptr);
  EXPECT_THROW(filter.apply(smaller, step, kMeans, kSigmas, kSigmas, kSigmas, {}), IemError);
}

// Records the names of what it is given.
class RecordingHandler : public DebugHandler {
 public:
  std::vector<std::string> names;
  std::string directory, prefix;
  std::int32_t level = 1;

  DebugHandler *clone() const override { return new RecordingHandler(*this); }
  std::string getPrefix() const override { return prefix; }
  void setPrefix(const std::string &value) override { prefix = value; }
  std::string getDirectory() const override { return directory; }
  void setDirectory(const std::string &value) override { directory = value; }
  std::int32_t getLevel() const override { return level; }
  void setLevel(std::int32_t value) override { level = value; }
  DroskErrorRef writeTArray(std::int32_t, const double *, std::int32_t, std::int32_t, const char *name) override {
    return record(name);
  }
  DroskErrorRef writeTArray(std::int32_t, const float *, std::int32_t, std::int32_t, const char *name) override {
    return record(name);
  }
  DroskErrorRef writeTArray(std::int32_t, const std::int32_t *, std::int32_t, std::int32_t, const char *name) override {
    return record(name);
  }
  DroskErrorRef writeTArray(std::int32_t, const short *, std::int32_t, std::int32_t, const char *name) override {
    return record(name);
  }
  DroskErrorRef writeTArray(std::int32_t, const unsigned char *, std::int32_t, std::int32_t, const char *name) override {
    return record(name);
  }
  DroskErrorRef writeHistogram(const IemHistogram &, const char *name) override { return record(name); }
  DroskErrorRef writeImage(const IemImage &, const char *name) override { return record(name); }
  DroskErrorRef writeTPlanarBuffer(std::int32_t, std::int32_t, std::int32_t, const short *, const char *name) override {
    return record(name);
  }
  DroskErrorRef writeTPlanarBuffer(std::int32_t, std::int32_t, std::int32_t, const unsigned char *,
                                   const char *name) override {
    return record(name);
  }
  DroskErrorRef writePlane(const IemPlane &plane, const char *name) override {
    planeSizes[name] = {plane.getRows(), plane.getCols()};
    return record(name);
  }
  // The size of the last plane dumped under each name.
  std::map<std::string, std::pair<std::int32_t, std::int32_t>> planeSizes;

 private:
  DroskErrorRef record(const char *name) {
    names.push_back(name);
    return DroskErrorRef();
  }
};

TEST(BBAS, DumpsGoToTheHandlerInTheirOrder) {
  RecordingHandler handler;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("bbas_dumps_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  handler.directory = folder.string() + "/";
  handler.prefix = "frame";
  BBASParameters p;
  p.noiseAverageDown = 2;
  run(p, stepImage(), {{beliefPlane(12, 16, 200), 2.0f}}, &handler);
  const std::vector<std::string> expected = {
      "inputImage", "inputNoiseMeans.txt", "inputNoiseRedSigmas.txt", "inputNoiseGreenSigmas.txt",
      "inputNoiseBlueSigmas.txt", "inputBeliefMap-0", "probSum", "probSum", "gainMap0", "neutralPlane",
      "lowPassPlane", "highPassPlane", "edgeMask", "blendedPlane", "snrMoreExactTexture",
      "snrMoreExactPaddedTexture", "snrMoreExactOriginal", "snrMoreExactNoiseRed.txt", "snrMoreExactNoiseGrn.txt",
      "snrMoreExactNoiseBlu.txt", "snrMapBeforeInterpolating", "snrMap", "noiseBeliefBeforeMean", "noiseBeliefMap",
      "amos-contrastLUT.txt", "amos-scaledContrastLUT.txt", "sharpNeutralAfterBlendAmos", "outputImage"};
  EXPECT_EQ(handler.names, expected);
  // The core table as text beside them, one value a line.
  std::ifstream core(folder / "frame-coreLut.txt");
  ASSERT_TRUE(core.is_open());
  std::vector<double> values;
  for (double v; core >> v;) values.push_back(v);
  ASSERT_EQ(values.size(), 2251u);
  EXPECT_EQ(values[0], 128.0);
  EXPECT_EQ(values[16], 0.0);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(BBAS::debugFileName(RecordingHandler(), nullptr, nullptr), "DebugHandler");
  // Two by two blocks: a half-size map, brought back to the image's size.
  EXPECT_EQ(handler.planeSizes.at("snrMapBeforeInterpolating"), std::make_pair(6, 8));
  EXPECT_EQ(handler.planeSizes.at("snrMap"), std::make_pair(12, 16));
  EXPECT_EQ(handler.planeSizes.count("paddedLowPassPlane"), 0u);
}

TEST(BBAS, CoreFromTheTuningOrTheGaussian) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bbas_core_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const struct {
    float core, sigma;
    std::int32_t expected;
  } cases[] = {{-1.0f, 1.0f, 208}, {-1.0f, 0.5f, 835}, {-1.0f, 0.1f, 2250}, {16.0f, 1.0f, 16},
               {5000.0f, 1.0f, 2250}, {40.7f, 1.0f, 40}};
  for (const auto &c : cases) {
    RecordingHandler handler;
    handler.directory = folder.string() + "/";
    BBASParameters p;
    p.core = c.core;
    p.gaussianFilterSize = c.sigma;
    p.minEdgeValue = 7;
    run(p, stepImage(), {}, &handler);
    std::ifstream text(folder / "coreLut.txt");
    std::vector<double> values;
    for (double v; text >> v;) values.push_back(v);
    const IemLinearArray expected = bbasCoreTable(c.expected, 7, 128, 3.14159);
    ASSERT_EQ(values.size(), 2251u) << c.core;
    for (std::int32_t i = 0; i < 2251; ++i) ASSERT_EQ(values[static_cast<std::size_t>(i)], expected.get(i)) << c.core << " " << i;
  }
  // The windowed mask writes its own table (its own pi) and no text
  // without a level.
  RecordingHandler quiet;
  quiet.directory = folder.string() + "/";
  quiet.prefix = "quiet";
  quiet.level = 0;
  BBASParameters p;
  p.bBetterEdge = true;
  run(p, stepImage(), {}, &quiet);
  EXPECT_FALSE(std::filesystem::exists(folder / "quiet-coreLut.txt"));
  EXPECT_EQ(quiet.planeSizes.at("paddedLowPassPlane"), std::make_pair(12 + 4, 16 + 4));
  std::filesystem::remove_all(folder);
}

}  // namespace bbas_test
