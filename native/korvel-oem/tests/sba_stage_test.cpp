// The host side of the scene balance: the choice of its parameter file,
// analysis images and the film base.
#include "sba_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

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

// A frame of `rows` × `columns` samples whose every channel is `value(y, x, c)`.
template <typename Value>
std::vector<std::uint16_t> frame_samples(std::size_t rows, std::size_t columns, Value value) {
  std::vector<std::uint16_t> samples(rows * columns * 3);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) samples[(y * columns + x) * 3 + c] = static_cast<std::uint16_t>(value(y, x, c));
  return samples;
}

TEST(SbaFrameImage, TurnsLeavesTheEdgesOutAveragesAndConverts) {
  // A portrait frame of 480 rows by 320 columns, turned to 320 × 480: its
  // edges are 20 rows and 30 columns, and on a 4 × 6 grid the 280 × 420
  // inside makes cells of 70 × 70. The edges hold film base, far brighter
  // than any cell.
  const std::size_t rows = 480, columns = 320;
  const auto turned = [](std::size_t r, std::size_t q, std::size_t c) -> unsigned {
    if (r < 20 || r >= 300 || q < 30 || q >= 450) return 60000;
    return 1000 + 100 * ((q - 30) / 70) + 10 * ((r - 20) / 70) + c;
  };
  // Turned (r, q) is old (q, W − 1 − r).
  std::vector<std::uint16_t> samples =
      frame_samples(rows, columns, [&](std::size_t y, std::size_t x, std::size_t c) { return turned(columns - 1 - x, y, c); });
  auto frame = ImageOf<const std::uint16_t>::row_major(samples.data(), rows, columns, 3);
  const DensityTable table = density_table();
  const ColourPolynomial polynomial = default_colour_polynomial();
  AnalysisImage image = oem_sba_frame_image(frame, polynomial, table, 4, 6);
  ASSERT_EQ(image.rows, 4u);
  ASSERT_EQ(image.columns, 6u);
  for (std::size_t r = 0; r < 4; ++r)
    for (std::size_t q = 0; q < 6; ++q) {
      const std::array<std::uint16_t, 3> count{static_cast<std::uint16_t>(1000 + 100 * q + 10 * r),
                                               static_cast<std::uint16_t>(1001 + 100 * q + 10 * r),
                                               static_cast<std::uint16_t>(1002 + 100 * q + 10 * r)};
      const auto working = scan_to_working(count, polynomial, table);
      for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(image.view().at(r, q, k), static_cast<std::uint16_t>(std::nearbyint(working[k])));
    }
  EXPECT_THROW(oem_sba_frame_image(frame, polynomial, table, 321, 6), Failure);
}

TEST(SbaFrameImage, CellsShareTheInsideEvenlyAtAnySize) {
  // One row of samples 2000 + 1000 x over a row of cells: the edges are a
  // sixteenth of the width, less where the cells would go without a sample,
  // and the cells take every sample between them, a sample apart in length.
  const struct {
    std::size_t columns, cells;
    std::vector<unsigned> means;
  } cases[] = {
      {37, 3, {9000, 20000, 31000}},   // edges of 2: cells [2, 13), [13, 24), [24, 35)
      {41, 3, {9500, 21500, 34000}},   // edges of 2: [2, 14), [14, 26), [26, 39)
      {18, 16, {3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000, 14000, 15000, 16000, 17000,
                18000}},  // edges of 1, a sample a cell
      {17, 16, {2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000, 14000, 15000, 16000,
                17500}},  // no edges: the last cell [15, 17)
  };
  const DensityTable table = density_table();
  const ColourPolynomial polynomial = default_colour_polynomial();
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " columns");
    std::vector<std::uint16_t> samples =
        frame_samples(1, c.columns, [](std::size_t, std::size_t x, std::size_t) { return 2000 + 1000 * x; });
    std::vector<std::uint16_t> means = frame_samples(1, c.cells, [&](std::size_t, std::size_t x, std::size_t) { return c.means[x]; });
    const AnalysisImage image = oem_sba_frame_image(ImageOf<const std::uint16_t>::row_major(samples.data(), 1, c.columns, 3),
                                                    polynomial, table, 1, c.cells);
    // A frame of one sample a cell is read sample by sample.
    const AnalysisImage expected = oem_sba_frame_image(ImageOf<const std::uint16_t>::row_major(means.data(), 1, c.cells, 3),
                                                       polynomial, table, 1, c.cells);
    EXPECT_EQ(image.samples, expected.samples);
  }
}

// Cells begin and end on whole samples, so the smallest frame's may lie a
// part of a sample from the larger ones': some 2 working units of the ramp
// below (whole cells centred in the frame part by 35 and, where they reach
// the film base, by 551).
constexpr int kSameAnalysis = 4;

TEST(SbaFrameImage, OneSceneGivesOneAnalysisAtEveryFrameSize) {
  // The frames of 600 × 400, 2400 × 1600 and 3600 × 2400 scans: one scene
  // (light rising down and across, a slack of film base round it) must give
  // one analysis, or its balance would change with the scan's size. Whole
  // cells centred in the frame read 16 % of the smallest frame's height
  // less than of the others'.
  struct Size {
    std::size_t rows, columns;
  };
  const DensityTable table = density_table();
  const ColourPolynomial polynomial = default_colour_polynomial();
  const auto analysis = [&](Size size) {
    std::vector<std::uint16_t> samples = frame_samples(size.rows, size.columns, [&](std::size_t y, std::size_t x, std::size_t c) {
      const double v = (y + 0.5) / size.rows, u = (x + 0.5) / size.columns;
      if (std::min({v, u, 1.0 - v, 1.0 - u}) < 0.015) return 60000.0;
      return 12000.0 + 24000.0 * v + 8000.0 * u + 1000.0 * c;
    });
    return oem_sba_frame_image(ImageOf<const std::uint16_t>::row_major(samples.data(), size.rows, size.columns, 3),
                               polynomial, table, kSbaImageRows, kSbaImageColumns);
  };
  const AnalysisImage small = analysis({304, 420});
  for (const Size size : {Size{1216, 1680}, Size{1824, 2520}}) {
    SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.columns));
    const AnalysisImage large = analysis(size);
    int most = 0;
    for (std::size_t i = 0; i < small.samples.size(); ++i)
      most = std::max(most, std::abs(static_cast<int>(small.samples[i]) - static_cast<int>(large.samples[i])));
    EXPECT_LE(most, kSameAnalysis);
  }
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

TEST(SbaFrameImage, EachCellSumsItsSamplesRowByRowInSinglePrecision) {
  // Every cell's mean is its samples summed in float, row by row and left to
  // right, whichever way the frame lies in memory: frames of three and of
  // four interleaved channels (three are read a pixel at a time), turned and
  // not, on grids whose cells are read a few at a time and one by one (11
  // columns of 24 and 25 samples: a group of eight and three alone), with
  // and without a window.
  const auto sample = [](std::size_t y, std::size_t x, std::size_t c) -> unsigned {
    return 1000 + (y * 7919 + x * 104729 + c * 15485863) % 60013;
  };
  const DensityTable table = density_table();
  const ColourPolynomial polynomial = default_colour_polynomial();
  const struct {
    std::size_t rows, columns, grid_rows, grid_columns, window;
  } cases[] = {{150, 305, 3, 11, 0}, {305, 150, 3, 11, 0}, {150, 305, 3, 16, 9}, {301, 151, 3, 5, 0}};
  for (const std::size_t channels : {3, 4}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + ", " + std::to_string(channels) +
                   " channels");
      std::vector<std::uint16_t> samples(c.rows * c.columns * channels);
      for (std::size_t y = 0; y < c.rows; ++y)
        for (std::size_t x = 0; x < c.columns; ++x)
          for (std::size_t k = 0; k < channels; ++k)
            samples[(y * c.columns + x) * channels + k] = static_cast<std::uint16_t>(sample(y, x, k));
      const auto frame = ImageOf<const std::uint16_t>::row_major(samples.data(), c.rows, c.columns, channels);
      // The frame as the analysis reads it (turned when portrait), and each
      // cell's samples as the edges, the grid and the window leave them.
      const bool turned = c.columns < c.rows;
      const std::size_t h = turned ? c.columns : c.rows, w = turned ? c.rows : c.columns;
      const auto read = [&](std::size_t r, std::size_t q, std::size_t k) {
        return turned ? samples[(q * c.columns + (c.columns - 1 - r)) * channels + k] : samples[(r * c.columns + q) * channels + k];
      };
      const auto span = [&](std::size_t i, std::size_t n, std::size_t whole) {
        const std::size_t edge = std::min(whole / kAnalysisEdgeShare, (whole - n) / 2), inner = whole - 2 * edge;
        const std::size_t first = edge + i * inner / n, length = edge + (i + 1) * inner / n - first;
        const std::size_t taken = c.window > 0 ? std::min(c.window, length) : length;
        return std::pair{first + (length - taken) / 2, taken};
      };
      std::vector<std::uint16_t> means =
          frame_samples(c.grid_rows, c.grid_columns, [&](std::size_t i, std::size_t j, std::size_t k) {
            const auto [top, height] = span(i, c.grid_rows, h);
            const auto [left, width] = span(j, c.grid_columns, w);
            float sum = 0;
            for (std::size_t y = top; y < top + height; ++y)
              for (std::size_t x = left; x < left + width; ++x) sum += static_cast<float>(read(y, x, k));
            return std::nearbyint(sum / static_cast<float>(height * width));
          });
      const AnalysisImage expected = oem_sba_frame_image(
          ImageOf<const std::uint16_t>::row_major(means.data(), c.grid_rows, c.grid_columns, 3), polynomial, table,
          c.grid_rows, c.grid_columns);
      EXPECT_EQ(oem_sba_frame_image(frame, polynomial, table, c.grid_rows, c.grid_columns, c.window).samples,
                expected.samples);
    }
  }
}

TEST(SbaFrameImage, WindowAveragesTheMiddleOfEachCell) {
  // A 25 × 37 frame on a 2 × 3 grid: edges of 1 row and 2 columns, so the
  // cells are rows [1, 12) and [12, 24), columns [2, 13), [13, 24) and
  // [24, 35). Every sample differs, so the mean tells which samples a value
  // read.
  const std::size_t rows = 25, columns = 37;
  const auto sample = [](std::size_t y, std::size_t x, std::size_t c) {
    return 20000 + 150 * y + 11 * x + 3000 * c + 97 * ((y * 5 + x * 3) % 7);
  };
  std::vector<std::uint16_t> samples = frame_samples(rows, columns, sample);
  auto frame = ImageOf<const std::uint16_t>::row_major(samples.data(), rows, columns, 3);
  const DensityTable table = density_table();
  const ColourPolynomial polynomial = default_colour_polynomial();
  struct Span {
    std::size_t first, length;
  };
  const struct {
    std::size_t window;
    Span rows[2], columns[3];  // the samples each cell reads
  } cases[] = {
      {0, {{1, 11}, {12, 12}}, {{2, 11}, {13, 11}, {24, 11}}},
      {3, {{5, 3}, {16, 3}}, {{6, 3}, {17, 3}, {28, 3}}},
      {4, {{4, 4}, {16, 4}}, {{5, 4}, {16, 4}, {27, 4}}},
      {12, {{1, 11}, {12, 12}}, {{2, 11}, {13, 11}, {24, 11}}},
      {40, {{1, 11}, {12, 12}}, {{2, 11}, {13, 11}, {24, 11}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("window " + std::to_string(c.window));
    // A frame of one sample a cell holding each cell's mean (halves to even).
    std::vector<std::uint16_t> means = frame_samples(2, 3, [&](std::size_t i, std::size_t j, std::size_t k) {
      double sum = 0;
      for (std::size_t y = 0; y < c.rows[i].length; ++y)
        for (std::size_t x = 0; x < c.columns[j].length; ++x) sum += sample(c.rows[i].first + y, c.columns[j].first + x, k);
      return std::nearbyint(sum / static_cast<double>(c.rows[i].length * c.columns[j].length));
    });
    const AnalysisImage expected =
        oem_sba_frame_image(ImageOf<const std::uint16_t>::row_major(means.data(), 2, 3, 3), polynomial, table, 2, 3);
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
