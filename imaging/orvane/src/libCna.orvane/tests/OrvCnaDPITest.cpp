// The CNA parameter file: its text, its refusals and its byte image.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "OrvCnaDPI.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_cna_dpi_test {

using korvel::testing::TempDir;

// Drops the first line of the message so that tests look only at the text after it. Without a
// newline, find gives npos, and npos + 1 wraps to 0, which keeps the whole text.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

// Reads `text` as a parameter file; the warnings go to `warnings`.
OrvCnaDPI readText(const TempDir &dir, const std::string &text, std::string *warnings = nullptr) {
  // The constructor itself reads the file and prints the warnings, so the capture has to enclose
  // it.
  testing::internal::CaptureStdout();
  OrvCnaDPI dpi(dir.write("c.dpi", text).string());
  const std::string said = testing::internal::GetCapturedStdout();
  if (warnings != nullptr) *warnings = said;
  return dpi;
}

// maxContrastGain and meanSigma each set a dark and a light field. The lightMaxContrastGain line
// that follows replaces just the light half, which gives 2 and 3. An unknown key is no error.
TEST(OrvCnaDPI, KeysPairsAndAggressiveness) {
  TempDir dir;
  std::string warnings;
  const OrvCnaDPI dpi = readText(dir,
                                 "# settings\n"
                                 "histSize = 6000\n"
                                 "maxContrastGain = 2\n"
                                 "lightMaxContrastGain = 3\n"
                                 "meanSigma = 100.5\n"
                                 "elmoAggressiveness = orv_no_tone_aggressiveness\n"
                                 "unknownKey = 5\n",
                                 &warnings);
  ASSERT_EQ(dpi.getError(), orvNoError);
  EXPECT_EQ(dpi.params.histSize, 6000);
  EXPECT_EQ(dpi.params.darkMaxContrastGain, 2.0f);
  EXPECT_EQ(dpi.params.lightMaxContrastGain, 3.0f);
  EXPECT_EQ(dpi.params.darkMeanSigma, 100.5f);
  EXPECT_EQ(dpi.params.lightMeanSigma, 100.5f);
  EXPECT_EQ(dpi.params.elmoAggressiveness, 0);
  EXPECT_NE(warnings.find("sets no bucketSize; it keeps its default"), std::string::npos) << warnings;
  // darkMeanSigma counts as set through meanSigma, so it must not be reported as left out.
  EXPECT_EQ(warnings.find("sets no darkMeanSigma"), std::string::npos) << warnings;
}

// The full names are read in upper or lower case and the numbers from 0 to 2; the number 3 and a
// shortened name are errors.
TEST(OrvCnaDPI, AggressivenessByNameOrNumber) {
  TempDir dir;
  const struct {
    const char *value;
    std::int32_t level;  // -1: a reading error
  } cases[] = {{"ORV_LOW_TONE_AGGRESSIVENESS", 1}, {"orv_low_tone_aggressiveness", 1},
               {"ORV_HIGH_TONE_AGGRESSIVENESS", 2}, {"2", 2}, {"0", 0}, {"3", -1}, {"LOW", -1}};
  for (const auto &c : cases) {
    // The other keys are left out, which only causes warnings, so an error here can come only from
    // the value under test.
    const OrvCnaDPI dpi = readText(dir, std::string("elmoAggressiveness = ") + c.value + "\n");
    if (c.level < 0) {
      EXPECT_NE(dpi.getError(), orvNoError) << c.value;
      continue;
    }
    ASSERT_EQ(dpi.getError(), orvNoError) << c.value;
    EXPECT_EQ(dpi.params.elmoAggressiveness, c.level) << c.value;
  }
  std::int32_t field = 0;
  // Reading and validating are separate steps: level 2 reads without error, yet validate returns
  // -1 and reports field 32.
  EXPECT_EQ(OrvCnaParams::validate(readText(dir, "elmoAggressiveness = 2\n").params, field), -1);
  EXPECT_EQ(field, 32);
}

TEST(OrvCnaDPI, ALineThatDoesNotReadStopsWithItsNumber) {
  TempDir dir;
  // Comments and empty lines count towards the line number, so two comments put the first bad line
  // at 3. A line of blanks alone is an error, while the empty line in the third text is passed
  // over. The last text fails for want of spaces around the equals sign.
  const struct {
    const char *text;
    int line;
  } cases[] = {{"# one\n# two\nno equals sign\npivot = 7\n", 3},
               {"pivot = 7\n   \n", 2},
               {"\npivot = seven\n", 2},
               {"histSize=5000\n", 1}};
  for (const auto &c : cases) {
    const auto path = dir.write("c.dpi", c.text).string();
    testing::internal::CaptureStdout();
    const OrvCnaDPI dpi(path);
    // The warnings are discarded; capturing them just keeps them out of the test's output.
    testing::internal::GetCapturedStdout();
    ASSERT_NE(dpi.getError(), orvNoError) << c.text;
    EXPECT_EQ(dpi.getError()->getCode(), 301u);
    EXPECT_NE(messageOf(dpi.getError()).find("Error on line " + std::to_string(c.line) + " in '" + path + "'."),
              std::string::npos)
        << messageOf(dpi.getError());
  }
  // Values read before the bad line stay.
  const auto path = dir.write("c.dpi", "pivot = 7\nbad\nbucketSize = 8\n").string();
  testing::internal::CaptureStdout();
  const OrvCnaDPI dpi(path);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(dpi.params.pivot, 7);
  // Reading ends at the bad line, so bucketSize = 8 is not reached and the default of 10 remains.
  EXPECT_EQ(dpi.params.bucketSize, 10);
  const OrvCnaDPI missing((dir / "none.dpi").string());
  // A missing file is reported through getError(), so callers must look there before they rely on
  // params.
  ASSERT_NE(missing.getError(), orvNoError);
  EXPECT_NE(messageOf(missing.getError()).find("Can't open '"), std::string::npos);
}

TEST(OrvCnaDPI, ByteImageIsTheRecord) {
  OrvCnaParams record = OrvCnaParams::cleared();
  record.pivot = 1234;
  OrvCnaDPI dpi(record);
  // The size is asserted before the copy because copyToBytes receives no length and the buffer
  // holds exactly 124 bytes.
  ASSERT_EQ(dpi.byteSize(), 124u);
  std::vector<std::uint8_t> bytes(124);
  ASSERT_EQ(dpi.copyToBytes(bytes.data()), orvNoError);
  EXPECT_EQ(std::memcmp(bytes.data(), &record, 124), 0);
  OrvCnaDPI other;
  ASSERT_EQ(other.initializeFromBytes(bytes.data()), orvNoError);
  EXPECT_EQ(other.params.pivot, 1234);
  // Both directions must answer a null pointer with an error object, so the result can be
  // dereferenced for its code.
  EXPECT_EQ(other.copyToBytes(nullptr)->getCode(), 105u);
  EXPECT_EQ(other.initializeFromBytes(nullptr)->getCode(), 105u);
  std::ostringstream out;
  // The caller owns the clone, and the unique_ptr releases it. Printing through the base pointer
  // shows that the clone keeps both its type and its record.
  std::unique_ptr<OrvDPI>(other.clone())->print(out);
  EXPECT_EQ(out.str().rfind("OrvCnaDPI:\nOrvCnaParams:\n  redShift = 0\n", 0), 0u);
  EXPECT_NE(out.str().find("  pivot = 1234\n"), std::string::npos);
}

}  // namespace orv_cna_dpi_test
