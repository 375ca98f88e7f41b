// The probability tables: their text form, their refusals, their dump and
// their byte image.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvCondProbTableDPI.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_cond_prob_table_dpi_test {

// The function name that errors raised inside the reader's keyword handling carry. Messages are
// compared whole, so this spelling must match exactly; the two syntax errors below use another
// name, with a trailing space that counts too.
const char *const kReader = "operator>>(istream &is, OrvCondProbTableDPI &dpi)";

// Drops the first line of the description and keeps the rest. Text without a newline comes back
// whole, because find gives npos and npos + 1 wraps to 0; so "no error" survives intact.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

std::vector<double> valuesOf(const OrvCondProbTableDPI &table) {
  return std::vector<double>(table.getValues(), table.getValues() + table.getNumEntries());
}

// A failed read shows only in the table's own error, so callers check getError() on the result
// rather than the stream.
OrvCondProbTableDPI readText(const std::string &text) {
  OrvCondProbTableDPI table;
  std::istringstream stream(text);
  stream >> table;
  return table;
}

TEST(OrvCondProbTableDPI, ReadsTheTextForm) {
  struct Case {
    const char *what;
    const char *text;
    std::vector<double> values;
  };
  // The size decides the length: with size 4, the row 1 2 3 and then 4 fill the table, and 5 and 6
  // are dropped. With size 4 and "7 x", x reads as 0 and the two absent entries stay 0. Lines led
  // by # or * and blank lines are skipped between values, and a last line without a newline still
  // counts.
  const std::vector<Case> cases = {
      {"keywords in any case", "SiZe = 3\nVALS =\n0.5, 0.25 0.125\n", {0.5, 0.25, 0.125}},
      {"more values than the size", "size 4\nvals\n1 2 3\n4 5 6\n", {1, 2, 3, 4}},
      {"values over lines with comments", "size=3\n# c\nvals=\n0.1\n* note\n\n0.2\r\n\t0.3", {0.1, 0.2, 0.3}},
      {"missing values are zero, text reads as zero", "size 4\nvals\n7 x\n", {7, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    const OrvCondProbTableDPI table = readText(c.text);
    EXPECT_TRUE(table.getError() == orvNoError) << c.what << ": " << messageOf(table.getError());
    EXPECT_EQ(valuesOf(table), c.values) << c.what;
  }
}

TEST(OrvCondProbTableDPI, RefusesWhatItCannotRead) {
  struct Case {
    const char *what;
    const char *text;
    std::uint32_t code;
    const char *function;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a line of separators only", "=,=\n", 301, "OrvCondProbTableDPI::operator>> ", "Syntax error in DPI "},
      {"size without its value", "size\n", 301, "OrvCondProbTableDPI::operator>> ", "Syntax error in DPI "},
      {"values before the size", "vals\n1 2\n", 301, kReader, "Error reading file"},
      {"an unknown keyword", "size 2\nweights = 3\n", 301, kReader, "Unrecognized keyword in DPI at line: weights = 3"},
      {"a negative size", "size -3\nvals\n1\n", 202, kReader, "Failed when allocating probability table"},
  };
  for (const Case &c : cases) {
    const OrvCondProbTableDPI table = readText(c.text);
    // Stops the test here on a missing error, since the next lines dereference it.
    ASSERT_TRUE(table.getError() != orvNoError) << c.what;
    EXPECT_EQ(table.getError()->getCode(), c.code) << c.what;
    EXPECT_EQ(messageOf(table.getError()), std::string("Function: ") + c.function + ": " + c.message) << c.what;
    // A refusal leaves no entries even when a valid size came first, as in the unknown keyword
    // case, where size 2 has already been read.
    EXPECT_EQ(table.getNumEntries(), 0) << c.what;
  }
}

TEST(OrvCondProbTableDPI, ReadsAFileAndNamesAMissingOne) {
  korvel::testing::TempDir dir;
  const OrvCondProbTableDPI table(dir.write("condProbTblL.txt", "size = 2\nvals =\n0.25 0.75\n").string());
  EXPECT_TRUE(table.getError() == orvNoError) << messageOf(table.getError());
  EXPECT_EQ(valuesOf(table), (std::vector<double>{0.25, 0.75}));

  const std::string missing = (dir / "none.txt").string();
  const OrvCondProbTableDPI absent(missing);
  ASSERT_TRUE(absent.getError() != orvNoError);
  EXPECT_EQ(absent.getError()->getCode(), 301u);
  EXPECT_EQ(messageOf(absent.getError()), "Function: OrvCondProbTableDPI::OrvCondProbTableDPI: Can't open '" + missing + "' for reading.");
}

TEST(OrvCondProbTableDPI, ByteImageAndCopies) {
  std::string text = "size 32\nvals\n";
  for (int i = 0; i < 32; ++i) text += std::to_string(i * 0.03125) + " ";
  OrvCondProbTableDPI table = readText(text + "\n");
  // A 4-byte count followed by 32 doubles of 8 bytes: 4 + 256 = 260.
  ASSERT_EQ(table.byteSize(), 260u);
  std::vector<unsigned char> bytes(table.byteSize());
  ASSERT_TRUE(table.copyToBytes(bytes.data()) == orvNoError);
  std::int32_t count = 0;
  std::memcpy(&count, bytes.data(), 4);
  EXPECT_EQ(count, 32);
  OrvCondProbTableDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(valuesOf(back), valuesOf(table));

  const OrvCondProbTableDPI copy(table);
  EXPECT_EQ(valuesOf(copy), valuesOf(table));
  // Equal values at different addresses: a copy owns its own array, while a copy of an empty table
  // keeps a null pointer.
  EXPECT_NE(copy.getValues(), table.getValues());
  const OrvCondProbTableDPI empty;
  const OrvCondProbTableDPI emptyCopy(empty);
  EXPECT_EQ(emptyCopy.getNumEntries(), 0);
  EXPECT_EQ(emptyCopy.getValues(), nullptr);

  // Only the count at the front is overwritten; the 32 values behind it stay, so the refusal rests
  // on the count alone.
  const std::int32_t zero = 0;
  std::memcpy(bytes.data(), &zero, 4);
  const OrvErrorPtr refused = back.initializeFromBytes(bytes.data());
  ASSERT_TRUE(refused != orvNoError);
  EXPECT_EQ(messageOf(refused), "Function: OrvCondProbTableDPI::initializeFromBytes: CondProbTable does not have a positive number of entries.");
  EXPECT_EQ(messageOf(back.copyToBytes(nullptr)), "Function: OrvCondProbTableDPI::copyToBytes: pBytes parameter is NULL");
}

TEST(OrvCondProbTableDPI, PrintsEightValuesALine) {
  OrvCondProbTableDPI table = readText("size 9\nvals\n1 2 3 4 5 6 7 8 9\n");
  std::ostringstream out;
  table.print(out);
  // Every value has a space before it, and the short last row ends with a newline as the full one
  // does: 9 entries give a row of 8 and a row of 1.
  EXPECT_EQ(out.str(), "\n[condProb Table] numEntries: 9\n 1 2 3 4 5 6 7 8\n 9\n");
}

}  // namespace orv_cond_prob_table_dpi_test
