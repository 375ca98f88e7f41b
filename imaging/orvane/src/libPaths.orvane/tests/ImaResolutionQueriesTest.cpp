// The resolution queries of a two-dimensional coordinate space that the
// file exports rely on: how many entries it has and the pixel size of its
// largest one.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "ImaError.h"
#include "ImaXyCoordSpace.h"

namespace ima_resolution_queries_test {

// A 4 x 2 inch space with entries of these pixel sizes.
DroskSmartPtr<ImaXyCoordSpace> spaceWith(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> entries) {
  DroskSmartPtr<ImaXyCoordSpace> space(new ImaXyCoordSpace(ImaValue(4, IMA_UNIT_INCH), ImaValue(2, IMA_UNIT_INCH)));
  for (const auto &[width, height] : entries)
    space->addResolution(ImaXyCoordSpace::Resolution{ImaResolution(0, 0, width), ImaResolution(0, 0, height)});
  return space;
}

TEST(ImaResolutionQueries, FullResolutionIsTheLargestEntry) {
  const auto space = spaceWith({{500, 400}, {1000, 800}, {250, 200}});
  EXPECT_EQ(space->numResolutions(), 3u);
  EXPECT_EQ(space->xDimension().numResolutions(), 3u);
  std::uint32_t width = 0, height = 0;
  space->getFullResolutionPixels(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(1000u, 800u));
}

TEST(ImaResolutionQueries, ASpaceWithoutEntriesThrowsAndLeavesTheSizeAlone) {
  const auto space = spaceWith({});
  EXPECT_EQ(space->numResolutions(), 0u);
  std::uint32_t width = 7, height = 9;
  try {
    space->getFullResolutionPixels(width, height);
    FAIL() << "no exception";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 410u);
    EXPECT_NE(std::string(error.what()).find("Coordinate space contains no resolution info"), std::string::npos);
  }
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(7u, 9u));
}

}  // namespace ima_resolution_queries_test
