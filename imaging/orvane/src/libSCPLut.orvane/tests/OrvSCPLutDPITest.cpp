// The scanner table options file: its keys and words, its refusals, its
// dump and its byte image.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvSCPLutDPI.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_scp_lut_dpi_test {

// Strips the first line of an error text, so tests compare only what follows it. Text without a
// line feed passes whole: find gives npos, and npos + 1 wraps to 0.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

class OrvSCPLutDPITest : public ::testing::Test {
 protected:
  // Each call records its file in the path member, because the text of a 301 refusal ends with
  // that path and Refusals has to append it.
  OrvSCPLutDPI read(const std::string &text) {
    path = dir.write("options.dpi", text).string();
    return OrvSCPLutDPI(path);
  }

  korvel::testing::TempDir dir;
  std::string path;
};

TEST_F(OrvSCPLutDPITest, ReadsEveryKeyInAnyCase) {
  // Besides mixed case, the text carries a # line, a lone *, a blank line and a carriage return,
  // none of which may raise an error.
  OrvSCPLutDPI dpi = read(
      "# scanner tables\r\n*\n\nModifyDmin = True\nOFFSETOPTION = Orv_SCPLut_Dmin_Pivot\nusescplut = TRUE\n"
      "runSCPafterLut = yes\nvisualweighting = true\nntdchoice = ORV_SECOND_PASS\nctdchoice = orv_lut_first_pass\n"
      "proportionalCorrection = 0.75 and more\nslopeDeltaThreshold = 2\n");
  ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
  EXPECT_TRUE(dpi.m_modifyDmin);
  EXPECT_EQ(dpi.m_offsetOption, 1);
  EXPECT_TRUE(dpi.m_useSCPLut);
  // The text says yes, which does not count as true.
  EXPECT_FALSE(dpi.m_runSCPAfterLut);
  EXPECT_TRUE(dpi.m_visualWeighting);
  EXPECT_EQ(dpi.m_ntdChoice, 2);
  EXPECT_EQ(dpi.m_ctdChoice, 1);
  // The words after the number are ignored: "0.75 and more" reads as 0.75.
  EXPECT_EQ(dpi.m_proportionalCorrection, 0.75);
  EXPECT_EQ(dpi.m_slopeDeltaThreshold, 2.0);

  std::ostringstream printed;
  dpi.print(printed);
  EXPECT_EQ(printed.str(),
            "OrvSCPLutDPI:\n  m_useSCPLut = 1\n  m_modifyDmin = 1\n  m_offsetOption = 1\n  m_runSCPAfterLut = 0\n"
            "  m_visualWeighting = 1\n  m_proportionalCorrection = 0.75\n  m_slopeDeltaThreshold = 2\n"
            "  m_ntdChoice = 2\n  m_ctdChoice = 1\n");
}

TEST_F(OrvSCPLutDPITest, WordsOutsideTheirTables) {
  // An offset word outside its table keeps the value before it; a pass
  // word outside its table is 0.
  OrvSCPLutDPI dpi = read(
      "offsetoption = orv_scplut_zero_pivot\noffsetoption = sideways\nntdchoice = orv_second_pass\n"
      "ntdchoice = third_pass\nctdchoice = orv_lut_first_pass\n");
  ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
  // The first line sets 2 and "sideways" leaves it there, while ntdchoice goes from 2 back to 0 on
  // its second word.
  EXPECT_EQ(dpi.m_offsetOption, 2);
  EXPECT_EQ(dpi.m_ntdChoice, 0);
  EXPECT_EQ(dpi.m_ctdChoice, 1);
}

TEST_F(OrvSCPLutDPITest, LinesThatAreSkippedOrEndTheFile) {
  struct Case {
    const char *what;
    std::string text;
    bool useSCPLut;
    double proportional;
  };
  // None of these lines is an error. The glued name sets nothing, the final line counts even
  // without a line feed, and the 301-character line stops the reading quietly, so the 1 after it
  // never arrives.
  const Case cases[] = {
      {"a name glued to its =", "usescplut= TRUE\n", false, 0.0},
      {"a real that does not read", "usescplut = true\nproportionalcorrection = much\n", true, 0.0},
      {"a last line without a line feed", "proportionalcorrection = 1.5\nusescplut = true", true, 1.5},
      {"an overlong line ends the file", "usescplut = true\n#" + std::string(300, 'x') + "\nproportionalcorrection = 1\n",
       true, 0.0},
  };
  for (const Case &c : cases) {
    const OrvSCPLutDPI dpi = read(c.text);
    EXPECT_TRUE(dpi.getError() == orvNoError) << c.what << ": " << messageOf(dpi.getError());
    EXPECT_EQ(dpi.m_useSCPLut, c.useSCPLut) << c.what;
    EXPECT_EQ(dpi.m_proportionalCorrection, c.proportional) << c.what;
  }
}

TEST_F(OrvSCPLutDPITest, Refusals) {
  struct Case {
    std::string text;
    std::uint32_t code;
    std::string message;
  };
  // Shared by a value above the range, one below it and nan. Nan needs its own case because it
  // compares false with both limits, so a check written as "below 0 or above 2" would let it
  // through.
  const std::string proportional = "Function: OrvSCPLutDPI::readAscii: proportionalCorrection not in range [0,2].";
  // An unknown key such as scale gives 301 rather than the 104 of a range error. Its message is
  // stored without the path, which is known only once read has written the file.
  const Case cases[] = {
      {"proportionalCorrection = 2.5\n", 104, proportional},
      {"proportionalcorrection = -0.001\n", 104, proportional},
      {"proportionalcorrection = nan\n", 104, proportional},
      {"slopedeltathreshold = 3\n", 104,
       "Function: OrvSCPLutDPI::readAscii: slopeDeltaThreshold not in range [0,2]."},
      {"usescplut = true\nscale = 2\n", 301, "Function: OrvSCPLutDPI::readAscii: Error during OrvSCPLutDPI::readAscii() for DPI "},
  };
  for (const Case &c : cases) {
    const OrvSCPLutDPI dpi = read(c.text);
    // This has to be an ASSERT, since the next lines dereference the error.
    ASSERT_FALSE(dpi.getError() == orvNoError) << c.text;
    EXPECT_EQ(dpi.getError()->getCode(), c.code) << c.text;
    EXPECT_EQ(messageOf(dpi.getError()), c.code == 301 ? c.message + path : c.message);
  }
  // What was read before the refusal stays.
  EXPECT_TRUE(read("usescplut = true\nscale = 2\n").m_useSCPLut);

  // Nothing writes absent.dpi, so opening it must fail; the code is 301 again, but with a message
  // of its own.
  const OrvSCPLutDPI missing((dir / "absent.dpi").string());
  ASSERT_FALSE(missing.getError() == orvNoError);
  EXPECT_EQ(missing.getError()->getCode(), 301u);
  EXPECT_EQ(messageOf(missing.getError()),
            "Function: OrvSCPLutDPI::readAscii: Can't open '" + (dir / "absent.dpi").string() + "'.");
}

TEST_F(OrvSCPLutDPITest, ByteImage) {
  OrvSCPLutDPI dpi = read(
      "modifydmin = true\noffsetoption = orv_scplut_zero_pivot\nusescplut = true\nrunscpafterlut = true\n"
      "ntdchoice = orv_second_pass\nctdchoice = orv_lut_first_pass\nproportionalcorrection = 0.5\n"
      "slopedeltathreshold = 1.25\n");
  ASSERT_EQ(dpi.byteSize(), 32u);
  // The 0xEE fill exposes any byte that copyToBytes leaves unwritten, padding included.
  std::vector<std::uint8_t> bytes(32, 0xEE);
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  double proportional = 0.5, threshold = 1.25;
  // The three flags that are on take bytes 0, 4 and 5. The 16-bit choices 2, 2 and 1 start at
  // bytes 2, 8 and 10, low byte first. Bytes 12 to 15 are a zero gap that puts the doubles at 16
  // and 24.
  std::vector<std::uint8_t> expected = {1, 0, 2, 0, 1, 1, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0};
  expected.resize(32);
  std::memcpy(expected.data() + 16, &proportional, 8);
  std::memcpy(expected.data() + 24, &threshold, 8);
  EXPECT_EQ(bytes, expected);

  // The round trip is compared through print, which shows all nine values, so a field lost in
  // either direction changes the text.
  OrvSCPLutDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  std::ostringstream original, copy;
  dpi.print(original);
  back.print(copy);
  EXPECT_EQ(copy.str(), original.str());

  EXPECT_EQ(messageOf(dpi.copyToBytes(nullptr)), "Function: OrvSCPLutDPI::copyToBytes: pBytes parameter is NULL");
  EXPECT_EQ(dpi.copyToBytes(nullptr)->getCode(), 105u);
  EXPECT_EQ(messageOf(back.initializeFromBytes(nullptr)),
            "Function: OrvSCPLutDPI::initializeFromBytes: pBytes parameter is NULL");

  // A clone keeps the key and the values.
  dpi.setKey("SCPLut-scanner-prod-gen-default-default-default.dpi");
  // The clone is held through the base class, so print and getKey are reached the way a caller
  // knowing only OrvDPI reaches them.
  DroskSmartPtr<OrvDPI> clone(dpi.clone());
  std::ostringstream cloned;
  clone->print(cloned);
  EXPECT_EQ(cloned.str(), original.str());
  EXPECT_EQ(clone->getKey(), dpi.getKey());
}

// A record that read no file must still write all 32 bytes, with zeros replacing every 0xEE.
TEST(OrvSCPLutDPI, AnEmptyRecordIsAllZero) {
  OrvSCPLutDPI dpi;
  std::vector<std::uint8_t> bytes(32, 0xEE);
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(32, 0));
}

}  // namespace orv_scp_lut_dpi_test
