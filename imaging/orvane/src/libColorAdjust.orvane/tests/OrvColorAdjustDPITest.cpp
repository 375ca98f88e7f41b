// The colour-button file: names in any case, the shared colour step, line
// errors, the byte image and the print.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OrvColorAdjustDPI.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_color_adjust_dpi_test {

// Keeps the last line of the message. Without a newline rfind gives npos, and npos + 1 wraps to 0,
// so the whole text is returned.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.rfind('\n') + 1);
}

TEST(OrvColorAdjustDPITest, StepsFromTheFileOverTheDefaults) {
  korvel::testing::TempDir dir;
  // The empty file shows the bare defaults, and the two mixed files show that a colour's own line
  // wins over the shared step in either order. The last one mixes letter case, a missing space
  // after the equals sign, a comment and an unknown name.
  const struct {
    const char *text;
    float red, green, blue, neutral;
  } cases[] = {
      {"", 25, 25, 25, 75},
      {"colorButtonValue = 30\n", 30, 30, 30, 75},
      {"colorButtonValue = 30\nredButtonValue = 10\n", 10, 30, 30, 75},
      {"redButtonValue = 10\ncolorButtonValue = 30\n", 10, 30, 30, 75},
      {"# steps\nRedButtonValue = 12\nNEUTRALBUTTONVALUE =50\nsomethingElse = 1\n", 12, 25, 25, 50},
  };
  for (const auto &c : cases) {
    const OrvColorAdjustDPI dpi(dir.write("color-a.dpi", c.text).string());
    ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError()) << c.text;
    float red = 0, green = 0, blue = 0, neutral = 0;
    dpi.getButtonValues(red, green, blue, neutral);
    EXPECT_FLOAT_EQ(red, c.red) << c.text;
    EXPECT_FLOAT_EQ(green, c.green) << c.text;
    EXPECT_FLOAT_EQ(blue, c.blue) << c.text;
    EXPECT_FLOAT_EQ(neutral, c.neutral) << c.text;
  }
}

TEST(OrvColorAdjustDPITest, ALineThatDoesNotReadNamesItsNumber) {
  korvel::testing::TempDir dir;
  const struct {
    const char *text;
    int line;
  } cases[] = {{"# a\n\nredButtonValue = lots\n", 3}, {"greenButtonValue = 5\nredButtonValue= 7\n", 2}};
  for (const auto &c : cases) {
    const std::string path = dir.write("color-a.dpi", c.text).string();
    const OrvColorAdjustDPI dpi(path);
    ASSERT_FALSE(dpi.getError() == orvNoError);
    EXPECT_EQ(dpi.getError()->getCode(), 301u);
    EXPECT_EQ(messageOf(dpi.getError()), "Function: OrvColorAdjustDPI::readAscii: Error in line " +
                                             std::to_string(c.line) + " of '" + path +
                                             "' during OrvColorAdjustDPI::readAscii().");
  }
  const std::string missing = (dir.path() / "none.dpi").string();
  EXPECT_EQ(messageOf(OrvColorAdjustDPI(missing).getError()),
            "Function: OrvColorAdjustDPI::readAscii: Can't open '" + missing + "'.");
}

TEST(OrvColorAdjustDPITest, TheByteImageHoldsTheTextsAndTheFourSteps) {
  OrvColorAdjustDPI dpi(1, 2, 3, 4);
  dpi.fileKey = "ab";
  dpi.version = "cd";
  // Two texts of 2 characters, a NUL for each and four floats of 4 bytes: 4 + 2 + 16 = 22.
  EXPECT_EQ(dpi.byteSize(), 22u);
  // The buffer is exactly byteSize() long, as copyToBytes requires no more.
  std::vector<unsigned char> bytes(22);
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  OrvColorAdjustDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(back.fileKey, "ab");
  EXPECT_EQ(back.version, "cd");
  EXPECT_FLOAT_EQ(back.neutralButtonValue, 4.0f);
  EXPECT_EQ(messageOf(dpi.copyToBytes(nullptr)), "Function: OrvColorAdjustDPI::copyToBytes: pBytes parameter is NULL");
  EXPECT_FALSE(back.initializeFromBytes(nullptr) == orvNoError);
  std::ostringstream text;
  dpi.print(text);
  // The search starts at the colon because the text before it holds the object's address, which
  // differs from run to run.
  EXPECT_NE(text.str().find(" :\n  key = ab\n  version = cd\n  redButtonValue = 1\n  greenButtonValue = 2\n"
                            "  blueButtonValue = 3\n  neutralButtonValue = 4\n"),
            std::string::npos);
  const OrvColorAdjustDPI copy(dpi);
  EXPECT_EQ(copy.fileKey, "ab");
  // The base's key is empty in the copy, whereas the file's own key came across.
  EXPECT_TRUE(copy.key.empty());
}

}  // namespace orv_color_adjust_dpi_test
