/*
 * Runs the segmentation on a small synthetic probability map and reads the label plane it returns.
 * dumbbellMap draws the input, and one test checks that two blobs joined by a neck get separate
 * labels while the background gets 1. The other tests read the default settings and make the
 * thresholding fail, because process_image reports failure as a returned text and success as a
 * null pointer.
 */
#include "JDseg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>

#include "IemTImage.h"

namespace JDsegTest_file {

// A skin-probability map: 200 on two discs joined by a narrow bar, with a
// hole of 10 in the left disc; 10 elsewhere.
IemTImage<short> dumbbellMap(std::int32_t rows, std::int32_t cols) {
  IemTImage<short> image(1, rows, cols);
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) {
      const bool left = (r - 30) * (r - 30) + (c - 30) * (c - 30) <= 400;
      const bool right = (r - 30) * (r - 30) + (c - 74) * (c - 74) <= 400;
      // Both discs have radius 20, so on row 30 the left one ends at column 50 and the right one
      // starts at 54. The bar, six rows high, closes the gap of columns 51 to 53 and makes the
      // figure one connected blob.
      const bool bar = r >= 27 && r <= 32 && c >= 48 && c <= 56;
      const bool hole = r >= 28 && r <= 31 && c >= 24 && c <= 27;
      image.getTPlane(0).getRow(r)[c] = (left || right || bar) && !hole ? 200 : 10;
    }
  return image;
}

TEST(JDsegTest, StartsWithTheSplittersSettingsAndGrowing) {
  const JDseg segmentation;
  EXPECT_EQ(segmentation.growEnabled, 1);
  EXPECT_EQ(segmentation.splitter.smoothingSpan, 50);
  EXPECT_EQ(segmentation.splitter.significanceThreshold, 60.0);
  EXPECT_EQ(segmentation.splitter.significanceMode, 1);
  EXPECT_EQ(segmentation.splitter.diagnostics, 0);
}

TEST(JDsegTest, BlobsJoinedByANeckBecomeTwoRegions) {
  const std::int32_t rows = 90, cols = 110;
  IemTImage<short> map = dumbbellMap(rows, cols);
  IemImage input = map;
  IemImage output;
  JDseg segmentation;
  ASSERT_EQ(segmentation.process_image(output, input), nullptr);
  ASSERT_EQ(output.getNumPlanes(), 1);
  const IemTPlane<short> regions = output.getPlane(0);
  ASSERT_EQ(regions.getRows(), rows);
  ASSERT_EQ(regions.getCols(), cols);
  const auto at = [&](int r, int c) { return regions.getRow(r)[c]; };
  short smallest = SHRT_MAX;
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) smallest = std::min(smallest, at(r, c));
  // Labels start at 1, the background's own label, so no sample may be left at 0 or below.
  EXPECT_EQ(smallest, 1);
  EXPECT_EQ(at(0, 0), 1);
  // Columns 15 and 85 lie in the outer halves of the discs, far from the neck, so the exact course
  // of the dividing line does not matter here.
  EXPECT_NE(at(30, 15), at(30, 85));
  EXPECT_NE(at(30, 15), 1);
  EXPECT_NE(at(30, 85), 1);
  // The hole belongs to its disc.
  EXPECT_EQ(at(29, 25), at(30, 15));
  // The caller's probabilities are untouched.
  EXPECT_EQ(map.getTPlane(0).getRow(30)[30], 200);
}

TEST(JDsegTest, FailuresOfTheThresholdingComeBackAsTexts) {
  IemImage output;
  JDseg segmentation;
  // With no planes, the first access to plane 0 fails. The message must arrive as the return
  // value, and the output must still have no body.
  IemImage noPlanes = IemTImage<short>(0, 4, 4);
  const char *text = segmentation.process_image(output, noPlanes);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::string(text).find("Attempt to access plane 0 in a 0-plane image"), std::string::npos) << text;
  EXPECT_EQ(output.getBody(), nullptr);
}

}  // namespace JDsegTest_file
