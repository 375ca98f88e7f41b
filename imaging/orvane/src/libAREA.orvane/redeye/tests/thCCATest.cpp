/*
 * Checks the thresholding and component labelling of thCCA, from its static weights and smoothing
 * up to the full process_image run. Images are built with blank and painted through plane
 * references. CCA labels non-zero pixels that touch, diagonals included, and drops components
 * below a given fraction of the plane. process_image reports success as a null pointer and failure
 * as a text, while the lower-level calls return 0 or -1.
 */
#include "thCCA.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "IemTImage.h"

namespace {

IemTImage<short> blank(std::int32_t rows, std::int32_t cols, short value = 0) {
  IemTImage<short> image(1, rows, cols);
  IemTPlane<short> &plane = image.getTPlane(0);
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) plane.getRow(r)[c] = value;
  return image;
}

TEST(thCCATest, AreaWeightRamp) {
  const thCCA analysis;
  EXPECT_DOUBLE_EQ(analysis.areaWeights[0], 0.1);
  EXPECT_DOUBLE_EQ(analysis.areaWeights[1], 0.27568097504180444);
  EXPECT_DOUBLE_EQ(analysis.areaWeights[14], 0.9664367542679656);
  // The ramp ends at index 15, and larger indices stay at exactly 1.0.
  EXPECT_EQ(analysis.areaWeights[15], 1.0);
  EXPECT_EQ(analysis.areaWeights[500], 1.0);
}

TEST(thCCATest, SmoothHistogramAveragesTheWindowThatExists) {
  std::vector<double> in{3, 0, 0, 0, 0, 6}, out;
  ASSERT_EQ(thCCA::smoothHistogram(3, out, in, true), 0);
  // At the ends the window of 3 covers two values and divides by 2, not 3: (3 + 0) / 2 = 1.5 and
  // (0 + 6) / 2 = 3. Next to the right end it is (0 + 0 + 6) / 3 = 2.
  EXPECT_EQ(out, (std::vector<double>{1.5, 1, 0, 0, 2, 3}));
  EXPECT_EQ(thCCA::smoothHistogram(1, out, in, true), -1);
  // A window as long as the six input values is refused, like the window of 1 above.
  EXPECT_EQ(thCCA::smoothHistogram(6, out, in, true), -1);
}

TEST(thCCATest, BrightDiscBecomesOneComponent) {
  const std::int32_t rows = 80, cols = 100;
  IemTImage<short> map = blank(rows, cols, 10);
  const auto inDisc = [](std::int32_t r, std::int32_t c) { return (r - 40) * (r - 40) + (c - 50) * (c - 50) <= 400; };
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c)
      if (inDisc(r, c)) map.getTPlane(0).getRow(r)[c] = 200;
  IemImage input = map;
  IemImage output;
  thCCA analysis;
  ASSERT_EQ(analysis.process_image(output, input), nullptr);
  // The caller's probability data is untouched; its handle now holds the
  // thresholded map.
  EXPECT_EQ(map.getTPlane(0).getRow(40)[50], 200);
  EXPECT_EQ(IemTPlane<short>(input.getPlane(0)).getRow(40)[50], 255);
  const IemTPlane<short> labels = output.getPlane(0);
  std::set<short> inside, outside;
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) (inDisc(r, c) ? inside : outside).insert(labels.getRow(r)[c]);
  EXPECT_EQ(inside, (std::set<short>{1}));
  EXPECT_EQ(outside, (std::set<short>{0}));
}

TEST(thCCATest, ComponentAtTheMinimumFractionSurvives) {
  IemTImage<short> image = blank(10, 10);
  IemTPlane<short> &plane = image.getTPlane(0);
  plane.getRow(1)[1] = plane.getRow(1)[2] = plane.getRow(2)[3] = 255;  // 3 pixels, 8-connected
  plane.getRow(8)[8] = 255;                                           // 1 pixel
  thCCA analysis;
  // The image is a temporary that is gone after this statement, so the plane copied from it must
  // keep its pixels alive by itself.
  IemTPlane<short> out = blank(10, 10).getTPlane(0);
  // Three of 100 pixels are exactly 0.03, and a component at the limit is kept. The slightly
  // larger fraction below drops it.
  ASSERT_EQ(analysis.CCA(plane, out, analysis.areaWeights, 0.03), 0);
  EXPECT_EQ(out.getRow(1)[1], 1);
  EXPECT_EQ(out.getRow(2)[3], 1);
  EXPECT_EQ(out.getRow(8)[8], 0);
  ASSERT_EQ(analysis.CCA(plane, out, analysis.areaWeights, 0.0300001), 0);
  EXPECT_EQ(out.getRow(1)[1], 0);
  // In place, with a fraction every component passes: labels keep their
  // scan numbers.
  ASSERT_EQ(analysis.CCA(plane, plane, analysis.areaWeights, 0.0), 0);
  EXPECT_EQ(plane.getRow(8)[8], 2);
}

TEST(thCCATest, MoreThanTenThousandComponents) {
  const std::int32_t side = 250;
  IemTImage<short> image = blank(side, side);
  IemTPlane<short> &plane = image.getTPlane(0);
  // Using every second row and column leaves a gap on all sides, so no two pixels touch even
  // diagonally. That gives 125 * 125 = 15625 components, and the last label still fits in a short.
  for (std::int32_t r = 0; r < side; r += 2)
    for (std::int32_t c = 0; c < side; c += 2) plane.getRow(r)[c] = 255;
  thCCA analysis;
  ASSERT_EQ(analysis.CCA(plane, plane, analysis.areaWeights, 0.0), 0);
  EXPECT_EQ(plane.getRow(0)[0], 1);
  EXPECT_EQ(plane.getRow(side - 2)[side - 2], 125 * 125);
}

TEST(thCCATest, FailuresAreTexts) {
  IemImage input = blank(20, 20, 50);
  IemImage output;
  thCCA growing;
  growing.growEnabled = 1;
  // The probability image has 10 rows against the input's 20. The growing step fails, and the
  // output must stay empty.
  growing.probabilityImage = blank(10, 20);
  EXPECT_STREQ(growing.process_image(output, input), "thCCA::process_image::Error in GrowProbability()");
  EXPECT_EQ(output.getBody(), nullptr);
  thCCA plain;
  IemImage noPlanes = IemTImage<short>(0, 4, 4);
  const char *text = plain.process_image(output, noPlanes);
  // Building a std::string from a null pointer is undefined, so the test has to stop here if no
  // text came back.
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::string(text).find("Attempt to access plane 0 in a 0-plane image"), std::string::npos) << text;
}

}  // namespace
