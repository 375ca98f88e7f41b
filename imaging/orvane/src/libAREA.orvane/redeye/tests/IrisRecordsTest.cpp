/*
 * Checks the records that carry the result of a fit: Circle, IrisStats and IrisPair. The stream
 * tests write a record as label and value pairs and read it back, then feed in odd labels and bad
 * values to pin down what a failed read leaves behind. The circle tests fix the meaning of the
 * stored coefficients. The pair tests set scores, radii and colours by hand and let Classify turn
 * them into a probability and a trim class per eye, where 0 is no trim, 10 limits to the iris and
 * 11 to the pupil.
 */
#include "Circle.h"
#include "IrisPair.h"
#include "IrisStats.h"
#include "RE_Parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

// Nearly every field has a value of its own, so two fields swapped in writing or reading would
// show. The negative blue proves that the sign survives.
IrisStats sampleStats() {
  IrisStats s;
  s.score = 1234;
  s.numPixels = 56;
  s.rPupil = 10;
  s.gPupil = 11;
  s.bPupil = 12;
  s.rIris = 100;
  s.gIris = 101;
  s.bIris = -102;
  s.stdOrig = 12.5;
  s.stdEye = 3.25;
  s.eyeProb = 0.75;
  s.iris = Circle::From_Center(40.5, 22.0, 15.0);
  s.pupil = Circle::From_Center(40.5, 22.0, 6.0);
  return s;
}

TEST(IrisStatsTest, TextRoundTripGivesBackEveryField) {
  const IrisStats s = sampleStats();
  std::stringstream text;
  text << s;
  IrisStats back;
  text >> back;
  // Stops here on failure, as the comparisons below would mean nothing after a broken read.
  ASSERT_FALSE(text.fail());
  EXPECT_EQ(back.score, 1234);
  EXPECT_EQ(back.numPixels, 56);
  EXPECT_EQ(back.rPupil, 10);
  EXPECT_EQ(back.gPupil, 11);
  EXPECT_EQ(back.bPupil, 12);
  EXPECT_EQ(back.rIris, 100);
  EXPECT_EQ(back.gIris, 101);
  EXPECT_EQ(back.bIris, -102);
  EXPECT_DOUBLE_EQ(back.stdOrig, 12.5);
  EXPECT_DOUBLE_EQ(back.stdEye, 3.25);
  EXPECT_DOUBLE_EQ(back.eyeProb, 0.75);
  // A circle is stored as equation coefficients, so centre and radius are computed again and may
  // differ in the last digits.
  EXPECT_NEAR(back.iris.Center_X(), 40.5, 1e-9);
  EXPECT_NEAR(back.iris.Center_Y(), 22.0, 1e-9);
  EXPECT_NEAR(back.iris.Radius(), 15.0, 1e-9);
  EXPECT_NEAR(back.pupil.Radius(), 6.0, 1e-9);
}

TEST(IrisStatsTest, PrintsTheExactLayout) {
  std::ostringstream text;
  // The circles of a fresh IrisStats have radius 0, unlike a default Circle, whose radius is 1.
  // The text ends without a line break.
  text << IrisStats();
  EXPECT_EQ(text.str(),
            "score 0 numPixels 0 rPupil 0 gPupil 0 bPupil 0 rIris 0 gIris 0 bIris 0 stdOrig 0 stdEye 0 eyeProb 0\n"
            "\tIris xc 0 yc 0 Radius 0\n"
            "\tPupil xc 0 yc 0 Radius 0");
}

TEST(IrisStatsTest, InputIgnoresWhatTheLabelsSay) {
  // The order of the values decides: eleven label and value pairs, then for each circle a lone
  // heading (l and p) followed by three pairs. The eighth value, 8, therefore lands in bIris.
  std::istringstream text("a 1 b 2 c 3 d 4 e 5 f 6 g 7 h 8 i 1.5 j 2.5 k 3.5 l m 1 n 2 o 3 p q 4 r 5 s 6");
  IrisStats s;
  text >> s;
  ASSERT_FALSE(text.fail());
  EXPECT_EQ(s.score, 1);
  EXPECT_EQ(s.bIris, 8);
  EXPECT_DOUBLE_EQ(s.eyeProb, 3.5);
  EXPECT_NEAR(s.iris.Center_X(), 1.0, 1e-12);
  EXPECT_NEAR(s.pupil.Radius(), 6.0, 1e-12);
}

// A label of 32 or more characters is refused instead of overrunning a
// buffer; 31 is still a label.
TEST(IrisStatsTest, OverlongLabelFailsTheStream) {
  const std::string ok(31, 'x');
  const std::string tooLong(32, 'x');
  Circle c;
  std::istringstream good(ok + " 1 yc 2 Radius 3");
  good >> c;
  EXPECT_FALSE(good.fail());
  EXPECT_NEAR(c.Radius(), 3.0, 1e-12);

  Circle untouched;
  std::istringstream bad(tooLong + " 1 yc 2 Radius 3");
  bad >> untouched;
  EXPECT_TRUE(bad.fail());
  // The failed read leaves the circle as constructed; -1 is the c of the default unit circle.
  EXPECT_EQ(untouched.c, -1.0);

  IrisStats s;
  // Fields are stored as they are read, so a failure halfway keeps the score of 5 and leaves the
  // later fields at 0. A caller has to check the stream before using the record.
  std::istringstream badStats("score 5 " + std::string(4000, 'y') + " 6");
  badStats >> s;
  EXPECT_TRUE(badStats.fail());
  EXPECT_EQ(s.score, 5);
  EXPECT_EQ(s.numPixels, 0);
}

TEST(IrisStatsTest, NonNumberValueFailsTheStream) {
  std::istringstream text("score abc");
  IrisStats s;
  text >> s;
  EXPECT_TRUE(text.fail());
  EXPECT_EQ(s.score, 0);
}

TEST(CircleTest, DefaultIsTheUnitCircleButNotValid) {
  const Circle c;
  EXPECT_EQ(c.Radius(), 1.0);
  EXPECT_EQ(c.Is_Valid(), 0);
  // c equals xc^2 + yc^2 - r^2, here 100 + 100 - 9 = 191. Is_Valid wants it not to be negative,
  // which the unit circle's -1 and the 1 + 1 - 9 = -7 below both fail.
  EXPECT_EQ(Circle::From_Center(10, 10, 3).Is_Valid(), 1);
  // Holding the origin inside makes c negative.
  EXPECT_EQ(Circle::From_Center(1, 1, 3).Is_Valid(), 0);
}

TEST(CircleTest, ClassifiesPoints) {
  const Circle c = Circle::From_Center(10, 20, 5);
  // 1 is inside, 0 on the rim and -1 outside. Whole numbers keep the rim case exact.
  EXPECT_EQ(c.Classify_Point(10, 20), 1);
  EXPECT_EQ(c.Classify_Point(15, 20), 0);
  EXPECT_EQ(c.Classify_Point(16, 20), -1);
}

TEST(CircleTest, GrowShrinkAndMove) {
  const Circle c = Circle::From_Center(10, 20, 5);
  EXPECT_NEAR(c.Grown(2).Radius(), 7.0, 1e-12);
  EXPECT_NEAR(c.Shrunk(2).Radius(), 3.0, 1e-12);
  // Shrinking by more than the radius stops at 0 instead of going negative, and the centre is
  // kept.
  const Circle gone = c.Shrunk(9);
  EXPECT_EQ(gone.Radius(), 0.0);
  EXPECT_NEAR(gone.Center_X(), 10.0, 1e-12);
  Circle moved = c;
  // c depends on the centre, so a move has to recompute it: 475 before, 49 + 576 - 25 = 600 after.
  // Otherwise the radius would change.
  moved.Translate(-3, 4);
  EXPECT_NEAR(moved.Center_X(), 7.0, 1e-12);
  EXPECT_NEAR(moved.Center_Y(), 24.0, 1e-12);
  EXPECT_NEAR(moved.Radius(), 5.0, 1e-12);
  // With centre (0, 0) and c 5 the squared radius is -5, which Radius reports as -1.
  Circle imaginary(0, 0, 5);  // negative value under the root
  EXPECT_EQ(imaginary.Radius(), -1.0);
  // There is no real radius to preserve, so c stays as it was.
  imaginary.Set_Center(3, 3);
  EXPECT_EQ(imaginary.c, 5.0);
  // -1 + 0.5 is still below zero and ends at 0.
  EXPECT_EQ(imaginary.Grown(0.5).Radius(), 0.0);
}

TEST(CircleTest, PrintsCentreAndRadius) {
  std::ostringstream text;
  text << Circle::From_Center(2.5, -1, 4);
  EXPECT_EQ(text.str(), "xc 2.5 yc -1 Radius 4");
}

TEST(IrisPairTest, ConstructionAndCurrentEye) {
  IrisPair pair;
  // Thresholds of a fresh pair; Classify reads pairHigh from the pair, not from the parameters.
  EXPECT_EQ(pair.tolerance, 0.01);
  EXPECT_EQ(pair.pairHigh, 0.6);
  EXPECT_EQ(pair.singleLow, 0.78);
  EXPECT_EQ(pair.pairProb, -1.0);
  pair.eye2.iris = Circle::From_Center(5, 5, 2);
  pair.trimClass2 = IrisPair::kLimitToPupil;
  // The index is 0-based: 1 selects eye2 together with trimClass2.
  pair.currentEye = 1;
  EXPECT_EQ(pair.Current_Trim_Class(), 11);
  EXPECT_NEAR(pair.Current_Iris().Radius(), 2.0, 1e-12);
  IrisStats measured = sampleStats();
  pair.Set_Eye_Stats(measured);
  EXPECT_EQ(pair.eye2.rIris, 100);
  EXPECT_EQ(pair.eye2.score, 0);  // score and circles are not copied
  EXPECT_NEAR(pair.eye2.iris.Radius(), 2.0, 1e-12);
  EXPECT_EQ(pair.eye1.rIris, 0);
}

// One row of input and expected result for Classify. Rows with single set to 1 also allow an eye
// to be promoted on its own when the pair fails.
struct ClassifyCase {
  const char *name;
  std::int32_t score1, score2;
  double radius1, radius2;
  std::int32_t colourShift;  // difference of the two iris reds
  std::int32_t single;
  std::int32_t trim1, trim2;
  double pairProb;
};

class IrisPairClassifyTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(IrisPairClassifyTest, GivesTheTrimClasses) {
  const ClassifyCase &k = GetParam();
  RE_Parameters parameters;
  parameters.Iris_classifySingleCircles = k.single;
  IrisPair pair;
  pair.eye1.score = k.score1;
  pair.eye2.score = k.score2;
  pair.eye1.iris = Circle::From_Center(20, 20, k.radius1);
  pair.eye2.iris = Circle::From_Center(80, 20, k.radius2);
  // Green and blue stay 0 in both eyes, so the colour distance equals colourShift.
  pair.eye1.rIris = 100;
  pair.eye2.rIris = 100 + k.colourShift;
  pair.Classify(parameters);
  EXPECT_EQ(pair.trimClass1, k.trim1);
  EXPECT_EQ(pair.trimClass2, k.trim2);
  EXPECT_NEAR(pair.pairProb, k.pairProb, 1e-9);
}

// Score 2850 -> index 9 (0.95); equal radii -> 0.81; colour distance 0 ->
// 1.0: pair probability (0.95 * 0.81)^(1/3).
const double kStrongPair = std::cbrt(0.95 * 0.81);
// Smaller score 900 -> index 2 (0.33), colour distance 18 -> index 3 (0.67).
const double kMiddlePair = std::cbrt(0.33 * 0.81 * 0.67);

// Pair probabilities are cube roots of a product, so one zero factor makes the whole 0. The strong
// pair reaches 0.916, above the 0.6 of pairHigh, and gets 11; the middle one reaches 0.564 and
// gets 10. In singlePromotesEye2 the radii 10 and 15 rule out the pair, which leaves the decision
// to the single route; singleOff repeats that input without the switch. The indices in the single
// notes fit steps of 300 points: 900 gives 3, 1800 gives 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, IrisPairClassifyTest,
    ::testing::Values(ClassifyCase{"strong", 2850, 2900, 15, 15, 0, 0, 11, 11, kStrongPair},
                      ClassifyCase{"middle", 900, 2900, 15, 15, 18, 0, 10, 10, kMiddlePair},
                      ClassifyCase{"lowScore", 700, 2900, 15, 15, 0, 0, 0, 0, 0.0},
                      ClassifyCase{"ratioBelow", 2850, 2900, 10, 14, 0, 0, 0, 0, 0.0},
                      ClassifyCase{"missingCircle", 2850, 2900, -1, 14, 0, 0, 0, 0, 0.0},
                      ClassifyCase{"farColours", 2850, 2900, 15, 15, 45, 0, 0, 0, 0.0},
                      // Single circles: eye 2 strong (index 9 -> A 1.0),
                      // eye 1 weak (index 0 -> A 0, B 0.16). g2 = sqrt(1.0 *
                      // B[0] = 0.16) = 0.4: no promotion.
                      ClassifyCase{"singleWeakPartner", 100, 2900, 15, 15, 0, 1, 0, 0, 0.0},
                      // eye 1 index 3 (A 0.67, B 0.77), eye 2 index 6 (A
                      // 0.86, B 0.74): g1 = sqrt(0.67*0.74) = 0.704, g2 =
                      // sqrt(0.86*0.77) = 0.814 > 0.78: eye 2 limited to iris.
                      ClassifyCase{"singlePromotesEye2", 900, 1800, 15, 10, 0, 1, 0, 10, 0.0},
                      // eye 1 index 1 (B 0.55), eye 2 index 4 (A 0.77): g2 =
                      // sqrt(0.77*0.55) = 0.65 stays below 0.78; eye 2's own
                      // B entry (0.8) must not stand in for its partner's.
                      ClassifyCase{"singleUsesPartnerScore", 450, 1350, 15, 10, 0, 1, 0, 0, 0.0},
                      ClassifyCase{"singleOff", 900, 1800, 15, 10, 0, 0, 0, 0, 0.0}),
    [](const ::testing::TestParamInfo<ClassifyCase> &info) { return std::string(info.param.name); });

// With each eye's own score choosing its own entry, swapping the eyes swaps
// the promoted eye.
TEST(IrisPairTest, SingleCircleClassificationIsSymmetric) {
  RE_Parameters parameters;
  parameters.Iris_classifySingleCircles = 1;
  IrisPair a;
  a.eye1.score = 1800;
  a.eye2.score = 900;
  a.Classify(parameters);
  IrisPair b;
  b.eye1.score = 900;
  b.eye2.score = 1800;
  b.Classify(parameters);
  EXPECT_EQ(a.trimClass1, b.trimClass2);
  EXPECT_EQ(a.trimClass2, b.trimClass1);
  // Without this fixed value the two comparisons above would also pass if no eye were promoted at
  // all.
  EXPECT_EQ(b.trimClass2, 10);
}

TEST(IrisPairTest, PairThresholdIsInclusive) {
  RE_Parameters parameters;
  IrisPair pair;
  pair.eye1.score = pair.eye2.score = 2850;
  pair.eye1.iris = pair.eye2.iris = Circle::From_Center(20, 20, 15);
  pair.Classify(parameters);
  // Taking the computed value back as the threshold avoids rounding doubts: the same inputs give
  // the same double again.
  const double exact = pair.pairProb;
  IrisPair atHigh;
  atHigh.eye1 = pair.eye1;
  atHigh.eye2 = pair.eye2;
  atHigh.pairHigh = exact;
  atHigh.Classify(parameters);
  EXPECT_EQ(atHigh.trimClass1, 11);
  // The next larger double is the smallest step that puts the probability below the threshold, so
  // the class drops from 11 to 10.
  atHigh.pairHigh = std::nextafter(exact, 2.0);
  atHigh.Classify(parameters);
  EXPECT_EQ(atHigh.trimClass1, 10);
}

}  // namespace
