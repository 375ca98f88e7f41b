// The rendering tuning: its default tables and its parameter file.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvSraDPI.h"
#include "OrvSraParams.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_sra_params_test {

// A null error becomes "no error". That text has no newline, so find returns npos, and npos + 1
// wraps to 0 and keeps the whole string. For a real error the first line is cut off, so the tests
// look only at what follows it.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

TEST(OrvSraParams, DefaultTablesFollowTheVideoCurveOnALogScale) {
  const OrvSraParams params;
  ASSERT_EQ(params.numForwardLut, 4096);
  ASSERT_EQ(params.numBackwardLut, 3904);
  // Fatal on failure, because the lines below read through both pointers.
  ASSERT_TRUE(params.m_pForwardLut && params.m_pBackLut);
  const std::vector<std::int16_t> head(params.m_pForwardLut.get(), params.m_pForwardLut.get() + 6);
  EXPECT_EQ(head, (std::vector<std::int16_t>{0, 59, 112, 158, 200, 239}));
  EXPECT_EQ(params.m_pForwardLut[2048], 3268);
  // The tables mirror each other's ranges: 4096 forward entries end at 3903, the last index of the
  // backward table, and its 3904 entries end at 4095, the last forward index.
  EXPECT_EQ(params.m_pForwardLut[4095], 3903);
  EXPECT_EQ(params.m_pBackLut[0], 0);
  EXPECT_EQ(params.m_pBackLut[3000], 1515);
  EXPECT_EQ(params.m_pBackLut[3903], 4095);
  // Both tables rise and stay in their ranges.
  for (int i = 1; i < 4096; ++i) ASSERT_GE(params.m_pForwardLut[i], params.m_pForwardLut[i - 1]) << i;
  // With the end values checked above, a table that never falls cannot leave its range either.
  for (int j = 1; j < 3904; ++j) ASSERT_GE(params.m_pBackLut[j], params.m_pBackLut[j - 1]) << j;
}

TEST(OrvSraParams, ATablelessRecordAndItsPrint) {
  const OrvSraParams params{OrvSraParams::NoTables{}};
  EXPECT_EQ(params.numForwardLut, 0);
  EXPECT_EQ(params.numBackwardLut, 0);
  std::ostringstream printed;
  params.print(printed);
  // Leaving out the tables does not leave out the scalar defaults: the gray point is still set and
  // printed.
  EXPECT_NE(printed.str().find("  SRA_GRAY_POINT = 2257\n"), std::string::npos);
  EXPECT_NE(printed.str().find("  SRA_FORWARDLUT[] = NULL\n"), std::string::npos);
  EXPECT_NE(printed.str().find("  SRA_BACKLUT[] = NULL\n"), std::string::npos);
}

class OrvSraDPITest : public ::testing::Test {
 protected:
  // The file name is fixed, so repeated calls within one test write to the same path.
  OrvSraDPI read(const std::string &text) {
    const std::string path = dir.write("sra-params-metric-default.dpi", text).string();
    return OrvSraDPI(path);
  }
  korvel::testing::TempDir dir;
};

TEST_F(OrvSraDPITest, LinesThatSetAValueAndLinesPassedOver) {
  struct Case {
    const char *text;
    double alpha;
  };
  // An expected 0.95 is the default and marks text that sets nothing: no blanks around the equals
  // sign, a lower-case key, or a value that is no number. A repeated key takes its last value, and
  // neither a missing final newline nor a carriage return spoils a line.
  const Case cases[] = {
      {"# only comments\n* and more\n\n", 0.95},
      {"SRA_ALPHA = 0.5\n", 0.5},
      {"   SRA_ALPHA   =   0.5 and words after\n", 0.5},
      {"SRA_ALPHA=0.5\n", 0.95},
      {"sra_alpha = 0.5\n", 0.95},
      {"SRA_ALPHA = none\n", 0.95},
      {"SRA_ALPHA = 0.5\nSRA_ALPHA = 0.25\n", 0.25},
      {"SRA_ALPHA = 0.5", 0.5},
      {"SRA_ALPHA = 0.5\r\n", 0.5},
      {"UNKNOWN = 3\nSRA_ALPHA = 0.5\n", 0.5},
      {"", 0.95},
  };
  for (const Case &c : cases) {
    const OrvSraDPI dpi = read(c.text);
    EXPECT_TRUE(dpi.getError() == orvNoError) << c.text;
    EXPECT_EQ(dpi.sraAlpha, c.alpha) << c.text;
    // A key that no case mentions keeps its default.
    EXPECT_EQ(dpi.whitePoint, 3903.0) << c.text;
  }
}

TEST_F(OrvSraDPITest, AnOverlongLineLosesItsFirst255Characters) {
  // The remainder after the 255 filler characters is read as a line of its own, so SRA_BETA is
  // still found, and the following line is read normally.
  const OrvSraDPI dpi = read(std::string(255, 'x') + "SRA_BETA = 0.25\nSRA_ALPHA = 0.5\n");
  EXPECT_EQ(dpi.sraBeta, 0.25);
  EXPECT_EQ(dpi.sraAlpha, 0.5);
}

TEST_F(OrvSraDPITest, EveryKeyAndTheByteImage) {
  // The order here is that of the byte image: key i is the double at offset 8 * i.
  const char *const keys[] = {"SRA_ALPHA",           "SRA_BETA",        "SRA_EXP_GRAY",
                              "SRA_MIDTONE_RANGE",   "SRA_HIGHLIGHT_SLOPE", "SRA_BLACK_POINT",
                              "SRA_WHITE_POINT",     "SRA_MAX_EXP",     "SRA_DARKEN_ONTO_CONTRAST",
                              "SRA_LIGHTEN_ONTO_CONTRAST", "SRA_EXTRA_CONTRAST_STEP"};
  std::string text;
  // Key i gets i + 1.5, from 1.5 up to 11.5. Halves are exact in binary, so the comparisons below
  // can be exact.
  for (int i = 0; i < 11; ++i) text += std::string(keys[i]) + " = " + std::to_string(i + 1) + ".5\n";
  OrvSraDPI dpi = read(text);
  ASSERT_TRUE(dpi.getError() == orvNoError);
  ASSERT_EQ(dpi.byteSize(), 88u);
  unsigned char bytes[88];
  ASSERT_TRUE(dpi.copyToBytes(bytes) == orvNoError);
  for (int i = 0; i < 11; ++i) {
    double value = 0;
    // The byte array need not be aligned for a double, hence a copy instead of a cast.
    std::memcpy(&value, bytes + 8 * i, 8);
    EXPECT_EQ(value, i + 1.5) << keys[i];
  }
  OrvSraDPI back;
  back.setKey("k");
  ASSERT_TRUE(back.initializeFromBytes(bytes) == orvNoError);
  OrvSraParams params{OrvSraParams::NoTables{}};
  back.copyToParams(params);
  EXPECT_EQ(params.sraAlpha, 1.5);
  EXPECT_EQ(params.maxExp, 8.5);
  EXPECT_EQ(params.extraContrastStep, 11.5);
  // The gray point is not among the eleven values, so copyToParams leaves the default in place.
  EXPECT_EQ(params.grayPoint, 2257.0);
  EXPECT_EQ(back.getKey(), "k");

  std::ostringstream printed;
  dpi.print(printed);
  const std::string text2 = printed.str();
  EXPECT_EQ(text2.find("# OrvSraDPI 0x"), 0u);
  // Printing follows another order than the byte image, where SRA_BLACK_POINT comes two places
  // before SRA_MAX_EXP.
  EXPECT_LT(text2.find("  SRA_MAX_EXP = 8.5\n"), text2.find("  SRA_BLACK_POINT = 6.5\n"));

  EXPECT_EQ(dpi.copyToBytes(nullptr)->getCode(), 105u);
  EXPECT_NE(messageOf(dpi.initializeFromBytes(nullptr)).find("pBytes parameter is NULL"), std::string::npos);
}

TEST_F(OrvSraDPITest, AMissingFileIsTheStatus) {
  const std::string path = (dir / "absent.dpi").string();
  const OrvSraDPI dpi(path);
  ASSERT_FALSE(dpi.getError() == orvNoError);
  // The constructor reports the failure through getError, so a caller has to check it before using
  // the values.
  EXPECT_EQ(dpi.getError()->getCode(), 301u);
  EXPECT_NE(messageOf(dpi.getError()).find("Can't open '" + path + "'."), std::string::npos);
  EXPECT_NE(messageOf(dpi.getError()).find("OrvSraParams::readAscii"), std::string::npos);
}

}  // namespace orv_sra_params_test
