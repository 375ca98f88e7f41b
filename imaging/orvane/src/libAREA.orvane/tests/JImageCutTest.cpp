// Cutting work windows out of a 16-bit, three-plane image at its edges.
#include <gtest/gtest.h>

#include <memory>

#include "JImage.h"

namespace orv_area_jimage_cut_test {

TEST(JImageCut, ClipsAtTheEdgesAndCopiesEveryPlane) {
  std::unique_ptr<JImage16> image(JImage16::create("source", 100, 50, 3, 4095));
  ASSERT_TRUE(image);
  // The sample value encodes plane, row and last column digit, so a cut from the wrong place or
  // plane shows. The largest is 3000 + 500 + 9 = 3509, within the maximum of 4095.
  for (int p = 1; p <= 3; ++p)
    for (int y = 1; y <= 50; ++y)
      for (int x = 1; x <= 100; ++x) image->at(x, y, p) = static_cast<std::int16_t>(p * 1000 + y * 10 + x % 10);
  // A window from column -2 with width 10 covers -2..7 and keeps 1..7, seven columns. One from
  // (95, 48) keeps 95..100 and 48..50, so 6 by 3.
  struct Case {
    int x, y, w, h, width, height, firstX, firstY;
  } cases[] = {{-2, 1, 10, 5, 7, 5, 1, 1}, {95, 48, 10, 10, 6, 3, 95, 48}, {10, 10, 4, 4, 4, 4, 10, 10}};
  for (const Case &c : cases) {
    std::unique_ptr<JImage16> cut(image->cut<std::int16_t>(c.x, c.y, c.w, c.h));
    ASSERT_TRUE(cut) << c.x << "," << c.y;
    EXPECT_EQ(cut->width, c.width);
    EXPECT_EQ(cut->height, c.height);
    EXPECT_EQ(cut->maxValue, 4095);
    for (int p = 1; p <= 3; ++p)
      EXPECT_EQ(cut->at(cut->width, cut->height, p), image->at(c.firstX + c.width - 1, c.firstY + c.height - 1, p));
  }
  // Windows wholly outside give null: column 101 is past the right edge, and rows -10..-6 end
  // before row 1.
  EXPECT_EQ(image->cut<std::int16_t>(101, 1, 5, 5), nullptr);
  EXPECT_EQ(image->cut<std::int16_t>(1, -10, 5, 5), nullptr);
  EXPECT_EQ(JImage16::create("none", 4, 4, 0, 255), nullptr);
}

}  // namespace orv_area_jimage_cut_test
