// The Arf settings: their defaults, the check's rules in their order (the
// first failure only, a pass's failure naming the pass), and the text form
// written and read back, with the reading rules of partial texts.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "ImaArfOpBase.h"
#include "ImaArfParams.h"

namespace ima_arf_params_test {

// The error's own sentence, after the first line it builds for itself.
std::string textOf(const DroskError &error) {
  // With no newline in the message, find gives npos and npos + 1 wraps to 0, so the whole message
  // comes back instead of an exception.
  const std::string message = error.getMessage();
  return message.substr(message.find('\n') + 1);
}

// Joins code and sentence, so one comparison pins both. A passing check also yields an error
// object, with code 1 and the text "No error.", hence the "1 No error." expected for accepted
// settings.
std::string checked(const ImaArfParams &params) {
  const ImaError error = ImaArfOpBase::checkParams(params);
  return std::to_string(error.getCode()) + " " + textOf(error);
}

TEST(ImaArfParams, DefaultsAndTheirPasses) {
  const ImaArfParams p;
  EXPECT_EQ(p.lpfSigma, 4.0);
  EXPECT_EQ(p.lpfSize, -1);
  EXPECT_EQ(p.blockSize, 1);
  EXPECT_EQ(p.minValue, 0);
  EXPECT_EQ(p.maxValue, 4095);
  // Asserted, not just expected: the loop below indexes six passes and would read past the end of
  // a shorter list.
  ASSERT_EQ(p.passes.size(), 6u);
  const ImaArfDirection dirs[] = {LEFT_TO_RIGHT, TOP_TO_BOTTOM, BOTTOM_TO_TOP,
                                  RIGHT_TO_LEFT, TOP_TO_BOTTOM, BOTTOM_TO_TOP};
  for (std::size_t i = 0; i < 6; ++i) {
    const ImaArfPass &pass = p.passes[i];
    EXPECT_EQ(pass.dir, dirs[i]) << i;
    EXPECT_EQ(pass.maxGradient, 4095);
    // The exact comparison holds because the field keeps the same double as the literal; a field
    // narrowed to float would hold a slightly different 4.27 and fail.
    EXPECT_EQ(pass.nGradientStops, 4.27);
    EXPECT_EQ(pass.stopValue, 188);
    EXPECT_EQ(pass.lowGradientThreshold, -1);
    // Passes 0 to 3 have no high threshold, passes 4 and 5 have 20. The check test below leans on
    // this: its rows for pass 4 set a low threshold of 20, accepted, and 21, refused, against that
    // default.
    EXPECT_EQ(pass.highGradientThreshold, i < 4 ? -1 : 20);
    EXPECT_EQ(pass.maxBlurring, i < 4 ? 0.95 : 0.8);
    EXPECT_EQ(pass.minBlurring, 0.0);
  }
  EXPECT_EQ(checked(p), "1 No error.");
}

TEST(ImaArfParams, CheckRulesInOrderFirstFailureOnly) {
  using Change = std::function<void(ImaArfParams &)>;
  struct Case {
    Change change;
    const char *expected;
  };
  // The rows start from defaults that pass the check, and they also pin which rule comes first.
  // Sizes 0 and 1 go with a sigma of 0, while size 3 and the default size -1 need a sigma above 0.
  // In pass 0, whose high threshold is -1, a low threshold of 0 is reported although the stops are
  // 0 as well. A minBlurring of 0.96 fails against the default maxBlurring of 0.95. Passes count
  // from 0 here, but from 1 in the text form.
  const Case cases[] = {
      {[](ImaArfParams &p) { p.lpfSize = 0, p.lpfSigma = 0; }, "1 No error."},
      {[](ImaArfParams &p) { p.lpfSize = 1, p.lpfSigma = 0; }, "1 No error."},
      {[](ImaArfParams &p) { p.lpfSize = 2; }, "719 lpfSize must be -1, 0, or an odd positive integer."},
      {[](ImaArfParams &p) { p.lpfSize = -2; }, "719 lpfSize must be -1, 0, or an odd positive integer."},
      {[](ImaArfParams &p) { p.lpfSize = 3, p.lpfSigma = 0; }, "719 lpfSigma must be > 0."},
      {[](ImaArfParams &p) { p.lpfSigma = -1; }, "719 lpfSigma must be > 0."},
      {[](ImaArfParams &p) { p.blockSize = 0; }, "719 blockSize must be > 0."},
      {[](ImaArfParams &p) { p.minValue = -1; }, "719 minValue must be >= 0."},
      {[](ImaArfParams &p) { p.minValue = p.maxValue = 100; }, "719 minValue must be < maxValue."},
      {[](ImaArfParams &p) { p.passes.clear(); }, "719 The number of filtering passes must be > 0."},
      // Two record rules broken: the first reported.
      {[](ImaArfParams &p) { p.blockSize = 0, p.passes.clear(); }, "719 blockSize must be > 0."},
      {[](ImaArfParams &p) { p.passes[0].dir = static_cast<ImaArfDirection>(0); },
       "719 In pass 0, dir is not defined."},
      {[](ImaArfParams &p) { p.passes[1].dir = static_cast<ImaArfDirection>(5); },
       "719 In pass 1, dir is not defined."},
      {[](ImaArfParams &p) { p.passes[0].maxGradient = 0; }, "719 In pass 0, maxGradient must be > 0."},
      {[](ImaArfParams &p) { p.passes[0].nGradientStops = 0; }, "719 In pass 0, nGradientStops must be > 0."},
      {[](ImaArfParams &p) { p.passes[0].stopValue = 0; }, "719 In pass 0, stopValue must be > 0."},
      {[](ImaArfParams &p) { p.passes[0].lowGradientThreshold = 0, p.passes[0].nGradientStops = 0; },
       "719 In pass 0, lowGradientThreshold must be -1 when highGradientThreshold is -1."},
      {[](ImaArfParams &p) { p.passes[0].lowGradientThreshold = 3, p.passes[0].stopValue = 0; },
       "719 In pass 0, lowGradientThreshold must be -1 when highGradientThreshold is -1."},
      // A given high threshold: the stops do not matter.
      {[](ImaArfParams &p) { p.passes[0].highGradientThreshold = 20, p.passes[0].nGradientStops = 0; }, "1 No error."},
      {[](ImaArfParams &p) { p.passes[0].highGradientThreshold = 0; },
       "719 In pass 0, highGradientThreshold must == -1 or be > 0."},
      {[](ImaArfParams &p) { p.passes[0].highGradientThreshold = -2; },
       "719 In pass 0, highGradientThreshold must == -1 or be > 0."},
      {[](ImaArfParams &p) { p.passes[4].lowGradientThreshold = -2; },
       "719 In pass 4, lowGradientThreshold must be >= -1."},
      {[](ImaArfParams &p) { p.passes[4].lowGradientThreshold = 21; },
       "719 In pass 4, lowGradientThreshold must be <= highGradientThreshold."},
      {[](ImaArfParams &p) { p.passes[4].lowGradientThreshold = 20; }, "1 No error."},
      {[](ImaArfParams &p) { p.passes[2].maxBlurring = 1.5; },
       "719 In pass 2, must have 0 <= minBlurring <= maxBlurring <= 1.0."},
      {[](ImaArfParams &p) { p.passes[0].minBlurring = -0.01; },
       "719 In pass 0, must have 0 <= minBlurring <= maxBlurring <= 1.0."},
      {[](ImaArfParams &p) { p.passes[0].minBlurring = 0.96; },
       "719 In pass 0, must have 0 <= minBlurring <= maxBlurring <= 1.0."},
      {[](ImaArfParams &p) { p.passes[0].minBlurring = p.passes[0].maxBlurring = 1.0; }, "1 No error."},
      // The first failing pass ends the examination.
      {[](ImaArfParams &p) { p.passes[3].maxGradient = 0, p.passes[1].minBlurring = 2; },
       "719 In pass 1, must have 0 <= minBlurring <= maxBlurring <= 1.0."},
  };
  for (const Case &c : cases) {
    ImaArfParams params;
    c.change(params);
    EXPECT_EQ(checked(params), c.expected);
  }
}

TEST(ImaArfParams, TextFormOfTheDefaults) {
  std::ostringstream text;
  text << ImaArfParams();
  const std::string s = text.str();
  // Pins the field order and the number format: default stream output writes 4.0 as "4" and 0.0 as
  // "0". The text's pass1 is passes[0] of the record.
  const std::string head =
      "# ImaArfParams:\nlpfSigma = 4\nlpfSize = -1\nblockSize = 1\nminValue = 0\nmaxValue = 4095\nnPasses = 6\n"
      "# Pass #1:\npass1.dir = LEFT_TO_RIGHT\npass1.maxGradient = 4095\npass1.nGradientStops = 4.27\n"
      "pass1.stopValue = 188\npass1.lowGradientThreshold = -1\npass1.highGradientThreshold = -1\n"
      "pass1.maxBlurring = 0.95\npass1.minBlurring = 0\n# Pass #2:\npass2.dir = TOP_TO_BOTTOM\n";
  EXPECT_EQ(s.substr(0, head.size()), head);
  EXPECT_NE(s.find("# Pass #6:\npass6.dir = BOTTOM_TO_TOP\n"), std::string::npos);
  EXPECT_NE(s.find("pass5.highGradientThreshold = 20\npass5.maxBlurring = 0.8\n"), std::string::npos);
  const std::string tail = "pass6.minBlurring = 0\n";
  EXPECT_EQ(s.substr(s.size() - tail.size()), tail);
  ImaArfParams odd;
  // 9 matches no named direction. The writer must still produce the line, with a placeholder for
  // its value.
  odd.passes[0].dir = static_cast<ImaArfDirection>(9);
  std::ostringstream unknown;
  unknown << odd;
  EXPECT_NE(unknown.str().find("pass1.dir = UNKNOWN!\n"), std::string::npos);
}

TEST(ImaArfParams, WrittenAndReadBackStopsAfterTheLastPass) {
  ImaArfParams p;
  // These values have short decimal forms, so the text restores the very same doubles and the
  // exact comparison below can hold. A value needing more digits than the stream writes would not
  // come back equal.
  p.lpfSigma = 2.5;
  p.lpfSize = 7;
  p.blockSize = 4;
  p.minValue = 10;
  p.maxValue = 4000;
  // Keeps the first two default passes: pass 0 stays as it is, and pass 1 differs in the fields
  // set below.
  p.passes.resize(2);
  p.passes[1].dir = RIGHT_TO_LEFT;
  p.passes[1].maxGradient = 300;
  p.passes[1].highGradientThreshold = 30;
  p.passes[1].lowGradientThreshold = 5;
  p.passes[1].minBlurring = 0.125;
  for (const ImaArfParams &record : {ImaArfParams(), p}) {
    std::stringstream text;
    // The text behind the record shows where the read stops: it must take the newline that ends
    // the last pass and no character after it.
    text << record << " ;\nnext line\n";
    ImaArfParams back;
    back.passes.push_back(ImaArfPass());  // emptied by the read
    text >> back;
    EXPECT_EQ(back, record);
    std::string rest;
    std::getline(text, rest);
    EXPECT_EQ(rest, " ;");
  }
}

// The read starts on a default record with its six passes, so an empty or shorter list afterwards
// shows that the read cleared it. The stream's state is dropped; callers judge by the record
// alone.
ImaArfParams readFrom(const std::string &text) {
  std::istringstream stream(text);
  ImaArfParams p;
  stream >> p;
  return p;
}

TEST(ImaArfParams, ReadingRulesOfPartialTexts) {
  // Pass lines before the count: nothing collected; the record's fields
  // read up to there stay.
  ImaArfParams p = readFrom("lpfSigma = 3\npass1.dir = RIGHT_TO_LEFT\nnPasses = 1\n");
  EXPECT_TRUE(p.passes.empty());
  EXPECT_EQ(p.lpfSigma, 3.0);
  // Numeric and lower-case directions; comments, '*' lines and blank
  // lines skipped; any blanks around the '='.
  p = readFrom("* note\n\n  nPasses =\t2\npass1.dir = 2\npass2.dir = left_to_right\n");
  ASSERT_EQ(p.passes.size(), 2u);
  EXPECT_EQ(p.passes[0].dir, TOP_TO_BOTTOM);
  EXPECT_EQ(p.passes[1].dir, LEFT_TO_RIGHT);
  // A pass inherits what its own lines do not set.
  p = readFrom("nPasses = 2\npass1.maxGradient = 100\npass2.stopValue = 50\n");
  ASSERT_EQ(p.passes.size(), 2u);
  EXPECT_EQ(p.passes[0].maxGradient, 100);
  EXPECT_EQ(p.passes[0].stopValue, 188);
  // Pass 2 starts as a copy of pass 1, not of the defaults: the 100 set on pass 1 arrives here,
  // where a default would give 4095.
  EXPECT_EQ(p.passes[1].maxGradient, 100);
  EXPECT_EQ(p.passes[1].stopValue, 50);
  // Stops: a skipped pass number, a pass beyond the count, a bad direction,
  // a second count, a 16-bit value out of range, a line of no shape.
  struct Stop {
    const char *text;
    std::size_t passes;
  };
  // The number is how many passes were collected before the stop. In the first row pass 1 is kept,
  // and pass3 ends the read because pass 2 was due. A refused value still leaves its pass in the
  // list: a direction of 4, or 40000, which is above the 16-bit limit of 32767, gives 1.
  // "nPasses=2" without blanks is not taken as a count, so nothing is collected.
  const Stop stops[] = {
      {"nPasses = 3\npass1.stopValue = 9\npass3.stopValue = 8\n", 1},
      {"nPasses = 1\npass1.stopValue = 9\npass2.stopValue = 8\n", 1},
      {"nPasses = 2\npass1.dir = 4\npass2.dir = 1\n", 1},
      {"nPasses = 2\nnPasses = 3\npass1.dir = 1\n", 0},
      {"nPasses = 0\npass1.dir = 1\n", 0},
      {"nPasses=2\npass1.dir = 1\n", 0},
      {"nPasses = 2\npass1.maxGradient = 40000\npass2.dir = 1\n", 1},
      {"nPasses = 2\npass1.dir = 1\nthis line has no value\npass2.dir = 1\n", 1},
  };
  for (const Stop &s : stops) EXPECT_EQ(readFrom(s.text).passes.size(), s.passes) << s.text;
  p = readFrom("nPasses = 2\npass1.maxGradient = 40000\n");
  // The refused 40000 is not stored, cut down or wrapped; the field keeps its default.
  EXPECT_EQ(p.passes[0].maxGradient, 4095);
  // Unknown pass fields are ignored; a line longer than 255 characters
  // loses its first 255 and the rest is read as a line of its own.
  p = readFrom("nPasses = 1\npass1.colour = red\n" + std::string(255, 'x') + "pass1.stopValue = 7\n");
  ASSERT_EQ(p.passes.size(), 1u);
  // Had the unknown colour line ended the read, or the long line been dropped whole, this would
  // still be the default 188.
  EXPECT_EQ(p.passes[0].stopValue, 7);
}

}  // namespace ima_arf_params_test
