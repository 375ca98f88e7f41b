// The contact sheet: thumbnails are box averages of the pictures, placed in
// reading order in a grid with a name under each.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cmath>

#include "contact_sheet.h"

namespace korvel::measure {
namespace {

Picture flat(std::size_t rows, std::size_t columns, Rgb colour) {
  Picture p{rows, columns, {}};
  for (std::size_t i = 0; i < rows * columns; ++i) p.samples.insert(p.samples.end(), colour.begin(), colour.end());
  return p;
}

// One 8-bit step of slack per channel takes up rounding: 0.5 is 127.5 of 255, which lround takes
// to 128, and 127 passes too.
void expect_colour(const QImage &image, int x, int y, Rgb colour) {
  const QColor c = image.pixelColor(x, y);
  EXPECT_NEAR(c.red(), std::lround(colour[0] * 255), 1) << x << "," << y;
  EXPECT_NEAR(c.green(), std::lround(colour[1] * 255), 1) << x << "," << y;
  EXPECT_NEAR(c.blue(), std::lround(colour[2] * 255), 1) << x << "," << y;
}

TEST(ContactSheet, AThumbnailAveragesThePictureDownToItsSize) {
  // Left half red, right half blue, one grey column on the seam.
  Picture p = flat(60, 91, {1, 0, 0});
  for (std::size_t y = 0; y < 60; ++y)
    for (std::size_t x = 45; x < 91; ++x)
      for (std::size_t c = 0; c < 3; ++c) p.samples[(y * 91 + x) * 3 + c] = x == 45 ? 0.5 : (c == 2 ? 1.0 : 0.0);
  // 60 rows × 30 / 91 is 19.8, hence 20 rows. Each thumbnail column averages about three of the
  // picture's, so columns 3 and 27 lie well clear of the seam and must keep their pure colours.
  const QImage t = thumbnail(p, 30);
  ASSERT_EQ(t.width(), 30);
  ASSERT_EQ(t.height(), 20);
  expect_colour(t, 3, 10, {1, 0, 0});
  expect_colour(t, 27, 10, {0, 0, 1});

  // A picture already smaller than the limit keeps its size and is not enlarged.
  const QImage small = thumbnail(flat(10, 12, {0.2, 0.4, 0.6}), 30);
  EXPECT_EQ(small.size(), QSize(12, 10));
  expect_colour(small, 6, 5, {0.2, 0.4, 0.6});
}

TEST(ContactSheet, FramesSitInReadingOrderWithANameUnderEach) {
  const Rgb colours[] = {{0.9, 0.1, 0.1}, {0.1, 0.9, 0.1}, {0.1, 0.1, 0.9}, {0.5, 0.5, 0.5}, {0.9, 0.9, 0.1}};
  std::vector<SheetFrame> frames;
  // Landscape and portrait pictures alternate, so the check at a cell's centre covers both shapes.
  for (std::size_t i = 0; i < std::size(colours); ++i)
    frames.push_back({i % 2 == 0 ? flat(200, 300, colours[i]) : flat(300, 200, colours[i]),
                      "roll_0" + std::to_string(i + 1)});
  const QImage sheet = contact_sheet(frames, "quorix3, roll tune_a", 3);
  const int cell_w = kThumbnailSize + kSheetGap, cell_h = kThumbnailSize + kLabelHeight + kSheetGap;
  // Five frames in three columns take two rows. Each cell carries its own trailing gap, which
  // leaves one more gap to add in each direction.
  ASSERT_EQ(sheet.size(), QSize(kSheetGap + 3 * cell_w, kTitleHeight + kSheetGap + 2 * cell_h));
  const QColor ground = sheet.pixelColor(sheet.width() - 2, sheet.height() - 2);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(frames[i].label);
    // Frame 4, for example, belongs in column 1 of row 1.
    const int left = kSheetGap + static_cast<int>(i % 3) * cell_w, top = kTitleHeight + static_cast<int>(i / 3) * cell_h;
    expect_colour(sheet, left + kThumbnailSize / 2, top + kThumbnailSize / 2, colours[i]);
    // Counts the pixels of the label strip that differ from the ground: enough to show that a name
    // was drawn, whatever the font.
    int inked = 0;
    for (int y = top + kThumbnailSize; y < top + kThumbnailSize + kLabelHeight; ++y)
      for (int x = left; x < left + kThumbnailSize; ++x) inked += sheet.pixelColor(x, y) != ground ? 1 : 0;
    EXPECT_GT(inked, 20);
  }
  // The sixth place of the grid stays empty.
  EXPECT_EQ(sheet.pixelColor(kSheetGap + 2 * cell_w + kThumbnailSize / 2, kTitleHeight + cell_h + kThumbnailSize / 2),
            ground);
}

}  // namespace
}  // namespace korvel::measure

int main(int argc, char **argv) {
  // Must be set before the application object is built, since Qt picks its platform plugin then;
  // offscreen needs no display. The object has to outlive the tests, as drawing text on a QImage
  // relies on it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
