/*
 * Checks the path from scan counts to working values: a count selects an entry of the density
 * table, the polynomial turns a pixel's three densities into three working values, and these are
 * limited to 0 to 4095. Some tests pin one stage alone, others run small images through
 * scan_to_working_image. The tests share no state, so they can run in any order.
 */
#include "density.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvel {
namespace {

TEST(DensityTable, EndsAndKnownEntries) {
  const DensityTable table = density_table();
  // Must stop the test on failure, since the checks below index up to 16383.
  ASSERT_EQ(table.size(), 16384u);
  EXPECT_EQ(table[0], 16383.0f);
  EXPECT_EQ(table[16383], 0.0f);
  EXPECT_NEAR(table[1], 14750.377f, 0.001f);
  EXPECT_NEAR(table[8191], 1053.70f, 0.01f);
  EXPECT_NEAR(table[16308], 6.97f, 0.01f);
  for (std::size_t i = 1; i < table.size(); ++i) ASSERT_LT(table[i], table[i - 1]) << i;
}

TEST(DensityTable, StandardIndexOfCounts) {
  struct Case {
    float count;
    std::size_t index;
  };
  // These pairs fit (count - 300) / 4 rounded down and raised to at least 1: 307 gives 1, 308
  // gives 2, 65535 gives 16308.
  for (Case c : {Case{0, 1}, {300, 1}, {307, 1}, {308, 2}, {311, 2}, {312, 3}, {4396, 1024}, {65535, 16308}})
    EXPECT_EQ(density_index(c.count), c.index) << c.count;
}

// A scan image of one pixel per count, red = green = blue.
Array3<std::uint16_t> grey_pixels(const std::vector<std::uint16_t> &counts) {
  Array3<std::uint16_t> scan(1, counts.size(), 3);
  for (std::size_t x = 0; x < counts.size(); ++x)
    for (std::size_t c = 0; c < 3; ++c) scan.view().at(0, x, c) = counts[x];
  return scan;
}

TEST(DensityTable, DefaultPolynomialRescalesToWorkingValues) {
  const DensityTable table = density_table();
  // Count 304 selects entry 1, and a quarter of 14750.377 is 3687.59; 65535 selects entry 16308,
  // and a quarter of 6.97 is 1.74.
  Array3<std::uint16_t> scan = grey_pixels({304, 65535});
  Array3<float> working = scan_to_working_image(scan.view(), default_colour_polynomial(), table);
  ASSERT_EQ(working.samples.size(), 6u);
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(working.view().at(0, 0, c), 3687.59f, 0.01f);
    EXPECT_NEAR(working.view().at(0, 1, c), 1.74f, 0.01f);
  }
}

TEST(ColourPolynomial, EachTermMultipliesItsProduct) {
  // Densities r = 2, g = 3, b = 5.
  const float expected[10] = {2, 3, 5, 4, 9, 25, 6, 10, 15, 1};
  // One coefficient is set at a time, in the order r, g, b, their squares, rg, rb, gb, constant.
  // The ten products all differ, so a swapped term shows up. Row 0 stays unset and must give 0,
  // and the weights 1 and 2 tell the other rows apart.
  for (std::size_t term = 0; term < 10; ++term) {
    ColourPolynomial p;
    p.rows[1][term] = 1.0f;
    p.rows[2][term] = 2.0f;
    const std::array<float, 3> out = apply_colour_polynomial(p, 2.0f, 3.0f, 5.0f);
    EXPECT_EQ(out[0], 0.0f) << term;
    EXPECT_EQ(out[1], expected[term]) << term;
    EXPECT_EQ(out[2], 2 * expected[term]) << term;
  }
}

TEST(ColourPolynomial, ResultsAreLimitedToTheWorkingScale) {
  ColourPolynomial p;
  // Term 9 is the constant, so the densities passed in have no effect here.
  p.rows[0][9] = -5.0f;
  p.rows[1][9] = 5000.0f;
  p.rows[2][9] = 4095.0f;
  EXPECT_EQ(apply_colour_polynomial(p, 1, 1, 1), (std::array<float, 3>{0.0f, 4095.0f, 4095.0f}));
}

TEST(ScanToWorkingImage, EmptyScansGiveEmptyImages) {
  const DensityTable table = density_table();
  std::vector<std::uint16_t> none;
  for (auto [rows, columns] : {std::pair<std::size_t, std::size_t>{0, 4}, {4, 0}}) {
    Array3<float> out = scan_to_working_image(ImageOf<const std::uint16_t>::row_major(none.data(), rows, columns, 3),
                                              default_colour_polynomial(), table);
    EXPECT_EQ(out.rows, rows);
    EXPECT_EQ(out.columns, columns);
    EXPECT_TRUE(out.samples.empty());
  }
}

TEST(ScanToWorkingImage, ReadsChannelsThroughTheirStrideAndIgnoresExtraOnes) {
  const DensityTable table = density_table();
  // Four samples per pixel stored blue, green, red, infrared.
  std::vector<std::uint16_t> bgri = {1000, 20000, 60000, 7, 400, 3000, 65535, 9};
  // Starts at the first red sample and steps back one per channel: pixel 0 reads elements 2, 1, 0
  // and pixel 1 reads 6, 5, 4, so the infrared 7 and 9 are never reached.
  ImageOf<const std::uint16_t> view(bgri.data() + 2, 1, 2, 3, 8, 4, -1);
  Array3<float> out = scan_to_working_image(view, default_colour_polynomial(), table);
  Array3<std::uint16_t> rgb(1, 2, 3);
  rgb.samples = {60000, 20000, 1000, 65535, 3000, 400};
  Array3<float> expected = scan_to_working_image(rgb.view(), default_colour_polynomial(), table);
  EXPECT_EQ(out.samples, expected.samples);
  // Ties the result to the table itself, as an error common to both conversions would pass the
  // comparison above.
  EXPECT_EQ(out.samples[0], table[density_index(60000)] * 0.25f);
}

}  // namespace
}  // namespace korvel
