/*
 * Checks Face on small synthetic masks whose moments can be worked out by hand. The measuring
 * tests bind a face to a parameter set through boundFace, run Measure over a mask and read the
 * results from the face's public fields, while others fill those fields directly and call one step
 * alone, such as Score or Set_Candidates. Mask positions count from 1, and left and top place the
 * mask inside the image whose width and height are passed to Measure. Where a test uses a
 * parameter set, it is declared before the face and so outlives it.
 */
#include "Face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "RE_FaceFixtures.h"
#include "RE_Parameters.h"

namespace {

using namespace re_face_fixtures;

// A face of the given skin share, colour probability and area, bound to
// the set.
Face boundFace(const RE_Parameters *set, std::int32_t area = 400, std::int32_t imageArea = 10000, double jpf = 0.8) {
  Face face;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
  // compile in a function that returns a Face.
  EXPECT_EQ(face.Bind(set), 0);
  face.area = area;
  face.imageArea = imageArea;
  face.jpf = jpf;
  return face;
}

// A mask of that size with a filled w x h block at (x, y).
std::unique_ptr<JImage8> blockMask(int width, int height, int x, int y, int w, int h) {
  // The loops do no clipping, so the block has to fit the mask: 9 columns from x = 2 end at column
  // 10 of 11.
  auto mask = emptyMask(width, height);
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) mask->at(i, j) = 255;
  return mask;
}

// One pixel has zero variance, so both axes are 0 and the prescale, 150 / (major + minor), becomes
// infinite. The aspect ratio would be 0 / 0 and has to come out as 0, which also brings the score
// to 0.
TEST(FaceTest, SinglePixelMaskHasNoExtentAndIsNotAccepted) {
  auto set = faceParameters();
  Face face = boundFace(set.get());
  auto mask = blockMask(5, 5, 3, 3, 1, 1);
  face.left = 10, face.top = 20;
  ASSERT_EQ(face.Measure(*mask, 100, 100), 0);
  EXPECT_EQ(face.major, 0.0);
  EXPECT_EQ(face.minor, 0.0);
  EXPECT_EQ(face.faceAspectRatio, 0.0);
  EXPECT_EQ(face.sAspectRatio, 0.0);
  EXPECT_EQ(face.score, 0.0);
  EXPECT_TRUE(std::isinf(face.prescale));
  // Training would accept any gated face: the prescale gate refuses it.
  EXPECT_EQ(face.discriminant, 0.0);
  // The centre is the mask's offset plus the 1-based mean, less 1: 12 across and 22 down.
  EXPECT_EQ(face.centerX, 10 + 3 - 1);
  EXPECT_EQ(face.centerY, 20 + 3 - 1);
  std::unique_ptr<JImage8> ellipse(face.Ellipse_Mask(*mask));
  ASSERT_TRUE(ellipse);
  for (std::int32_t i = 0; i < ellipse->totalSamples; ++i) EXPECT_EQ(ellipse->samples[i], 0);
}

// With no pixel set and both the face area and the image size 0, plain quotients would be 0 / 0.
// The fields listed must hold numbers all the same.
TEST(FaceTest, MaskWithoutRegionGivesDefinedZeros) {
  auto set = faceParameters();
  Face face = boundFace(set.get(), 0, 0, 0.0);
  auto mask = emptyMask(6, 4);
  ASSERT_EQ(face.Measure(*mask, 0, 0), 0);
  for (double v : {face.meanX, face.meanY, face.varX, face.varY, face.major, face.minor, face.faceFit,
                   face.areaFraction, face.offCenter, face.score, face.discriminant})
    EXPECT_FALSE(std::isnan(v));
  EXPECT_EQ(face.faceFit, 0.0);
  EXPECT_EQ(face.areaFraction, 0.0);
}

TEST(FaceTest, MomentsOfABlock) {
  auto set = faceParameters();
  Face face = boundFace(set.get());
  // 9 columns by 3 rows: variances (9^2 - 1) / 12 and (3^2 - 1) / 12.
  auto mask = blockMask(11, 5, 2, 2, 9, 3);
  face.Measure(*mask, 100, 100);
  // Columns 2 to 10 average 6 and rows 2 to 4 average 3.
  EXPECT_DOUBLE_EQ(face.meanX, 6.0);
  EXPECT_DOUBLE_EQ(face.meanY, 3.0);
  EXPECT_NEAR(face.varX, 80.0 / 12.0, 1e-9);
  EXPECT_NEAR(face.varY, 8.0 / 12.0, 1e-9);
  EXPECT_NEAR(face.covXY, 0.0, 1e-9);
  EXPECT_NEAR(face.major, 4.0 * std::sqrt(80.0 / 12.0), 1e-9);
  EXPECT_NEAR(face.minor, 4.0 * std::sqrt(8.0 / 12.0), 1e-9);
  // The factor 4 of both axes cancels, leaving sqrt(80 / 8), about 3.16.
  EXPECT_NEAR(face.faceAspectRatio, std::sqrt(10.0), 1e-9);
  EXPECT_NEAR(face.theta, 0.0, 1e-9);
  EXPECT_NEAR(face.prescale, 30 * 2.5 * 2 / (face.major + face.minor), 1e-9);
  EXPECT_GT(face.faceFit, 0.5);
  EXPECT_LE(face.faceFit, 1.0);
  // The share is face.area / imageArea, 400 / 10000, and does not come from the 27 pixels of the
  // mask.
  EXPECT_DOUBLE_EQ(face.areaFraction, 0.04);
  EXPECT_DOUBLE_EQ(face.discriminant, 1.0);
}

struct CenterCase {
  const char *name;
  int left, top;
  double offCenter, sCenter;
};

// Each axis is measured in half image sizes. Left 74 puts the centre at 74 + 2 - 1 = 75, which is
// 25 of 50 from the middle, so 0.5. The score falls linearly to 0 at 1.4, and the corner at
// sqrt(2) lies beyond that and is held at 0.
TEST(FaceTest, OffCenterAndItsScore) {
  auto set = faceParameters();
  // A 3 x 3 block has its mean at (2, 2) of the mask.
  auto mask = blockMask(3, 3, 1, 1, 3, 3);
  const CenterCase cases[] = {
      {"centred", 49, 39, 0.0, 1.0},
      {"far corner", 99, 79, std::sqrt(2.0), 0.0},
      {"half way right", 74, 39, 0.5, 1.0 - 0.5 / 1.4},
  };
  for (const CenterCase &c : cases) {
    SCOPED_TRACE(c.name);
    Face face = boundFace(set.get());
    face.left = static_cast<std::int16_t>(c.left), face.top = static_cast<std::int16_t>(c.top);
    face.Measure(*mask, 100, 80);
    EXPECT_NEAR(face.offCenter, c.offCenter, 1e-12);
    EXPECT_NEAR(face.sCenter, c.sCenter, 1e-12);
  }
}

struct GateCase {
  const char *name;
  std::int32_t area;
  double jpf;
  std::int16_t training;
  double discriminant;
};

// The shares are area / 10000: 0.04 passes, while 0.0005 and 0.95 are refused. A refused face has
// discriminant 0, and its score must still be a number.
TEST(FaceTest, DiscriminantGates) {
  const GateCase cases[] = {
      {"passes, training", 400, 0.8, 1, 1.0},
      {"no skin probability", 400, 0.0, 1, 0.0},
      {"too small a share", 5, 0.8, 1, 0.0},
      {"too large a share", 9500, 0.8, 1, 0.0},
      // Without trained clusters the likelihoods are not numbers: the face
      // is refused rather than given a not-a-number discriminant.
      {"untrained clusters", 400, 0.8, 0, 0.0},
  };
  auto mask = blockMask(11, 11, 2, 2, 8, 6);
  for (const GateCase &c : cases) {
    SCOPED_TRACE(c.name);
    auto set = faceParameters();
    set->Training = c.training;
    Face face = boundFace(set.get(), c.area, 10000, c.jpf);
    face.Measure(*mask, 100, 100);
    EXPECT_EQ(face.discriminant, c.discriminant);
    EXPECT_FALSE(std::isnan(face.score));
  }
}

// Offset 0.7 scores 1 - 0.7 / 1.4 = 0.5 and the colour term is jpf itself. The area term is 1 -
// 0.018 / 0.888, about 0.98, so the product of the five terms is about 0.073.
TEST(FaceTest, FeaturesAndScoreTerms) {
  auto set = faceParameters();
  set->Training = 0;
  Face face = boundFace(set.get(), 300, 10000, 0.6);
  face.lst[0] = 300, face.lst[1] = 50, face.lst[2] = 8;
  face.faceAspectRatio = 1.3;
  face.faceFit = 0.75;
  face.offCenter = 0.7;
  face.areaFraction = 0.03;
  face.Fill_Features();
  const double expected[] = {0.0, 0.03, 300, 50, 8, 1.3, 0.75};
  for (int i = 0; i <= 6; ++i) EXPECT_DOUBLE_EQ(face.features[i], expected[i]) << i;
  face.Score();
  EXPECT_DOUBLE_EQ(face.sCenter, 0.5);
  EXPECT_DOUBLE_EQ(face.sColor, 0.6);
  EXPECT_DOUBLE_EQ(face.sAspectRatio, 0.5);
  EXPECT_DOUBLE_EQ(face.sFit, 0.5);
  EXPECT_DOUBLE_EQ(face.sAreaFraction, 1.0 - (0.03 - 0.012) / (0.9 - 0.012));
  EXPECT_DOUBLE_EQ(face.score, face.sAreaFraction * 0.5 * 0.6 * 0.5 * 0.5);
}

// The first name is read after the second was made, so a buffer shared between faces would fail
// here. The smallest 32-bit label gives the longest number, 11 characters with its sign.
TEST(FaceTest, RegionNamesAreHeldPerFace) {
  Face a, b;
  a.map = 1, a.label = 3;
  b.map = 2, b.label = 17;
  const char *nameA = a.Region_Name();
  const char *nameB = b.Region_Name();
  EXPECT_STREQ(nameA, "map_1_label_3");
  EXPECT_STREQ(nameB, "map_2_label_17");
  a.label = -2147483647 - 1;
  EXPECT_STREQ(a.Region_Name(), "map_1_label_-2147483648");
}

TEST(FaceTest, CandidatesAreRankedByFirstScoreAndCopied) {
  auto set = faceParameters();
  Face face = boundFace(set.get());
  RE_Candidate list[4];
  const double scores[] = {0.2, 0.9, 0.5, 0.7};
  for (int i = 0; i < 4; ++i) {
    list[i].Bind(set.get());
    list[i].score1 = scores[i];
  }
  // The count is set before the call, as Set_Candidates gets the list without a length.
  face.candidateCount = 4;
  std::ostringstream log;
  ASSERT_EQ(face.Set_Candidates(list, &log), 0);
  const double ranked[] = {0.9, 0.7, 0.5, 0.2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list[i].score1, ranked[i]);
    EXPECT_EQ(face.candidates[i].score1, ranked[i]);
    EXPECT_EQ(face.candidates[i].number, i);
  }
  EXPECT_NE(log.str().find("Face::Set_Candidates(): Ranked list of candidates"), std::string::npos);
  // The face keeps its own copy.
  list[0].score1 = -1;
  EXPECT_EQ(face.candidates[0].score1, 0.9);
}

// The better score, 0.4, is ranked first, so it is the one expected at index 0. Changing the
// source afterwards must not reach the copy, and assigning a face to itself must keep its
// candidates.
TEST(FaceTest, CopiesAreDeep) {
  auto set = faceParameters();
  Face face = boundFace(set.get());
  RE_Candidate list[2];
  list[0].Bind(set.get()), list[1].Bind(set.get());
  list[0].score1 = 0.3, list[1].score1 = 0.4;
  face.candidateCount = 2;
  ASSERT_EQ(face.Set_Candidates(list, nullptr), 0);
  face.features[3] = 7.5;
  Face copy;
  copy = face;
  EXPECT_EQ(copy.candidateCount, 2);
  ASSERT_NE(copy.candidates, face.candidates);
  EXPECT_EQ(copy.candidates[0].score1, 0.4);
  EXPECT_EQ(copy.features[3], 7.5);
  face.candidates[0].score1 = 0;
  face.features[3] = 0;
  EXPECT_EQ(copy.candidates[0].score1, 0.4);
  EXPECT_EQ(copy.features[3], 7.5);
  copy = copy;
  EXPECT_EQ(copy.candidateCount, 2);
}

TEST(FaceTest, PrintOfAClearedFace) {
  Face face;
  std::ostringstream out;
  face.Print(out);
  const std::string text = out.str();
  // rfind with start position 0 can match only at the beginning, so this tests a prefix.
  EXPECT_EQ(text.rfind(" Rank      0 map 0 label 0\n Bounds(LRTB)       0      0      0      0", 0), 0u) << text;
  EXPECT_NE(text.find("\n Score       0 Discriminant       0"), std::string::npos);
  EXPECT_NE(text.find(" NoCandidates      0"), std::string::npos);
}

}  // namespace
