/*
 * Pins down how numbers become text and how a Box is read, compared, hashed and written. The
 * reader rounds the angle to two decimals, while a Box made in code keeps the angle it is given.
 * The last test covers the texts of two enums.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "common/fixed_text.h"
#include "roll/box.h"
#include "roll/values.h"

using korvel::Box;
using korvel::Json;

namespace {

TEST(FixedText, RoundsHalvesAwayFromZeroOnTheExactValue) {
  // 1.125 is held exactly in binary, so it is a true half and goes to 1.13; 1.005 and 9.995 are
  // held slightly below the half and go down. A minus survives rounding to zero, as in -0.00.
  struct Case {
    double value;
    int decimals;
    const char *text;
  } cases[] = {{1.125, 2, "1.13"},   {-1.125, 2, "-1.13"}, {0.125, 2, "0.13"},  {2.345678, 2, "2.35"},
               {1.005, 2, "1.00"},   {0.05, 3, "0.050"},   {9.995, 2, "9.99"},  {9.9951, 2, "10.00"},
               {-1.234, 2, "-1.23"}, {45, 2, "45.00"},     {0.0, 0, "0"},       {99.5, 0, "100"},
               {-0.001, 2, "-0.00"}, {123456.5, 0, "123457"}};
  for (const Case &c : cases) EXPECT_EQ(korvel::toFixed(c.value, c.decimals), c.text) << c.value;
}

TEST(Box, PrintsThreeAndTwoDecimals) {
  Box box({0.05, 0.1, 0.95, 0.9}, 1.5);
  EXPECT_EQ(box.toString(), QString::fromUtf8("[0.050, 0.100, 0.950, 0.900] 1.50\xC2\xB0"));
}

TEST(Box, ReaderTakesListsOfAnyLength) {
  // Numbers left out at the end count as 0, and a sixth one is ignored.
  Box shortBox = Box::fromJson(Json::parse("[0.1, 0.2]"));
  EXPECT_EQ(shortBox, Box({0.1, 0.2, 0, 0}, 0));
  EXPECT_EQ(Box::fromJson(Json::parse("[0, 0, 1, 1, 2.345678]")).angle(), 2.35);
  EXPECT_EQ(Box::fromJson(Json::parse("[0, 0, 1, 1, 2, 99]")), Box({0, 0, 1, 1}, 2));
  EXPECT_EQ(Box::fromJson(Json::parse("[]")), Box());
}

TEST(Box, ReaderRefusesWhatIsNotAListOfNumbers) {
  for (const char *text : {"{}", "\"box\"", "[0.1, \"x\"]", "null", "[0, 0, 1, 1, true]"})
    EXPECT_THROW(Box::fromJson(Json::parse(text)), korvel::FormatError) << text;
}

TEST(Box, EqualityAndHashUseRectangleAndAngle) {
  Box a({0.1, 0.2, 0.8, 0.9}, 1.23);
  // withAngle() does not round as the reader does, so 1.231 stays apart from 1.23.
  Box b = a.withAngle(1.231);
  EXPECT_NE(a, b);  // a third decimal makes another box
  EXPECT_EQ(a, a.withRect(a.rect()));
  EXPECT_NE(a, a.withRect({0.1, 0.2, 0.8, 0.91}));
  // The second entry equals the first and is dropped, which needs equal boxes to hash alike.
  QSet<Box> set{a, a.withAngle(1.23), b};
  EXPECT_EQ(set.size(), 2);
}

TEST(Box, JsonFormIsFiveNumbers) {
  EXPECT_EQ(Box({0.1, 0.2, 0.8, 1.0}, -2.5).toJson().dump(), "[0.1,0.2,0.8,1.0,-2.5]");
}

TEST(Values, StepAndViewTexts) {
  EXPECT_EQ(korvel::toString(korvel::Step::Export), "Step.export");
  EXPECT_EQ(korvel::stepName(korvel::Step::Frames), "frames");
  EXPECT_EQ(korvel::toString(korvel::AdjustView::Grid), "AdjustView.grid");
}

}  // namespace
