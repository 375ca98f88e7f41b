/*
 * Holds the bit plane operations against slow per-pixel models and hand-worked bytes. The
 * combination and rescale tests fill planes from fixed seeds, run the engine once, then recompute
 * each destination pixel from the source and a copy of the destination taken beforehand. The other
 * tests use small planes whose counts and bytes can be worked out by hand, and check the status
 * codes of refused calls. Pixels are stored eight to a byte with the leftmost in the high bit,
 * rows are padded to whole bytes, and rectangle corners are inclusive.
 */
#include "DRbitPlane.h"
#include "DRstatus.h"
#include "DRtestPlane.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A plane with inline bits in a block of its own.
using Plane = DRtestPlane;

// Fills the whole capacity, spare bits at the row ends included, so an operation that lets those
// bits leak into pixels shows up. A 13-pixel row takes two bytes and has three such bits.
void randomise(Plane& plane, std::mt19937& rng) {
  for (int32_t i = 0; i < plane.p->capacity; ++i) plane.p->bits[i] = static_cast<uint8_t>(rng());
}

// The code is a truth table of four bits: bit 0 answers s=1 d=1, bit 1 s=1 d=0, bit 2 s=0 d=1 and
// bit 3 both clear. So 1 is AND, 3 copies s, and 12 (bits 2 and 3) is NOT s.
int reference(int s, int d, int code) { return (code >> (2 * (1 - s) + (1 - d))) & 1; }

TEST(DRbitPlane, WholePlaneCombinationsMatchPerPixel) {
  std::mt19937 rng(7);
  for (int code = 0; code < 16; ++code) {
    Plane s(13, 5), d(13, 5), dest(13, 5);
    randomise(s, rng);
    randomise(d, rng);
    randomise(dest, rng);
    // The old destination has to be kept, because codes 5 and 10 are judged against it after the
    // call has overwritten the plane.
    Plane before(13, 5);
    std::copy(dest.p->bits, dest.p->bits + dest.p->capacity, before.p->bits);
    ASSERT_EQ(DRplaneCombine(dest.p, s.p, d.p, code), 0);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 13; ++x) {
        int expected = reference(s.get(x, y), d.get(x, y), code);
        // By the truth table 5 means "d" and 10 "NOT d", but here the engine works on the
        // destination's own bits: 5 leaves them and 10 inverts them, whatever the second operand
        // holds.
        if (code == 5) expected = before.get(x, y);
        if (code == 10) expected = !before.get(x, y);
        ASSERT_EQ(dest.get(x, y), expected) << "code " << code << " at " << x << "," << y;
      }
  }
  // Widths 13 and 12 both need two bytes a row, so the refusal shows that pixel sizes are
  // compared, not storage.
  Plane a(13, 5), b(12, 5);
  EXPECT_EQ(DRplaneCombine(a.p, a.p, b.p, 1), kDRsizeMismatch);
  EXPECT_EQ(DRplaneCombine(a.p, a.p, a.p, 16), kDRunknownCode);
  EXPECT_EQ(DRplaneCombine(a.p, nullptr, a.p, 1), kDRnoPlane);
}

TEST(DRbitPlane, ClippedRectangleCombinationsMatchPerPixel) {
  std::mt19937 rng(11);
  struct Rect {
    // dx and dy are where the unclipped source corner (sx0, sy0) lands in the destination; they
    // may be negative, as may the source corner.
    int32_t dx, dy, sx0, sy0, sx1, sy1;
  };
  // In order: a rectangle inside both planes, a source corner off the top left, a destination off
  // the left with a source too large, a single pixel, and one that runs off the destination's
  // bottom.
  const Rect rects[] = {{3, 1, 2, 0, 10, 3}, {0, 0, -3, -1, 6, 4}, {-2, 2, 0, 0, 20, 20}, {9, 0, 1, 1, 1, 1},
                        {5, 3, 4, 2, 16, 6}};
  for (int code = 0; code < 16; ++code) {
    for (const Rect& r : rects) {
      Plane s(17, 7), dest(19, 6);
      randomise(s, rng);
      randomise(dest, rng);
      Plane before(19, 6);
      std::copy(dest.p->bits, dest.p->bits + dest.p->capacity, before.p->bits);
      // The reference clip: every source pixel whose destination lands inside both planes.
      ASSERT_EQ(DRrectCombine(dest.p, r.dx, r.dy, s.p, r.sx0, r.sy0, r.sx1, r.sy1, code), 0) << code;
      for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 19; ++x) {
          // Maps a destination pixel back to its source. With {-2, 2, 0, 0, 20, 20}, destination
          // (0, 2) reads source (2, 0); the 17-pixel source then ends at destination column 14.
          // With a source corner of (-3, -1) and no offset, source (0, 0) lands on (3, 1), so
          // clipping the source start must move the destination start too.
          const int32_t sx = x - r.dx + r.sx0, sy = y - r.dy + r.sy0;
          const bool inside = sx >= 0 && sy >= 0 && sx >= r.sx0 && sy >= r.sy0 && sx <= r.sx1 && sy <= r.sy1 &&
                              sx < 17 && sy < 7;
          // Pixels outside the clipped rectangle must keep their old bit. Inside it, the old
          // destination bit serves as the d operand.
          int expected = before.get(x, y);
          if (inside) {
            if (code == 10)
              expected = !expected;
            else if (code != 5)
              expected = reference(s.get(sx, sy), before.get(x, y), code);
          }
          ASSERT_EQ(dest.get(x, y), expected) << "code " << code << " rect " << r.dx << "," << r.sx0 << " at " << x
                                              << "," << y;
        }
    }
  }
}

TEST(DRbitPlane, RectangleCombineEdges) {
  Plane s(8, 2, 1), dest(8, 2);
  // A plane may not be its own source here.
  EXPECT_EQ(DRrectCombine(dest.p, 0, 0, dest.p, 0, 0, 3, 1, 3), kDRnoPlane);
  // Column 10 is past an 8-pixel row, so clipping leaves nothing. That is reported as kDRoutside,
  // and the destination stays clear although the source is all ones.
  EXPECT_EQ(DRrectCombine(dest.p, 10, 0, s.p, 0, 0, 3, 1, 3), kDRoutside);
  EXPECT_EQ(dest.get(0, 0), 0);
  EXPECT_EQ(DRrectCombine(dest.p, 0, 0, s.p, 0, 0, 3, 1, 16), kDRunknownCode);
  // Code 10 without a source inverts the destination rectangle.
  EXPECT_EQ(DRrectCombine(dest.p, 2, 0, nullptr, 0, 0, 2, 0, 10), 0);
  // Columns 2 to 4 are 0x20, 0x10 and 0x08, together 0x38.
  EXPECT_EQ(dest.p->bits[0], 0x38);
  // Code 12 from destination column 3 leaves columns 0..2 of the byte alone.
  Plane d2(8, 1, 1), zero(8, 1);
  // NOT of a clear source writes ones to columns 3 to 7. The first run starts from 0xFF and would
  // show a kept column being cleared; the second starts from 0 and would show one being set, so it
  // must give 0x1F.
  EXPECT_EQ(DRrectCombine(d2.p, 3, 0, zero.p, 0, 0, 7, 0, 12), 0);
  EXPECT_EQ(d2.p->bits[0], 0xFF);
  d2.p->bits[0] = 0;
  EXPECT_EQ(DRrectCombine(d2.p, 3, 0, zero.p, 0, 0, 7, 0, 12), 0);
  EXPECT_EQ(d2.p->bits[0], 0x1F);
}

TEST(DRbitPlane, SpareBitsInvisibleToPixelOperations) {
  // Nine pixels leave seven spare bits in each row's second byte, and the fill sets those as well.
  Plane p(9, 3, 1);
  EXPECT_EQ(p.p->bytesPerRow, 2);
  EXPECT_EQ(p.p->bits[1], 0xFF);
  int32_t n = 0;
  EXPECT_EQ(DRplaneCountRect(p.p, 0, 0, 8, 2, &n), 0);
  // Nine columns by three rows; counting whole bytes would give 48.
  EXPECT_EQ(n, 27);
  DRplaneFillRect(p.p, 0, 0, 8, 2, 0);
  EXPECT_EQ(p.p->bits[1], 0x7F);  // the spare bits kept their value
  int32_t uniform = 0;
  DRplaneIsUniform(p.p, 0, &uniform);
  // The plane counts as uniformly clear although its spare bits are still ones.
  EXPECT_EQ(uniform, 1);
  int32_t x = 0, y = 0;
  DRplaneFindNext(p.p, 1, &x, &y);
  // An x of -1 means that no such pixel was found.
  EXPECT_EQ(x, -1);
  int visits = 0;
  // The comma makes the callback count and still answer 0, which lets the walk go on.
  DRplaneForEach(p.p, 1, [](void* u, int32_t, int32_t) { return ++*static_cast<int*>(u), 0; }, &visits);
  EXPECT_EQ(visits, 0);
  // Corners are inclusive, so the last valid column of nine is 8.
  EXPECT_EQ(DRplaneCountRect(p.p, 0, 0, 9, 2, &n), kDRoutside);
}

TEST(DRbitPlane, CreateReshapeCopy) {
  Plane p(10, 4);
  EXPECT_EQ(DRplaneCreate(nullptr, 1, 1, 0, 1), kDRnoPlane);
  EXPECT_EQ(DRplaneCreate(p.p, 0, 1, 0, 1), kDRsizeMismatch);
  // Reshaping is bounded by the bytes the plane was made with. 10x4 has 2 * 4 = 8; 20x3 needs 3 *
  // 3 = 9 and is refused, while 16x4 needs exactly 8.
  EXPECT_EQ(DRplaneReshape(p.p, 20, 3, 1), kDRsizeMismatch);
  EXPECT_EQ(DRplaneReshape(p.p, 16, 4, 1), 0);
  EXPECT_EQ(p.p->bytesPerRow, 2);
  EXPECT_EQ(DRplaneCopy(p.p, p.p), 0);
  Plane q(10, 4);
  // Both planes now have the same bytes per row and the same rows, yet widths 10 and 16 do not
  // match.
  EXPECT_EQ(DRplaneCopy(q.p, p.p), kDRsizeMismatch);
  DRbitPlane separate{};
  // A last argument of 0 puts the bits in a block of their own, so kDRplaneInline is not set and
  // the plane has to be destroyed afterwards.
  ASSERT_EQ(DRplaneCreate(&separate, 30, 2, 1, 0), 0);
  EXPECT_EQ(separate.flags, 0u);
  EXPECT_EQ(DRplaneGetBitFast(&separate, 29, 1), 1);
  DRplaneDestroy(&separate);
  EXPECT_EQ(q.p->flags, kDRplaneInline);
}

TEST(DRbitPlane, Rescale) {
  std::mt19937 rng(3);
  Plane src(9, 6);
  randomise(src, rng);
  struct Case {
    int32_t fx, fy, w, h;
  };
  // A negative factor shrinks by that amount and a positive one enlarges, each axis by itself.
  // Shrinking rounds down: 9 columns by -2 give 4.
  for (const Case& k : {Case{-2, -3, 4, 2}, Case{-2, 2, 4, 12}, Case{3, -2, 27, 3}, Case{2, 2, 18, 12}}) {
    Plane dest(k.w, k.h);
    ASSERT_EQ(DRplaneRescale(dest.p, src.p, k.fx, k.fy), 0);
    for (int32_t y = 0; y < k.h; ++y)
      for (int32_t x = 0; x < k.w; ++x) {
        int expected = 0;
        const int32_t bw = k.fx < 0 ? -k.fx : 1, bh = k.fy < 0 ? -k.fy : 1;
        // The top left source pixel behind (x, y). At -2, x = 3 covers columns 6 and 7 and column
        // 8 is never read; at 3, x = 26 reads column 8.
        const int32_t cx = k.fx < 0 ? x * bw : x / k.fx, cy = k.fy < 0 ? y * bh : y / k.fy;
        for (int32_t j = 0; j < bh; ++j)
          for (int32_t i = 0; i < bw; ++i) expected |= src.get(cx + i, cy + j);
        // A shrunk pixel is set when at least one pixel of its block is, so single marks survive.
        ASSERT_EQ(dest.get(x, y), expected) << k.fx << "," << k.fy << " at " << x << "," << y;
      }
  }
  // Five columns would be 9 / 2 rounded up, which is refused. A factor of zero answers kDRnoPlane
  // rather than a size error.
  Plane wrong(5, 3);
  EXPECT_EQ(DRplaneRescale(wrong.p, src.p, -2, -2), kDRsizeMismatch);
  EXPECT_EQ(DRplaneRescale(wrong.p, src.p, 0, -2), kDRnoPlane);
}

TEST(DRbitPlane, ScanningAndIteration) {
  Plane p(20, 4);
  DRplaneSetBit(p.p, 5, 1, 1);
  DRplaneSetBit(p.p, 17, 2, 1);
  // The start column must lie inside the plane; 20 is one past the end and does not wrap to the
  // next row.
  int32_t x = 20, y = 0;
  EXPECT_EQ(DRplaneFindNext(p.p, 1, &x, &y), kDRoutside);
  // The search includes its starting pixel, so a caller stepping through the set pixels must move
  // x on by one after each hit, as the next search does.
  x = 5, y = 1;
  DRplaneFindNext(p.p, 1, &x, &y);
  EXPECT_EQ(x, 5);
  x = 6, y = 1;
  DRplaneFindNext(p.p, 1, &x, &y);
  EXPECT_EQ(x, 17);
  EXPECT_EQ(y, 2);
  // x is still 17 and y is invalid here: DRplaneFirstSet takes no starting point from them.
  y = -1;
  DRplaneFirstSet(p.p, &x, &y);
  EXPECT_EQ(x, 5);
  std::vector<std::pair<int32_t, int32_t>> seen;
  auto record = [](void* u, int32_t px, int32_t py) -> int32_t {
    static_cast<std::vector<std::pair<int32_t, int32_t>>*>(u)->push_back({px, py});
    return 9;
  };
  EXPECT_EQ(DRplaneForEach(p.p, 1, record, &seen), 9);
  ASSERT_EQ(seen.size(), 1u);  // stopped at the first non-zero answer
  int32_t clearCount = 0;
  DRplaneForEach(p.p, 0, [](void* u, int32_t, int32_t) { return ++*static_cast<int32_t*>(u), 0; }, &clearCount);
  // 20 * 4 pixels less the two set ones.
  EXPECT_EQ(clearCount, 78);
}

TEST(DRbitPlane, KeepRectAndProjections) {
  Plane src(10, 5, 1), dest(10, 5);
  // Columns 2 to 6 and rows 1 to 3 of a full plane are kept, 5 * 3 = 15 pixels; the rest of the
  // destination is cleared.
  ASSERT_EQ(DRplaneKeepRect(dest.p, src.p, 2, 1, 6, 3, 0), 0);
  int32_t n = 0;
  DRplaneCountRect(dest.p, 0, 0, 9, 4, &n);
  EXPECT_EQ(n, 15);
  EXPECT_EQ(DRplaneKeepRect(dest.p, src.p, 2, 1, 10, 3, 0), kDRoutside);
  int32_t counts[10];
  double fractions[10];
  DRplaneColumnFractions(dest.p, counts, fractions);
  EXPECT_EQ(counts[2], 3);
  // Column 2 has 3 of its 5 rows set. The row result below is 5 of 10 columns.
  EXPECT_DOUBLE_EQ(fractions[2], 0.6);
  EXPECT_EQ(counts[7], 0);
  DRplaneRowFractions(dest.p, counts, fractions);
  EXPECT_EQ(counts[1], 5);
  EXPECT_DOUBLE_EQ(fractions[1], 0.5);
  Plane spread(3, 5);
  EXPECT_EQ(DRplaneSpreadColumn(spread.p, dest.p, 2), 0);
  // Column 2 is clear in row 0 and set in row 1. The whole byte is filled, spare bits included,
  // although the plane is only three wide.
  EXPECT_EQ(spread.p->bits[0], 0x00);
  EXPECT_EQ(spread.p->bits[1], 0xFF);
  EXPECT_EQ(DRplaneSpreadColumn(spread.p, dest.p, 10), kDRoutside);
  Plane rows(10, 2);
  EXPECT_EQ(DRplaneSpreadRow(rows.p, dest.p, 2), 0);
  EXPECT_EQ(rows.get(6, 1), 1);
  EXPECT_EQ(rows.get(7, 1), 0);
  Plane column(1, 3);
  // A NaN compares false with the limit, so its pixel stays clear.
  const double values[3] = {0.5, std::nan(""), 0.4};
  EXPECT_EQ(DRprofileThresholdColumn(column.p, values, 0.45), 0);
  EXPECT_EQ(column.get(0, 0), 1);
  EXPECT_EQ(column.get(0, 1), 0);
  EXPECT_EQ(column.get(0, 2), 0);
  EXPECT_EQ(DRprofileThresholdRow(nullptr, values, 0.45), kDRbadArgument);
}

} // namespace

#include "DRcontext.h"

namespace {

TEST(DRbitPlane, PlanesOfABufferTable) {
  DRbufferTable table{};
  // Blocks of uint64_t keep the plane header at the start of each buffer aligned; the extra
  // element makes up for the division rounding down.
  std::vector<std::vector<uint64_t>> blocks(3, std::vector<uint64_t>(DRplaneBufferSize(20, 10) / 8 + 1));
  for (int i = 0; i < 3; ++i) table.buffers[i] = blocks[i].data();
  table.workWidth = 20;
  table.workHeight = 10;
  ASSERT_EQ(DRplaneArrayCreate(&table, 1, 2), 0);
  auto* plane = static_cast<DRbitPlane*>(table.buffers[2]);
  EXPECT_EQ(plane->flags, kDRplaneInline);
  // Inline bits begin directly after the header, so one buffer holds the whole plane.
  EXPECT_EQ(plane->bits, reinterpret_cast<uint8_t*>(plane) + sizeof(DRbitPlane));
  DRplaneFill(plane, 1);
  table.workWidth = 9;
  table.workHeight = 4;
  ASSERT_EQ(DRplaneArrayReshape(&table, 2, 2), 0);
  EXPECT_EQ(plane->width, 9);
  // Reshaping also clears: the plane was filled with ones just before.
  EXPECT_EQ(plane->bits[0], 0);
  DRplaneFill(plane, 1);
  ASSERT_EQ(DRplaneArrayClear(&table, 1, 2), 0);
  EXPECT_EQ(plane->bits[0], 0);
  table.workWidth = 40;
  table.workHeight = 10;  // 50 bytes of bits where 30 were made
  EXPECT_EQ(DRplaneArrayReshape(&table, 1, 1), kDRsizeMismatch);
}

} // namespace
