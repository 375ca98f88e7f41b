// The Shasta records: defaults, printouts (plain and detailed) and deep
// copies.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "OrvShastaParams.h"
#include "OrvShastaResults.h"

namespace shasta_records_test {

// Prints through operator<<, whose overload is chosen by the static type of the argument: a
// derived record cast to its base prints the base part without the derived lines.
template <class T>
std::string printed(const T &record) {
  std::ostringstream stream;
  stream << record;
  return stream.str();
}

// Counts newline characters, so a blank closing line counts and text after the last newline does
// not.
std::size_t lineCount(const std::string &text) {
  std::size_t count = 0;
  for (char c : text) count += c == '\n' ? 1 : 0;
  return count;
}

// Sets the detailed-dump switch for one test and restores it after.
class DetailedDump {
 public:
  // The old value is saved in the initializer list, before the body stores the new one. The switch
  // is a static shared by all records, so the guard object has to stay alive until the printing is
  // done.
  explicit DetailedDump(bool on) : before(ShastaResults::detailedDump.load()) { ShastaResults::detailedDump = on; }
  ~DetailedDump() { ShastaResults::detailedDump = before; }

 private:
  bool before;
};

}  // namespace shasta_records_test

using namespace shasta_records_test;

TEST(ShastaRecords, FreshResultsHaveEveryAnchorUndecided) {
  // The undecided code values start at -1, whereas whiteSat, extHighlightDelta and
  // lowContrastShift start at 0, so the two kinds must not be reset alike.
  const OrvShastaResults results;
  EXPECT_EQ(results.neutralBalance, -1);
  EXPECT_EQ(results.extHighlightIn, -1);
  EXPECT_EQ(results.dynamicRange, -1.0);
  EXPECT_EQ(results.whiteSat, 0.0);
  EXPECT_EQ(results.blackAim, -1);
  EXPECT_EQ(results.extHighlightAim, -1);
  EXPECT_EQ(results.extHighlightDelta, 0.0);
  EXPECT_FALSE(results.bAtaOn);
  EXPECT_TRUE(results.toneLut.empty());
  EXPECT_EQ(results.lowContrastShift, 0);
  const OrvShastaParams params;
  EXPECT_EQ(params.maxShift, 0);
  EXPECT_EQ(params.cumDen99_75Thresh1, 89);
  EXPECT_EQ(params.avgCumExtHighlightThresh4, 2000);
  EXPECT_EQ(params.fleshThresh1, -41);
  EXPECT_EQ(params.satThresh2, 70);
  EXPECT_EQ(params.blackButtons, 15.598);
  EXPECT_EQ(params.highlightDeltaGain, 1.0);
}

TEST(ShastaRecords, ParamsPrintOneLabelledLinePerFieldThenTheFilter) {
  ShastaParams params;
  params.key = "CN";
  params.bUseWhitePtCompression = false;
  const std::string text = printed(params);
  EXPECT_EQ(text.rfind("ShastaParams:\n  key = CN\n  version = \n  metricGray = 1550\n  black = 600\n", 0), 0u);
  EXPECT_NE(text.find("\n  codeValuesPerButton = 82\n"), std::string::npos);
  EXPECT_NE(text.find("\n  blackButtons = 15.598\n"), std::string::npos);
  EXPECT_NE(text.find("\n  bUseWhitePtCompression = 0\n"), std::string::npos);
  EXPECT_NE(text.find("\n  highlightDeltaGain = 1\nPfdParams:\n  nLevels = "), std::string::npos);
  // 66 fields and the heading, then the filter's heading and eight lines.
  EXPECT_EQ(lineCount(text), 67u + 9u);
}

TEST(ShastaRecords, OrvParamsAddTheThresholdsUnindented) {
  const OrvShastaParams params;
  const std::string text = printed(params);
  // The filter's block ends with its pass count, whatever its default.
  EXPECT_NE(text.find("  nBaseFilterPasses = " + std::to_string(params.pfd.nBaseFilterPasses) +
                      "\nOrvShastaParams:\nmaxShift = 0\ncumDen99_75Thresh1 = 89\n"),
            std::string::npos);
  const std::string tail = "fleshThresh2 = 0\nsatThresh1 = 50\nsatThresh2 = 70\n\n";
  // The tail check needs a text at least as long as the tail; otherwise the subtraction wraps and
  // compare throws out_of_range.
  EXPECT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0);
}

TEST(ShastaRecords, ResultsPrintTheScalarsAndTablesOnlyInADetailedDump) {
  OrvShastaResults results;
  results.bAstOn = true;
  {
    const DetailedDump plain(false);
    // The cast picks the base printout; with the full type the OrvShastaResults lines would follow
    // and the count of 43 would not hold.
    const std::string text = printed(static_cast<const ShastaResults &>(results));
    EXPECT_EQ(text.rfind("ShastaResults:\n  neutralBalance = -1\n  black = -1\n", 0), 0u);
    EXPECT_NE(text.find("\n  bAstOn = 1\n  bAtaOn = 0\n"), std::string::npos);
    EXPECT_EQ(lineCount(text), 43u);
  }
  {
    const DetailedDump detailed(true);
    const std::string text = printed(static_cast<const ShastaResults &>(results));
    // The eight tables are empty here, so each adds just its heading line: 43 plus 8 gives 51.
    EXPECT_EQ(lineCount(text), 43u + 8u);
    EXPECT_NE(text.find("  bAtaOn = 0\n  avgHistogram =\n  samHistogram =\n  toneLut =\n"), std::string::npos);
    // 11 is the length of the expected last line, with its two leading spaces and the newline.
    EXPECT_EQ(text.substr(text.size() - 11), "  ataLut =\n");
  }
}

TEST(ShastaRecords, TablesPrintEightValuesOfWidthFourToALine) {
  const DetailedDump detailed(true);
  ShastaResults results;
  // Nine values force a wrap: eight fill the first line and the ninth starts a second. 12345 is
  // wider than four characters and must be printed in full, not cut, while the short 0.5 below is
  // padded to width four.
  results.toneLut = {1, 2, 3, 4, 5, 6, 7, 8, 12345};
  results.astLut = {0.5};
  const std::string text = printed(results);
  EXPECT_NE(text.find("  toneLut =\n     1    2    3    4    5    6    7    8\n  12345\n  blackNoiseLut =\n"),
            std::string::npos);
  EXPECT_NE(text.find("  astLut =\n   0.5\n"), std::string::npos);
}

TEST(ShastaRecords, OrvResultsAddTheShiftAndItsMeasures) {
  // With the tables switched off, the shift block follows bAtaOn directly, which the expected tail
  // depends on.
  const DetailedDump plain(false);
  OrvShastaResults results;
  results.lowContrastShift = 12;
  results.cumDenWgt = 0.25;
  const std::string text = printed(results);
  const std::string tail =
      "  bAtaOn = 0\nOrvShastaResults:\nlowContrastShift = 12\ncumDen99_75 = 0\ncumDenWgt = 0.25\n"
      "highlightWgt = 0\nfleshWgt = 0\nsatWgt = 0\n\n";
  EXPECT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0) << text;
}

// Changes a character, a text and vector entries in the copies and then checks the sources, which
// would have changed too if storage were shared.
TEST(ShastaRecords, CopiesAreDeep) {
  OrvShastaParams source;
  source.key = "key";
  source.version = "1";
  source.pfd.gradientThresholdVec = {1, 2, 3};
  OrvShastaParams copy = source;
  copy.key[0] = 'K';
  copy.version = "2";
  copy.pfd.gradientThresholdVec[0] = 9;
  EXPECT_EQ(source.key, "key");
  EXPECT_EQ(source.version, "1");
  EXPECT_EQ(source.pfd.gradientThresholdVec[0], 1);
  OrvShastaResults results;
  results.toneLut = {1, 2};
  OrvShastaResults resultsCopy = results;
  resultsCopy.toneLut[0] = 5;
  EXPECT_EQ(results.toneLut[0], 1);
}
