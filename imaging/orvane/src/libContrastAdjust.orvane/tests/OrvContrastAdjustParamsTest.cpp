// The parameter and result records: their defaults and their dumps, word
// for word.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "OrvContrastAdjustParams.h"
#include "OrvContrastAdjustResults.h"

namespace orv_contrast_adjust_params_test {

template <class T>
std::string dumped(const T &record) {
  // A new stream for each dump keeps width or precision settings from carrying over into the next.
  std::ostringstream out;
  out << record;
  return out.str();
}

TEST(OrvContrastAdjustParams, DefaultsAndTheSlotsNoOneReads) {
  const OrvContrastAdjustParams p;
  const float lowerMin[] = {0.8f, 0.3f, 0.8f, 0.5f, 0.4f, 0.2f, 0.0f};
  const float upperMin[] = {0.8f, 0.5f, 0.8f, 0.7f, 0.6f, 0.4f, 0.0f};
  // Both maximum arrays have the same defaults, so one list serves for the two.
  const float max[] = {1.5f, 6.0f, 1.5f, 2.5f, 4.0f, 6.0f, 10.0f};
  // Slots 7 to 15 hold the widest limits, 0 for a minimum and 100 for a maximum. The dump stops at
  // seven, so only a direct look at the arrays can check them.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(p.aLowerMinSlope[i], i < 7 ? lowerMin[i] : 0.0f) << i;
    EXPECT_EQ(p.aUpperMinSlope[i], i < 7 ? upperMin[i] : 0.0f) << i;
    EXPECT_EQ(p.aLowerMaxSlope[i], i < 7 ? max[i] : 100.0f) << i;
    EXPECT_EQ(p.aUpperMaxSlope[i], i < 7 ? max[i] : 100.0f) << i;
  }
}

TEST(OrvContrastAdjustParams, DumpOfTheDefaults) {
  // The whole text is compared, so spacing counts: an empty key still leaves the blank after "=",
  // and slopes are right-aligned in five columns, as in "  0.8" and "    6".
  EXPECT_EQ(dumped(OrvContrastAdjustParams()),
            "OrvContrastAdjustParams:\n"
            "  key = \n"
            "  version = \n"
            "  errorCode = 0\n"
            "  maxValue = 4095\n"
            "  lutSize = 4096\n"
            "  userInputMode = COMBINE_WITH_SLOPE\n"
            "  lowInitialSlope = 1\n"
            "  highInitialSlope = 1\n"
            "  midpoint = 1550 1550\n"
            "  lowIncr = 0.1\n"
            "  highIncr = 0.1\n"
            "  allIncr = 0.1\n"
            "  points = None\n"
            "  bConstrainSlope = false\n"
            "  aLowerMinSlope = \n"
            "  {  0.8  0.3  0.8  0.5  0.4  0.2    0 }\n"
            "  aLowerMaxSlope = \n"
            "  {  1.5    6  1.5  2.5    4    6   10 }\n"
            "  aUpperMinSlope = \n"
            "  {  0.8  0.5  0.8  0.7  0.6  0.4    0 }\n"
            "  aUpperMaxSlope = \n"
            "  {  1.5    6  1.5  2.5    4    6   10 }\n"
            "  csGranularity = 20\n"
            "  csNSamples = 5\n"
            "  csLowerIndex = 51\n"
            "  csFixedIndex = 1550\n"
            "  csUpperIndex = 3999\n");
}

TEST(OrvContrastAdjustParams, DumpOfPointsAndABadMode) {
  OrvContrastAdjustParams p;
  p.key = "CNEnhanced";
  // A number that names no mode prints as "Error!", not as the number itself.
  p.userInputMode = 9;
  p.points = {{100, 0}, {3000, 4095}};
  p.bConstrainSlope = true;
  const std::string text = dumped(p);
  EXPECT_NE(text.find("  key = CNEnhanced\n"), std::string::npos);
  EXPECT_NE(text.find("  userInputMode = Error!\n"), std::string::npos);
  // Each point has a line of its own, with its numbers padded to four columns. The search runs on
  // into bConstrainSlope, so nothing may come between the last point and that key.
  EXPECT_NE(text.find("  points =  100    0\n  points = 3000 4095\n  bConstrainSlope = true\n"), std::string::npos);
}

TEST(OrvContrastAdjustResults, DumpWithAndWithoutTables) {
  OrvContrastAdjustResults r;
  // Before any call the slopes read -1, the limits are at their widest, 0 and 100, and absent
  // tables print as NULL.
  EXPECT_EQ(dumped(r),
            "OrvContrastAdjustResults:\n"
            "  lutSize = 0\n"
            "  lowSlope = -1\n"
            "  highSlope = -1\n"
            "  lowerMinSlopeLimit = 0\n"
            "  lowerMaxSlopeLimit = 100\n"
            "  upperMinSlopeLimit = 0\n"
            "  upperMaxSlopeLimit = 100\n"
            "  bWasLowerLimitMinReached = false\n"
            "  bWasLowerLimitMaxReached = false\n"
            "  bWasUpperMinLimitReached = false\n"
            "  bWasUpperMaxLimitReached = false\n"
            "  CAdjLut = NULL\n"
            "  InToneLut = NULL\n"
            "  OutToneLut = NULL\n");
  // Ten entries: a row of eight and a row of two (the dump level is 4).
  std::int16_t table[10] = {0, 1, 2, 3, 4, 5, 6, 7, -8, 4095};
  // The table pointer carries no length, so lutSize alone decides how many entries the dump reads;
  // it must not exceed the ten that exist.
  r.lutSize = 10;
  r.OutToneLut = table;
  r.bWasUpperMaxLimitReached = true;
  const std::string text = dumped(r);
  EXPECT_NE(text.find("  bWasUpperMaxLimitReached = true\n"), std::string::npos);
  // Entries are padded to four columns with a blank after each, the last in a row included, so
  // both rows end in a space.
  EXPECT_NE(text.find("  OutToneLut = \n   0    1    2    3    4    5    6    7 \n  -8 4095 \n"), std::string::npos);
}

}  // namespace orv_contrast_adjust_params_test
