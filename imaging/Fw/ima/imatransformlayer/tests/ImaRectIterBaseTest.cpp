// The rectangle iterator: a walker driving it visits every sample of the
// rectangle line by line, band by band, across tile columns and rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ima2DImage.h"
#include "ImaError.h"
#include "ImaProbeGraph.h"
#include "ImaRectIterBase.h"

namespace ima_rect_iter_base_test {

using ima_probe_graph::PatternSourceOp;
using ima_probe_graph::sourceSample;

// The walk of a read-only rectangle iterator, as its users drive the base.
std::vector<std::uint8_t> walk(ImaRectIterBase &it) {
  std::vector<std::uint8_t> seen;
  const std::int32_t ls = it.dataOrg->lineStride;
  // Moves to another band at the same pixel. All three pointers shift by the same difference of
  // band offsets, because the loops compare them with each other; moving one alone would end a
  // segment or a tile row at the wrong place.
  const auto shiftBand = [&](std::int32_t to) {
    const std::int32_t d = it.bandOffsets[static_cast<std::size_t>(to)] - it.bandOffsets[static_cast<std::size_t>(it.band)];
    it.cur += d;
    it.segEnd += d;
    it.rowEnd += d;
    it.band = to;
  };
  it.fetchTile(it.tileRowOf(it.y0));
  // Stepping down a line moves segEnd past rowEnd once the lines of this tile row are used up.
  // Unless a further tile row was fetched, the walk ends here.
  while (it.segEnd <= it.rowEnd) {
    // The previous line ended in lastBand, so each line has to return to the first one.
    shiftBand(it.firstBand);
    for (std::int32_t b = it.firstBand; b <= it.lastBand; ++b) {
      // Each band starts again in the left tile column, as the band before it stopped in the last
      // one.
      it.ensureTile(0);
      for (;;) {
        for (; it.cur < it.segEnd; it.cur += it.pixelStride) seen.push_back(*it.cur);
        if (it.tileColumn + 1 >= it.tileColumns) break;
        it.ensureTile(it.tileColumn + 1);
      }
      if (b < it.lastBand) shiftBand(b + 1);
    }
    it.cur += ls;
    it.segEnd += ls;
    const ImaRect r = it.tiles[static_cast<std::size_t>(it.tileColumn)]->getRect();
    if (it.segEnd > it.rowEnd && r.y + r.height - 1 < it.y1) it.fetchTile(it.tileRow + 1);
  }
  return seen;
}

// The reference order: lines outermost, then bands, then columns. Both corners are inclusive, so
// 10,10 to 20,15 covers 11 x 6 pixels.
std::vector<std::uint8_t> expected(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  std::vector<std::uint8_t> samples;
  for (std::int32_t y = y0; y <= y1; ++y)
    for (std::int32_t b = 0; b < ima_probe_graph::kBands; ++b)
      for (std::int32_t x = x0; x <= x1; ++x) samples.push_back(sourceSample(x, y, b));
  return samples;
}

TEST(ImaRectIterBase, VisitsEverySampleInLineBandColumnOrder) {
  // 700 x 500 in tiles of 128.
  Ima2DImage image(DroskSmartPtr<ImaImageOp>(new PatternSourceOp(700, 500, 128)), nullptr);
  struct Case {
    std::int32_t x0, y0, x1, y1;
    std::int32_t columns;
  };
  for (const Case &c : {Case{10, 10, 20, 15, 1}, Case{100, 100, 300, 140, 3}, Case{0, 0, 699, 499, 6},
                        Case{128, 255, 128, 256, 1}, Case{5, 120, 260, 390, 3}}) {
    ImaRectIterBase it(&image, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(it.tileColumns, c.columns);
    EXPECT_EQ(walk(it), expected(c.x0, c.y0, c.x1, c.y1)) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    // With a single column the same tile is both first and last, so the two skips must agree.
    if (c.columns == 1) EXPECT_EQ(it.skipFirst, it.skipLast);
  }
}

TEST(ImaRectIterBase, ARectangleLeftOfTheGridFailsToFetchItsTiles) {
  Ima2DImage image(DroskSmartPtr<ImaImageOp>(new PatternSourceOp(300, 200, 128)), nullptr);
  // Construction succeeds with a rectangle outside the grid; the error appears when tiles are
  // fetched.
  ImaRectIterBase it(&image, -5, 0, 10, 10);
  EXPECT_EQ(it.firstTileColumn, -1) << "columns left of the origin round down";
  try {
    it.fetchTile(0);
    ADD_FAILURE() << "fetched a tile outside the grid";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 3u);
    const std::string message = error.getMessage();
    // 300 x 200 in tiles of 128 makes the 3 x 2 grid named here. The text is searched for as a
    // part, so the rectangle printed after it is not checked.
    EXPECT_NE(message.find("Failed to generate tile (-1,0) for an Ima2DImage of size 3 x 2 tiles -- image rect "),
              std::string::npos)
        << message;
  }
}

}  // namespace ima_rect_iter_base_test
