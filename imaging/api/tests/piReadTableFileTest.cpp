// The table file of PIBegin: header lines, columns, the 4096-row table's
// values, and broken files that must give a clear code.
#include <gtest/gtest.h>

#include <filesystem>

#include "piInterfaceState.h"
#include "piReadTableFile.h"
#include "temp_dir.h"

namespace pi_read_table_file_test {

namespace fs = std::filesystem;

// Writes small table files into a temporary folder and reads them back at two levels.
// piReadTableFile hands out row count, column count and values, while piLoadTable4096 accepts only
// one column of 4096 rows and stores it in the process-wide interface state. Because that table
// outlives a test, the failure test fills it with a known value first.
class TableFile : public ::testing::Test {
 protected:
  std::u16string write(const std::string &text) {
    const std::string path = dir.write("table.txt", text).string();
    return std::u16string(path.begin(), path.end());
  }
  korvel::testing::TempDir dir;
};

std::string rows(int count, const std::string &row) {
  std::string text;
  for (int i = 0; i < count; ++i) text += row + "\n";
  return text;
}

TEST_F(TableFile, ValuesAreStoredColumnAfterColumn) {
  std::int32_t rowCount = 0, columnCount = 0;
  std::unique_ptr<double[]> values;
  // Lines starting with "*" and empty lines are skipped before the data; space, comma and
  // semicolon all separate columns, CRLF ends a line too, and "6x" reads as 6.
  ASSERT_EQ(piReadTableFile(write("* header\n\n*\n1 2\r\n3,4\n-5.5;6x\n"), rowCount, columnCount, values), 0);
  ASSERT_EQ(rowCount, 3);
  ASSERT_EQ(columnCount, 2);
  // The value of row r and column c lies at c x 3 + r: the 6 in row 2, column 1 is at 1 x 3 + 2 =
  // 5.
  const double expected[] = {1, 3, -5.5, 2, 4, 6};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], expected[i]) << i;
}

TEST_F(TableFile, TheBeginTableKeepsTheLow16BitsOfTheTruncatedValues) {
  // Fractions are cut toward zero, then 16 bits are kept: 40000 - 65536 = -25536, -40000 + 65536 =
  // 25536, and 65536 becomes 0.
  std::string text = "* 4096 rows of one number\n1.9\n-1.9\n40000\n-40000\n65536\n";
  text += rows(4096 - 5, "12");
  ASSERT_EQ(piLoadTable4096(write(text)), 0);
  const auto &table = piInterfaceState().beginTable;
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(table[1], -1);
  EXPECT_EQ(table[2], -25536);
  EXPECT_EQ(table[3], 25536);
  EXPECT_EQ(table[4], 0);
  EXPECT_EQ(table[4095], 12);
}

TEST_F(TableFile, BrokenFilesGive19AndLeaveTheTable) {
  piInterfaceState().beginTable.fill(3);
  // Most cases still hold 4096 lines of data, so that the row count cannot be what refuses them:
  // 10 + 1 + 4085 for the single two-column line, 4095 + 1 around the late comment.
  const struct {
    const char *name;
    std::string text;
  } cases[] = {
      {"4095 rows", rows(4095, "1")},
      {"4097 rows", rows(4097, "1")},
      {"two columns on one line", rows(10, "1") + "1 2\n" + rows(4085, "1")},
      {"two columns throughout", rows(4096, "1 2")},
      {"a comment after the data", rows(4095, "1") + "* late\n1\n"},
      {"an empty line after the data", rows(4096, "1") + "\n"},
      {"a line too long", std::string(2000, '1') + "\n" + rows(4095, "1")},
      {"a run that is no number", rows(4095, "1") + "1-2\n"},
      {"binary bytes", std::string("\x00\x01\xff\xfe\x80\n", 6) + rows(4095, "1")},
      {"nothing", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(piLoadTable4096(write(c.text)), -19);
  }
  EXPECT_EQ(piLoadTable4096((dir.path() / "missing.txt").u16string()), -19);
  // No failed load may have changed an entry, not even one that broke on its last line.
  for (std::int16_t value : piInterfaceState().beginTable) ASSERT_EQ(value, 3);
}

TEST_F(TableFile, AMissingFileCannotBeRead) {
  // Starting at -1 shows that the reader itself sets the row count to 0 when it fails.
  std::int32_t rowCount = -1, columnCount = -1;
  std::unique_ptr<double[]> values;
  EXPECT_EQ(piReadTableFile((dir.path() / "missing.txt").u16string(), rowCount, columnCount, values), 1);
  EXPECT_EQ(rowCount, 0);
  EXPECT_EQ(values, nullptr);
}

}  // namespace pi_read_table_file_test
