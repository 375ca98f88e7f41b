/*
 * Checks the rectangle arithmetic of OrvAreaRect and the lookup of a minimum base size in a scene
 * context. The rectangle's edges are ordered so that the first is at most the third and the second
 * at least the fourth. The lookup reads two named entries and gives either both sizes or -1 for
 * both.
 */
#include "OrvAreaRect.h"
#include "orvFindMinArea4BaseSize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

TEST(OrvAreaRectTest, NormaliseOrdersBothAxes) {
  OrvAreaRect rect(5, 2, 1, 8);
  rect.normalise();
  EXPECT_EQ(rect, OrvAreaRect(1, 8, 5, 2));
  rect.normalise();
  EXPECT_EQ(rect, OrvAreaRect(1, 8, 5, 2));
}

TEST(OrvAreaRectTest, UniteTakesTheOuterEdges) {
  OrvAreaRect rect(1, 8, 5, 2);
  // First and fourth edges take the smaller value, second and third the larger: 1 and 4 give 1, 8
  // and 9 give 9, 5 and 7 give 7, 2 and 3 give 2.
  rect.unite(OrvAreaRect(4, 9, 7, 3));
  EXPECT_EQ(rect, OrvAreaRect(1, 9, 7, 2));
}

TEST(OrvAreaRectTest, AssignmentCopiesAndSelfAssignKeeps) {
  OrvAreaRect a(0.25f, 0.5f, 0.75f, 0.125f), b;
  b = a;
  EXPECT_EQ(b, a);
  OrvAreaRect &same = b;
  b = same;
  EXPECT_EQ(b, a);
}

struct MinAreaCase {
  std::optional<std::int32_t> width;
  std::optional<std::int32_t> height;
  std::int32_t expectedWidth;
  std::int32_t expectedHeight;
};

TEST(OrvAreaRectTest, MinimumBaseAreaLookup) {
  // Both entries must be present and positive. One that is missing, zero or negative voids its
  // valid partner as well.
  const MinAreaCase cases[] = {
      {640, 480, 640, 480},     {640, std::nullopt, -1, -1}, {640, 0, -1, -1},
      {std::nullopt, 480, -1, -1}, {-5, 480, -1, -1},        {std::nullopt, std::nullopt, -1, -1},
  };
  for (const MinAreaCase &c : cases) {
    OrvSceneContextPtr context(new OrvSceneContext());
    if (c.width) context->insert("minArea4BaseWidth", 4, &*c.width, true);
    if (c.height) context->insert("minArea4BaseHeight", 4, &*c.height, true);
    // Starting from 7 shows that the lookup itself writes the -1 instead of leaving the outputs
    // alone.
    std::int32_t width = 7, height = 7;
    orvFindMinArea4BaseSize(context, width, height);
    EXPECT_EQ(width, c.expectedWidth);
    EXPECT_EQ(height, c.expectedHeight);
  }
}

TEST(OrvAreaRectTest, MinimumBaseAreaOfWrongSizeOrNoContextIsAbsent) {
  OrvSceneContextPtr context(new OrvSceneContext());
  const std::int16_t shortWidth = 640;
  const std::int32_t height = 480;
  // An entry of two bytes is not accepted as a 32-bit width, and the correct height is dropped
  // along with it.
  context->insert("minArea4BaseWidth", 2, &shortWidth, true);
  context->insert("minArea4BaseHeight", 4, &height, true);
  std::int32_t w = 0, h = 0;
  orvFindMinArea4BaseSize(context, w, h);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(h, -1);
  orvFindMinArea4BaseSize(OrvSceneContextPtr(), w, h);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(h, -1);
}

}  // namespace
