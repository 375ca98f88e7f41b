/*
 * Checks how RE_Candidate turns measurements into scores, discriminants, feature vectors and
 * printed text. scoringParameters sets the ramps and measured fills a candidate so that most ramps
 * give one half, which keeps the products easy to follow. Score(2) builds on the score1 left by
 * Score(1), so the two must be called in that order. A candidate points to its parameter set
 * without owning it, so the set must outlive it.
 */
#include "RE_Candidate.h"

#include <gtest/gtest.h>

#include <sstream>

#include "RE_DetectFixtures.h"

namespace {

using namespace re_detect_fixtures;

std::unique_ptr<RE_Parameters> scoringParameters() {
  auto set = parameters();
  const double ramps[][3] = {{0.1, 0.5, 0}, {40, 80, 0}, {20, 5, 60}, {1, 3, 0}, {0.4, 0.9, 0}};
  std::copy_n(ramps[0], 2, set->nPeak);
  std::copy_n(ramps[1], 2, set->nSat);
  std::copy_n(ramps[2], 3, set->nSize);
  std::copy_n(ramps[3], 2, set->nAspectRatio);
  std::copy_n(ramps[4], 2, set->nFit);
  set->nSigma[0] = 10, set->nSigma[1] = 0, set->nSigma[2] = 20;
  set->nCorr[0] = 0, set->nCorr[1] = 1;
  set->nZCorr[0] = 0, set->nZCorr[1] = 2;
  set->MaxCandidates = 4;
  return set;
}

RE_Candidate measured(const RE_Parameters *set) {
  RE_Candidate c(set);
  c.peak = 0.3;
  c.yhs[0] = 40, c.yhs[1] = 120, c.yhs[2] = 60;
  c.size = 20;
  c.defectAspectRatio = 2;
  c.defectFit = 0.65;
  c.sigma = 15;
  c.corr = 0.5;
  c.zcorr[1] = 0.2, c.zcorr[2] = 0.6, c.zcorr[3] = 0.4;
  return c;
}

TEST(RE_CandidateTest, ScoresAreProductsOfTheirRamps) {
  auto set = scoringParameters();
  RE_Candidate c = measured(set.get());
  // Peak 0.3 lies halfway between 0.1 and 0.5, yhs[2] = 60 between 40 and 80, the aspect ratio 2
  // between 1 and 3, and the fit 0.65 between 0.4 and 0.9. Size gives 1, so the score is 0.0625.
  EXPECT_DOUBLE_EQ(c.Score(1), 0.5 * 1.0 * 0.5 * 0.5 * 0.5);
  EXPECT_DOUBLE_EQ(c.sPeak, 0.5);
  EXPECT_DOUBLE_EQ(c.sSize, 1.0);
  EXPECT_DOUBLE_EQ(c.jpf, 0.5);
  // Sigma, correlation and zone correlation each halve the first score, from 0.0625 down to
  // 0.0078125.
  EXPECT_DOUBLE_EQ(c.Score(2), c.score1 * 0.5 * 0.5 * 0.5);
  EXPECT_DOUBLE_EQ(c.sZCorr, 0.5);  // max(0.2, 0.4) + 0.6 over 0..2
}

TEST(RE_CandidateTest, ZoneWithoutContrastZeroesTheSecondScore) {
  auto set = scoringParameters();
  for (int zone : {1, 2, 3}) {
    RE_Candidate c = measured(set.get());
    // A zone at -2 has to be caught on its own. With zone 1 at -2 the usual sum would still be
    // max(-2, 0.4) + 0.6 = 1.0 and score one half.
    c.zcorr[zone] = -2;
    c.Score(1);
    EXPECT_EQ(c.Score(2), 0.0) << zone;
    EXPECT_EQ(c.sZCorr, 0.0) << zone;
  }
}

TEST(RE_CandidateTest, UnknownKindChangesNothing) {
  auto set = scoringParameters();
  RE_Candidate c = measured(set.get());
  std::ostringstream before, after;
  c.Print(before);
  // Kinds other than 1 and 2 return 0. Comparing the printed text before and after covers every
  // field that Print writes.
  EXPECT_EQ(c.Score(3), 0.0);
  EXPECT_EQ(c.Discriminant(0), 0.0);
  c.Print(after);
  EXPECT_EQ(before.str(), after.str());
}

TEST(RE_CandidateTest, TrainingGivesDiscriminantsOfOneWithoutModels) {
  auto set = scoringParameters();
  set->Training = 1;
  RE_Candidate c = measured(set.get());
  // Training returns 1 before features are gathered, so features1[1] stays 0 although the peak is
  // 0.3.
  EXPECT_EQ(c.Discriminant(1), 1.0);
  EXPECT_EQ(c.Discriminant(2), 1.0);
  EXPECT_EQ(c.features1[1], 0.0);  // not filled in training
}

TEST(RE_CandidateTest, FeatureVectorsFollowTheirLayout) {
  auto set = scoringParameters();
  RE_Candidate c = measured(set.get());
  c.sigmaYhs[0] = 1, c.sigmaYhs[1] = 2, c.sigmaYhs[2] = 3;
  c.Fill_Features(2);
  // Element 0 is unused and the features start at 1. The sigmaYhs values follow in the order 2, 0,
  // 1, which is why 3, 1, 2 stand there, and the 0.2 of zone 1 does not appear.
  const double expected[] = {0, 0.3, 40, 120, 60, 3, 1, 2, 20, 2, 0.65, 15, 0.5, 0.6, 0.4};
  for (int i = 0; i <= 14; ++i) EXPECT_DOUBLE_EQ(c.features2[i], expected[i]) << i;
}

TEST(RE_CandidateTest, CopyIsDeepAndClearKeepsSizes) {
  auto set = scoringParameters();
  RE_Candidate a = measured(set.get());
  ASSERT_EQ(a.pixelList.Resize(1, 2, 3), 0);
  a.pixelList.At(3, 2) = 77;
  RE_Candidate b;
  b = a;
  // Changing the original after the copy shows that both the array and the pixel list were
  // duplicated; the parameter pointer is shared.
  a.zcorr[2] = 9;
  a.pixelList.At(3, 2) = 1;
  EXPECT_EQ(b.zcorr[2], 0.6);
  EXPECT_EQ(b.pixelList.At(3, 2), 77);
  EXPECT_EQ(b.parameters, set.get());
  b.Clear();
  // Clear zeroes the values but keeps the array length and the parameter set, so the candidate can
  // be filled again at once.
  EXPECT_EQ(b.zcorr.count, 4);
  EXPECT_EQ(b.zcorr[2], 0.0);
  EXPECT_EQ(b.peak, 0.0);
  EXPECT_EQ(b.parameters, set.get());
}

TEST(RE_CandidateTest, NewArrayHoldsMaxCandidatesAndAtLeastOne) {
  auto set = scoringParameters();
  std::unique_ptr<RE_Candidate[]> array(RE_Candidate::New_Array(set.get()));
  ASSERT_TRUE(array);
  // With MaxCandidates at 4, index 3 is the last element, and its feature vector already has its
  // 15 places.
  EXPECT_EQ(array[3].features2.count, 15);
  set->MaxCandidates = 0;
  std::unique_ptr<RE_Candidate[]> one(RE_Candidate::New_Array(set.get()));
  ASSERT_TRUE(one);
  EXPECT_EQ(one[0].parameters, set.get());
}

TEST(RE_CandidateTest, PrintWritesLabelsAndWidths) {
  auto set = scoringParameters();
  RE_Candidate c = measured(set.get());
  c.number = 3;
  c.center[0] = 12.9;
  c.center[1] = 7.2;
  std::ostringstream text;
  c.Print(text);
  // A match at position 0 means that the text begins with this. The centre 12.9 is printed as 12,
  // cut off rather than rounded.
  EXPECT_EQ(text.str().rfind(" Number     3 Center    12    7 Peak ", 0), 0u) << text.str();
  EXPECT_NE(text.str().find("\n ZCorr          0.2         0.6         0.4"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\n Score2       0 Discriminant2       0"), std::string::npos) << text.str();
}

}  // namespace
