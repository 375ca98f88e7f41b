// The order-orientation parameter file: names in any case, refused unknown
// names and non-numbers, the mixed table entries, the limit check, the
// refusal of files that leave a used name out, the end at an overlong
// line, and the 408-byte image.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "OrientationFiles.h"
#include "OrvOrderOrientationDPI.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_order_orientation_dpi_test {

using orientation_files::orientationText;

// Returns the last line of the description, where the newest "Function: ...: message" text stands.
// Without a newline rfind() gives npos, and npos + 1 wraps to 0, so the whole text is returned.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.rfind('\n') + 1);
}

class OrvOrderOrientationDPITest : public ::testing::Test {
 protected:
  // Each call writes the same o.dpi again; the parameters and the error are already held by the
  // returned object, so cases in a loop can share the path.
  OrvOrderOrientationDPI read(const std::string &text) { return OrvOrderOrientationDPI(write(text)); }
  std::string write(const std::string &text) { return dir.write("o.dpi", text).string(); }
  korvel::testing::TempDir dir;
};

TEST_F(OrvOrderOrientationDPITest, NamesAreCaseBlindAndLaterLinesWin) {
  // The extra lines follow a complete file, so PRIOR = 0.25 replaces the earlier prior. The lndscp
  // line has no equals sign and is passed over without an error.
  const OrvOrderOrientationDPI dpi = read(orientationText() + "PRIOR = 0.25\nlndscp 0.7\nBwxt_Thresh = 7\n");
  ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
  EXPECT_DOUBLE_EQ(dpi.params.prior, 0.25);
  EXPECT_DOUBLE_EQ(dpi.params.thresholds.bwxt, 7);
  EXPECT_DOUBLE_EQ(dpi.params.upperProbLimit, 0.9);
  // lndscp stays 1: every entry is its first operand, entry 0 is 0.
  EXPECT_DOUBLE_EQ(dpi.params.tables.R[0], 0.0);
  // Still the first operand exactly; had the weight of 0.7 been taken, the second operand of 0.5
  // would have pulled this entry below 0.6.
  EXPECT_DOUBLE_EQ(dpi.params.tables.R[7], 0.6);
  EXPECT_DOUBLE_EQ(dpi.params.tables.UG[8], 0.6);
  EXPECT_DOUBLE_EQ(dpi.params.thresholds.ugtd, 40);
}

TEST_F(OrvOrderOrientationDPITest, EntriesMixTheOperandsByTheLandscapeWeight) {
  // Weight 1 keeps the first operand 0.6 and weight 0 the second, 0.5. At 0.5 the second operand's
  // share is scaled by 0.3, giving 0.375 / 0.65, about 0.577, nearer the first than a plain
  // average of 0.55.
  const struct {
    const char *landscape;
    double entry;
  } cases[] = {{"1", 0.6}, {"0", 0.5}, {"0.5", (0.5 * 0.6 + 0.5 * 0.5 * 0.3) / (0.5 + 0.5 * 0.3)}};
  for (const auto &c : cases) {
    const OrvOrderOrientationDPI dpi = read(orientationText({{"lndscp", c.landscape}}));
    ASSERT_TRUE(dpi.getError() == orvNoError);
    EXPECT_NEAR(dpi.params.tables.SM[10], c.entry, 1e-12) << c.landscape;
    EXPECT_NEAR(dpi.params.tables.B[1], c.entry, 1e-12) << c.landscape;
  }
}

TEST_F(OrvOrderOrientationDPITest, BadFilesAreRefused) {
  const std::string prefix = "Function: OrvOrderOrientationDPI::readAscii: ";
  const struct {
    std::string text;
    std::uint32_t code;
    std::string message;
  } cases[] = {
      {orientationText() + "rmprb8 = 0.5\n", 301, "Error during OrvOrderOrientationDPI::readAscii() for DPI "},
      {orientationText() + "t_xgp = abc\n", 301, "Error during OrvOrderOrientationDPI::readAscii() for DPI "},
      {orientationText() + "prior = x\n", 301, "Error during OrvOrderOrientationDPI::readAscii() for DPI "},
      {orientationText({{"lowerProbLimit", "0.6"}, {"upperProbLimit", "0.4"}}), 1,
       "LowerProbLimit cannot be greater than UpperProbLimit"},
      {orientationText({{"ugprbpl8", ""}}), 301, "no value for 'ugprbpl8'"},
      {orientationText({{"gllim_thresh", ""}}), 301, "no value for 'gllim_thresh'"},
  };
  for (const auto &c : cases) {
    const OrvOrderOrientationDPI dpi = read(c.text);
    ASSERT_FALSE(dpi.getError() == orvNoError) << c.message;
    EXPECT_EQ(dpi.getError()->getCode(), c.code) << c.message;
    // The prefix must open the last line, while the case's own text may stand anywhere in it,
    // since some cases list only part of the message.
    EXPECT_EQ(messageOf(dpi.getError()).rfind(prefix, 0), 0u);
    EXPECT_NE(messageOf(dpi.getError()).find(c.message), std::string::npos) << messageOf(dpi.getError());
  }
  // Equal limits are allowed: only a lower limit strictly above the upper one is refused, as with
  // 0.6 and 0.4 above.
  const OrvOrderOrientationDPI equal = read(orientationText({{"lowerProbLimit", "0.4"}, {"upperProbLimit", "0.4"}}));
  EXPECT_TRUE(equal.getError() == orvNoError);
  const std::string missing = (dir.path() / "none.dpi").string();
  EXPECT_EQ(messageOf(OrvOrderOrientationDPI(missing).getError()), prefix + "Can't open '" + missing + "'.");
}

TEST_F(OrvOrderOrientationDPITest, AnOverlongLineEndsTheFile) {
  // The comment line is 302 characters long. The unknown name after it would give error 301 if it
  // were read, so success shows that reading stopped; the required names all come before that
  // point.
  const OrvOrderOrientationDPI dpi = read(orientationText() + "# " + std::string(300, 'x') + "\nunknown = 1\n");
  EXPECT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
}

TEST_F(OrvOrderOrientationDPITest, TheByteImageIsTheRecord) {
  OrvOrderOrientationDPI dpi = read(orientationText({{"prior", "0.125"}, {"ugtd_thresh", "41"}}));
  ASSERT_TRUE(dpi.getError() == orvNoError);
  EXPECT_EQ(dpi.byteSize(), 408u);
  std::vector<unsigned char> bytes(408);
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  double value = 0;
  // Offset 400 holds the last eight bytes of the 408, which pins ugtd as the final field. memcpy
  // avoids reading a double through a byte pointer.
  std::memcpy(&value, bytes.data() + 400, 8);
  EXPECT_DOUBLE_EQ(value, 41);
  // The table R starts after 24 bytes, so its entry 7 lies at 24 + 56 = 80.
  std::memcpy(&value, bytes.data() + 24 + 8 * 7, 8);
  EXPECT_DOUBLE_EQ(value, 0.6);
  OrvOrderOrientationDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_DOUBLE_EQ(back.params.prior, 0.125);
  // A comparison of raw bytes also covers the fields that are not checked by name.
  EXPECT_EQ(std::memcmp(&back.params, &dpi.params, 408), 0);
  // A null buffer is reported as code 105 in both directions.
  for (const OrvErrorPtr &error : {dpi.copyToBytes(nullptr), back.initializeFromBytes(nullptr)}) {
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), 105u);
  }
}

}  // namespace orv_order_orientation_dpi_test
