/*
 * Tests the steps around the scan of a single face: choosing faces, deciding on a pair, mapping
 * positions back to the picture, removing pairs that claim the same eye and ranking the rest. Most
 * tests fill a region list by hand and call one step, so each rule can be seen apart from image
 * processing. Regions are numbered from 1, while entry 0 serves as the head of the ranking chain.
 * The list and the detector's redeyeCount carry results between steps, and a cancelled run must
 * leave both without claims. The last test covers the indicator computed from a finished pair.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RE_Detect.h"
#include "RE_Indicator.h"
#include "RE_LVQData.h"
#include "RE_Parameters.h"
#include "RE_ParametersFixtures.h"
#include "RE_Progress.h"
#include "RE_Select.h"
#include "RE_SkinRegion.h"

namespace {

struct ListDeleter {
  // The list is an array with a head entry and has its own release function, so a plain delete
  // would not match how it was made.
  void operator()(RE_SkinRegion *list) const { RE_SkinRegion::Delete_List(list); }
};
using RegionList = std::unique_ptr<RE_SkinRegion, ListDeleter>;

// Training makes every pair discriminant 1 without cluster files.
std::unique_ptr<RE_Parameters> driverParameters(int regions = 4) {
  auto p = std::make_unique<RE_Parameters>();
  p->MaxValue = 255;
  p->UseMMX = 0;
  p->Training = 1;
  // Set before the list is made, because New_List takes these parameters. A value of 4 lets tests
  // use regions 1 to 4 besides entry 0.
  p->MaxSkinRegions = static_cast<std::int16_t>(regions);
  p->MaxBestSkinRegions = 8;
  p->MinFaceDiscriminant = 0.3;
  p->MinResultsDiscriminant = 0.5;
  return p;
}

RegionList regionList(const RE_Parameters &p) {
  RegionList list(RE_SkinRegion::New_List(&p, "picture", 800, 600, 0));
  // ASSERT_NE returns without a value on failure and so cannot be used in a function that returns
  // the list.
  EXPECT_NE(list, nullptr);
  return list;
}

// A found pair with its eyes at (x, x + 40) on row y, in picture pixels.
void setPair(RE_SkinRegion &region, double x, double y, double composite, double score = 1.0) {
  region.isRedeye = 1;
  region.compositeDiscriminant = composite;
  region.score = score;
  // The eyes are 40 apart, so two pairs contradict each other when matching eyes are less than 20
  // apart.
  region.interEyeDistance = 40.0;
  region.pair.leftDefect.center[0] = x;
  region.pair.leftDefect.center[1] = y;
  region.pair.rightDefect.center[0] = x + 40.0;
  region.pair.rightDefect.center[1] = y;
}

TEST(RE_DetectEliminate, LessSureRegionLosesASharedEye) {
  struct Case {
    double composite1, composite2;
    double shift;  // of region 2's pair
    std::int16_t redeye1, redeye2;
    std::int32_t eliminations;
  } cases[] = {
      {0.9, 0.4, 5.0, 1, 0, 1},    // region 2 less sure
      {0.4, 0.9, 5.0, 0, 1, 1},    // region 1 less sure
      {0.7, 0.7, 5.0, 1, 0, 1},    // tie: the higher number gives way
      {0.7, 0.7, 19.9, 1, 0, 1},   // just nearer than half the eye distance
      {0.7, 0.7, 20.0, 1, 1, 0},   // half the eye distance is not a contradiction
      {0.9, 0.4, 200.0, 1, 1, 0},  // far apart
  };
  for (const Case &c : cases) {
    auto p = driverParameters();
    RegionList list = regionList(*p);
    setPair(list.get()[1], 100.0, 100.0, c.composite1);
    // Shifting the whole pair brings both eyes close to the other pair's, yet this must count as
    // one elimination.
    setPair(list.get()[2], 100.0 + c.shift, 100.0, c.composite2);
    RE_Detect<short> detect(p.get());
    std::ostringstream log;
    EXPECT_EQ(detect.Eliminate_Inconsistent_Pairs(list.get(), &log), c.eliminations) << c.shift;
    EXPECT_EQ(list.get()[1].isRedeye, c.redeye1) << c.composite1 << " " << c.composite2 << " " << c.shift;
    EXPECT_EQ(list.get()[2].isRedeye, c.redeye2) << c.composite1 << " " << c.composite2 << " " << c.shift;
    // The count is brought in line with the pairs that remain, including when nothing was
    // eliminated.
    EXPECT_EQ(detect.redeyeCount, c.redeye1 + c.redeye2);
    if (c.eliminations == 1)
      EXPECT_NE(log.str().find("Eliminating redeye pair in region " + std::to_string(c.redeye1 == 0 ? 1 : 2) +
                               " with CompositeDiscriminant "),
                std::string::npos)
          << log.str();
  }
}

TEST(RE_DetectEliminate, LoserIsNotComparedFurther) {
  auto p = driverParameters();
  RegionList list = regionList(*p);
  // Region 3 loses to region 2; region 1 overlaps only region 3 and keeps
  // its eyes because region 3 is out of the game by then.
  setPair(list.get()[1], 160.0, 100.0, 0.5);
  setPair(list.get()[2], 100.0, 100.0, 0.9);
  setPair(list.get()[3], 130.0, 100.0, 0.1);
  list.get()[3].pair.leftDefect.center[0] = 101.0;
  // Region 3 now clashes with both others: its left eye is 1 from region 2's at 100, its right eye
  // 2 from region 1's at 160. Regions 1 and 2 do not clash, since 160 and 140 are exactly 20
  // apart. Region 3 is therefore the one loser and is counted once.
  list.get()[3].pair.rightDefect.center[0] = 162.0;
  RE_Detect<short> detect(p.get());
  // The log is optional; null is accepted here.
  EXPECT_EQ(detect.Eliminate_Inconsistent_Pairs(list.get(), nullptr), 1);
  EXPECT_EQ(list.get()[3].isRedeye, 0);
  EXPECT_EQ(list.get()[2].isRedeye, 1);
  EXPECT_EQ(list.get()[1].isRedeye, 1);
  EXPECT_EQ(detect.redeyeCount, 2);
}

TEST(RE_DetectRank, RanksBySureScoreAndLinksFromEntryZero) {
  auto p = driverParameters();
  RegionList list = regionList(*p);
  RE_SkinRegion *r = list.get();
  r[1].score = 0.5;
  r[2].score = 0.9;
  r[3].score = 0.5;  // ties with region 1, which comes first
  r[4].score = 0.0;  // no pair found: never ranked
  r[2].isRedeye = 0;  // the decision does not take part
  RE_Detect<short> detect(p.get());
  EXPECT_EQ(detect.Rank_Results(r), 3);
  EXPECT_EQ(r[2].resultRank, 1);
  EXPECT_EQ(r[1].resultRank, 2);
  EXPECT_EQ(r[3].resultRank, 3);
  EXPECT_EQ(r[4].resultRank, 0);
  // The chain reads 0, 2, 1, 3 through nextRegion and runs backwards through lastRegion, so the
  // best result is reached from entry 0 without a search.
  EXPECT_EQ(r[0].nextRegion, 2);
  EXPECT_EQ(r[2].lastRegion, 0);
  EXPECT_EQ(r[2].nextRegion, 1);
  EXPECT_EQ(r[1].lastRegion, 2);
  EXPECT_EQ(r[1].nextRegion, 3);
  EXPECT_EQ(r[3].lastRegion, 1);
}

TEST(RE_DetectRank, PairsBelowTheResultsMinimumAreNotRanked) {
  auto p = driverParameters();
  p->MinResultsDiscriminant = 1.5;  // above the training discriminant 1
  RegionList list = regionList(*p);
  // A high score does not help: the pair's discriminant of 1 stays below the minimum of 1.5, so
  // the region gets no rank.
  list.get()[1].score = 0.9;
  RE_Detect<short> detect(p.get());
  EXPECT_EQ(detect.Rank_Results(list.get()), 0);
  EXPECT_EQ(list.get()[1].resultRank, 0);
}

// An LVQ set with a face prototype at (1, 300) and another at (0, 0); no
// normalisation.
RE_LVQData *lvq() {
  std::istringstream in("1\n" + re_fixtures::lvqArray("offset", 2, "0 0") + re_fixtures::lvqArray("scale", 2, "1 1") +
                        re_fixtures::lvqArray("s1", 1, "0") + re_fixtures::lvqArray("s2", 1, "0") +
                        re_fixtures::lvqArray("s3", 1, "0") + re_fixtures::lvqArray("face", 2, "1 300") +
                        re_fixtures::lvqArray("other", 2, "0 0"));
  auto *data = new RE_LVQData();
  EXPECT_TRUE(data->read(in));
  return data;
}

TEST(RE_DetectDecide, DecisionTable) {
  struct Case {
    const char *what;
    std::int16_t apply, training, verifierType;
    bool withLvq;
    double discriminant, faceVerifier, minRatio;
    std::int16_t isRedeye;
    // Distance ratio expected after the decision. It is 0 where the decision ends before a ratio
    // is formed, and 1 in training.
    double composite;
  } cases[] = {
      {"no verifier: discriminant at the minimum", 0, 1, 2, true, 1.0, 0.0, 1.0, 1, 0.0},
      {"training", 1, 1, 2, true, 1.0, 0.0, 1.0, 1, 1.0},
      {"no LVQ data", 1, 0, 2, false, 1.0, 200.0, 1.0, 0, 0.0},
      {"other verifier type", 1, 0, 1, true, 1.0, 200.0, 1.0, 0, 0.0},
      {"verifier below its minimum", 1, 0, 2, true, 1.0, 149.0, 1.0, 0, 0.0},
      // On the face prototype: dA 0 gives the largest ratio.
      {"on the face prototype", 1, 0, 2, true, 1.0, 300.0, 1.0, 1, std::numeric_limits<double>::max()},
      // (0, 150) is 150^2 + 1 from the face and 150^2 from the other.
      {"ratio below the minimum", 1, 0, 2, true, 0.0, 150.0, 1.0, 0, 22500.0 / 22501.0},
      // (1, 150) is 150^2 from the face and 150^2 + 1 from the other.
      {"ratio at the minimum", 1, 0, 2, true, 1.0, 150.0, 22501.0 / 22500.0, 1, 22501.0 / 22500.0},
  };
  for (const Case &c : cases) {
    auto p = driverParameters();
    p->ApplyFaceDetector = c.apply;
    p->Training = c.training;
    p->FaceVerifierType = c.verifierType;
    // Checked before the LVQ distances. At 149 the expected composite is 0 and not the ratio 22202
    // / 22801, while 150 itself goes on to the ratio.
    p->MinFaceDetectorScore = 150.0;
    p->MinLVQDistanceRatio = c.minRatio;
    // Equal to the training discriminant, so the case without a verifier passes only if the
    // minimum itself is accepted.
    p->MinResultsDiscriminant = 1.0;
    // Otherwise lvqData stays unset, and the pair is turned down even though its verifier score is
    // high enough.
    if (c.withLvq) p->lvqData = lvq();
    RegionList list = regionList(*p);
    RE_SkinRegion &region = list.get()[1];
    region.pair.discriminant = c.discriminant;
    region.pair.faceVerifier = c.faceVerifier;
    // The pair's own discriminant is computed again only without verifier.
    if (c.apply == 0) region.pair.discriminant = 0.0;
    // Starts from the opposite answer, so a decision that is not written to the region shows up as
    // a failure.
    region.isRedeye = 1 - c.isRedeye;
    RE_Detect<short> detect(p.get());
    detect.Decide(region);
    EXPECT_EQ(region.isRedeye, c.isRedeye) << c.what;
    EXPECT_DOUBLE_EQ(region.compositeDiscriminant, c.composite) << c.what;
  }
}

// The detection image is the face box resized so that its first and last
// pixels keep their centres, padded by 10: its first and last pixels map
// back onto the box's first and last pixels and its middle onto the box's
// middle, in picture pixels counted from 0; whole positions round.
TEST(RE_DetectMapBack, DetectionPixelCentresMapToTheBoxsPixelCentres) {
  auto p = driverParameters();
  RegionList list = regionList(*p);
  RE_SkinRegion &region = list.get()[1];
  Face &face = region.face;
  face.left = 101;
  face.right = 300;  // 200 columns, resized to 100
  face.top = 51;
  face.bottom = 150;  // 100 rows, resized to 50
  // The scale back comes from distances between pixel centres, 199 / 99 across, and not from 1 /
  // prescale = 2. Column 110 lies 99 steps past the padding: 100 + 99 x 199 / 99 = 299, whereas a
  // factor of 2 would give 298.
  face.prescale = 0.5;
  RE_Candidate &first = region.pair.leftDefect, &last = region.pair.rightDefect;
  first.center[0] = first.center[1] = 11.0;
  last.center[0] = 110.0;
  last.center[1] = 60.0;
  first.seed[0] = 11;
  first.seed[1] = 36;  // 50 + 25 x 99 / 49 = 100.51, rounds to 101
  first.eye[0] = 61;
  first.eye[1] = 11;
  // A candidate in the face's list is mapped as well, not just the two chosen for the pair.
  RE_Candidate listed[1];
  listed[0].parameters = p.get();
  listed[0].center[0] = 60.5;  // the middle column
  listed[0].center[1] = 35.5;  // the middle row
  face.candidates = listed;
  face.candidateCount = 1;
  RE_Detect<short>::Map_Back(region, 10, 800, 600);
  EXPECT_DOUBLE_EQ(first.center[0], 100.0);
  EXPECT_DOUBLE_EQ(first.center[1], 50.0);
  EXPECT_DOUBLE_EQ(last.center[0], 299.0);
  EXPECT_DOUBLE_EQ(last.center[1], 149.0);
  // Column 60.5 lies 49.5 steps in: 100 + 49.5 x 199 / 99 = 199.5. Centres keep their fraction,
  // unlike the seed and eye positions.
  EXPECT_DOUBLE_EQ(listed[0].center[0], 199.5);
  EXPECT_DOUBLE_EQ(listed[0].center[1], 99.5);
  EXPECT_EQ(first.seed[0], 100);
  EXPECT_EQ(first.seed[1], 101);
  EXPECT_EQ(first.eye[0], 201);  // 100 + 50 x 199 / 99 = 200.51, rounds to 201
  EXPECT_EQ(first.eye[1], 50);
  // The candidate now counts in picture pixels, so its reference size must become the picture's.
  // Later scaling depends on the two agreeing.
  EXPECT_EQ(first.detectionImageSize[0], 800);
  EXPECT_EQ(first.detectionImageSize[1], 600);
  // The array lives on this stack frame and is gone before the region list is deleted, so the face
  // must let go of it here.
  face.candidates = nullptr;
  face.candidateCount = 0;
}

// Records what the detector reports and stops when told to.
class Progress : public RE_Progress {
 public:
  explicit Progress(int cancelAtQuery) : cancelAt_(cancelAtQuery) {}
  // Queries count from 1, so cancelAt 1 stops at the first question and 0 lets the run finish.
  bool Cancelled() override { return ++queries == cancelAt_; }
  bool Report(const char *text, std::int32_t current, std::int32_t total) override {
    texts.push_back(text);
    reports.push_back({current, total});
    // Reporting does not ask for a stop, so in these tests cancellation comes through Cancelled
    // alone.
    return false;
  }
  int queries = 0;
  std::vector<std::string> texts;
  std::vector<std::pair<int, int>> reports;

 private:
  int cancelAt_;
};

// Faces that scale to nothing are visited and skipped without an image.
void visitableFace(RE_SkinRegion &region, double discriminant, std::int32_t rank) {
  region.face.discriminant = discriminant;
  region.face.rank = rank;
  region.face.prescale = 0.0;
}

TEST(RE_DetectAll, ProcessesFacesAtTheMinimumDiscriminantAndRankLimit) {
  auto p = driverParameters(4);
  // With a limit of 0 only rank 0 is processed, which shows that the limit itself is included.
  p->MaxBestSkinRegions = 0;
  RegionList list = regionList(*p);
  visitableFace(list.get()[1], 0.3, 0);   // at the minimum, rank 0
  visitableFace(list.get()[2], 0.29, 0);  // below it
  visitableFace(list.get()[3], 0.9, 1);   // beyond the best
  visitableFace(list.get()[4], 0.9, 0);
  RE_Select selector(p.get());
  std::unique_ptr<JImage16> picture(JImage16::create("picture", 8, 8, 3, 255));
  Progress progress(0);
  RE_Detect<short> detect(p.get());
  EXPECT_EQ(detect.Detect_All_Redeyes(*picture, list.get(), selector, &progress), 0);
  ASSERT_EQ(progress.reports.size(), 2u);
  EXPECT_EQ(progress.texts[0], "Detecting eyes");
  // Progress counts the faces to be processed, not region numbers: region 4 is reported as 2 of 2.
  EXPECT_EQ(progress.reports[0], std::make_pair(1, 2));
  EXPECT_EQ(progress.reports[1], std::make_pair(2, 2));
}

TEST(RE_DetectAll, CancellationLeavesNoClaimedRedEyesAndNoRanking) {
  // Stopping at the first query leaves no face done, stopping at the second leaves one done. Both
  // must end in the same cleared state.
  for (int cancelAt : {1, 2}) {
    auto p = driverParameters(3);
    RegionList list = regionList(*p);
    visitableFace(list.get()[1], 0.9, 1);
    visitableFace(list.get()[2], 0.9, 2);
    // A stale result of an earlier look.
    setPair(list.get()[3], 100.0, 100.0, 0.9, 0.8);
    RE_Select selector(p.get());
    std::unique_ptr<JImage16> picture(JImage16::create("picture", 8, 8, 3, 255));
    Progress progress(cancelAt);
    RE_Detect<short> detect(p.get());
    // A count left from before has to be reset too, not just the flags in the regions.
    detect.redeyeCount = 5;
    EXPECT_EQ(detect.Detect_All_Redeyes(*picture, list.get(), selector, &progress), 1) << cancelAt;
    // Once told to stop, the detector asks no further.
    EXPECT_EQ(progress.queries, cancelAt);
    EXPECT_EQ(detect.redeyeCount, 0);
    for (int r = 1; r <= 3; ++r) {
      EXPECT_EQ(list.get()[r].isRedeye, 0) << r;
      EXPECT_EQ(list.get()[r].resultRank, 0) << r;
    }
    EXPECT_EQ(list.get()[0].nextRegion, 0);
  }
}

TEST(RE_DetectAll, MissingSkinMapGivesStatusOne) {
  auto p = driverParameters(1);
  RegionList list = regionList(*p);
  RE_SkinRegion &region = list.get()[1];
  region.face.discriminant = 0.9;
  // The face is otherwise fit for processing, so the run gets as far as needing the skin map that
  // this region lacks. The status is the same 1 as for a cancelled run.
  region.face.prescale = 1.0;
  region.face.left = region.face.top = 1;
  region.face.right = region.face.bottom = 8;
  RE_Select selector(p.get());
  std::unique_ptr<JImage16> picture(JImage16::create("picture", 8, 8, 3, 255));
  RE_Detect<short> detect(p.get());
  EXPECT_EQ(detect.Detect_All_Redeyes(*picture, list.get(), selector, nullptr), 1);
}

TEST(RE_DetectInRegion, EightBitRegionTakesTheEightBitRange) {
  // Both the parameters' range and the image's declared 4095 must give way to 255 for an 8-bit
  // region.
  for (std::int16_t maxValue : {4095, 255}) {
    auto p = driverParameters(1);
    p->MaxValue = maxValue;
    // The aimed face width is 24 x 2 = 48, exactly the region's width. This gives a prescale of 1
    // and an eye distance of 48 / 2 = 24.
    p->AimEyeDistance = 24;
    p->FaceWidthEyeDistanceRatio = 2.0;
    p->W_close = p->W_open = 3;
    p->W_peak = 5;
    p->MaxCandidates = 10;
    std::string table = re_fixtures::colorTable();
    ASSERT_EQ(p->REColor.ReadText(table.data(), table.size()), 1);
    RegionList list = regionList(*p);
    std::unique_ptr<JImage8> roi(JImage8::create("roi", 48, 40, 3, 4095));
    roi->fill(120);
    RE_Detect<unsigned char> detect(p.get());
    ASSERT_EQ(detect.Detect_In_Region(*roi, list.get()[1]), 0) << maxValue;
    EXPECT_EQ(roi->minValue, 0);
    EXPECT_EQ(roi->maxValue, 255);
    EXPECT_EQ(roi->levels, 256);
    RE_SkinRegion &region = list.get()[1];
    // The whole region is taken as the face box, so no face search is needed beforehand; the
    // centre is half of each side.
    EXPECT_EQ(region.face.right, 48);
    EXPECT_EQ(region.face.bottom, 40);
    EXPECT_EQ(region.face.centerX, 24);
    EXPECT_EQ(region.face.centerY, 20);
    EXPECT_DOUBLE_EQ(region.face.prescale, 1.0);
    EXPECT_DOUBLE_EQ(region.interEyeDistance, 24.0);
    EXPECT_DOUBLE_EQ(region.face.yhs[2], 0.0);  // grey
  }
}

TEST(RE_DetectInRegion, RegionTooSmallToScaleFails) {
  auto p = driverParameters(1);
  // The aimed face width is 1 x 1 = 1 pixel for a region 40 wide, too little to work on. A single
  // region reports this as -1, while Detect_All_Redeyes just passes over faces that scale to
  // nothing.
  p->AimEyeDistance = 1;
  p->FaceWidthEyeDistanceRatio = 1.0;
  RegionList list = regionList(*p);
  std::unique_ptr<JImage16> roi(JImage16::create("roi", 40, 40, 3, 255));
  roi->fill(10);
  RE_Detect<short> detect(p.get());
  EXPECT_EQ(detect.Detect_In_Region(*roi, list.get()[1]), -1);
}

TEST(RE_Indicator, MeasuresScoresAndText) {
  auto p = driverParameters(1);
  p->indHueAim = 120;
  p->indHueMin = 90;
  p->indHueMax = 150;
  p->indYMin = 10;
  p->indYMax = 50;
  p->indSatMin = 40;
  p->indSatMax = 100;
  p->indSizeMin = 4;
  p->indSizeMax = 40;
  p->indFitMin = 0.5;
  p->indFitMax = 1.0;
  RegionList list = regionList(*p);
  RE_SkinRegion &region = list.get()[1];
  region.face.prescale = 0.5;
  RE_Candidate &l = region.pair.leftDefect, &r = region.pair.rightDefect;
  // Eye positions lose their fraction towards zero: 10.9 becomes 10 and -3.7 becomes -3, not -4.
  l.center[0] = 10.9;
  l.center[1] = -3.7;
  r.center[0] = 50.2;
  r.center[1] = 20.0;
  l.yhs[0] = 20;
  r.yhs[0] = 40;  // Y 30: half way
  l.yhs[1] = 100;
  r.yhs[1] = 110;  // hue 105: half way up to the aim
  l.yhs[2] = 120;
  r.yhs[2] = 100;  // sat 110: above the maximum
  l.size = r.size = M_PI;  // radius 1 each: size 2 / 0.5 = 4, at the minimum
  l.defectFit = 0.75;
  r.defectFit = 0.9;
  // The constructor already computes the scores. Each measure is placed between its limits and
  // held to 0 to 1: Y gives (30 - 10) / 40 = 0.5, hue (105 - 90) / 30 = 0.5, and saturation 110 is
  // held at 1.
  RE_Indicator indicator(region, *p);
  EXPECT_EQ(indicator.leftEye[0], 10);
  EXPECT_EQ(indicator.leftEye[1], -3);
  EXPECT_DOUBLE_EQ(indicator.y, 30.0);
  EXPECT_DOUBLE_EQ(indicator.sY, 0.5);
  EXPECT_DOUBLE_EQ(indicator.sHue, 0.5);
  EXPECT_DOUBLE_EQ(indicator.sSat, 1.0);
  EXPECT_NEAR(indicator.size, 4.0, 1e-12);
  EXPECT_NEAR(indicator.sSize, 0.0, 1e-12);
  // The poorer of the two fits counts, not their mean, giving (0.75 - 0.5) / 0.5 = 0.5 as its
  // score.
  EXPECT_DOUBLE_EQ(indicator.fit, 0.75);
  EXPECT_DOUBLE_EQ(indicator.sFit, 0.5);
  // The score is a product, so the size score of 0 pulls it to 0 whatever the other measures say.
  EXPECT_NEAR(indicator.score, 0.0, 1e-12);
  // The indicator has its own limits, and changing them takes effect once Compute is called. Size
  // 4 in 2 to 6 now scores 0.5, and the product becomes 0.0625.
  indicator.sizeMin = 2.0;
  indicator.sizeMax = 6.0;
  indicator.Compute();
  EXPECT_DOUBLE_EQ(indicator.score, 0.5 * 0.5 * 1.0 * 0.5 * 0.5);
  std::ostringstream text;
  text << indicator;
  EXPECT_EQ(text.str().substr(0, 52), "Left eye= 10, -3, Right eye= 50, 20, score= 0.0625, ");
  EXPECT_NE(text.str().find(", Fit= 0.75, sFit= 0.5"), std::string::npos);
  // The text ends with the last digit of sFit, with no separator or line break after it.
  EXPECT_EQ(text.str().back(), '5');
}

}  // namespace
