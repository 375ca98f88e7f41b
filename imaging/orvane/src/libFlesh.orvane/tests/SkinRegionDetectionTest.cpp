// The steps of the skin region detection on small planes, and the whole
// detection on a two-colour frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EdgeValleyThreshold.h"
#include "FilterSmallRegions.h"
#include "GrowProbability.h"
#include "IemErrorText.h"
#include "MajorityFilter.h"
#include "SkinPlanes.h"
#include "TiffDebugHandler.h"
#include "applyPixelFunctor1.h"
#include "reportSkinTableFailure.h"
#include "sRGBSkinRegionDetection.h"
#include "temp_dir.h"

namespace skin_region_detection_test {

using iem_testing::userTextOf;
using skin_planes::planeOf;
using skin_planes::valuesOf;
using Rows = std::vector<std::vector<double>>;

// Columns below `split` hold `left`, the others `right`.
IemTPlane<short> stepPlane(std::int32_t rows, std::int32_t cols, std::int32_t split, short left, short right) {
  IemTPlane<short> plane(rows, cols);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j) plane.getRow(i)[j] = j < split ? left : right;
  return plane;
}

// 255 on rows first..last and columns from..to, else 0.
Rows block(std::int32_t rows, std::int32_t cols, std::int32_t firstRow, std::int32_t lastRow, std::int32_t firstCol,
           std::int32_t lastCol, double value = 255) {
  Rows out(static_cast<std::size_t>(rows), std::vector<double>(static_cast<std::size_t>(cols), 0.0));
  for (std::int32_t i = firstRow; i <= lastRow; ++i)
    for (std::int32_t j = firstCol; j <= lastCol; ++j) out[i][j] = value;
  return out;
}

TEST(EdgeValleyThreshold, WithoutStrongEdgesTheThresholdIs256AndNothingIsSkin) {
  // Not even the largest likelihood exceeds 256.
  const IemTPlane<short> flat = skin_planes::filled<short>(8, 8, 255);
  std::int32_t t = 0;
  const IemTPlane<unsigned char> skin = EdgeValleyThreshold(flat, false, t);
  EXPECT_EQ(t, 256);
  EXPECT_EQ(valuesOf(skin), Rows(8, std::vector<double>(8, 0.0)));
}

TEST(EdgeValleyThreshold, TheFirstValleyAfterAPeakOfTheEdgeLikelihoods) {
  // A step from 20 to 200 between columns 5 and 6: columns 5 and 6 are
  // strong edges (4 x 180), rows 1 .. 10 survive the majority filter. Ten
  // samples in bin 5, ten in bin 50: the smoothed histogram peaks at 2 and
  // first reaches its plateau (a valley of the four-neighbour rule) at 7.
  const IemTPlane<short> step = stepPlane(12, 12, 6, 20, 200);
  std::int32_t t = 0;
  const IemTPlane<unsigned char> skin = EdgeValleyThreshold(step, false, t);
  EXPECT_EQ(t, 28);
  EXPECT_EQ(valuesOf(skin), block(12, 12, 0, 11, 6, 11));
}

TEST(EdgeValleyThreshold, ALikelihoodEqualToTheThresholdIsNotSkin) {
  const IemTPlane<short> step = stepPlane(12, 12, 6, 20, 200);
  IemTPlane<short> probe = step.clone();
  probe.getRow(3)[2] = 28;
  probe.getRow(4)[2] = 29;
  std::int32_t t = 0;
  const IemTPlane<unsigned char> skin = EdgeValleyThreshold(probe, false, t);
  ASSERT_EQ(t, 28);
  EXPECT_EQ(skin.getRow(3)[2], 0);
  EXPECT_EQ(skin.getRow(4)[2], 255);
}

TEST(MajorityFilter, FourNeighboursDecideAndTheBorderClears) {
  IemTPlane<short> mask = planeOf<short>({{255, 255, 255, 255, 255},
                                          {255, 0, 255, 0, 255},
                                          {255, 255, 0, 0, 255},
                                          {255, 255, 255, 255, 255}});
  MajorityFilter(mask);
  // Read from the input: (1,1) clear among four set -> set; (1,2) set with
  // one set neighbour -> clear; (1,3) clear with one clear neighbour -> set;
  // (2,1) set with two set neighbours -> stays; (2,2) clear with one clear
  // neighbour -> set; (2,3) clear with two clear neighbours -> stays.
  EXPECT_EQ(valuesOf(mask), (Rows{{0, 0, 0, 0, 0}, {0, 255, 0, 255, 0}, {0, 255, 255, 0, 0}, {0, 0, 0, 0, 0}}));
}

TEST(GrowProbability, GrowsThroughSimilarLikelihoodsInRasterOrder) {
  IemTPlane<short> seed = skin_planes::filled<short>(5, 5, 0);
  seed.getRow(1)[1] = 255;
  struct Case {
    const char *what;
    double fraction;
    short rowOne;  // likelihood of row 1 beside the seed
    Rows grown;
  };
  const Case cases[] = {
      // h = 127: row 1 grows pixel by pixel; row 2 (100) is below h.
      {"chained", 0.5, 200, block(5, 5, 1, 1, 1, 3)},
      // h = 51, spread 82.5: 60 is likely enough but too far from 200.
      {"too far from the source", 0.2, 60, block(5, 5, 1, 1, 1, 1)},
  };
  for (const Case &c : cases) {
    IemTPlane<short> likelihood = skin_planes::filled<short>(5, 5, 200);
    for (std::int32_t j = 0; j < 5; ++j) likelihood.getRow(2)[j] = 100;
    for (std::int32_t j = 2; j < 5; ++j) likelihood.getRow(1)[j] = c.rowOne;
    const IemTPlane<short> grown = GrowProbability(seed, IemImage(likelihood), 3, c.fraction);
    EXPECT_EQ(valuesOf(grown), c.grown) << c.what;
  }
  EXPECT_EQ(seed.getRow(1)[2], 0) << "the input mask is left alone";
}

TEST(GrowProbability, PlanesOfDifferentSizeAreRefused) {
  const IemTPlane<short> mask = skin_planes::filled<short>(5, 5, 0);
  const IemTPlane<short> likelihood = skin_planes::filled<short>(5, 6, 0);
  EXPECT_EQ(userTextOf([&] { GrowProbability(mask, IemImage(likelihood), 3, 0.5); }, IemErrDimensionMismatch),
            "GrowProbability");
}

TEST(FilterSmallRegions, DropsSmallRegionsAndRenumbersTheRestInLabelOrder) {
  // Label 1: 40 pixels, 2: 29, 3: none, 4: 31 in a 10 x 10 plane.
  IemTPlane<short> labels = skin_planes::filled<short>(10, 10, 0);
  std::int32_t k = 0;
  for (const auto &[label, count] : std::vector<std::pair<short, int>>{{1, 40}, {2, 29}, {4, 31}})
    for (int c = 0; c < count; ++c, ++k) labels.getRow(k / 10)[k % 10] = label;
  struct Case {
    float percent;
    bool kept;
    std::vector<std::int32_t> counts;  // pixels numbered 0, 1, 2
  };
  const Case cases[] = {
      // m = 30 at least: label 2 goes, 4 becomes 2.
      {0.0f, true, {29, 40, 31}},
      {10.0f, true, {29, 40, 31}},
      // m = 35: only label 1 stays.
      {35.0f, true, {60, 40, 0}},
      // m = 50: nothing stays and the labels are left as they are.
      {50.0f, false, {0, 0, 0}},
  };
  for (const Case &c : cases) {
    IemTPlane<short> filtered = labels.clone();
    EXPECT_EQ(FilterSmallRegions(filtered, c.percent), c.kept) << c.percent;
    if (!c.kept) {
      EXPECT_EQ(valuesOf(filtered), valuesOf(labels));
      continue;
    }
    std::vector<std::int32_t> counts(3, 0);
    for (std::int32_t i = 0; i < 10; ++i)
      for (std::int32_t j = 0; j < 10; ++j) ++counts.at(static_cast<std::size_t>(filtered.getRow(i)[j]));
    EXPECT_EQ(counts, c.counts) << c.percent;
  }
  IemTPlane<short> empty = skin_planes::filled<short>(3, 3, 0);
  EXPECT_FALSE(FilterSmallRegions(empty, 1.0f));
}

TEST(FilterSmallRegions, NeverLeavesMoreThan255Regions) {
  // 300 regions: labels 1 .. 300 in a 300 x 40 plane, region r holding
  // 30 + r % 7 pixels of its row.
  IemTPlane<short> labels = skin_planes::filled<short>(300, 40, 0);
  for (std::int32_t r = 1; r <= 300; ++r)
    for (std::int32_t j = 0; j < 30 + r % 7; ++j) labels.getRow(r - 1)[j] = static_cast<short>(r);
  const auto largest = [](const IemTPlane<short> &plane) {
    short n = 0;
    for (std::int32_t i = 0; i < plane.getRows(); ++i)
      for (std::int32_t j = 0; j < plane.getCols(); ++j) n = std::max(n, plane.getRow(i)[j]);
    return n;
  };
  // Every region is large enough: the 45 smallest go (the lowest labels
  // first among equal sizes), the others are numbered 1 .. 255.
  IemTPlane<short> kept = labels.clone();
  EXPECT_TRUE(FilterSmallRegions(kept, 0.0f));
  EXPECT_EQ(largest(kept), 255);
  // Rows whose region had 30 pixels (r % 7 == 0, 42 rows) and the three
  // lowest of 31 pixels (r = 1, 8, 15) are cleared.
  std::int32_t cleared = 0;
  for (std::int32_t r = 1; r <= 300; ++r) cleared += kept.getRow(r - 1)[0] == 0;
  EXPECT_EQ(cleared, 45);
  EXPECT_EQ(kept.getRow(0)[0], 0);
  EXPECT_EQ(kept.getRow(1)[0], 1);  // r = 2, the first kept
  EXPECT_EQ(kept.getRow(299)[0], 255);
  // No region large enough: still at most 255 numbers.
  IemTPlane<short> none = labels.clone();
  EXPECT_FALSE(FilterSmallRegions(none, 100.0f));
  EXPECT_EQ(largest(none), 255);
}

std::int32_t plusTen(std::int32_t v) { return v + 10; }
std::int32_t negate(std::int32_t v) { return -v; }

TEST(applyPixelFunctor1, StoresSaturatedInEveryPairOfTypes) {
  const IemTPlane<float> floats = planeOf<float>({{-5.7f, 250.9f, 40000.0f}});
  IemTPlane<unsigned char> bytes(1, 3);
  applyPixelFunctor1(floats, bytes, plusTen);
  EXPECT_EQ(valuesOf(bytes), (Rows{{5, 255, 255}}));
  IemTPlane<short> shorts(1, 3);
  applyPixelFunctor1(floats, shorts, negate);
  EXPECT_EQ(valuesOf(shorts), (Rows{{5, -250, -32768}}));
  IemTPlane<float> back(1, 3);
  applyPixelFunctor1(bytes, back, negate);
  EXPECT_EQ(valuesOf(back), (Rows{{-5, -255, -255}}));
  // The second form keeps the input's type: bytes saturate at 0.
  EXPECT_EQ(valuesOf(IemTPlane<unsigned char>(applyPixelFunctor1(bytes, negate))), (Rows{{0, 0, 0}}));
}

TEST(applyPixelFunctor1, RefusesInvalidPlanesAndMismatchedSizes) {
  IemTPlane<short> out(2, 2);
  EXPECT_EQ(userTextOf([&] { applyPixelFunctor1(IemPlane(), out, negate); }, IemErrInvalidObject), "");
  IemTPlane<short> other(2, 3);
  EXPECT_EQ(userTextOf([&] { applyPixelFunctor1(out, other, negate); }, IemErrDimensionMismatch),
            "applyPixelFunctor1");
}

// The l, s and t tables of the two-colour frame: s bin 0 gives 0.25, s bin
// 10 gives 0.75, the others 1.
struct Tables {
  double l[32], s[32], t[32];
  Tables() {
    for (int k = 0; k < 32; ++k) l[k] = s[k] = t[k] = 1.0;
    s[0] = 0.25;
    s[10] = 0.75;
  }
};

sRGBSkinRegionDetection::Settings twoColourSettings(const Tables &tables, std::int32_t advanced) {
  sRGBSkinRegionDetection::Settings s;
  s.lscale = s.sscale = s.tscale = 10;
  s.lCondProb = tables.l;
  s.sCondProb = tables.s;
  s.tCondProb = tables.t;
  s.oneDTable = 1;
  s.useAdvanced = advanced;
  s.regionThreshold = 1.0;
  return s;
}

// Black on the left, red (100, 0, 0) from column 6: likelihoods 63 and 191.
IemImage twoColourFrame() {
  IemImage frame(IemShort, 3, 12, 12);
  frame.getPlane(0) = stepPlane(12, 12, 6, 0, 100);
  frame.getPlane(1) = skin_planes::filled<short>(12, 12, 0);
  frame.getPlane(2) = skin_planes::filled<short>(12, 12, 0);
  return frame;
}

TEST(sRGBSkinRegionDetection, OutsideAdvancedModeTheRegionPlaneIsTheCleanedMask) {
  const Tables tables;
  IemTPlane<short> regions(12, 12);
  IemPlane likelihood;
  std::int32_t t = -1;
  const sRGBSkinRegionDetection detection(twoColourFrame(), regions, likelihood, &t, Iem3DLut(),
                                          twoColourSettings(tables, 0), nullptr, "frame");
  (void)detection;
  EXPECT_EQ(valuesOf(IemTPlane<short>(likelihood)), valuesOf(stepPlane(12, 12, 6, 63, 191)));
  // Bins 15 and 47: the plateau after the first peak ends at 22, so the
  // valley is bin 23.
  EXPECT_EQ(t, 92);
  EXPECT_EQ(valuesOf(regions), block(12, 12, 1, 10, 6, 10));
}

TEST(sRGBSkinRegionDetection, AdvancedModeNumbersTheRegionsThatAreLargeEnough) {
  const Tables tables;
  struct Case {
    double regionThreshold;
    Rows regions;
  };
  // The background is labelled too (region 1), so the skin is region 2;
  // at 50 % (72 pixels) only the background's 94 pixels are enough.
  const Case cases[] = {{1.0, block(12, 12, 1, 10, 6, 10, 2)}, {50.0, block(12, 12, 1, 10, 6, 10, 0)}};
  for (const Case &c : cases) {
    sRGBSkinRegionDetection::Settings s = twoColourSettings(tables, 1);
    s.regionThreshold = c.regionThreshold;
    IemTPlane<short> regions(12, 12);
    IemPlane likelihood;
    std::int32_t t = -1;
    const sRGBSkinRegionDetection detection(twoColourFrame(), regions, likelihood, &t, Iem3DLut(), s, nullptr,
                                            "frame");
    (void)detection;
    // The edge set adds the edges' neighbours and the border, 42 samples
    // on each side: the valley stays at 23, too flat for the curvature rule.
    EXPECT_EQ(t, 92) << c.regionThreshold;
    EXPECT_EQ(valuesOf(regions), c.regions) << c.regionThreshold;
  }
}

// Records the planes handed to it and fails every write.
class RecordingHandler : public TiffDebugHandler {
 public:
  DroskErrorRef writePlane(const IemPlane &plane, const char *name) override {
    names.push_back(name);
    values.push_back(valuesOf(IemTPlane<short>(plane)));
    return TiffDebugHandler::writePlane(plane, "");
  }
  std::vector<std::string> names;
  std::vector<Rows> values;
};

TEST(sRGBSkinRegionDetection, TheLikelihoodIsWrittenOnlyWhenAskedAndItsErrorIsDropped) {
  const Tables tables;
  for (const bool write : {false, true}) {
    sRGBSkinRegionDetection::Settings s = twoColourSettings(tables, 0);
    s.writeIntermediateImages = write;
    RecordingHandler handler;
    IemTPlane<short> regions(12, 12);
    IemPlane likelihood;
    std::int32_t t = 0;
    const sRGBSkinRegionDetection detection(twoColourFrame(), regions, likelihood, &t, Iem3DLut(), s, &handler,
                                            "frame7");
    (void)detection;
    EXPECT_EQ(t, 92);
    if (!write) {
      EXPECT_TRUE(handler.names.empty());
      continue;
    }
    EXPECT_EQ(handler.names, std::vector<std::string>{"frame7.skinprob"});
    EXPECT_EQ(handler.values.at(0), valuesOf(stepPlane(12, 12, 6, 63, 191)));
  }
  // Without a handler nothing is written, and nothing fails.
  sRGBSkinRegionDetection::Settings s = twoColourSettings(tables, 0);
  s.writeIntermediateImages = true;
  IemTPlane<short> regions(12, 12);
  IemPlane likelihood;
  std::int32_t t = 0;
  const sRGBSkinRegionDetection detection(twoColourFrame(), regions, likelihood, &t, Iem3DLut(), s, nullptr, "frame7");
  (void)detection;
  EXPECT_EQ(t, 92);
}

TEST(sRGBSkinRegionDetection, TheThreeDimensionalTableGivesTheLikelihood) {
  // A table that is 200 where the s bin is 31 and 0 where it is 0, linear
  // between: bin 10 gives 64 (truncated from 64.5).
  double *axes[3];
  for (double *&axis : axes) axis = new double[2]{0, 31};
  double *table = new double[8]{0, 0, 200, 200, 0, 0, 200, 200};
  const Iem3DLut lut(2, 2, 2, 1, axes[0], axes[1], axes[2], table);
  const Tables tables;
  sRGBSkinRegionDetection::Settings s = twoColourSettings(tables, 0);
  s.oneDTable = 0;
  IemTPlane<short> regions(12, 12);
  IemPlane likelihood;
  std::int32_t t = 0;
  const sRGBSkinRegionDetection detection(twoColourFrame(), regions, likelihood, &t, lut, s, nullptr, "frame");
  (void)detection;
  EXPECT_EQ(valuesOf(IemTPlane<short>(likelihood)), valuesOf(stepPlane(12, 12, 6, 0, 64)));
}

TEST(sRGBSkinRegionDetection, RefusesFramesOfFewerThanThreePlanesAndRegionPlanesOfAnotherSize) {
  const Tables tables;
  IemPlane likelihood;
  std::int32_t t = 0;
  IemTPlane<short> regions(12, 12);
  const IemImage twoPlanes(IemShort, 2, 12, 12);
  EXPECT_EQ(userTextOf(
                [&] {
                  sRGBSkinRegionDetection(twoPlanes, regions, likelihood, &t, Iem3DLut(), twoColourSettings(tables, 0),
                                          nullptr, "frame");
                },
                IemErrDepthMismatch),
            "Attempt to access plane 2 in a 2-plane image");
  IemTPlane<short> small(11, 12);
  EXPECT_EQ(userTextOf(
                [&] {
                  sRGBSkinRegionDetection(twoColourFrame(), small, likelihood, &t, Iem3DLut(),
                                          twoColourSettings(tables, 0), nullptr, "frame");
                },
                IemErrDimensionMismatch),
            "sRGBSkinRegionDetection");
}


std::string contentOf(const std::filesystem::path &path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What `call` writes to standard output and leaves in "aargh.txt", run in a
// fresh working folder.
struct Reported {
  std::string output;
  std::string aargh;
};

template <class Call>
Reported reportedBy(Call call) {
  const korvel::testing::TempDir dir;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  testing::internal::CaptureStdout();
  call();
  Reported reported{testing::internal::GetCapturedStdout(), contentOf(dir / "aargh.txt")};
  std::filesystem::current_path(previous);
  return reported;
}

// The report of the failure `raise` throws, made `times` times.
template <class Raise>
Reported reportOf(Raise raise, int times = 1) {
  return reportedBy([&] {
    for (int i = 0; i < times; ++i) {
      try {
        raise();
      } catch (...) {
        reportSkinTableFailure();
      }
    }
  });
}

TEST(reportSkinTableFailure, EachKindOfFailureHasItsOwnReport) {
  const IemError planeError(IemErrEmptyObject, "no table", "sdSkinDetection", 40);
  const Reported plane = reportOf([&] { throw planeError; });
  EXPECT_EQ(plane.output, std::string(planeError.getMessage()) + "\n");
  EXPECT_EQ(plane.aargh, "");

  DroskError droskError("Orv3DLut", 77, "sdSkinDetection.cpp", 123);
  droskError.setMessage("the table's nodes are out of order");
  const std::string block =
      "\n*****************************************\nCaught DroskError exception in IMA.\nErrorCode 77\n"
      "Component Orv3DLut\nFilename sdSkinDetection.cpp\nMessagethe table's nodes are out of order\nLine 123\n"
      "*****************************************\n";
  const Reported drosk = reportOf([&] { throw droskError; }, 2);
  EXPECT_EQ(drosk.output, "");
  EXPECT_EQ(drosk.aargh, block + block) << "appended, one block a failure";

  const Reported other = reportOf([] { throw std::bad_alloc(); });
  EXPECT_EQ(other.output, "Some other error out of iterator use.\n");
  EXPECT_EQ(other.aargh, "");
}

TEST(sRGBSkinRegionDetection, AFailureOfTheThreeDimensionalTableIsReportedAndRaised) {
  const Tables tables;
  sRGBSkinRegionDetection::Settings s = twoColourSettings(tables, 0);
  s.oneDTable = 0;
  IemTPlane<short> regions(12, 12);
  IemPlane likelihood;
  std::int32_t t = -5;
  std::string raised;
  const Reported reported = reportedBy([&] {
    try {
      sRGBSkinRegionDetection(twoColourFrame(), regions, likelihood, &t, Iem3DLut(), s, nullptr, "frame");
    } catch (const IemError &error) {
      raised = error.getMessage();
    }
  });
  ASSERT_NE(raised, "") << "the failure goes on to the caller";
  EXPECT_NE(raised.find("Iem3DLut without a table"), std::string::npos) << raised;
  EXPECT_EQ(reported.output, raised + "\n");
  EXPECT_EQ(reported.aargh, "");
  EXPECT_EQ(t, -5) << "no threshold without a likelihood";
}

}  // namespace skin_region_detection_test
