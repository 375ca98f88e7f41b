// The three-band table file: its text, byte image, copies and table.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OrvCommon3BandLutDPI.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_common_3band_lut_dpi_test {

// Drops the first line of the message; a text without a line end comes back whole, because npos +
// 1 is 0.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

// The whole table band after band, or an empty vector when there is none.
std::vector<std::int16_t> tableOf(const OrvCommon3BandLutDPI &dpi) {
  if (!dpi.m_pLut) return {};
  return std::vector<std::int16_t>(dpi.m_pLut.get(), dpi.m_pLut.get() + dpi.numLut * dpi.numBands);
}

const char kFour[] = "# four rows\nLUT_NAME = four more words\nNUM_LUT = 4\nNUM_BANDS = 3\nVERSION = 2\n";

class OrvCommon3BandLutDPITest : public ::testing::Test {
 protected:
  // Every call writes the same file; an object built earlier has already read its text.
  std::string write(const std::string &text) { return dir.write("t.lut", text).string(); }
  std::string lineError(int line) {
    return "Function: OrvCommon3BandLutDPI::readAscii: Error in line " + std::to_string(line) + " of '" +
           (dir / "t.lut").string() + "' during OrvCommon3BandLutDPI::readAscii().";
  }
  korvel::testing::TempDir dir;
};

TEST_F(OrvCommon3BandLutDPITest, RowsFillTheBandsAndTheirNumbersAreNotUsed) {
  // The file lists one entry of all bands per row, while memory holds band after band: the column
  // 10, 11, 12, 13 becomes the first four values. The second text repeats row number 7, has
  // comment lines between rows and ends with an extra word, and still gives the same table.
  for (const char *rows : {"LUT_DATA = 0 10 20 30\n1 11 21 31\n2 12 22 32\n3 13 23 33\n",
                           "LUT_DATA = 7 10 20 30\n7 11 21 31\n# c\n* c\n7 12 22 32\n7 13 23 33 extra\n"}) {
    const OrvCommon3BandLutDPI dpi(write(std::string(kFour) + rows));
    ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
    EXPECT_STREQ(dpi.lutName, "four");
    EXPECT_EQ(tableOf(dpi), (std::vector<std::int16_t>{10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33})) << rows;
  }
}

TEST_F(OrvCommon3BandLutDPITest, LinesThatStopTheReading) {
  struct Case {
    std::string rows;
    int line;
  };
  const Case cases[] = {
      {"LUT_DATA = 0 10 20 30\n1 11 21\n", 7},
      {"LUT_DATA = 0 10 20\n", 6},
      {"LUT_DATA = 0 10 20 30\n   \n", 7},
      {"LUT_DATA = 0 10 20 30\n  # indented\n", 7},
      {"LUT_DATA = 0 10 20 30\n1 11 21 31\n# c\n2 12 22 x\n", 9},
      {"NUM_LUT = many\n", 6},
  };
  for (const Case &c : cases) {
    const OrvCommon3BandLutDPI dpi(write(kFour + c.rows));
    ASSERT_FALSE(dpi.getError() == orvNoError) << c.rows;
    EXPECT_EQ(dpi.getError()->getCode(), 301u);
    EXPECT_EQ(messageOf(dpi.getError()), lineError(c.line)) << c.rows;
    // The name was read before the failing line and stays.
    EXPECT_STREQ(dpi.lutName, "four");
  }
}

TEST_F(OrvCommon3BandLutDPITest, TablesWithoutRoomOrEndingEarlyAreRefused) {
  struct Case {
    std::string text;
    const char *message;
  };
  // The data line is refused when the bands are not 3, when the counts have not been read yet, or
  // when there are no rows. The last case has room for four rows but brings two.
  const Case cases[] = {
      {"NUM_LUT = 4\nNUM_BANDS = 2\nLUT_DATA = 0 1 2 3\n", "Error in line 3 of"},
      {"NUM_LUT = 4\nNUM_BANDS = 4\nLUT_DATA = 0 1 2 3\n", "Error in line 3 of"},
      {"LUT_DATA = 0 1 2 3\nNUM_LUT = 4\nNUM_BANDS = 3\n", "Error in line 1 of"},
      {"NUM_LUT = 0\nNUM_BANDS = 3\nLUT_DATA = 0 1 2 3\n", "Error in line 3 of"},
      {std::string(kFour) + "LUT_DATA = 0 10 20 30\n1 11 21 31\n", "ends after 2 of its 4 rows."},
  };
  for (const Case &c : cases) {
    const OrvCommon3BandLutDPI dpi(write(c.text));
    ASSERT_FALSE(dpi.getError() == orvNoError) << c.text;
    EXPECT_NE(messageOf(dpi.getError()).find(c.message), std::string::npos) << messageOf(dpi.getError());
    // No partly filled table is left behind, even after two good rows.
    EXPECT_FALSE(dpi.m_pLut) << c.text;
  }
}

TEST_F(OrvCommon3BandLutDPITest, ByteImageCopiesAndTable) {
  std::string text = "LUT_NAME = identity\nNUM_LUT = 4096\nNUM_BANDS = 3\nLUT_DATA = 0 0 0 0\n";
  // Red rises, green falls and blue is 7, so that swapped bands would show. Row 0 is zero in all
  // bands.
  for (int i = 1; i < 4096; ++i) text += std::to_string(i) + " " + std::to_string(i) + " " + std::to_string(4095 - i) + " 7\n";
  OrvCommon3BandLutDPI dpi(write(text));
  ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
  // 260 bytes come before the table: 260 + 3 * 4096 * 2 = 24836.
  ASSERT_EQ(dpi.byteSize(), 24836u);
  std::vector<unsigned char> bytes(dpi.byteSize());
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  // The entry count takes two bytes, low byte first: 0x1000 is 4096. The band count follows at
  // 258.
  EXPECT_EQ(bytes[256], 0x00);
  EXPECT_EQ(bytes[257], 0x10);
  EXPECT_EQ(bytes[258], 3);
  OrvCommon3BandLutDPI back;
  back.setKey("kept");
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(tableOf(back), tableOf(dpi));
  EXPECT_STREQ(back.lutName, "identity");
  // The key is not part of the byte image, so loading leaves the one set before.
  EXPECT_EQ(back.getKey(), "kept");

  OrvCommon3BandLutDPI counts;
  counts.numLut = 4;
  // The size follows the counts even without a table: 260 + 4 * 3 * 2 = 284.
  EXPECT_EQ(counts.byteSize(), 284u);
  // Filled with 0xEE first, so a zero in the last byte proves that the missing table was written
  // as zeros.
  std::vector<unsigned char> zeros(284, 0xEE);
  ASSERT_TRUE(counts.copyToBytes(zeros.data()) == orvNoError);
  EXPECT_EQ(zeros[283], 0);
  EXPECT_EQ(counts.copyToBytes(nullptr)->getCode(), 105u);
  EXPECT_EQ(messageOf(counts.initializeFromBytes(nullptr)),
            "Function: OrvCommon3BandLutDPI::initializeFromBytes: pBytes parameter is NULL");

  // A copy has its own table and a fresh key; assignment replaces a table
  // of another size.
  dpi.setKey("k");
  const OrvCommon3BandLutDPI copy(dpi);
  EXPECT_NE(copy.m_pLut.get(), dpi.m_pLut.get());
  EXPECT_EQ(tableOf(copy), tableOf(dpi));
  EXPECT_EQ(const_cast<OrvCommon3BandLutDPI &>(copy).getKey(), "");
  OrvCommon3BandLutDPI small(write("NUM_LUT = 2\nNUM_BANDS = 3\nLUT_DATA = 0 1 2 3\n1 4 5 6\n"));
  // The target held 2 entries per band and must end up with 4096, in a table of its own size.
  small = dpi;
  EXPECT_EQ(small.numLut, 4096);
  EXPECT_EQ(tableOf(small), tableOf(dpi));
  std::unique_ptr<OrvDPI> clone(dpi.clone());
  EXPECT_EQ(clone->byteSize(), 24836u);

  std::int32_t count = 0;
  std::unique_ptr<std::int16_t[]> buffer;
  ASSERT_TRUE(dpi.getLut(count, buffer) == orvNoError);
  // The count is that of all bands together, not of one.
  EXPECT_EQ(count, 3 * 4096);
  // Entry 5 of the second band: 4095 - 5 = 4090.
  EXPECT_EQ(buffer[4096 + 5], 4090);
  // Eight letters and the terminator, which is why a buffer of 9 is enough for getName.
  EXPECT_EQ(dpi.nameLength(), 9u);
  char name[9];
  ASSERT_TRUE(dpi.getName(name) == orvNoError);
  EXPECT_STREQ(name, "identity");
  OrvCommon3BandLutDPI none;
  // Without a table getLut reports an error instead of handing out an empty buffer.
  EXPECT_EQ(none.getLut(count, buffer)->getCode(), 101u);

  std::ostringstream printed;
  small.print(printed);
  EXPECT_NE(printed.str().find(" :\n  NUM_3BandLUT = 4096\nidentity[] = \nBand 1:\n0 1 2"), std::string::npos);
  std::ostringstream empty;
  // Printing also has to work without a table, and then writes Null in place of the bands.
  none.print(empty);
  EXPECT_NE(empty.str().find("[] = \nNull\n"), std::string::npos);
}

}  // namespace orv_common_3band_lut_dpi_test
