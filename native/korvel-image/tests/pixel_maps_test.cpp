/*
 * Pins down, on planes small enough to work out by hand, how the per-pixel mapping, neighbour
 * extremes, shifted addition and byte-to-float helpers treat their borders and odd inputs. The
 * mapping test runs one callback over two memory layouts of the same pixels and compares the
 * results. The neighbour and shift helpers write into planes the caller has already filled, so
 * what those planes hold beforehand is part of each expected value. Expected floats are compared
 * exactly.
 */
#include "pixel_maps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "cube_test_support.h"

namespace korvel {
namespace {

using testing::kNaN;

TEST(PixelMaps, EmptyImagesMapToEmptyOutputs) {
  for (auto [rows, columns] : {std::pair<std::size_t, std::size_t>{0, 5}, {5, 0}, {0, 0}}) {
    std::vector<float> none;
    auto view = ImageOf<const float>::row_major(none.data(), rows, columns, 3);
    int calls = 0;
    // The output keeps the requested shape even with no samples, and the callback must not run at
    // all.
    Array3<float> out = map_pixels_new<float>(view, 3, [&](auto, auto) { ++calls; });
    EXPECT_EQ(out.rows, rows);
    EXPECT_EQ(out.columns, columns);
    EXPECT_TRUE(out.samples.empty());
    EXPECT_EQ(calls, 0);
  }
}

// A view that walks a padded buffer backwards in rows, columns and channels
// gives what the same pixels give as a compact array.
TEST(PixelMaps, StridedViewsMapLikeCompactCopies) {
  const std::size_t rows = 4, columns = 5;
  Array3<std::uint16_t> compact(rows, columns, 3);
  for (std::size_t i = 0; i < compact.samples.size(); ++i) compact.samples[i] = static_cast<std::uint16_t>(i * 37 + 11);

  // Stored with 2 spare samples per pixel and 3 per row, every axis reversed.
  const std::ptrdiff_t pixel_step = 5, row_step = 5 * columns + 3;
  std::vector<std::uint16_t> padded(row_step * rows, 0);
  // The view starts at the last pixel's third channel, offset 3 * 28 + 4 * 5 + 2 = 106 of 112, and
  // the negative steps lead from there down to offset 0. A start anywhere lower would run off the
  // front of the buffer.
  ImageOf<std::uint16_t> reversed(padded.data() + (rows - 1) * row_step + (columns - 1) * pixel_step + 2, rows,
                                     columns, 3, -row_step, -pixel_step, -1);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) reversed.at(y, x, c) = compact.view().at(y, x, c);

  auto weigh = [](PixelRef<const std::uint16_t> in, PixelRef<float> out) {
    out[0] = in[0] * 2.0f;
    out[1] = in[1] + in[2] * 0.5f;
  };
  Array3<float> from_compact = map_pixels_new<float>(compact.view(), 2, weigh);
  Array3<float> from_view = map_pixels_new<float>(ImageOf<const std::uint16_t>(reversed), 2, weigh);
  EXPECT_EQ(from_view.samples, from_compact.samples);
  // Two output channels against three input ones: pixel (0, 1) begins at sample 2 here and at
  // sample 3 in the source.
  EXPECT_EQ(from_compact.samples[2], compact.samples[3] * 2.0f);  // pixel (0, 1)
}

TEST(PixelMaps, NeighbourMinMaxOnOnePixelKeepsInitialValues) {
  float p = 7.0f, lo = 3.0f, hi = 9.0f;
  neighbour_min_max(ArrayView2<const float>::row_major(&p, 1, 1), ArrayView2<float>::row_major(&lo, 1, 1),
                    ArrayView2<float>::row_major(&hi, 1, 1));
  // The pixel's own 7 is not folded in; only neighbours are, and there are none.
  EXPECT_EQ(lo, 3.0f);
  EXPECT_EQ(hi, 9.0f);
}

TEST(PixelMaps, NeighbourMinMaxTakesFourNeighboursAndIgnoresNaN) {
  // 3 × 3 plane; the corners must not count for the centre.
  std::vector<float> p = {-50, 2, 60,  //
                          kNaN, 5, 8,  //
                          70, 1, -90};
  // Starting both planes as copies of the input is what brings each pixel's own value into its
  // range.
  std::vector<float> lo = p, hi = p;
  neighbour_min_max(ArrayView2<const float>::row_major(p.data(), 3, 3), ArrayView2<float>::row_major(lo.data(), 3, 3),
                    ArrayView2<float>::row_major(hi.data(), 3, 3));
  EXPECT_EQ(lo[4], 1.0f);  // centre: own 5, neighbours 2, NaN, 8, 1
  EXPECT_EQ(hi[4], 8.0f);
  // The starting value here is NaN, so it has to give way to the first real neighbour.
  EXPECT_EQ(lo[3], -50.0f);  // NaN itself: neighbours -50, 5, 70
  EXPECT_EQ(hi[3], 70.0f);
  EXPECT_EQ(lo[0], -50.0f);  // corner: own -50, neighbours 2 and NaN
  EXPECT_EQ(hi[0], 2.0f);
  EXPECT_EQ(lo[8], -90.0f);
  EXPECT_EQ(hi[8], 8.0f);
}

TEST(PixelMaps, AddShiftedPlanePadsWithZeros) {
  const std::vector<float> p = {1, 2, 3,  //
                                4, 5, 6};
  struct Case {
    std::ptrdiff_t dy, dx;
    std::vector<float> expected;  // A starts at 10 everywhere, w = 0.5
  };
  // Each sample gains w * P(y + dy, x + dx), or nothing where that falls outside P. For (-1, 2)
  // only A(1, 0) finds a source, P(0, 2) = 3, giving 10 + 0.5 * 3 = 11.5.
  const Case cases[] = {
      {0, 0, {10.5f, 11, 11.5f, 12, 12.5f, 13}},
      {1, 0, {12, 12.5f, 13, 10, 10, 10}},
      {0, -1, {10, 10.5f, 11, 10, 12, 12.5f}},
      {-1, 2, {10, 10, 10, 11.5f, 10, 10}},
      {2, 0, {10, 10, 10, 10, 10, 10}},   // |dy| = rows
      {-7, 0, {10, 10, 10, 10, 10, 10}},  // |dy| > rows
      {0, 3, {10, 10, 10, 10, 10, 10}},
  };
  for (const Case &c : cases) {
    // The addition is in place, so every case needs a fresh plane.
    std::vector<float> a(6, 10.0f);
    add_shifted_plane(ArrayView2<float>::row_major(a.data(), 2, 3), ArrayView2<const float>::row_major(p.data(), 2, 3),
                      c.dy, c.dx, 0.5f);
    EXPECT_EQ(a, c.expected) << "dy " << c.dy << " dx " << c.dx;
  }
}

TEST(PixelMaps, U16BytesToUnitFloats) {
  const std::vector<std::uint8_t> two = {0xFF, 0xFF, 0x00, 0x00};
  EXPECT_EQ(u16_bytes_to_unit_floats(two, 2), (std::vector<float>{1.0f, 0.0f}));
  // Interleaved RGB: only the first channel of every pixel; a part pixel is dropped.
  const std::vector<std::uint8_t> rgb = {0x00, 0x80, 1, 2, 3, 4, 0x01, 0x00, 9, 9, 9, 9, 0xFF, 0xFF};
  // The second argument is the pixel size in bytes, and samples are low byte first: 0x00, 0x80
  // reads as 32768. The 14 bytes hold two whole pixels of 6, so the final 0xFF pair yields
  // nothing.
  EXPECT_EQ(u16_bytes_to_unit_floats(rgb, 6), (std::vector<float>{32768.0f / 65535.0f, 1.0f / 65535.0f}));
  EXPECT_TRUE(u16_bytes_to_unit_floats(std::vector<std::uint8_t>{7}, 2).empty());
}

}  // namespace
}  // namespace korvel
