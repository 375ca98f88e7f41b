// Connected-component labelling of value planes: regions, records, contacts
// and depths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "LabelPlane.h"
#include "SkinPlanes.h"

namespace label_plane_test {

using skin_planes::planeOf;
using Rows = std::vector<std::vector<double>>;

TEST(LabelPlane, OneValueIsOneRegionTouchingTheOutsideAlongItsOutline) {
  const IemTPlane<float> plane = skin_planes::filled<float>(4, 5, 7.5f);
  const LabelPlane<float> labelling(plane, 8, nullptr, true, true);
  EXPECT_EQ(skin_planes::valuesOf(labelling.getLabels()), Rows(4, std::vector<double>(5, 1.0)));
  const auto &regions = labelling.getRegions();
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[1].count, 20);
  const float value = 7.5f;
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  EXPECT_EQ(regions[1].value, bits);
  // The 14 pixels of the outline, each once.
  EXPECT_EQ(regions[1].contacts.at(0), 14);
  EXPECT_EQ(regions[0].contacts.at(1), 14);
  EXPECT_EQ(regions[0].depth, 0);
  EXPECT_EQ(regions[1].depth, 1);
  EXPECT_EQ((std::vector<std::int32_t>{regions[1].firstCol, regions[1].firstRow, regions[1].lastCol, regions[1].lastRow}),
            (std::vector<std::int32_t>{0, 0, 4, 3}));
  EXPECT_EQ((std::vector<std::int32_t>{regions[0].firstCol, regions[0].firstRow, regions[0].lastCol, regions[0].lastRow}),
            (std::vector<std::int32_t>{0, 0, 4, 3}));
  EXPECT_EQ(regions[0].count, 0);
}

TEST(LabelPlane, ConnectivityDecidesWhetherDiagonalPixelsJoin) {
  const IemTPlane<float> plane = planeOf<float>({{5, 0, 0}, {0, 5, 0}, {0, 0, 1}});
  struct Case {
    std::int32_t connectivity;
    Rows labels;
  };
  const Case cases[] = {
      // Eight neighbours: the 5s form one region, the 0s another.
      {8, {{1, 2, 2}, {2, 1, 2}, {2, 2, 3}}},
      // Four: every 5 is alone, and the two arms of 0s stay apart.
      {4, {{1, 2, 2}, {3, 4, 2}, {3, 3, 5}}},
      // Any other connectivity labels with four.
      {6, {{1, 2, 2}, {3, 4, 2}, {3, 3, 5}}},
  };
  for (const Case &c : cases) {
    const LabelPlane<float> labelling(plane, c.connectivity, nullptr, false, false);
    EXPECT_EQ(skin_planes::valuesOf(labelling.getLabels()), c.labels) << c.connectivity;
    EXPECT_EQ(labelling.getConnectivity(), c.connectivity == 8 ? 8 : 4);
  }
}

TEST(LabelPlane, AMaskGivesRegionsForItsZerosTooAndNestedRegionsGetDepths) {
  // A ring of 255 around a hole of 0, in a field of 0.
  const IemTPlane<float> plane = planeOf<float>({{0, 0, 0, 0, 0},
                                                 {0, 255, 255, 255, 0},
                                                 {0, 255, 0, 255, 0},
                                                 {0, 255, 255, 255, 0},
                                                 {0, 0, 0, 0, 0}});
  const LabelPlane<float> labelling(plane, 4, nullptr, true, true);
  EXPECT_EQ(skin_planes::valuesOf(labelling.getLabels()), (Rows{{1, 1, 1, 1, 1},
                                                                {1, 2, 2, 2, 1},
                                                                {1, 2, 3, 2, 1},
                                                                {1, 2, 2, 2, 1},
                                                                {1, 1, 1, 1, 1}}));
  const auto &regions = labelling.getRegions();
  ASSERT_EQ(regions.size(), 4u);
  EXPECT_EQ(regions[1].depth, 1);
  EXPECT_EQ(regions[2].depth, 2);
  EXPECT_EQ(regions[3].depth, 3);
  EXPECT_EQ(regions[3].count, 1);
  // The hole touches the ring through its left and upper neighbours while
  // it is visited, and the ring touches it through theirs.
  EXPECT_EQ(regions[3].contacts.at(2), 4);
  EXPECT_EQ(regions[2].contacts.count(0), 0u);
  // Without adjacency there are no contacts, and depth is not honoured.
  const LabelPlane<float> plain(plane, 4, nullptr, true, false);
  EXPECT_FALSE(plain.hasDepth());
  EXPECT_TRUE(plain.getRegions()[1].contacts.empty());
  EXPECT_EQ(plain.getRegions()[2].depth, -1);
}

TEST(LabelPlane, TheAreaIsCutToThePlane) {
  const IemTPlane<float> plane = planeOf<float>({{1, 1, 2}, {1, 2, 2}});
  const std::int32_t area[4] = {-3, 1, 10, 10};
  const LabelPlane<float> labelling(plane, 4, area, false, true);
  EXPECT_EQ(skin_planes::valuesOf(labelling.getLabels()), (Rows{{1, 2, 2}}));
  const auto &regions = labelling.getRegions();
  EXPECT_EQ((std::vector<std::int32_t>{regions[0].lastCol, regions[0].lastRow}), (std::vector<std::int32_t>{2, 0}));
  EXPECT_EQ((std::vector<std::int32_t>{regions[2].firstCol, regions[2].firstRow, regions[2].lastCol}),
            (std::vector<std::int32_t>{1, 0, 2}));
}

TEST(LabelPlane, ANaNMatchesNothingNotEvenItself) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const IemTPlane<float> plane = planeOf<float>({{nan, nan}, {3, 3}});
  const LabelPlane<float> labelling(plane, 8, nullptr, false, false);
  EXPECT_EQ(skin_planes::valuesOf(labelling.getLabels()), (Rows{{1, 2}, {3, 3}}));
}

TEST(LabelPlane, MergedProvisionalLabelsBecomeOneRegion) {
  // A U shape: the arms get two labels in the first pass and join at the
  // bottom row.
  const IemTPlane<float> plane = planeOf<float>({{1, 0, 1}, {1, 0, 1}, {1, 1, 1}});
  const LabelPlane<float> labelling(plane, 4, nullptr, false, false);
  EXPECT_EQ(skin_planes::valuesOf(labelling.getLabels()), (Rows{{1, 2, 1}, {1, 2, 1}, {1, 1, 1}}));
  EXPECT_EQ(labelling.getRegions()[1].count, 7);
}

TEST(iuPlaneLite, CopiesShareTheBodyAndTheLastOneReleasesIt) {
  iuPlaneLite<std::uint32_t> first(2, 3);
  first[1][2] = 42;
  {
    const iuPlaneLite<std::uint32_t> second = first;
    EXPECT_EQ(second.getBody(), first.getBody());
    EXPECT_EQ(first.getBody()->refCount(), 2);
    EXPECT_EQ(second[1][2], 42u);
  }
  EXPECT_EQ(first.getBody()->refCount(), 1);
  iuPlaneLite<std::uint32_t> other(1, 1);
  other = first;
  EXPECT_EQ(other.getBody(), first.getBody());
  EXPECT_EQ(first.getBody()->refCount(), 2);
  EXPECT_EQ(other.rows(), 2);
  EXPECT_EQ(other.cols(), 3);
}

}  // namespace label_plane_test
