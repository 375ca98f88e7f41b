// The dye-fade values: their defaults, the text form written in its key
// order and read back to every bit, and the reading rules of partial,
// odd and broken texts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ImaDyefadeParams.h"

namespace ima_dyefade_params_test {

// Reads over the given start values, so fields the text does not mention keep them. The stream's
// state is not returned: after a failed read the caller sees the fields set up to that point.
ImaDyefadeParams readFrom(const std::string &text, ImaDyefadeParams start = ImaDyefadeParams()) {
  std::istringstream stream(text);
  stream >> start;
  return start;
}

TEST(ImaDyefadeParams, Defaults) {
  const ImaDyefadeParams p;
  EXPECT_EQ(p.mxbModifierValue, 1.0f);
  EXPECT_EQ(p.autoGoRedLo, 0.0f);
  EXPECT_EQ(p.redSlope, 1.0f);
  EXPECT_EQ(p.blueOffset, 0.0f);
  EXPECT_TRUE(p.bNeutralPlusSat);
  EXPECT_EQ(p.whiteGain, 1.0f);
  EXPECT_EQ(p.neutralGamma, 1.0f);
  EXPECT_EQ(p.toneColorFactor, 0.75f);
  EXPECT_EQ(p.satLpfSigma, 0.84932f);
  EXPECT_EQ(p.satLpfSize, 3);
  EXPECT_EQ(p.satMatrixCoeff, 0.0f);
  EXPECT_EQ(p.maxValue, 4095);
}

TEST(ImaDyefadeParams, WrittenInKeyOrder) {
  std::ostringstream text;
  text << ImaDyefadeParams();
  const std::string written = text.str();
  // 94 characters cover the heading and five whole lines and stop inside the sixth key, which the
  // list below takes up.
  EXPECT_EQ(written.substr(0, 94),
            "# ImaDyefadeParams:\nredSlope = 1\nredOffset = 0\ngreenSlope = 1\ngreenOffset = 0\nblueSlope = 1\n"
            "bl");
  const char *const order[] = {"blueOffset = 0\n", "bNeutralPlusSat = true\n", "satLpfSigma = 0.84932\n",
                               "satLpfSize = 3\n", "maxValue = 4095\n",      "scale = 0\n",
                               "mxbModifierValue = 1\n", "autoRedHi = 0\n", "minLowEndRGBMean = 0\n",
                               "param5_4 = 0\n",  "variCurveR0 = 0\n",        "variCurveB3 = 0\n"};
  // Each search starts where the last one matched, so a key written too early is not found again
  // and fails. Keys between the listed ones are not checked.
  std::size_t at = 0;
  for (const char *line : order) {
    const std::size_t found = written.find(line, at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found;
  }
  // The last line is exactly 16 characters long, so nothing may follow it, in particular no white
  // level.
  EXPECT_EQ(written.substr(written.size() - 16), "variCurveB3 = 0\n");
}

TEST(ImaDyefadeParams, TextRoundTripsEveryBit) {
  ImaDyefadeParams p;
  float seed = 0.123456789f;
  for (float *field : {&p.mxbModifierValue, &p.autoGoRedLo, &p.autoGoGrnLo, &p.autoGoBluLo, &p.autoRedHi,
                       &p.autoGrnHi, &p.autoBluHi, &p.param8_0, &p.param5_2, &p.param5_3, &p.param5_4,
                       &p.variCurveR0, &p.variCurveR1, &p.variCurveR2, &p.variCurveR3, &p.variCurveG0,
                       &p.variCurveG1, &p.variCurveG2, &p.variCurveG3, &p.variCurveB0, &p.variCurveB1,
                       &p.variCurveB2, &p.variCurveB3, &p.redSlope, &p.redOffset, &p.greenSlope, &p.greenOffset,
                       &p.blueSlope, &p.blueOffset, &p.blackOffset, &p.whiteGain, &p.neutralGamma,
                       &p.toneColorFactor, &p.satLpfSigma, &p.satMatrixCoeff, &p.minLowEndRGBMean, &p.gamma,
                       &p.scale}) {
    // The sign alternates and the size grows by 3.7 from field to field, starting near -0.457, so
    // the fields get different values and two exchanged keys would show. The growth stays far
    // below the float limit.
    seed = -seed * 3.7f + 1e-7f;
    *field = seed;
  }
  // These two strain the number format: the first needs an exponent, and the second needs nine
  // digits, as six would read back as 123457000.
  p.variCurveR3 = 1.5e-9f;
  p.scale = 123456792.0f;
  p.bNeutralPlusSat = false;
  p.satLpfSize = 9;
  p.maxValue = 1023;
  std::stringstream text;
  text << p;
  ImaDyefadeParams back;
  text >> back;
  EXPECT_EQ(back, p) << text.str();
  EXPECT_NE(back, ImaDyefadeParams());
}

// The curves' white levels follow the other fields only when one is set,
// and read back.
TEST(ImaDyefadeParams, CurveWhiteLevelsWrittenOnlyWhenSet) {
  std::ostringstream plain;
  plain << ImaDyefadeParams();
  EXPECT_EQ(plain.str().find("Top"), std::string::npos);
  ImaDyefadeParams p;
  // Setting one level makes all three lines appear, the other two with their default of 255.
  p.variCurveGrnTop = 141.833f;
  std::stringstream text;
  text << p;
  const std::string written = text.str();
  EXPECT_NE(written.find("variCurveB3 = 0\nvariCurveRedTop = 255\nvariCurveGrnTop = 141.833\nvariCurveBluTop = 255\n"),
            std::string::npos)
      << written;
  ImaDyefadeParams back;
  text >> back;
  EXPECT_EQ(back.variCurveGrnTop, 141.833f);
  EXPECT_EQ(back, p);
  // The level is the only field that differs from the defaults, so this also shows that the
  // comparison takes it into account.
  EXPECT_NE(back, ImaDyefadeParams());
}

// Flags accept a word that begins with true or false in any case, or a number, where 0 is false.
// Blank lines, lines starting with # or *, and unknown keys are skipped. Keys are case-sensitive,
// so WhiteGain leaves the gain at 1. A number ends at the first character that does not fit, so 5x
// reads as 5, and the last line needs no newline.
TEST(ImaDyefadeParams, ReadingRules) {
  struct Case {
    const char *text;
    bool flag;
    std::int32_t size;
    float gain;
  };
  // Each read starts from the defaults (true, 3, 1).
  const Case cases[] = {
      {"bNeutralPlusSat = FALSE\n", false, 3, 1},
      {"bNeutralPlusSat = Falsehood\n", false, 3, 1},
      {"bNeutralPlusSat = TRUEly\n", true, 3, 1},
      {"bNeutralPlusSat = 0\n", false, 3, 1},
      {"bNeutralPlusSat = 7\n", true, 3, 1},
      {"bNeutralPlusSat = maybe\nsatLpfSize = 5\n", true, 3, 1},
      {"\n# note\n* note\n\r\nsatLpfSize = 5\nwhiteGain=2\n", true, 5, 1},
      {"satLpfSize = 5\nwhiteGain = 2.5\n", true, 5, 2.5f},
      {"satLpfSize = +7\nWhiteGain = 2.5\n", true, 7, 1},
      {"unknown = 4\nsatLpfSize = 5\n", true, 5, 1},
      {"satLpfSize = 5\nwhiteGain = abc\nsatLpfSize = 9\n", true, 5, 1},
      {"satLpfSize = 5\nnot a line\nwhiteGain = 2\n", true, 5, 1},
      {"satLpfSize = 5x\nwhiteGain = 2e1", true, 5, 20},
      {"satLpfSize = 99999999999\nwhiteGain = 2\n", true, 3, 1},
  };
  // A value that cannot be read, or a line without an equals sign, ends the reading: fields set
  // earlier stay and later lines are ignored. After whiteGain = abc the size keeps 5 and the later
  // 9 is not reached; a size too large for 32 bits leaves 3.
  for (const Case &c : cases) {
    const ImaDyefadeParams p = readFrom(c.text);
    EXPECT_EQ(p.bNeutralPlusSat, c.flag) << c.text;
    EXPECT_EQ(p.satLpfSize, c.size) << c.text;
    EXPECT_EQ(p.whiteGain, c.gain) << c.text;
  }
  // A 16-bit field refuses what it cannot hold.
  EXPECT_EQ(readFrom("maxValue = 1000\n").maxValue, 1000);
  // 40000 is above 32767, so reading stops there and the gain on the next line keeps its default.
  EXPECT_EQ(readFrom("maxValue = 40000\nwhiteGain = 2\n").whiteGain, 1.0f);
  // A line of more than 255 characters: its first 255 are dropped and the
  // rest read as the next line.
  const std::string longLine = std::string(255, 'x') + "whiteGain = 3\n";
  EXPECT_EQ(readFrom(longLine).whiteGain, 3.0f);
}

}  // namespace ima_dyefade_params_test
