// The estimator's settings: the reader of their "name = value" lines (each
// key, names in any case, the text of every kind of bad line) and the
// validity rules.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "AneParameterReader.h"
#include "AneParams.h"
#include "DroskError.h"

namespace ane_parameters_test {

// The reader's error text for the lines (its last line, after the error's
// header), or empty when they read.
std::string readInto(const std::string &text, AneParams &params) {
  std::istringstream stream(text);
  AneParameterReader reader(&params);
  const DroskErrorRef error = reader.read(stream);
  // A null error reference means the reader took the whole text; the values are then in params,
  // filled through the pointer given to the reader.
  if (error.isNull()) return std::string();
  const std::string message = error->getMessage();
  // A message without a newline comes back whole: rfind then gives npos, and npos + 1 wraps round
  // to 0.
  return message.substr(message.rfind('\n') + 1);
}

}  // namespace ane_parameters_test

using ane_parameters_test::readInto;

TEST(AneParameterReader, EveryKeyInAnyCase) {
  AneParams params;
  const std::string text =
      "# comment\nKEY = ane-x\nversion = 2\nDEBUG = ON here\nALPHA = 3.5\nScaleFactor = 1.25\ntau = -0.5e-1\n"
      "correctForFilter = 2\nuseMasking = 0\nuseavg = 1\nfilterMode = laplacian\nfilterSize = 3\n"
      "codeValueMin = 100\ncodeValueMax = 3000\ncodeValueBins = 16\nresMax = 500\ncWidth = 2\n"
      "minSamples = 50\nrowSampling = 4\ncolSampling = 5\nminMajorDim = 640\nminNumImages = 3\n";
  // ASSERT stops the test on any error text, so the fields below are not judged on a half-read
  // text.
  ASSERT_EQ(readInto(text, params), "");
  EXPECT_EQ(params.alpha, 3.5);
  EXPECT_EQ(params.scaleFactor, 1.25);
  // The value is written with an exponent in the text. The exact compare needs the reader to
  // arrive at the same double as the literal -0.05.
  EXPECT_EQ(params.tau, -0.05);
  EXPECT_TRUE(params.correctForFilter);
  EXPECT_FALSE(params.useMasking);
  EXPECT_TRUE(params.useAvg);
  EXPECT_EQ(params.filterMode, 1);
  EXPECT_EQ(params.filterSize, 3);
  EXPECT_EQ(params.codeValueMin, 100);
  EXPECT_EQ(params.codeValueMax, 3000);
  EXPECT_EQ(params.codeValueBins, 16);
  EXPECT_EQ(params.resMax, 500);
  EXPECT_EQ(params.cWidth, 2);
  EXPECT_EQ(params.minSamples, 50);
  EXPECT_EQ(params.rowSampling, 4);
  EXPECT_EQ(params.colSampling, 5);
  EXPECT_EQ(params.minMajorDim, 640);
  EXPECT_EQ(params.minNumImages, 3);
  // This reads into the same params, where filterMode is now 1, so a 0 afterwards must come from
  // the text and not from a default.
  ASSERT_EQ(readInto("filterMode = Pincub\n", params), "");
  EXPECT_EQ(params.filterMode, 0);
}

TEST(AneParameterReader, EachBadLineSaysWhy) {
  struct Case {
    const char *line, *text;
  };
  // Two spellings are expected: number keys appear in lower case with a full stop after the quote,
  // while the flags and filterMode keep their mixed case and have no full stop.
  const Case cases[] = {
      {"alpha = x\n", "Can't scan value for 'alpha'."},
      {"ScaleFactor = .\n", "Can't scan value for 'scalefactor'."},
      {"codeValueBins = many\n", "Can't scan value for 'codevaluebins'."},
      {"minNumImages = -\n", "Can't scan value for 'minnumimages'."},
      {"correctForFilter = yes\n", "Can't scan value for 'correctForFilter'"},
      {"useMasking = on\n", "Can't scan value for 'useMasking'"},
      {"useAvg = t\n", "Can't scan value for 'useAvg'"},
      {"filterMode = box\n", "Can't scan value for 'filterMode'"},
      {"Bogus = 1\n", "Unrecognized ANE parameter -bogus"},
      {"resMax =\n", "Can't scan value for 'resmax'."},
  };
  for (const Case &c : cases) {
    AneParams params;
    const std::string text = readInto(std::string("alpha = 2\n") + c.line, params);
    EXPECT_EQ(text, std::string("Error on line 2. ") + c.text) << c.line;
  }
}

TEST(AneParams, ValidityRules) {
  struct Case {
    void (*change)(AneParams &);
    const char *text;
  };
  // A null text marks settings that must pass. Size 7 passes in the default Pincub mode and fails
  // once filterMode is 1.
  const Case cases[] = {
      {[](AneParams &) {}, nullptr},
      {[](AneParams &p) { p.filterSize = 7; }, nullptr},
      {[](AneParams &p) { p.filterMode = 1; p.filterSize = 3; }, nullptr},
      {[](AneParams &p) { p.filterMode = 1; p.filterSize = 7; }, "Invalid filterSize for Laplacian mode."},
      {[](AneParams &p) { p.rowSampling = 0; }, "rowSampling and colSampling must be at least 1."},
      {[](AneParams &p) { p.codeValueBins = -1; }, "codeValueBins must be at least 1."},
      {[](AneParams &p) { p.resMax = 70000; }, "resMax must lie within 1 to 65535."},
  };
  for (const Case &c : cases) {
    AneParams params;
    c.change(params);
    DroskErrorRef error;
    EXPECT_EQ(params.isValid(error), c.text == nullptr);
    if (c.text == nullptr) continue;
    ASSERT_FALSE(error.isNull());
    EXPECT_STREQ(error->getMessage(), c.text);
    // The code is compared as unsigned 32-bit, so -1 stands for 4294967295.
    EXPECT_EQ(error->getCode(), static_cast<std::uint32_t>(-1));
    EXPECT_EQ(error->getComponent(), "AneParams::isValid");
  }
}
