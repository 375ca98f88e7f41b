// The host side of the scene balance: the choice of its parameter file,
// analysis images and the film base.
#include "sba_stage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "colour.h"
#include "density.h"
#include "failure.h"
#include "failure_text.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using testing::TempDir;

using testing::failure_text;

TEST(SbaMapLoad, ChoosesTheParameterFileByKey) {
  TempDir sba;
  sba.write("SbaDPI/sba-CN-default.dpi", "key = CN\n");
  sba.write("SbaDPI/sba-raw.dpi", "key = RAW\n");
  sba.write("SbaDPI/notes.txt", "key = RAW2\n");
  struct Case {
    const char *map, *expected;
  } cases[] = {
      {"any any 1 any any x RAW\nmapping\nany any 1 any any x CN\n", "sba-CN-default.dpi"},
      {"mapping\nany any 1 any any x RAW\n", "sba-raw.dpi"},
      {"mapping\nany any 01 any any x RAW\n", "sba-CN-default.dpi"},
      {"mapping\nany any 1 any any RAW\nany any 1 any any x y RAW\n_any any 1 any any x RAW\n", "sba-CN-default.dpi"},
      {"mapping\nany any 2 any any x RAW\nany any any any any x RAW\n", "sba-raw.dpi"},
      {"mapping\nany any 1 5 any x RAW\n", "sba-CN-default.dpi"},
      {"mapping\nany any 1 any any x NOKEY\n", "sba-CN-default.dpi"},
      {"mapping # the table\r\nany any 1 any any x RAW # raw folders\r\n", "sba-raw.dpi"},
      // The imaging library's header and twelve-word parameter line are not entries.
      {"key = sba.map\nversion = 01.00\nmapping\nmetric i32 scannerCode i32 sourceType i32 productCode i16 "
       "genCode i16 filmIso i32\nany any 1 any any any RAW\n",
       "sba-raw.dpi"},
  };
  for (const Case &c : cases) {
    sba.write("SbaDPI/sba.map", c.map);
    EXPECT_EQ(oem_sba_map_load(sba.path()), c.expected) << c.map;
  }
  // A number is matched by its exact digits.
  sba.write("SbaDPI/sba.map", "mapping\nany any 1 5 any x RAW\n");
  EXPECT_EQ(oem_sba_map_load(sba.path(), 5), "sba-raw.dpi");
  EXPECT_EQ(oem_sba_map_load(sba.path(), -5), "sba-CN-default.dpi");

  // A name that is not UTF-8 takes no part, even with a key.
  sba.write("SbaDPI/sba.map", "mapping\nany any 1 any any x LATIN\n");
  sba.write("SbaDPI/caf\xe9.dpi", "key = LATIN\n");
  EXPECT_EQ(oem_sba_map_load(sba.path()), "sba-CN-default.dpi");
  sba.write("SbaDPI/caf\xc3\xa9.dpi", "key = LATIN\n");
  EXPECT_EQ(oem_sba_map_load(sba.path()), "caf\xc3\xa9.dpi");

  std::filesystem::remove(sba / "SbaDPI/sba.map");
  EXPECT_EQ(failure_text([&] { oem_sba_map_load(sba.path()); }),
            (sba / "SbaDPI/sba.map").string() + ": No such file or directory");
  TempDir empty;
  EXPECT_EQ(failure_text([&] { oem_sba_map_load(empty.path()); }),
            (empty / "SbaDPI").string() + ": No such file or directory");
}

TEST(SbaFrameImage, TurnsAveragesAndConverts) {
  // A portrait frame of 300 rows by 200 columns: turned to 200 × 300; on a
  // 4 × 6 grid the cells are 50 × 50 with no margins.
  const std::size_t rows = 300, columns = 200;
  std::vector<std::uint16_t> samples(rows * columns * 3);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) samples[(y * columns + x) * 3 + c] = static_cast<std::uint16_t>(1000 + 100 * (y / 50) + 10 * (x / 50) + c);
  auto frame = ImageOf<const std::uint16_t>::row_major(samples.data(), rows, columns, 3);
  const DensityTable table = density_table();
  const ColourPolynomial polynomial = default_colour_polynomial();
  AnalysisImage image = oem_sba_frame_image(frame, polynomial, table, 4, 6);
  ASSERT_EQ(image.rows, 4u);
  ASSERT_EQ(image.columns, 6u);
  // Turned cell (r, q) holds old rows q, old columns from the right: old
  // column block 3 − r.
  for (std::size_t r = 0; r < 4; ++r)
    for (std::size_t q = 0; q < 6; ++q) {
      const std::array<std::uint16_t, 3> count{static_cast<std::uint16_t>(1000 + 100 * q + 10 * (3 - r)),
                                               static_cast<std::uint16_t>(1001 + 100 * q + 10 * (3 - r)),
                                               static_cast<std::uint16_t>(1002 + 100 * q + 10 * (3 - r))};
      const auto working = scan_to_working(count, polynomial, table);
      for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(image.view().at(r, q, k), static_cast<std::uint16_t>(std::nearbyint(working[k])));
    }
  EXPECT_THROW(oem_sba_frame_image(frame, polynomial, table, 201, 6), Failure);
}

TEST(SbaFrameImage, CellMeansRoundHalvesToEven) {
  // Two columns per cell: means 2.5 and 3.5 (as counts) round to 2 and 4; the
  // identity-like polynomial then shows them as their density values.
  std::vector<std::uint16_t> samples = {2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4};
  auto frame = ImageOf<const std::uint16_t>::row_major(samples.data(), 1, 4, 3);
  DensityTable table(kDensityTableLength, 0.0f);
  ColourPolynomial polynomial;  // constant term only: the count decides nothing...
  // ...so take the means through a table indexed by count: every count here
  // reads entry 1, so compare against a frame of the rounded means instead.
  std::vector<std::uint16_t> rounded = {2, 2, 2, 4, 4, 4};
  auto expected_frame = ImageOf<const std::uint16_t>::row_major(rounded.data(), 1, 2, 3);
  polynomial = default_colour_polynomial();
  table = density_table();
  AnalysisImage image = oem_sba_frame_image(frame, polynomial, table, 1, 2);
  AnalysisImage expected = oem_sba_frame_image(expected_frame, polynomial, table, 1, 2);
  EXPECT_EQ(image.samples, expected.samples);
}

TEST(SbaFrameImage, WindowAveragesTheMiddleOfEachCell) {
  // A 25 × 37 frame on a 2 × 3 grid: cells of 12 × 12 inside margins of
  // 0 rows above and 0 columns left (25 % 2 = 1 and 37 % 3 = 1, halved).
  // Every sample differs, so the mean tells which samples a value read.
  const std::size_t rows = 25, columns = 37;
  std::vector<std::uint16_t> samples(rows * columns * 3);
  const auto sample = [](std::size_t y, std::size_t x, std::size_t c) {
    return static_cast<std::uint16_t>(20000 + 150 * y + 11 * x + 3000 * c + 97 * ((y * 5 + x * 3) % 7));
  };
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) samples[(y * columns + x) * 3 + c] = sample(y, x, c);
  auto frame = ImageOf<const std::uint16_t>::row_major(samples.data(), rows, columns, 3);
  const DensityTable table = density_table();
  const ColourPolynomial polynomial = default_colour_polynomial();
  const struct {
    std::size_t window, read, offset;  // the samples each cell reads: read × read from offset
  } cases[] = {{0, 12, 0}, {3, 3, 4}, {4, 4, 4}, {5, 5, 3}, {12, 12, 0}, {40, 12, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE("window " + std::to_string(c.window));
    // The same grid over a frame of only the samples the cells should read.
    std::vector<std::uint16_t> read(2 * c.read * 3 * c.read * 3);
    for (std::size_t y = 0; y < 2 * c.read; ++y)
      for (std::size_t x = 0; x < 3 * c.read; ++x)
        for (std::size_t k = 0; k < 3; ++k)
          read[(y * 3 * c.read + x) * 3 + k] =
              sample((y / c.read) * 12 + c.offset + y % c.read, (x / c.read) * 12 + c.offset + x % c.read, k);
    auto expected_frame = ImageOf<const std::uint16_t>::row_major(read.data(), 2 * c.read, 3 * c.read, 3);
    const AnalysisImage expected = oem_sba_frame_image(expected_frame, polynomial, table, 2, 3);
    EXPECT_EQ(oem_sba_frame_image(frame, polynomial, table, 2, 3, c.window).samples, expected.samples);
  }
  // A window changes what is read, so the cases above tell windows apart.
  EXPECT_NE(oem_sba_frame_image(frame, polynomial, table, 2, 3, 3).samples,
            oem_sba_frame_image(frame, polynomial, table, 2, 3).samples);
}

TEST(SbaDmin, FilmBaseCountsAsWorkingValues) {
  const DensityTable table = density_table();
  const ColourPolynomial polynomial = default_colour_polynomial();
  auto dmin = oem_sba_dmin({7200.0, 15000.0, 27000.0}, polynomial, table);
  const std::array<std::uint16_t, 3> counts{7200, 15000, 27000};
  const auto working = scan_to_working(counts, polynomial, table);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(dmin[k], static_cast<std::int64_t>(std::nearbyint(working[k])));
  // Counts round halves to even and are limited to 0..65535.
  EXPECT_EQ(oem_sba_dmin({7200.5, -10.0, 1e9}, polynomial, table),
            oem_sba_dmin({7200.0, 0.0, 65535.0}, polynomial, table));
}

}  // namespace
}  // namespace korvel
