/*
 * Pins down the defaults, copying and printed text of the two plain records, the parameters that
 * go into the analysis and the results that come out. The print tests stream a record into a
 * string and compare the whole of it, so a changed label, order, space or line break fails them.
 * Each test builds its own records and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "OrvDyefadeParams.h"
#include "OrvDyefadeResults.h"

namespace orv_dyefade_records_test {

TEST(OrvDyefadeParams, DefaultsAndPrint) {
  OrvDyefadeParams params;
  EXPECT_STREQ(params.intermediateImageDir, ".");
  // Height and width differ so that swapping them in the output would show: the text must read
  // 130x200, height first.
  params.inputHeight = 130;
  params.inputWidth = 200;
  std::ostringstream text;
  text << params;
  // Spacing counts too: "gain=" and "scalar=" have no blank before the equals sign. The numbers
  // rely on the stream's default format, which gives 0.65f as 0.65 and 1.0f as 1.
  EXPECT_EQ(text.str(),
            "OrvDyefadeParams:\n"
            "  writeIntermediateImages = 0\n"
            "  intermediateImageDir = .\n"
            "  input image resolution = 130x200\n"
            "  saturation threshold = 0.8\n"
            "  minimum check = 0.1\n"
            "  citras option = 1\n"
            "  citras scalar = 0.65\n"
            "  scale black offset = 0.95\n"
            "  scale white gain= 0.9\n"
            "  scale gamma correction = 0.5\n"
            "  aim population mean = 0.4\n"
            "  upper clip matrix coeff = 0.4\n"
            "  white calibration scalar= 1.15\n"
            "  dmin = 0.042\n"
            "  user adjusted gamma scale = 1\n"
            "  user adjusted brightness scale = 0.85\n"
            "  user adjusted x value adjustment = 0.5\n");
}

TEST(OrvDyefadeParams, IsCopiedByValue) {
  OrvDyefadeParams a;
  std::strcpy(a.intermediateImageDir, "raw");
  OrvDyefadeParams b = a;
  // Changed only after the copy: if both records shared one buffer, b would now read "xaw".
  a.intermediateImageDir[0] = 'x';
  EXPECT_STREQ(b.intermediateImageDir, "raw");
}

TEST(OrvDyefadeResults, DefaultsAreZeroExceptTheModifierAndFlags) {
  OrvDyefadeResults results;
  EXPECT_EQ(results.mxbModifierValue, 1.0f);
  EXPECT_TRUE(results.bNeutralPlusSat);
  EXPECT_TRUE(results.resultFlag);
  OrvDyefadeResults zero;
  // Its default is 1, so it is cleared before the walk below, which expects 0 from every float it
  // meets.
  zero.mxbModifierValue = 0.0f;
  // Every other word is zero: the floats between the sizes and the flags.
  const float *first = &zero.autoGoRedLo;
  const float *last = &zero.scale;
  // On failure the message gives the float's index, counted from autoGoRedLo as 0.
  for (const float *f = first; f <= last; ++f) EXPECT_EQ(*f, 0.0f) << (f - first);
  EXPECT_EQ(zero.analysisHeight, 0);
  EXPECT_EQ(zero.analysisWidth, 0);
}

TEST(OrvDyefadeResults, PrintLeavesOutOperationValuesFlagsGammaAndScale) {
  OrvDyefadeResults r;
  r.analysisHeight = 64;
  r.analysisWidth = 96;
  // One value in each of three groups, all exact in binary, so they print as 2.5, 7 and -1.5, and
  // a label tied to the wrong field shows up.
  r.autoGoGrnHi = 2.5f;
  r.variCurveG3 = 7.0f;
  r.blueIntercept = -1.5f;
  // These three must not appear in the text. The "neutral gamma" line still reads 0 although gamma
  // is 456, so it has to come from another field.
  r.opParams[0] = 123.0f;
  r.gamma = 456.0f;
  r.scale = 789.0f;
  std::ostringstream text;
  text << r;
  const std::string expected =
      "OrvDyefadeResults:\n"
      "  analysis image resolution = 64x96\n"
      "  autoGo redLo = 0\n  autoGo grnLo = 0\n  autoGo bluLo = 0\n"
      "  autoGo redHi = 0\n  autoGo grnHi = 2.5\n  autoGo bluHi = 0\n"
      "  variCurve r0 = 0\n  variCurve r1 = 0\n  variCurve r2 = 0\n  variCurve r3 = 0\n"
      "  variCurve g0 = 0\n  variCurve g1 = 0\n  variCurve g2 = 0\n  variCurve g3 = 7\n"
      "  variCurve b0 = 0\n  variCurve b1 = 0\n  variCurve b2 = 0\n  variCurve b3 = 0\n"
      "  red slope = 0\n  green slope = 0\n  blue slope = 0\n"
      "  red intercept = 0\n  green intercept = 0\n  blue intercept = -1.5\n"
      "  saturation mask = 0\n  gof = 0\n  gof ratio = 0\n  percentage correction = 0\n"
      "  number of pixels = 0\n  matrix coeff = 0\n  raw matrix coeff = 0\n"
      "  neutral offset = 0\n  neutral (scale) gain = 0\n  neutral gamma = 0\n"
      "  (tone) citras scalar factor = 0\n  mxb modifier value = 1\n  minLowEndRGBMean value = 0\n";
  EXPECT_EQ(text.str(), expected);
}

}  // namespace orv_dyefade_records_test
