#include "RegionLabeler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace RegionLabelerTest_file {

// One row per text, one digit per pixel.
IemTPlane<short> digits(const std::vector<std::string> &rows) {
  IemTPlane<short> plane(static_cast<std::int32_t>(rows.size()), static_cast<std::int32_t>(rows[0].size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      plane.getRow(static_cast<std::int32_t>(r))[c] = static_cast<short>(rows[r][c] - '0');
  return plane;
}

std::vector<std::string> text(const IemTPlane<short> &plane) {
  std::vector<std::string> rows;
  for (std::int32_t r = 0; r < plane.getRows(); ++r) {
    std::string row;
    for (std::int32_t c = 0; c < plane.getCols(); ++c) row += static_cast<char>('0' + plane.getRow(r)[c]);
    rows.push_back(row);
  }
  return rows;
}

const std::vector<std::string> kCross = {"00000", "05050", "00500", "00000"};

TEST(RegionLabelerTest, ConnectivityDecidesWhetherDiagonalsJoin) {
  const struct {
    std::int32_t connectivity;
    std::vector<std::string> labels;
    std::size_t regions;
  } cases[] = {
      {4, {"00000", "01020", "00300", "00000"}, 4},
      {8, {"00000", "01010", "00100", "00000"}, 2},
      {6, {"00000", "01020", "00300", "00000"}, 4},  // anything else counts as 4
  };
  for (const auto &c : cases) {
    RegionLabeler labeler;
    labeler.label(digits(kCross), c.connectivity, nullptr, false, false);
    EXPECT_EQ(labeler.connectivity, c.connectivity == 8 ? 8 : 4);
    EXPECT_EQ(text(labeler.labelPlane()), c.labels) << c.connectivity;
    ASSERT_EQ(labeler.regions.size(), c.regions);
    EXPECT_EQ(labeler.regions[1].value, 5);
    EXPECT_EQ(labeler.regions[0].value, 0);
    EXPECT_EQ(labeler.regions[0].pixelCount, 17);
  }
}

TEST(RegionLabelerTest, RecordsHoldSizeBoxAdjacencyAndDepth) {
  RegionLabeler labeler;
  labeler.label(digits(kCross), 8, nullptr, true, true);
  const RegionLabeler::Region &cross = labeler.regions[1];
  EXPECT_EQ(cross.pixelCount, 3);
  EXPECT_EQ(cross.minColumn, 1);
  EXPECT_EQ(cross.maxColumn, 3);
  EXPECT_EQ(cross.minRow, 1);
  EXPECT_EQ(cross.maxRow, 2);
  EXPECT_EQ(cross.representative, 1);
  // Region 0 spans the plane whatever its pixels.
  const RegionLabeler::Region &outside = labeler.regions[0];
  EXPECT_EQ(outside.minColumn, 0);
  EXPECT_EQ(outside.maxColumn, 4);
  EXPECT_EQ(outside.maxRow, 3);
  // Pairs counted from each pixel's left, upper, upper-left and upper-right
  // neighbours: 4 + 4 + 2 from the three cross pixels, ten from the 0
  // pixels after them (one each, two for the one right of the middle).
  EXPECT_EQ(cross.neighbours.at(0), 20);
  EXPECT_EQ(outside.neighbours.at(1), 20);
  EXPECT_EQ(outside.neighbours.count(0), 0u);
  EXPECT_EQ(outside.depth, 0);
  EXPECT_EQ(cross.depth, 1);
}

TEST(RegionLabelerTest, RegionZeroIsAlwaysTheFirstPixelsRegion) {
  // The first pixel's label joins the 0s of columns 2..4 only in the last
  // row, after those have become a class of two labels: the larger class
  // absorbs it and would be numbered after the 1s of column 1.
  RegionLabeler labeler;
  labeler.label(digits({"01010", "01010", "01000", "00011"}), 4, nullptr, true, true);
  EXPECT_EQ(text(labeler.labelPlane()), (std::vector<std::string>{"01020", "01020", "01000", "00033"}));
  ASSERT_EQ(labeler.regions.size(), 4u);
  EXPECT_EQ(labeler.regions[0].value, 0);
  EXPECT_EQ(labeler.regions[0].pixelCount, 13);
  EXPECT_EQ(labeler.regions[0].depth, 0);
  EXPECT_EQ(labeler.regions[1].value, 1);
  EXPECT_EQ(labeler.regions[1].depth, 1);
  EXPECT_EQ(labeler.regions[3].pixelCount, 2);
}

// A ring of 5 around a hole of 0 holding a 9; the hole's only shallower
// neighbour is the ring.
const std::vector<std::string> kRing = {"0000000", "0555550", "0500050", "0509050",
                                        "0500050", "0555550", "0000000"};

TEST(RegionLabelerTest, HoleMergesIntoItsEnclosingRegion) {
  for (const bool defer : {false, true}) {
    SCOPED_TRACE(defer);
    RegionLabeler labeler;
    labeler.label(digits(kRing), 4, nullptr, true, true);
    ASSERT_EQ(labeler.regions.size(), 4u);
    EXPECT_EQ(labeler.regions[2].depth, 2);
    EXPECT_EQ(labeler.regions[3].depth, 3);
    EXPECT_EQ(labeler.regions[3].neighbours.at(2), 4);
    EXPECT_EQ(labeler.mergeIntoEnclosing(0, defer), 0);  // nothing encloses the outside
    EXPECT_EQ(labeler.mergeIntoEnclosing(2, defer), 1);
    EXPECT_EQ(labeler.labelsStale, defer);
    const RegionLabeler::Region &ring = labeler.regions[1], &hole = labeler.regions[2], &nine = labeler.regions[3];
    EXPECT_EQ(ring.pixelCount, 24);
    EXPECT_EQ(hole.pixelCount, 0);
    EXPECT_EQ(hole.depth, -1);
    EXPECT_EQ(hole.representative, 1);
    EXPECT_TRUE(hole.neighbours.empty());
    // What lay behind the hole comes up a level and now touches the ring.
    EXPECT_EQ(nine.depth, 2);
    EXPECT_EQ(nine.neighbours.count(2), 0u);
    EXPECT_EQ(nine.neighbours.at(1), 4);
    EXPECT_EQ(ring.neighbours.at(3), 4);
    EXPECT_EQ(ring.neighbours.count(2), 0u);
    EXPECT_EQ(text(labeler.labelPlane()),
              (std::vector<std::string>{"0000000", "0111110", "0111110", "0113110", "0111110", "0111110",
                                        "0000000"}));
    EXPECT_FALSE(labeler.labelsStale);
  }
}

TEST(RegionLabelerTest, MergeRefusesStrangersAndEmptyRegions) {
  RegionLabeler labeler;
  labeler.label(digits(kRing), 4, nullptr, true, true);
  EXPECT_FALSE(labeler.merge(0, 3, false));  // not neighbours
  EXPECT_FALSE(labeler.merge(1, 1, false));
  EXPECT_FALSE(labeler.merge(1, 9, false));
  ASSERT_TRUE(labeler.merge(1, 2, false));
  EXPECT_FALSE(labeler.merge(2, 3, false));  // 2 has no pixels any more
  EXPECT_EQ(labeler.regions[1].pixelCount, 24);
}

TEST(RegionLabelerTest, BoxIsClippedAndLimitsTheLabelling) {
  RegionLabeler whole, clipped, part;
  whole.label(digits(kRing), 4, nullptr, false, false);
  const RegionLabeler::Box wide{-3, -3, 40, 40};
  clipped.label(digits(kRing), 4, &wide, false, false);
  EXPECT_EQ(text(clipped.labelPlane()), text(whole.labelPlane()));
  // Rows 0..2 only, the box clipped at the top and left; the rows below
  // read as region 0.
  const RegionLabeler::Box top{-2, -1, 6, 2};
  part.label(digits(kRing), 4, &top, false, false);
  EXPECT_EQ(text(part.labelPlane()),
            (std::vector<std::string>{"0000000", "0111110", "0122210", "0000000", "0000000", "0000000",
                                      "0000000"}));
  EXPECT_EQ(part.regions[2].pixelCount, 3);
  EXPECT_EQ(part.regions[0].pixelCount, 7 + 2 + 2);
}

}  // namespace RegionLabelerTest_file
