/*
 * Checks the lighting adjustment's parameter file on its way from text to record, and from record
 * to byte image and back. The tests write their text through Files into a temporary folder, let
 * the constructor read it, and look at the error status before the record. Fields that a text
 * leaves out are expected at the record's defaults, so changing a default breaks these tests as
 * well.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OrvLightingAdjustDPI.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_lighting_adjust_dpi_test {

struct Files {
  OrvLightingAdjustDPI read(const std::string &text) {
    // The count rises before each write, so two texts in one test never share a path.
    const std::string path = dir.write("lighting-" + std::to_string(++count) + ".dpi", text).string();
    return OrvLightingAdjustDPI(path);
  }
  korvel::testing::TempDir dir;
  int count = 0;
};

// Gives the text after the message's first line break. Without a break, find returns npos and npos
// + 1 wraps to 0, so the whole text comes back.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

TEST(OrvLightingAdjustDPI, ValuesAndTheirLimits) {
  Files files;
  struct Case {
    const char *value;
    std::int16_t expected;
  };
  // Both values outside the limits end at 100: -5 does not go to the nearer limit 0, so this is
  // not a plain clamp.
  for (const Case &one : {Case{"150", 100}, Case{"-5", 100}, Case{"0", 0}, Case{"60", 60}}) {
    const OrvLightingAdjustDPI dpi = files.read(std::string("cumdenframemax = ") + one.value + "\n");
    ASSERT_EQ(dpi.getError(), orvNoError) << one.value;
    EXPECT_EQ(dpi.params.cumDenFrameMax, one.expected) << one.value;
  }
  // The unknown name neither fails nor ends the read, since the two histogram fields after it
  // still arrive.
  const OrvLightingAdjustDPI named = files.read(
      "key = lighting-soft\nversion = 2\nBackLitScalar = 2.5\nunknownname = 3\nhistscale = 10\nhistsize = 123\n");
  ASSERT_EQ(named.getError(), orvNoError);
  EXPECT_EQ(named.params.key, "lighting-soft");
  EXPECT_EQ(named.declaredKey(), "lighting-soft");
  EXPECT_EQ(named.params.backlitScalar, 2.5f) << "names are taken lower-cased";
  EXPECT_EQ(named.params.histScale, 10);
  EXPECT_EQ(named.params.histSize, 123);
  // The text does not set this field, so it shows the default.
  EXPECT_EQ(named.params.frontlitCoeff, -0.04f);
}

TEST(OrvLightingAdjustDPI, ABadValueNamesItsLine) {
  Files files;
  const std::string text = "# 1\n# 2\n# 3\n# 4\nkey = k\nhistscale = 5\nbacklitoffset = abc\n";
  const std::string path = files.dir.write("bad.dpi", text).string();
  const OrvLightingAdjustDPI dpi(path);
  ASSERT_NE(dpi.getError(), orvNoError);
  EXPECT_EQ(dpi.getError()->getCode(), 301u);
  EXPECT_EQ(messageOf(dpi.getError()),
            "Function: OrvLightingAdjustDPI::readAscii: Error reading '" + path + "' at line 7");
  // A size the byte image could not carry back is refused.
  const OrvLightingAdjustDPI tooLarge = files.read("histsize = 40000\n");
  ASSERT_NE(tooLarge.getError(), orvNoError);
  EXPECT_NE(messageOf(tooLarge.getError()).find("at line 1"), std::string::npos);
  const std::string missing = files.dir.path().string() + "/none.dpi";
  EXPECT_EQ(messageOf(OrvLightingAdjustDPI(missing).getError()),
            "Function: OrvLightingAdjustDPI::readAscii: Can't open '" + missing + "'.");
}

// A missing value is not an error the way the word "abc" is: fields read before it stay, later
// ones keep their defaults.
TEST(OrvLightingAdjustDPI, ANameWithoutValueEndsTheReadQuietly) {
  Files files;
  const OrvLightingAdjustDPI dpi = files.read("histscale = 7\nhistsize =\nbacklitoffset = 9\n");
  ASSERT_EQ(dpi.getError(), orvNoError);
  EXPECT_EQ(dpi.params.histScale, 7);
  EXPECT_EQ(dpi.params.backlitOffset, 50.0f) << "the read ended before this line";
}

TEST(OrvLightingAdjustDPI, ByteImageRoundTrips) {
  // 32767 is the largest signed 16-bit number, the upper end that has to survive the image.
  for (std::int32_t size : {1, 400, 32767}) {
    OrvLightingAdjustDPI dpi;
    dpi.params.key = "lighting-x";
    dpi.params.version = "v9";
    dpi.params.backlitCoeff = 0.125f;
    dpi.params.cumDenFrameMax = 95;
    dpi.params.histScale = 3;
    dpi.params.histSize = size;
    dpi.params.errorLine = 4;
    // The size follows the texts: 10 characters of key, 2 of version, and 28 bytes for the rest.
    ASSERT_EQ(dpi.byteSize(), 10u + 2 + 28);
    std::vector<unsigned char> bytes(dpi.byteSize());
    ASSERT_EQ(dpi.copyToBytes(bytes.data()), orvNoError);
    OrvLightingAdjustDPI back;
    ASSERT_EQ(back.initializeFromBytes(bytes.data()), orvNoError);
    EXPECT_EQ(back.params.key, "lighting-x");
    EXPECT_EQ(back.params.version, "v9");
    EXPECT_EQ(back.params.backlitCoeff, 0.125f);
    EXPECT_EQ(back.params.cumDenFrameMax, 95);
    EXPECT_EQ(back.params.histScale, 3);
    EXPECT_EQ(back.params.histSize, size);
    EXPECT_EQ(back.params.errorLine, 0) << "the error line is not stored";
  }
  OrvLightingAdjustDPI none;
  EXPECT_EQ(messageOf(none.copyToBytes(nullptr)),
            "Function: OrvLightingAdjustDPI::copyToBytes: pBytes parameter is NULL");
  std::ostringstream text;
  none.print(text);
  // The search starts at " :", so whatever the dump prints before it is left unchecked.
  EXPECT_NE(text.str().find(" :\n  backlit offset = 50\n  backlit coeff = 0.05\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("  histogram size = 400\n  histogram scale = 25\n"), std::string::npos);
}

}  // namespace orv_lighting_adjust_dpi_test
