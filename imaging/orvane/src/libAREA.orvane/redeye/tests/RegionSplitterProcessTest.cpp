#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "RegionSplitter.h"

namespace RegionSplitterProcessTest_file {

IemTPlane<short> shapePlane(std::int32_t rows, std::int32_t cols, const std::function<short(int, int)> &value) {
  IemTPlane<short> plane(rows, cols);
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) plane.getRow(r)[c] = value(r, c);
  return plane;
}

IemTPlane<short> digitPlane(const std::vector<std::string> &rows) {
  return shapePlane(static_cast<std::int32_t>(rows.size()), static_cast<std::int32_t>(rows[0].size()),
                    [&](int r, int c) { return static_cast<short>(rows[r][c] - '0'); });
}

short at(const IemTPlane<short> &plane, int r, int c) { return plane.getRow(r)[c]; }

// Two discs of radius 20 whose edges are 4 columns apart, joined by a bar 6
// pixels high around column 52.
bool inDumbbell(int r, int c) {
  const bool left = (r - 30) * (r - 30) + (c - 30) * (c - 30) <= 400;
  const bool right = (r - 30) * (r - 30) + (c - 74) * (c - 74) <= 400;
  const bool bar = r >= 27 && r <= 32 && c >= 48 && c <= 56;
  return left || right || bar;
}

TEST(RegionSplitterProcessTest, DumbbellBecomesTwoRegionsCutAtItsNeck) {
  const std::int32_t rows = 90, cols = 110;
  IemTPlane<short> blobs = shapePlane(rows, cols, [](int r, int c) { return short(inDumbbell(r, c) ? 1 : 0); });
  RegionSplitter splitter;
  const IemTPlane<short> result = splitter.process(blobs);
  ASSERT_EQ(result.getRows(), rows);
  ASSERT_EQ(result.getCols(), cols);
  // The outside is region 0, so 1; the discs are regions of their own.
  EXPECT_EQ(at(result, 0, 0), 1);
  const short left = at(result, 30, 30), right = at(result, 30, 74);
  EXPECT_NE(left, right);
  EXPECT_NE(left, 1);
  EXPECT_NE(right, 1);
  std::vector<int> cutColumns;
  std::set<short> insideLabels;
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) {
      EXPECT_GE(at(result, r, c), 1);
      if (at(splitter.cutMask, r, c) == 0) cutColumns.push_back(c);
      else if (inDumbbell(r, c)) insideLabels.insert(at(result, r, c));
    }
  // Every pixel of the shape off the cut lies in one of the two parts.
  EXPECT_EQ(insideLabels, (std::set<short>{left, right}));
  ASSERT_FALSE(cutColumns.empty());
  double mean = 0;
  for (int c : cutColumns) mean += c;
  EXPECT_NEAR(mean / cutColumns.size(), 52, 3);
  // The radius comes from the region's box: 40 high, 0.6 of it for a
  // region filling more than half its box.
  EXPECT_NEAR(splitter.neckRadius, 24.0, 1e-9);
  EXPECT_NEAR(splitter.minArcSpan, 48.0, 1e-9);
}

TEST(RegionSplitterProcessTest, DiagnosticsDrawAndPrintButChangeNothing) {
  const std::int32_t rows = 90, cols = 110;
  const auto shape = [](int r, int c) { return short(inDumbbell(r, c) ? 1 : 0); };
  IemTPlane<short> quietBlobs = shapePlane(rows, cols, shape), loudBlobs = shapePlane(rows, cols, shape);
  RegionSplitter quiet, loud;
  loud.diagnostics = 1;
  const IemTPlane<short> expected = quiet.process(quietBlobs);
  ::testing::internal::CaptureStdout();
  const IemTPlane<short> result = loud.process(loudBlobs);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.rfind("region labels done=2\nprocessing region 1...\n", 0), 0u) << printed;
  EXPECT_NE(printed.find("\n2542 0.7"), std::string::npos) << printed;
  EXPECT_FALSE(quiet.diagnosticImage.isValid());
  ASSERT_TRUE(loud.diagnosticImage.isValid());
  int marks[3] = {0, 0, 0};
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) {
      ASSERT_EQ(at(result, r, c), at(expected, r, c));
      for (int p = 0; p < 3; ++p) marks[p] += loud.diagnosticImage.getTPlane(p).getRow(r)[c] == 255;
      EXPECT_EQ(loud.diagnosticImage.getTPlane(2).getRow(r)[c] == 255, at(loud.cutMask, r, c) == 0);
    }
  EXPECT_GT(marks[0], 100);
  EXPECT_GE(marks[1], 2);
  EXPECT_GT(marks[2], 0);
}

TEST(RegionSplitterProcessTest, HolesJoinTheirBlobAndSharedPocketsStayApart) {
  // A blob of 1 with a hole, and blobs 2 and 3 side by side around a pocket
  // of 0 that touches both.
  IemTPlane<short> blobs = digitPlane({
      "0000000000000",
      "0111100223300",
      "0100100203300",
      "0111100223300",
      "0000000000000",
  });
  const IemTPlane<short> result = RegionSplitter().process(blobs);
  const short blob = at(result, 1, 1);
  EXPECT_EQ(at(result, 2, 2), blob);
  EXPECT_EQ(at(result, 2, 3), blob);
  const short pocket = at(result, 2, 8);
  EXPECT_NE(pocket, at(result, 2, 7));
  EXPECT_NE(pocket, at(result, 2, 9));
  EXPECT_NE(pocket, at(result, 0, 0));
  EXPECT_EQ(at(result, 0, 0), 1);
  std::set<short> values;
  for (std::int32_t r = 0; r < result.getRows(); ++r)
    for (std::int32_t c = 0; c < result.getCols(); ++c) values.insert(at(result, r, c));
  // Outside, blob 1 with its hole, 2, 3 and the pocket.
  EXPECT_EQ(values.size(), 5u);
  EXPECT_EQ(*values.begin(), 1);
}

TEST(RegionSplitterProcessTest, DiagonalContactsBecomeFourConnected) {
  const struct {
    std::vector<std::string> in;
    int r, c;
  } cases[] = {
      // Right and down meet across a 0 at the lower-right.
      {{"00000", "00100", "01000", "00000"}, 1, 1},
      // Left and down meet across a 0 at the lower-left.
      {{"00000", "01000", "00100", "00000"}, 1, 2},
      // Up and left, up and right: reached only where the pixel that would
      // have closed the gap first lies on the border.
      {{"00100", "01000", "00000", "00000"}, 1, 2},
      {{"00100", "00010", "00000", "00000"}, 1, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.in[1] + "/" + c.in[2]);
    IemTPlane<short> blobs = digitPlane(c.in);
    const IemTPlane<short> result = RegionSplitter().process(blobs);
    EXPECT_EQ(at(blobs, c.r, c.c), 1);
    short label = 0;
    for (std::int32_t r = 0; r < 4; ++r)
      for (std::int32_t col = 0; col < 5; ++col)
        if (at(blobs, r, col) == 1) {
          if (label == 0) label = at(result, r, col);
          EXPECT_EQ(at(result, r, col), label) << r << "," << col;
        }
    EXPECT_NE(label, at(result, 0, 0));
  }
  // Different blobs are not joined.
  IemTPlane<short> two = digitPlane({"00000", "00200", "01000", "00000"});
  RegionSplitter().process(two);
  EXPECT_EQ(at(two, 2, 2), 0);
}

TEST(RegionSplitterProcessTest, UnreadablePlaneGivesAnEmptyResult) {
  IemTPlane<short> none;
  const IemTPlane<short> result = RegionSplitter().process(none);
  EXPECT_EQ(result.getRows(), 0);
  EXPECT_EQ(result.getCols(), 0);
}

}  // namespace RegionSplitterProcessTest_file
