// The noise-estimation parameter file: reading a good file, the KEY and
// DEBUG lines, the texts of the refusals, the byte image the cache keeps,
// copies and the print form.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvAneDpi.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_ane_dpi_test {

const char *const kGood =
    "# test file\nKEY = ane-test\nDEBUG = on dumps\nalpha = 4\ntau = 0.25\nfilterMode = Laplacian\n"
    "filterSize = 3\ncodeValueBins = 4\nuseAvg = 1\nminNumImages = 2\n";

class OrvAneDpiTest : public ::testing::Test {
 protected:
  std::string file(const std::string &text) {
    dir.write("a.dpi", text);
    return (dir / "a.dpi").string();
  }
  korvel::testing::TempDir dir;
};

}  // namespace orv_ane_dpi_test

using namespace orv_ane_dpi_test;

TEST_F(OrvAneDpiTest, AGoodFile) {
  OrvAneDpi dpi(file(kGood));
  ASSERT_TRUE(dpi.getError() == orvNoError) << orvInnermostMessage(dpi.getError());
  EXPECT_EQ(dpi.declaredKey(), "ane-test");
  EXPECT_EQ(dpi.getKey(), "dumps");
  EXPECT_TRUE(dpi.getFlag());
  EXPECT_EQ(dpi.params.alpha, 4.0);
  EXPECT_EQ(dpi.params.tau, 0.25);
  EXPECT_EQ(dpi.params.filterMode, 1);
  EXPECT_EQ(dpi.params.filterSize, 3);
  EXPECT_EQ(dpi.params.codeValueBins, 4);
  EXPECT_TRUE(dpi.params.useAvg);
  EXPECT_EQ(dpi.params.minNumImages, 2);
}

TEST_F(OrvAneDpiTest, RefusedFiles) {
  struct Case {
    const char *text;
    std::uint32_t code;
    const char *message;
  };
  const Case cases[] = {
      {"alpha = 3\n", 8, "DPI does not contain required KEY = <value>"},
      {"KEY =\nalpha = 3\n", 8, "Syntax error reading DPI key"},
      {"KEY = k\nfilterMode = box\n", 8, "\nError on line 2. Can't scan value for 'filterMode'}"},
      {"KEY = k\nfilterMode = L\nfilterSize = 7\n", 8, "{Invalid filterSize for Laplacian mode.}"},
      {"KEY = k\nrowSampling = 0\n", 8, "{rowSampling and colSampling must be at least 1.}"},
      {"KEY = k\nwhatever = 1\n", 8, "\nError on line 2. Unrecognized ANE parameter -whatever}"},
  };
  for (const Case &c : cases) {
    const std::string path = file(c.text);
    OrvAneDpi dpi(path);
    const OrvErrorPtr error = dpi.getError();
    ASSERT_FALSE(error == orvNoError) << c.text;
    EXPECT_EQ(error->getCode(), c.code) << c.text;
    const std::string message = error->getMessage();
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_NE(message.find("Error in " + path), std::string::npos) << message;
  }
  OrvAneDpi missing((dir / "none.dpi").string());
  EXPECT_EQ(missing.getError()->getCode(), 301u);
  EXPECT_EQ(orvInnermostMessage(missing.getError()), "Unable to open '" + (dir / "none.dpi").string() + "'.");
}

TEST_F(OrvAneDpiTest, KeyLineTakesItsThirdWord) {
  struct Case {
    const char *text, *key;
  };
  const Case cases[] = {{"key : k1 rest\n", "k1"}, {"# KEY = no\n  Key = k2\nKEY = k3\n", "k2"}};
  for (const Case &c : cases) {
    OrvAneDpi dpi;
    std::istringstream stream(c.text);
    ASSERT_TRUE(dpi.parseDpiKey(stream) == orvNoError) << c.text;
    EXPECT_EQ(dpi.declaredKey(), c.key);
    // The stream is rewound for the next reader.
    std::string first;
    std::getline(stream, first);
    EXPECT_EQ(first + "\n", std::string(c.text).substr(0, first.size() + 1));
  }
}

TEST_F(OrvAneDpiTest, DebugLine) {
  struct Case {
    const char *text;
    bool flag;
    const char *key;
  };
  const Case cases[] = {
      {"DEBUG = ON name\n", true, "name"},
      {"  debug = off other\n", false, "other"},
      {"DEBUG = YES name\n", false, ""},
      {"DEBUG = ON\n", false, ""},
      {"DEBUG =\nDEBUG = ON second\n", true, "second"},
      {"DEBUG = YES a\nDEBUG = ON b\n", false, ""},
      {"#DEBUG = ON x\nDEBUGGING = ON y\n", false, ""},
  };
  for (const Case &c : cases) {
    OrvAneDpi dpi;
    std::istringstream stream(c.text);
    dpi.parseDebug(stream);
    EXPECT_EQ(dpi.getFlag(), c.flag) << c.text;
    EXPECT_EQ(dpi.getKey(), c.key) << c.text;
  }
}

TEST_F(OrvAneDpiTest, ByteImageRoundTrip) {
  OrvAneDpi dpi(file(kGood));
  ASSERT_TRUE(dpi.getError() == orvNoError);
  dpi.params.binWidth = 1024;
  dpi.params.resBins = 2001;
  ASSERT_EQ(dpi.byteSize(), std::strlen("dumps") + std::strlen("ane-test") + 107);
  std::vector<unsigned char> bytes(dpi.byteSize() + 4, 0xAB);
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(bytes[dpi.byteSize()], 0xAB) << "written past its size";
  // base key, flag, DPI key, 8 bytes of nothing, alpha at 24.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data())), "dumps");
  EXPECT_EQ(bytes[6], 1);
  double alpha = 0.0;
  std::memcpy(&alpha, bytes.data() + 7 + 9 + 8, 8);
  EXPECT_EQ(alpha, 4.0);
  OrvAneDpi back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(back.getKey(), "dumps");
  EXPECT_TRUE(back.getFlag());
  EXPECT_EQ(back.declaredKey(), "ane-test");
  std::ostringstream one, two;
  dpi.print(one);
  back.print(two);
  EXPECT_EQ(one.str(), two.str());
  EXPECT_EQ(back.params.binWidth, 1024);
  EXPECT_EQ(back.params.resBins, 2001);
  EXPECT_EQ(back.params.minNumImages, 2);
  EXPECT_EQ(back.copyToBytes(nullptr)->getCode(), 105u);
  EXPECT_EQ(orvInnermostMessage(back.initializeFromBytes(nullptr)), "pBytes parameter is NULL");
}

TEST_F(OrvAneDpiTest, CopiesAndPrint) {
  OrvAneDpi good(file(kGood));
  OrvAneDpi copy(good);
  EXPECT_TRUE(copy.getError() == orvNoError);
  EXPECT_EQ(copy.declaredKey(), "ane-test");
  EXPECT_EQ(copy.params.alpha, 4.0);
  OrvAneDpi bad(file("alpha = 1\n"));
  OrvAneDpi badCopy(bad);
  EXPECT_EQ(orvInnermostMessage(badCopy.getError()), orvInnermostMessage(bad.getError()));
  std::ostringstream text;
  good.print(text);
  EXPECT_EQ(text.str().rfind("OrvAneDpi:\n  key = ane-test\n  Debug = ON  dumps\nAneParams:\n  alpha              = 4\n", 0),
            0u);
  EXPECT_NE(text.str().find("  filterMode         = Laplacian\n"), std::string::npos);
}
