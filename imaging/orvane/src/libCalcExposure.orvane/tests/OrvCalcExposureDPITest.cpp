// The exposure table file: its numbers up to the first word that is not
// one, exactly 26 of them, its byte image and its print.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvCalcExposureDPI.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_calc_exposure_dpi_test {

std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.rfind('\n') + 1);
}

// `count` numbers 1, 2, ... on lines of `perLine`.
std::string numbers(int count, int perLine, const std::string &beforeEachLine = "") {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    if ((i - 1) % perLine == 0) text += beforeEachLine;
    text += std::to_string(i) + ((i % perLine == 0 || i == count) ? "\n" : " ");
  }
  return text;
}

TEST(OrvCalcExposureDPITest, ReadsTwoRowsOfThirteenAroundComments) {
  korvel::testing::TempDir dir;
  const struct {
    std::string text;
    float last;
  } cases[] = {{numbers(26, 13, "# a row\n"), 26.0f},
               {numbers(26, 5), 26.0f},
               {"1 2 3 # the rest of this line is a comment 99\n" + numbers(23, 23), 23.0f}};
  for (const auto &c : cases) {
    OrvCalcExposureDPI dpi(dir.write("t.dpi", c.text).string());
    ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError()) << c.text;
    float table[26];
    ASSERT_TRUE(dpi.getCalcExposureTable(table) == orvNoError);
    EXPECT_FLOAT_EQ(table[0], 1.0f);
    EXPECT_FLOAT_EQ(table[25], c.last);
  }
}

TEST(OrvCalcExposureDPITest, CountsOtherThanTwentySixAreRefused) {
  korvel::testing::TempDir dir;
  const struct {
    std::string text;
    const char *ending;
  } cases[] = {{numbers(25, 13), "contains too few table values."},
               {numbers(27, 13), "contains too many table values."},
               {"", "contains too few table values."}};
  for (const auto &c : cases) {
    const std::string path = dir.write("t.dpi", c.text).string();
    const OrvCalcExposureDPI dpi(path);
    ASSERT_FALSE(dpi.getError() == orvNoError);
    EXPECT_EQ(dpi.getError()->getCode(), 301u);
    EXPECT_EQ(messageOf(dpi.getError()),
              "Function: OrvCalcExposureDPI::readAscii: File '" + path + "' " + c.ending);
  }
  const OrvCalcExposureDPI missing((dir.path() / "none.dpi").string());
  EXPECT_NE(messageOf(missing.getError()).find("Can't open '"), std::string::npos);
}

TEST(OrvCalcExposureDPITest, TheByteImageIsTheTwentySixFloats) {
  OrvCalcExposureDPI dpi;
  for (int i = 0; i < 26; ++i) dpi.table[i] = 0.5f * i;
  EXPECT_EQ(dpi.byteSize(), 104u);
  std::vector<unsigned char> bytes(104);
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  float third = 0;
  std::memcpy(&third, bytes.data() + 8, 4);
  EXPECT_FLOAT_EQ(third, 1.0f);
  OrvCalcExposureDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_FLOAT_EQ(back.table[25], 12.5f);
  for (const OrvErrorPtr &error : {dpi.copyToBytes(nullptr), dpi.initializeFromBytes(nullptr)})
    EXPECT_EQ(messageOf(error).find("pBytes parameter is NULL") != std::string::npos, true);
  for (const OrvErrorPtr &error : {dpi.getCalcExposureTable(nullptr), dpi.setCalcExposureTable(nullptr)}) {
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), 105u);
    EXPECT_NE(messageOf(error).find("paCalcExposureTbl parameter is NULL"), std::string::npos);
  }
}

TEST(OrvCalcExposureDPITest, PrintsTwoRowsWithFourDigits) {
  OrvCalcExposureDPI dpi;
  dpi.table[0] = 1.23456f;
  std::ostringstream text;
  dpi.print(text);
  EXPECT_EQ(text.str(), "\n# [Calculate Exposure Table]\n1.235 0 0 0 0 0 0 0 0 0 0 0 0 \n0 0 0 0 0 0 0 0 0 0 0 0 0 \n");
}

}  // namespace orv_calc_exposure_dpi_test
