// The four colour metrics: their constants, the conversions at the points
// the encodings are defined by, and their round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "makeColorMetric.h"

namespace color_metric_test {

// Pins each metric's constants to its name. The stop size is derived in the loop: a button of 75
// gives 75 * 2.5 = 187.5 code values.
TEST(ColorMetric, MadeByExactName) {
  struct Case {
    const char *name;
    double button;
    std::int32_t maxCode;
    std::int32_t count;
    double reference;
  };
  const Case cases[] = {{"RPD12", 75.0, 4095, 4096, 1618.0},
                        {"ERIMM12", 82.0, 4095, 4096, 1679.0},
                        {"ROMM12", 138.0, 4095, 4096, 1275.0},
                        {"SRGB", 137.0, 255, 256, 1275.0}};
  for (const Case &c : cases) {
    const ColorMetricPtr metric = makeColorMetric(c.name);
    ASSERT_FALSE(metric.isNull()) << c.name;
    EXPECT_EQ(metric->name(), c.name);
    EXPECT_EQ(metric->buttonSize(), c.button);
    EXPECT_EQ(metric->codeValuesPerStop(), c.button * 2.5);
    EXPECT_EQ(metric->maxCodeValue(), c.maxCode);
    EXPECT_EQ(metric->codeValueCount(), c.count);
    EXPECT_EQ(metric->referenceCodeValue(), c.reference);
  }
  // Near misses: wrong case, a missing "12", an empty name and a trailing blank must not match.
  for (const char *name : {"srgb", "ERIMM", "", "RPD12 "}) EXPECT_TRUE(makeColorMetric(name).isNull()) << name;
  double button = 0, second = 0, third = 0;
  makeColorMetric("ROMM12")->steps(button, second, third);
  EXPECT_EQ(button, 138.0);
  EXPECT_EQ(second, 13.5);
  EXPECT_EQ(third, 16.25);
}

// Expected values are written as formulas where the encoding has one, so that each branch is
// checked on its own.
TEST(ColorMetric, DefiningPoints) {
  const ColorMetricPtr srgb = makeColorMetric("SRGB");
  EXPECT_EQ(srgb->toCodeValue(0.9975), 255);
  // Exposures above the cap of 0.9975 end at the top code value.
  EXPECT_EQ(srgb->toCodeValue(5.0), 255);
  // Code value 5 lies on the linear part near black and 128 on the power curve, so both branches
  // are covered.
  EXPECT_DOUBLE_EQ(srgb->toExposure(5), 5.0 / (255 * 13.59) + 0.00015);
  EXPECT_DOUBLE_EQ(srgb->toExposure(255), 0.9975);  // capped
  EXPECT_DOUBLE_EQ(srgb->toExposure(128), std::pow((128 / 255.0 + 0.055) / 1.055, 2.4));

  const ColorMetricPtr rpd = makeColorMetric("RPD12");
  EXPECT_DOUBLE_EQ(rpd->toExposure(1618), 0.18);
  // 2288 is 670 code values above 1618, and the exposure is ten times 0.18: one decade takes 670
  // code values.
  EXPECT_NEAR(rpd->toExposure(2288), 1.8, 1e-12);
  EXPECT_EQ(rpd->toCodeValue(0.18), 1618);
  // Zero and negative exposures have no logarithm and must give code value 0.
  EXPECT_EQ(rpd->toCodeValue(0.0), 0);
  EXPECT_EQ(rpd->toCodeValue(-1.0), 0);

  const ColorMetricPtr romm = makeColorMetric("ROMM12");
  EXPECT_EQ(romm->toCodeValue(-0.5), 0);
  EXPECT_EQ(romm->toCodeValue(2.0), 4095);
  EXPECT_EQ(romm->toCodeValue(1.0), 4095);
  EXPECT_DOUBLE_EQ(romm->toExposure(4095), 1.0);
  // The linear part near black: 4095 * 16 / 512 is about 127.97, and with 0.499 added it truncates
  // to 128.
  EXPECT_EQ(romm->toCodeValue(std::pow(2.0, -9.0)), static_cast<int>(4095 * std::pow(2.0, -9.0) * 16 + 0.499));

  const ColorMetricPtr erimm = makeColorMetric("ERIMM12");
  EXPECT_EQ(erimm->toCodeValue(0.0), 0);
  EXPECT_EQ(erimm->toCodeValue(400.0), 4095);
  EXPECT_NEAR(erimm->toExposure(4095), 316.2, 1e-9);
  // The foot is linear and meets the logarithmic part at 0.002718.
  const double m = std::log10(0.002718) - std::log10(0.001);
  // The foot ends near code value 4095 * m / r, about 323, so 10 tests the linear part and 3000
  // the logarithmic one.
  const double r = std::log10(316.2) - std::log10(0.001);
  EXPECT_DOUBLE_EQ(erimm->toExposure(10), 0.002718 * (10 / 4095.0) * r / m);
  EXPECT_DOUBLE_EQ(erimm->toExposure(3000), std::pow(10.0, 3000 / 4095.0 * r + std::log10(0.001)));
}

TEST(ColorMetric, CodeValuesSurviveTheRoundTrip) {
  for (const char *name : {"RPD12", "ERIMM12", "ROMM12", "SRGB"}) {
    const ColorMetricPtr metric = makeColorMetric(name);
    // The step is 81 for the 12-bit metrics and 5 for SRGB. Starting at 1 and stopping below the
    // maximum leaves out both ends, where values are clamped.
    for (std::int32_t v = 1; v < metric->maxCodeValue(); v += metric->maxCodeValue() / 50) {
      const std::int32_t back = metric->toCodeValue(metric->toExposure(v));
      // RPD12 truncates without a rounding offset: it may land one below.
      EXPECT_LE(std::abs(back - v), 1) << name << " " << v;
    }
  }
}

// Converting a double outside the integer's range is undefined in C++, so the limit has to be
// applied before the cast. Infinity gives the largest 32-bit integer, not 4095, and NaN gives 0.
TEST(ColorMetric, FarExposuresDoNotOverflow) {
  const ColorMetricPtr rpd = makeColorMetric("RPD12");
  EXPECT_EQ(rpd->toCodeValue(std::numeric_limits<double>::infinity()), 2147483647);
  EXPECT_EQ(rpd->toCodeValue(std::nan("")), 0);
}

}  // namespace color_metric_test
