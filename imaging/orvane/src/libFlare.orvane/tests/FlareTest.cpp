// The flare estimator on small constant planes whose flare can be worked
// out by hand, its table, and the inputs it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "Flare.h"
#include "makeColorMetric.h"
#include "temp_dir.h"

namespace flare_test {

// A rows × cols plane of `value`, with `low` in its first sample.
IemTPlane<short> planeOf(std::int32_t rows, std::int32_t cols, short value, short low) {
  IemTPlane<short> plane(rows, cols);
  short *data = plane.getData();
  for (std::int32_t i = 0; i < rows * cols; ++i) data[i] = value;
  data[0] = low;
  return plane;
}

Flare flareWith(const char *metric, double factor, double blackPreservation, double balance) {
  Flare flare(makeColorMetric(metric));
  flare.params.m_flareFactor = factor;
  flare.params.m_blackPreservation = blackPreservation;
  flare.params.m_flareBalanceCorrection = balance;
  return flare;
}

TEST(Flare, LevelOfAGreyFrameWithOneDarkPixel) {
  // 100 pixels: the 1 % point of the sampled plane is its one dark pixel.
  Flare flare = flareWith("RPD12", 0.5, 0.0, 1.0);
  const auto average = planeOf(10, 10, 1618, 1618);
  const auto sampled = planeOf(10, 10, 1618, 300);
  ASSERT_EQ(flare.calculateFlareLevel(average, sampled, 0, nullptr), "");
  const double darkExposure = 0.18 * std::pow(10.0, (300 - 1618) / 670.0);
  EXPECT_EQ(flare.results.m_minCodeValue, 300);
  EXPECT_DOUBLE_EQ(flare.results.m_flareExposureValue, darkExposure);
  EXPECT_DOUBLE_EQ(flare.results.m_meanExposureValue, 0.18);
  EXPECT_EQ(flare.results.m_meanCodeValue, 1618);
  EXPECT_DOUBLE_EQ(flare.results.m_flarePercent, -(darkExposure / 0.18 * 160.0 / 9.0 * 0.5));

  // The limit caps it; a factor above 1 counts as 1.
  flare.params.m_flareLimit = 0.05;
  flare.params.m_flareFactor = 7.0;
  ASSERT_EQ(flare.calculateFlareLevel(average, sampled, 0, nullptr), "");
  EXPECT_DOUBLE_EQ(flare.results.m_flarePercent, -0.05);
}

TEST(Flare, BlackPreservationSparesAMinimumAtBlack) {
  Flare flare = flareWith("RPD12", 1.0, 1.0, 1.0);
  const auto average = planeOf(10, 10, 1618, 1618);
  const auto sampled = planeOf(10, 10, 1618, 300);
  ASSERT_EQ(flare.calculateFlareLevel(average, sampled, 300, nullptr), "");
  EXPECT_EQ(flare.results.m_flareExposureValue, 0.0);
  EXPECT_EQ(flare.results.m_flarePercent, -0.00001);
  // One button above black keeps 1 - e^(-0.32) of it (d = 75 / 93.75).
  ASSERT_EQ(flare.calculateFlareLevel(average, sampled, 225, nullptr), "");
  const double d = 75.0 / 93.75;
  EXPECT_DOUBLE_EQ(flare.results.m_flareExposureValue,
                   0.18 * std::pow(10.0, (300 - 1618) / 670.0) * (1.0 - std::exp(-d * d / 2.0)));
}

TEST(Flare, AZeroFactorMeasuresNothing) {
  Flare flare = flareWith("RPD12", 0.0, 0.0, 0.0);
  IemTPlane<short> none;  // not even looked at
  ASSERT_EQ(flare.calculateFlareLevel(none, none, 0, nullptr), "");
  EXPECT_EQ(flare.results.m_flarePercent, 0.0);
  EXPECT_EQ(flare.results.m_meanExposureValue, 0.0);
  // Without flare and without balance the table is the encoding's round trip.
  ASSERT_EQ(flare.generateFlareLut(0), "");
  const ColorMetricPtr metric = makeColorMetric("RPD12");
  const IemTLUTData<float> &table = *flare.results.m_flareLut.getTable();
  ASSERT_EQ(table.getSize(), 4096);
  for (std::int32_t i : {0, 1, 700, 1618, 4095})
    EXPECT_EQ(table.at(i), static_cast<float>(std::min(4095, metric->toCodeValue(metric->toExposure(i))))) << i;
}

TEST(Flare, TableTakesTheFlareOutAndReBalances) {
  Flare flare = flareWith("RPD12", 0.5, 0.0, 1.0);
  ASSERT_EQ(flare.calculateFlareLevel(planeOf(10, 10, 1618, 1618), planeOf(10, 10, 1618, 300), 0, nullptr), "");
  ASSERT_EQ(flare.generateFlareLut(0), "");
  const IemTLUTData<float> &table = *flare.results.m_flareLut.getTable();
  // Balanced at the mean code value, which maps onto itself.
  EXPECT_EQ(table.at(1618), 1618.0f);
  for (std::int32_t i = 1; i < 4096; ++i) ASSERT_LE(table.at(i - 1), table.at(i)) << i;
  // Flare is taken out: the dark end falls further than the light end.
  EXPECT_LT(table.at(400), 400.0f);

  // Without balance the mean falls too.
  flare.params.m_flareBalanceCorrection = 0.0;
  ASSERT_EQ(flare.generateFlareLut(0), "");
  EXPECT_LT(flare.results.m_flareLut.getTable()->at(1618), 1618.0f);
}

TEST(Flare, RefusedInputs) {
  Flare none;
  const auto plane = planeOf(4, 4, 100, 100);
  EXPECT_EQ(none.calculateFlareLevel(plane, plane, 0, nullptr), "Flare::calculateFlareLevel -- Color metric object is NULL");
  EXPECT_EQ(none.generateFlareLut(0), "Flare::generateFlareLut -- Color metric object is NULL");

  // Exposure 0 throughout: no ratio to take.
  Flare dark = flareWith("ERIMM12", 0.5, 0.0, 1.0);
  const auto black = planeOf(4, 4, 0, 0);
  EXPECT_EQ(dark.calculateFlareLevel(black, black, 0, nullptr), "Flare::calculateFlareLevel -- Mean exposure value is 0");

  // The balance reference must index the table: 300 is past SRGB's 256.
  Flare srgb = flareWith("SRGB", 0.5, 0.0, 1.0);
  EXPECT_EQ(srgb.generateFlareLut(300),
            "Flare::generateFlareLut -- The balance reference code value 300 is outside the table of 256 entries");
  // Without a mean code value SRGB's reference, 1275, is outside as well.
  EXPECT_NE(srgb.generateFlareLut(0).find("1275 is outside"), std::string::npos);
  EXPECT_EQ(srgb.generateFlareLut(128), "");

  IemTPlane<short> invalid;
  Flare rpd = flareWith("RPD12", 0.5, 0.0, 1.0);
  EXPECT_EQ(rpd.calculateFlareLevel(invalid, plane, 0, nullptr), "Flare::calculateFlareLevel -- Caught an IEM error");
}

TEST(Flare, DebugPrefixWritesTheHistograms) {
  korvel::testing::TempDir dir;
  Flare flare = flareWith("SRGB", 0.5, 0.0, 1.0);
  std::string prefix = (dir / "scene001-flare").string();
  std::replace(prefix.begin(), prefix.end(), '/', '\\');  // the engine's form
  ASSERT_EQ(flare.calculateFlareLevel(planeOf(4, 4, 128, 128), planeOf(4, 4, 128, 20), 0, prefix.c_str()), "");
  const auto linesOf = [&](const char *name) {
    std::ifstream file(dir / (std::string("scene001-flare") + name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  };
  const auto exposures = linesOf("-ExposureValues.txt");
  ASSERT_EQ(exposures.size(), 256u);
  EXPECT_EQ(exposures[128].substr(0, 18), "cv=128 ==> ev=0.21");
  EXPECT_EQ(exposures[128].substr(exposures[128].size() - 9), "\th[cv]=16");
  const auto average = linesOf("-averageHistogram.txt");
  ASSERT_EQ(average.size(), 256u);
  EXPECT_EQ(average[128], "128\t16");
  const auto sampled = linesOf("-subsampledHistogram.txt");
  ASSERT_EQ(sampled.size(), 256u);
  EXPECT_EQ(sampled[20], "20\t1");
  EXPECT_EQ(sampled[128], "128\t15");
}

TEST(Flare, SetParametersSharesTheMetric) {
  FlareParameters params;
  params.m_flareLimit = 9.0;
  params.setMetric(makeColorMetric("SRGB"));
  Flare flare;
  EXPECT_EQ(flare.setParameters(params), "");
  EXPECT_EQ(flare.params.m_flareLimit, 9.0);
  EXPECT_EQ(flare.params.m_colorMetric.get(), params.m_colorMetric.get());
  EXPECT_EQ(params.setMetric(ColorMetricPtr()), "FlareParameters::setMetric -- Can't set NULL metric");
  EXPECT_FALSE(params.m_colorMetric.isNull());
}

}  // namespace flare_test
