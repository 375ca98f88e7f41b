/*
 * Checks how RE_ColorTable reads a three-axis table from text and looks up cells by real or
 * fixed-point coordinates. tableText writes a table whose cells hold cellValue of their own
 * indices, and load reads it in, so each lookup shows which cell it reached. Both lookups round to
 * the nearest bin and give 0.0 outside the table. A failed read leaves the table empty and sets an
 * error text, even if a good table was there before.
 */
#include "RE_ColorTable.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "DroskPlatform.h"
#include "special_files.h"
#include "temp_dir.h"

namespace {

// One axis of a table: the range it covers and the number of bins that divide it.
struct Axis {
  double min, max;
  int bins;
};

// A value that names its cell.
double cellValue(int i, int j, int k) { return (i + 10) + 100.0 * (j + 10) + 10000.0 * (k + 10); }

// The text of a table over three axes, cells in file order, with the three
// coordinates the reader skips.
std::string tableText(const Axis (&axes)[3]) {
  std::string text;
  int first[3], last[3];
  for (int a = 0; a < 3; ++a) {
    const double width = (axes[a].max - axes[a].min) / axes[a].bins;
    // Bin indices are the limits divided by the bin width, so they can be negative, and both ends
    // are included: -2 to 2 in 4 bins gives the indices -2 to 2, five cells.
    first[a] = static_cast<int>(std::round(axes[a].min / width));
    last[a] = static_cast<int>(std::round(axes[a].max / width));
    text += std::to_string(axes[a].min) + " " + std::to_string(axes[a].max) + " " + std::to_string(axes[a].bins) + "\n";
  }
  // The first axis must run fastest and the third slowest, as the reader fills the cells in this
  // order.
  for (int k = first[2]; k <= last[2]; ++k)
    for (int j = first[1]; j <= last[1]; ++j)
      for (int i = first[0]; i <= last[0]; ++i)
        text += "0.5 -1.25 7 " + std::to_string(cellValue(i, j, k)) + "\n";
  return text;
}

void load(RE_ColorTable &table, const Axis (&axes)[3]) {
  const std::string text = tableText(axes);
  // A failed ASSERT here ends just this helper; the calling test carries on with whatever the
  // table then holds.
  ASSERT_EQ(table.ReadText(text.data(), text.size()), 1) << table.Error();
  ASSERT_EQ(table.Error(), nullptr);
}

TEST(RE_ColorTableTest, SetupDerivesWidthsBoundsAndScales) {
  RE_ColorTable table;
  load(table, {{0, 4, 4}, {-2, 2, 4}, {0, 100, 10}});
  EXPECT_DOUBLE_EQ(table.binWidth1, 1.0);
  // A fixed-point argument has 1024 units to one and its product is shifted down by 21 bits, so a
  // bin of width w needs a factor near 2048 / w.
  EXPECT_EQ(table.scale1, 2049);  // nearest(2048.5), not 2048
  EXPECT_EQ(table.first1, 0);
  EXPECT_EQ(table.last1, 4);
  EXPECT_EQ(table.first2, -2);
  EXPECT_EQ(table.last2, 2);
  EXPECT_EQ(table.scale3, 205);  // nearest(204.8 + 0.5)
  EXPECT_EQ(table.last3, 10);
  EXPECT_EQ(table.cells.cellCount, 5 * 5 * 11);
}

struct LookupCase {
  double a1, a2, a3;
  double expected;
};

TEST(RE_ColorTableTest, RealLookupRoundsHalvesAwayFromZero) {
  RE_ColorTable table;
  load(table, {{0, 4, 4}, {-2, 2, 4}, {0, 100, 10}});
  // Every cell of this table is well above zero, so an expected 0.0 can only mean outside.
  const LookupCase cases[] = {
      {2.5, 0, 0, cellValue(3, 0, 0)},      // half-way goes up
      {2.49, 0, 0, cellValue(2, 0, 0)},     //
      {1, -1.5, 0, cellValue(1, -2, 0)},    // negative half-way goes down
      {1, -2.4, 0, cellValue(1, -2, 0)},    // rounds into the first bin
      {1, -2.5, 0, 0.0},                    // rounds beyond it
      {4.4, 0, 0, cellValue(4, 0, 0)},      //
      {4.5, 0, 0, 0.0},                     // beyond max after rounding
      {0, 0, 95, cellValue(0, 0, 10)},      // 9.5 bins
      {0, 0, 105, 0.0},                     //
      {-0.5, 0, 0, 0.0},                    // below min after rounding
      {NAN, 0, 0, 0.0},                     //
      {1e300, 0, 0, 0.0},                   //
  };
  for (const LookupCase &c : cases)
    EXPECT_EQ(table.Lookup(c.a1, c.a2, c.a3), c.expected) << c.a1 << " " << c.a2 << " " << c.a3;
}

TEST(RE_ColorTableTest, FixedLookupBoundsAndNegativeShifts) {
  RE_ColorTable table;
  load(table, {{0, 4, 4}, {-2, 2, 4}, {0, 100, 10}});
  // -1.5 times 1024: (-1536 x 2049 + 2^20) >> 21 floors to -2.
  EXPECT_EQ(table.Lookup_Fixed(1024, -1536, 0), cellValue(1, -2, 0));
  // -1024 x 2049 + 2^20 is -1049600, just over half of 2^21 below zero, and floors to -1.
  EXPECT_EQ(table.Lookup_Fixed(1024, -1024, 0), cellValue(1, -1, 0));
  // -2600 x 2049 + 2^20 is -4278824, which floors to -3, one below the first bin.
  EXPECT_EQ(table.Lookup_Fixed(1024, -2600, 0), 0.0);
  // The index comes to 5, one past the last bin.
  EXPECT_EQ(table.Lookup_Fixed(5000, 0, 0), 0.0);
  // A product beyond 32 bits is out of the table, not a wrapped index.
  EXPECT_EQ(table.Lookup_Fixed(INT32_MAX, 0, 0), 0.0);
  EXPECT_EQ(table.Lookup_Fixed(INT32_MIN, 0, 0), 0.0);
}

TEST(RE_ColorTableTest, RealAndFixedLookupsAgreeAwayFromBinEdges) {
  RE_ColorTable table;
  load(table, {{0, 100, 10}, {-60, 360, 42}, {0, 100, 20}});
  std::mt19937 random(1234);
  std::uniform_real_distribution<double> a1(0, 100), a2(-60, 360), a3(0, 100);
  // Rounding changes bins at the half, so points within 0.05 of it are left out. The scale for
  // width 10 is 205 instead of 204.8, about 0.1 percent too large, which at 36 bins shifts the
  // result by 0.035 bin and stays inside that margin.
  const auto nearEdge = [](double v, double width) {
    const double bins = v / width;
    return std::abs(bins - std::floor(bins) - 0.5) < 0.05;
  };
  int compared = 0;
  for (int n = 0; n < 20000; ++n) {
    const double y = a1(random), h = a2(random), s = a3(random);
    if (nearEdge(y, 10) || nearEdge(h, 10) || nearEdge(s, 5)) continue;
    // Conversion to 1024 units per one cuts toward zero, for negative hues too.
    const auto fixed = [](double v) { return static_cast<std::int32_t>(std::trunc(v * 1024)); };
    ASSERT_EQ(table.Lookup(y, h, s), table.Lookup_Fixed(fixed(y), fixed(h), fixed(s))) << y << " " << h << " " << s;
    ++compared;
  }
  // The count guards against a filter that skips nearly every point and lets the loop pass without
  // comparing.
  EXPECT_GT(compared, 10000);
}

// A null error marks a text that must be accepted.
struct BadTableCase {
  std::string text;
  const char *error;
};

TEST(RE_ColorTableTest, MalformedTablesAreRefusedWithAText) {
  // One bin per axis gives two cells per axis, eight data lines in all; cutting the text at the
  // last 0.5 removes the eighth.
  const std::string good = tableText({{0, 1, 1}, {0, 1, 1}, {0, 1, 1}});
  const BadTableCase cases[] = {
      {"0 1 0  0 1 1  0 1 1", kReColorTableBadBins},
      {"0 1 1  0 1 -3  0 1 1", kReColorTableBadBins},
      {"0 1 1  0 1 1  0 1 1.5", kReColorTableMalformed},
      {"0 1 1  0 1x 1  0 1 1", kReColorTableMalformed},
      {"0 1 1  0 1 1", kReColorTableMalformed},
      {"0 1 1  0 1 99999  0 1 1", kReColorTableMalformed},
      {"1 1 1  0 1 1  0 1 1", kReColorTableBadExtent},
      {"0 1 1  2 1 1  0 1 1", kReColorTableBadExtent},
      {"1e7 10000001 1  0 1 1  0 1 1", kReColorTableBadExtent},  // bounds beyond 16 bits
      {"0 1e-9 1  0 1 1  0 1 1", kReColorTableBadExtent},
      {good.substr(0, good.rfind("0.5")), kReColorTableMalformed},  // last cell missing
      {good + "", nullptr},
  };
  for (const BadTableCase &c : cases) {
    RE_ColorTable table;
    const std::int32_t read = table.ReadText(c.text.data(), c.text.size());
    EXPECT_EQ(read, c.error == nullptr ? 1 : 0) << c.text;
    // This compares addresses, not characters: Error must return the named constant itself, or
    // null.
    EXPECT_EQ(table.Error(), c.error) << c.text;
    if (c.error != nullptr) {
      EXPECT_EQ(table.cells.cells, nullptr);
    }
  }
}

TEST(RE_ColorTableTest, ReadsAFileAndRefusesAMissingOne) {
  const std::string path = ::testing::TempDir() + "redeye_color_table.txt";
  const std::string text = tableText({{0, 2, 2}, {0, 2, 2}, {0, 2, 2}});
  std::FILE *file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  RE_ColorTable table;
  EXPECT_EQ(table.Read(path.c_str()), 1);
  EXPECT_EQ(table.Lookup(2, 1, 0), cellValue(2, 1, 0));
  std::remove(path.c_str());
  // The file is gone, so this read fails, and the lookup that found a cell a moment ago must now
  // give 0.0 because the old table was dropped.
  EXPECT_EQ(table.Read(path.c_str()), 0);
  EXPECT_EQ(table.Error(), kReColorTableCantOpen);
  EXPECT_EQ(table.Lookup(2, 1, 0), 0.0);
}

// What is not a regular file cannot be opened as the table, and at once:
// the table is cleared with the open's text and the last error tells what
// the name is; a FIFO that nobody writes does not hold the reader.
TEST(RE_ColorTableTest, NamesThatAreNotFilesAreRefusedAtOnce) {
  // The directory is declared before the special files made in it, so it is destroyed after them.
  korvel::testing::TempDir dir;
  korvel::testing::SpecialFiles special(dir.path());
  const struct {
    std::filesystem::path path;
    std::uint32_t code;
  } cases[] = {
      {special.fifo, drosk_platform::kNotARegularFile},   {special.fifo_link, drosk_platform::kNotARegularFile},
      {special.socket, drosk_platform::kNotARegularFile}, {"/dev/null", drosk_platform::kNotARegularFile},
      {special.folder, EISDIR},
  };
  const std::string good = dir.write("table.txt", tableText({{0, 2, 2}, {0, 2, 2}, {0, 2, 2}})).string();
  for (const auto &c : cases) {
    RE_ColorTable table;
    // A good table is loaded first so that the zero in bins1 below proves clearing and not just an
    // unused table.
    ASSERT_EQ(table.Read(good.c_str()), 1);
    // Resetting the code keeps an earlier failure from passing for this one.
    drosk_platform::setLastErrorCode(0);
    EXPECT_EQ(table.Read(c.path.c_str()), 0) << c.path;
    EXPECT_EQ(drosk_platform::lastErrorCode(), c.code) << c.path;
    EXPECT_EQ(table.Error(), kReColorTableCantOpen) << c.path;
    EXPECT_EQ(table.bins1, 0) << c.path;
  }
  EXPECT_FALSE(special.released());
}

}  // namespace
