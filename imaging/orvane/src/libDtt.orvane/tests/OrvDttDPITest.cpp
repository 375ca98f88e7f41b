// The debug-text file: entries between BEGIN and END, refused values and
// misplaced names, descriptions gathered word by word, the byte image, and
// the clip table kept beside it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OrvClipLut.h"
#include "OrvDttDPI.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_dtt_dpi_test {

// Gives the last line of an error's message, which is the part the tests compare. Without a
// newline rfind returns npos, and npos + 1 wraps to 0, so the whole message is returned.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.rfind('\n') + 1);
}

class OrvDttDPITest : public ::testing::Test {
 protected:
  std::string write(const std::string &text) { return dir.write("dtt-srcType-x.dpi", text).string(); }
  korvel::testing::TempDir dir;
};

// Covers what the reader tolerates: a comment line, an indented marker, a missing blank around the
// equals sign, a carriage return, and a second BEGIN straight after the first, which still gives
// one entry.
TEST_F(OrvDttDPITest, EntriesStandBetweenTheirMarkers) {
  const OrvDttDPI dpi(
      write("# bits\nkey = dtt-a\nversion=2\n  BEGIN\npath = ColorPos\ncalculation = SRA_ON\n"
            "bit = 14\ndescriptionOn = red is high\ndescriptionOn = red is high\r\nEND\n"
            "BEGIN \nBEGIN\npath = P\nEND\n"));
  ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
  EXPECT_EQ(dpi.fileKey, "dtt-a");
  EXPECT_EQ(dpi.version, "2");
  ASSERT_EQ(dpi.params.entries.size(), 2u);
  const OrvDttParam &first = dpi.params.entries[0];
  EXPECT_EQ(first.pathName, "ColorPos");
  EXPECT_EQ(first.calculation, "SRA_ON");
  EXPECT_EQ(first.bitNumber, 14);
  // Each word is stored with a blank after it and a repeated line adds to the text, so two lines
  // of three words give six words and a trailing blank.
  EXPECT_EQ(first.descriptionOn, "red is high red is high ");
  EXPECT_EQ(first.descriptionOff, "");
  // An entry that names no bit keeps the default of -1 and is still accepted by the reader.
  EXPECT_EQ(dpi.params.entries[1].bitNumber, -1);
}

TEST_F(OrvDttDPITest, RefusedLinesNameTheirNumberAndReason) {
  const struct {
    std::string text;
    int line;
    const char *reason;
  } cases[] = {
      {"BEGIN\nbit = 3\n", 2, "  Bit value is invalid. "},
      {"BEGIN\nbit = 7\n", 2, "  Bit value is invalid. "},
      {"BEGIN\nbit = 11\n", 2, "  Bit value is invalid. "},
      {"BEGIN\nbit = 15\n", 2, "  Bit value is invalid. "},
      {"BEGIN\nbit = -1\n", 2, "  Bit value is invalid. "},
      {"# c\nBEGIN\ncalculation = SRA_on\n", 3, "  Calculation value is invalid. "},
      {"BEGIN\nPath = x\n", 2, "  The Dtt dpi is not in proper form. "},
      {"path = x\n", 1, "  The Dtt dpi is not in proper form. "},
      {"BEGIN\nEND\ncalculation = SRA_ON\n", 3, "  The Dtt dpi is not in proper form. "},
  };
  for (const auto &c : cases) {
    const std::string path = write(c.text);
    const OrvDttDPI dpi(path);
    ASSERT_FALSE(dpi.getError() == orvNoError) << c.text;
    EXPECT_EQ(dpi.getError()->getCode(), 301u);
    EXPECT_EQ(messageOf(dpi.getError()), "Function: OrvDttDPI::readAscii: Error in line " + std::to_string(c.line) +
                                             " of '" + path + "' during OrvDttDPI::readAscii()." + c.reason);
  }
}

// Sends a table through its byte image and back. The image takes 514 bytes without entries, and an
// entry adds 12 plus the lengths of its four texts: here 4 + 7 + 4 + 5 = 20, giving 546 in total.
TEST_F(OrvDttDPITest, TheByteImageCarriesTheEntries) {
  OrvDttDPI empty;
  EXPECT_EQ(empty.byteSize(), 514u);
  OrvDttDPI dpi(
      write("key = k\nBEGIN\npath = abcd\ncalculation = DSBA_ON\nbit = 5\ndescriptionOn = abc\n"
            "descriptionOff = abcd\nEND\n"));
  ASSERT_TRUE(dpi.getError() == orvNoError);
  // The texts' lengths 4, 7, 4 ("abc ") and 5 ("abcd ").
  EXPECT_EQ(dpi.byteSize(), 514u + 12 + 4 + 7 + 4 + 5);
  // The buffer belongs to the caller and is sized by byteSize beforehand, since copyToBytes is
  // given no length.
  std::vector<unsigned char> bytes(dpi.byteSize());
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  OrvDttDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(back.fileKey, "k");
  ASSERT_EQ(back.params.entries.size(), 1u);
  EXPECT_EQ(back.params.entries[0].calculation, "DSBA_ON");
  EXPECT_EQ(back.params.entries[0].bitNumber, 5);
  EXPECT_EQ(back.params.entries[0].descriptionOff, "abcd ");
  // Reading an image appends to the entries already held, so the second read of the same bytes
  // leaves two; a caller who wants a replacement must start from a fresh object.
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(back.params.entries.size(), 2u);
  EXPECT_FALSE(dpi.copyToBytes(nullptr) == orvNoError);
  EXPECT_EQ(messageOf(back.initializeFromBytes(nullptr)),
            "Function: OrvDttDPI::initializeFromBytes: pBytes parameter is NULL");
  std::ostringstream text;
  dpi.print(text);
  // The search covers the end of the dump and leaves the text before the colon unchecked.
  EXPECT_NE(text.str().find(" :\nOrvDttParams:\n  PathName = abcd  Calculation =  DSBA_ON  BitNumber = 5\n"
                            "  UnsupportedSourceType 0\n\n"),
            std::string::npos);
}

// The table is indexed directly with a signed 16-bit value, negative ones included. With limits 0
// and 4095, -5 gives 0, 4095 stays as it is and 4096 gives 4095.
TEST(OrvClipLutTest, ClipsEverySixteenBitValue) {
  const OrvClipLut<short> &lut = orvClipLut12();
  ASSERT_TRUE(lut.isValid());
  const struct {
    short value, clipped;
  } cases[] = {{-32768, 0},  {-5, 0},      {0, 0},        {1, 1},       {100, 100},
               {4095, 4095}, {4096, 4095}, {30000, 4095}, {32767, 4095}};
  for (const auto &c : cases) EXPECT_EQ(lut[c.value], c.clipped) << c.value;
  // A width of 17 bits or a negative lower limit makes the table invalid, which is told through
  // isValid and not by an exception.
  EXPECT_FALSE(OrvClipLut<short>(17, 0, 4095).isValid());
  EXPECT_FALSE(OrvClipLut<short>(12, -1, 4095).isValid());
  // The lower limit replaces negative values: -3 becomes 10, but 5 lies below 10 and still comes
  // back as 5. The upper limit holds as usual, so 201 becomes 200.
  const OrvClipLut<short> raised(12, 10, 200);
  EXPECT_EQ(raised[-3], 10);
  EXPECT_EQ(raised[5], 5);
  EXPECT_EQ(raised[201], 200);
}

}  // namespace orv_dtt_dpi_test
