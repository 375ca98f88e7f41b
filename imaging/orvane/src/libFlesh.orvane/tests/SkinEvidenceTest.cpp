// The eight evidence collectors on tiny region planes, the contact matrix
// and the settable evidence.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IemErrorText.h"
#include "SkinPlanes.h"
#include "sRGBSkinDetectionEvCollector.h"
#include "sdAspectEvCollector.h"
#include "sdBorderEvCollectorA.h"
#include "sdBorderEvCollectorC.h"
#include "sdComplexShapeEvCollector.h"
#include "sdEllipticityEvCollector.h"
#include "sdExtremeAspectEvCollector.h"
#include "sdMeanCentrEvCollector.h"
#include "sdRegionContactMatrix.h"

namespace skin_evidence_test {

using iem_testing::userTextOf;

std::vector<double> valuesOf(sdEvidence &e) {
  std::vector<double> values;
  for (std::int32_t k = 0; k < e.getNumValues(); ++k) values.push_back(e.getValue(k));
  return values;
}

// Region 1 on rows firstRow..lastRow and columns firstCol..lastCol of a
// plane of zeros.
IemTPlane<short> oneRegion(std::int32_t rows, std::int32_t cols, std::int32_t firstRow, std::int32_t lastRow,
                           std::int32_t firstCol, std::int32_t lastCol) {
  IemTPlane<short> plane = skin_planes::filled<short>(rows, cols, 0);
  for (std::int32_t i = firstRow; i <= lastRow; ++i)
    for (std::int32_t j = firstCol; j <= lastCol; ++j) plane.getRow(i)[j] = 1;
  return plane;
}

double logistic(double x, double slope, double centre) { return 1 / (1 + std::exp(slope * (centre - x))); }
double ramp(double x) { return std::min(1.0, std::max(0.0, (x - 0.05) / 0.95)); }

TEST(sdSettableEvidence, ValuesAreSetInsideTheirRangeOnly) {
  sdSettableEvidence empty;
  EXPECT_STREQ(empty.getName(), "");
  EXPECT_EQ(empty.getNumValues(), 0);
  EXPECT_EQ(empty.getValue(0), 0.0);
  sdSettableEvidence e("Aspect", 3, 2);
  e.setValue(1, 0.25);
  e.setValue(2, 9.0);
  e.setValue(-1, 9.0);
  EXPECT_EQ(valuesOf(e), (std::vector<double>{0.0, 0.25}));
  EXPECT_EQ(e.getValue(2), 0.0);
  EXPECT_EQ(e.getType(), 3);
  e.setNumValues(3);
  EXPECT_EQ(valuesOf(e), (std::vector<double>{0.0, 0.0, 0.0}));
  e.setName("skin");
  e.setType(0);
  EXPECT_STREQ(e.getName(), "skin");
  EXPECT_EQ(e.getType(), 0);
}

TEST(sdEvCollector, APlaneWithoutRegionsHasNoEvidenceAndNumbersOutsideAreErrors) {
  const IemTPlane<short> none = skin_planes::filled<short>(6, 6, 0);
  const IemTPlane<float> likelihood = skin_planes::filled<float>(6, 6, 0.0f);
  float values[256] = {};
  sdBorderEvCollectorA borderA(none, 5);
  sdBorderEvCollectorC borderC(none, 5);
  sRGBSkinDetectionEvCollector skin(none, likelihood, 0);
  sdMeanCentrEvCollector centrality(none);
  sdEllipticityEvCollector ellipticity(none, values);
  sdAspectEvCollector aspect(none, values);
  sdExtremeAspectEvCollector extreme(none, values);
  sdComplexShapeEvCollector complex(none, values);
  for (sdEvCollector *collector : std::vector<sdEvCollector *>{&borderA, &borderC, &skin, &centrality, &ellipticity,
                                                                &aspect, &extreme, &complex}) {
    EXPECT_EQ(collector->getNumRegions(), 0);
    for (const std::int32_t r : {0, 1, -1})
      EXPECT_EQ(userTextOf([&] { collector->getEvidence(r); }, IemErrBounds),
                "getEvidence() : regionNum out of bounds");
  }
  const IemTPlane<short> three = oneRegion(6, 6, 1, 2, 1, 2);
  IemTPlane<short> numbered = three.clone();
  numbered.getRow(4)[4] = 3;
  sdMeanCentrEvCollector some(numbered);
  EXPECT_EQ(some.getNumRegions(), 3);
  EXPECT_EQ(userTextOf([&] { some.getEvidence(4); }, IemErrBounds), "getEvidence() : regionNum out of bounds");
  EXPECT_STREQ(some.getEvidence(3).getName(), "Centrality");
}

TEST(ShapeEvidence, TinyRegionsAndASquare) {
  struct Case {
    const char *what;
    IemTPlane<short> plane;
    double ellipticity, aspect;
  };
  // A 4 x 4 square: variances 1.25 along both axes, no covariance.
  const double squareArea = 12.5663706 * 1.25;
  const Case cases[] = {
      {"one pixel", oneRegion(7, 7, 3, 3, 3, 3), 0.0, 0.0},
      {"one row", oneRegion(7, 7, 2, 2, 1, 4), 0.0, 0.0},
      {"one column", oneRegion(7, 7, 1, 5, 6, 6), 0.0, 0.0},
      {"a square", oneRegion(7, 7, 1, 4, 2, 5), squareArea / 16, 1.0},
  };
  for (const Case &c : cases) {
    float e[2] = {-1, -1}, a[2] = {-1, -1};
    sdEllipticityEvCollector ellipticity(c.plane, e);
    sdAspectEvCollector aspect(c.plane, a);
    sdExtremeAspectEvCollector extreme(c.plane, a);
    sdComplexShapeEvCollector complex(c.plane, e);
    EXPECT_FLOAT_EQ(e[1], static_cast<float>(c.ellipticity)) << c.what;
    EXPECT_FLOAT_EQ(a[1], static_cast<float>(c.aspect)) << c.what;
    EXPECT_EQ(e[0], -1.0f) << c.what << ": entry 0 is never written";
    const double pe = ramp(logistic(c.ellipticity, 20, 0.618)), pa = ramp(logistic(c.aspect, 20, 0.33));
    const std::vector<double> ve = valuesOf(ellipticity.getEvidence(1)), va = valuesOf(aspect.getEvidence(1));
    ASSERT_EQ(ve.size(), 2u);
    ASSERT_EQ(va.size(), 2u);
    EXPECT_NEAR(ve[0], pe, 1e-12) << c.what;
    EXPECT_NEAR(ve[1], 1 - pe, 1e-12) << c.what;
    EXPECT_NEAR(va[0], pa, 1e-12) << c.what;
    const double d = c.aspect > 0.5 ? 1.0 : 0.0;
    EXPECT_EQ(valuesOf(extreme.getEvidence(1)), (std::vector<double>{d, 1 - d})) << c.what;
    EXPECT_EQ(valuesOf(complex.getEvidence(1)), (std::vector<double>{d, 1 - d})) << c.what;
    EXPECT_STREQ(extreme.getEvidence(1).getName(), "ExtremeAspect");
    EXPECT_STREQ(complex.getEvidence(1).getName(), "ComplexShape");
  }
  // The tiny shapes lie below the ramp: [0, 1].
  float e[2], a[2];
  sdEllipticityEvCollector onePixel(oneRegion(3, 3, 1, 1, 1, 1), e);
  EXPECT_EQ(valuesOf(onePixel.getEvidence(1)), (std::vector<double>{0.0, 1.0}));
  sdAspectEvCollector oneRow(oneRegion(3, 3, 1, 1, 0, 2), a);
  EXPECT_EQ(valuesOf(oneRow.getEvidence(1)), (std::vector<double>{0.0, 1.0}));
}

TEST(sdBorderEvCollectorA, TheSidesARegionTouchesGiveItsState) {
  struct Case {
    const char *what;
    std::int32_t firstRow, lastRow, firstCol, lastCol;
    std::int32_t state;
  };
  const Case cases[] = {
      {"none", 4, 6, 4, 6, 0},        {"left", 4, 6, 0, 3, 1},       {"left and top", 0, 3, 0, 3, 2},
      {"left and right", 5, 5, 0, 11, 3}, {"three sides", 0, 11, 0, 3, 4}, {"all four", 0, 11, 0, 11, 5},
      // Strip width 2: column 2 is outside the left strip.
      {"just outside", 2, 9, 2, 9, 0},
  };
  for (const Case &c : cases) {
    sdBorderEvCollectorA border(oneRegion(12, 12, c.firstRow, c.lastRow, c.firstCol, c.lastCol), 2);
    std::vector<double> expected(6, 0.0);
    expected[static_cast<std::size_t>(c.state)] = 1.0;
    EXPECT_EQ(valuesOf(border.getEvidence(1)), expected) << c.what;
    EXPECT_STREQ(border.getEvidence(1).getName(), "BorderA");
  }
}

TEST(sdRegionContactMatrix, CountsThePixelsOfEachRegionTouchingAnother) {
  // Region 1 on rows 0..2, columns 2..4 of an 8 x 8 plane.
  const sdRegionContactMatrix w(oneRegion(8, 8, 0, 2, 2, 4), 1);
  // Region 0's nine pixels beside it plus its three edge contacts above.
  EXPECT_EQ(w.at(1, 0), 12.0f);
  // Its pixels touching region 0 or the edge: all but the middle one.
  EXPECT_EQ(w.at(0, 1), 8.0f);
  EXPECT_EQ(w.at(1, 1), 0.0f);
  EXPECT_EQ(w.at(0, 0), 0.0f);
  EXPECT_EQ(w.at(2, 0), 0.0f);
  EXPECT_EQ(w.at(-1, 1), 0.0f);
  EXPECT_EQ(w.size(), 2);
}

TEST(sdBorderEvCollectorC, TheShareOfTheOutlineOnTheBorderStrips) {
  struct Case {
    const char *what;
    IemTPlane<short> plane;
    double u;
  };
  const Case cases[] = {
      // Three outline pixels in the top strip over a perimeter of 12.
      {"on the top edge", oneRegion(8, 8, 0, 2, 2, 4), 0.5},
      // Six strip counts (the corner twice) over 12: the ramp is full.
      {"in the corner", oneRegion(6, 6, 0, 2, 0, 2), 1.0},
      {"inside", oneRegion(8, 8, 3, 4, 3, 4), 0.0},
  };
  for (const Case &c : cases) {
    sdBorderEvCollectorC border(c.plane, 1);
    EXPECT_EQ(valuesOf(border.getEvidence(1)), (std::vector<double>{1 - c.u, c.u})) << c.what;
    EXPECT_STREQ(border.getEvidence(1).getName(), "BorderC");
  }
}

TEST(sRGBSkinDetectionEvCollector, MeansBelowAFifthOfTheLargestAreNotSkin) {
  IemTPlane<short> regions = skin_planes::filled<short>(4, 4, 0);
  regions.getRow(0)[0] = regions.getRow(0)[1] = 1;
  regions.getRow(2)[2] = 2;
  regions.getRow(3)[3] = 4;  // no pixel carries 3
  struct Case {
    const char *what;
    float first, second, fourth;  // likelihoods of regions 1, 2 and 4
    std::vector<double> p;        // regions 1 .. 4
  };
  const double low = static_cast<float>(logistic(0, 30, 0.146));
  const double high = static_cast<float>(logistic(1, 30, 0.146));
  const double mid = static_cast<float>(logistic(60 / 255.0f, 30, 0.146));
  const Case cases[] = {
      // Every mean below 0.031 (7 / 255 = 0.0275) counts as 0, and so does
      // the cut: all get the logistic of 0.
      {"all faint", 7, 5, 0, {low, low, low, low}},
      // The cut is 0.2: region 2 (20 / 255) and the empty number 3 fall
      // below it, region 4 (60 / 255) does not.
      {"one bright", 255, 20, 60, {high, 0, 0, mid}},
  };
  for (const Case &c : cases) {
    IemTPlane<float> likelihood = skin_planes::filled<float>(4, 4, 0.0f);
    likelihood.getRow(0)[0] = likelihood.getRow(0)[1] = c.first;
    likelihood.getRow(2)[2] = c.second;
    likelihood.getRow(3)[3] = c.fourth;
    sRGBSkinDetectionEvCollector skin(regions, likelihood, 7);
    EXPECT_EQ(skin.getMode(), 7);
    for (std::int32_t r = 1; r <= 4; ++r) {
      const std::vector<double> values = valuesOf(skin.getEvidence(r));
      ASSERT_EQ(values.size(), 2u);
      EXPECT_NEAR(values[0], c.p[r - 1], 1e-7) << c.what << " region " << r;
      EXPECT_DOUBLE_EQ(values[1], 1 - values[0]) << c.what;
    }
  }
  EXPECT_NEAR(low, 0.01237, 5e-6);
  const IemTPlane<float> wrongSize = skin_planes::filled<float>(4, 5, 0.0f);
  EXPECT_EQ(userTextOf([&] { sRGBSkinDetectionEvCollector(regions, wrongSize, 0); }, IemErrDimensionMismatch),
            "sRGBSkinDetectionEvCollector");
}

// The tent along a side of `length` at position k, as the frame's centre
// weight.
float tent(std::int32_t k, std::int32_t length) {
  const double t = static_cast<double>(k) / (length - 1);
  return t > 0.05 && t < 0.95 ? static_cast<float>(1 - std::fabs(0.5 - t) / 0.45) : 0.0f;
}
float quartic(std::int32_t k, std::int32_t length) {
  const double u = static_cast<double>(k) / (length - 1) - 0.5;
  return std::fabs(u) < 0.445 ? static_cast<float>(u * u * (24.7245 * u * u - 9.9347) + 1) : 0.0f;
}

TEST(sdMeanCentrEvCollector, TheLongerSideGetsTheTentTheShorterTheQuartic) {
  struct Case {
    const char *what;
    std::int32_t rows, cols, i, j;
    double z;
  };
  const Case cases[] = {
      {"square, centre", 5, 5, 2, 2, 1.0},
      {"square, corner", 5, 5, 0, 0, 0.0},
      // A square gives the rows the tent: row 1 of 5 is at t = 0.25.
      {"square, off centre", 5, 5, 1, 2, static_cast<double>(tent(1, 5)) * quartic(2, 5)},
      {"wide", 4, 6, 1, 3, static_cast<double>(quartic(1, 4)) * tent(3, 6)},
      {"tall", 6, 4, 3, 1, static_cast<double>(tent(3, 6)) * quartic(1, 4)},
  };
  for (const Case &c : cases) {
    sdMeanCentrEvCollector centrality(oneRegion(c.rows, c.cols, c.i, c.i, c.j, c.j));
    const std::vector<double> values = valuesOf(centrality.getEvidence(1));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], c.z, 1e-6) << c.what;
    EXPECT_DOUBLE_EQ(values[1], 1 - values[0]) << c.what;
  }
  EXPECT_NEAR(tent(1, 5), 0.4444444, 1e-6);
  // The mean over a region of two pixels.
  sdMeanCentrEvCollector pair(oneRegion(5, 5, 2, 2, 1, 2));
  EXPECT_NEAR(pair.getEvidence(1).getValue(0),
              (static_cast<double>(tent(2, 5)) * quartic(1, 5) + static_cast<double>(tent(2, 5)) * quartic(2, 5)) / 2,
              1e-6);
}

}  // namespace skin_evidence_test
