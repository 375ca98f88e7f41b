// The pan-detection parameter file: exact names over the defaults, a value
// that does not read, the byte image and the print.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvPanDetectDPI.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_pan_detect_dpi_test {

// Keeps only the last line of a message that may span several. Without a newline rfind gives npos,
// and npos + 1 wraps to 0, so the whole text is returned.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.rfind('\n') + 1);
}

TEST(OrvPanDetectDPITest, ExactNamesOverTheDefaults) {
  korvel::testing::TempDir dir;
  // "modthreshold" differs from the field's name in case only and must leave the default 150.
  // "other" is unknown, so its unreadable value does no harm.
  const OrvPanDetectDPI dpi(
      dir.write("p.dpi", "# pan\nmodthreshold = 10\nfpoThreshold = -600\ndensToModSlope = -2.5\nother = x\n").string());
  ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
  EXPECT_EQ(dpi.params.modThreshold, 150);
  EXPECT_EQ(dpi.params.fpoThreshold, -600);
  EXPECT_FLOAT_EQ(dpi.params.densToModSlope, -2.5f);
  EXPECT_FLOAT_EQ(dpi.params.densityPercentile, 98.0f);
  EXPECT_EQ(dpi.params.dminThreshold, 100);
}

TEST(OrvPanDetectDPITest, ValuesAndLinesThatDoNotReadStopTheFile) {
  korvel::testing::TempDir dir;
  const struct {
    const char *text;
    int line;
  } cases[] = {{"# pan\n\nmodThreshold = ten\n", 3}, {"modPercentile = 40\njust words\n", 2}};
  for (const auto &c : cases) {
    const std::string path = dir.write("p.dpi", c.text).string();
    const OrvPanDetectDPI dpi(path);
    ASSERT_FALSE(dpi.getError() == orvNoError);
    EXPECT_EQ(dpi.getError()->getCode(), 301u);
    EXPECT_EQ(messageOf(dpi.getError()), "Function: OrvPanDetectDPI::readAscii: Error in line " +
                                             std::to_string(c.line) + " of '" + path +
                                             "' during OrvPanDetectDPI::readAscii().");
  }
}

TEST(OrvPanDetectDPITest, TheByteImageIsTheRecordAndThePrintNamesEveryValue) {
  OrvPanDetectDPI dpi;
  // A value other than the default 0, so that finding it again proves the copy and not the initial
  // state.
  dpi.params.minModPercentile = 3.5f;
  EXPECT_EQ(dpi.byteSize(), 32u);
  std::vector<unsigned char> bytes(32);
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  float value = 0;
  // Reads at offset 20, where the record keeps minModPercentile, to pin the layout as well as the
  // round trip.
  std::memcpy(&value, bytes.data() + 20, 4);
  EXPECT_FLOAT_EQ(value, 3.5f);
  OrvPanDetectDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_FLOAT_EQ(back.params.minModPercentile, 3.5f);
  EXPECT_FALSE(dpi.copyToBytes(nullptr) == orvNoError);
  EXPECT_FALSE(back.initializeFromBytes(nullptr) == orvNoError);
  std::ostringstream text;
  dpi.print(text);
  // The search starts at " :" because the object's address before it changes from run to run. The
  // two newlines at the end come from the record's last line and from the parameter file's own
  // print.
  EXPECT_NE(text.str().find(" :\nOrvPanDetectParams:\n  fpoThreshold = -550\n  dminThreshold = 100\n"
                            "  densityPercentile = 98\n  topRowPercent = 0.45\n  bottomRowPercent = 0.55\n"
                            "  modThreshold = 150\n  modPercentile = 42\n  minModPercentile = 3.5\n"
                            "  densToModSlope = -1.15\n\n"),
            std::string::npos);
}

}  // namespace orv_pan_detect_dpi_test
