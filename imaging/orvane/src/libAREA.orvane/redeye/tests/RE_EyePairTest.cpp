/*
 * Checks how candidates are joined into eye pairs: first the measures of a single RE_EyePair, then
 * the order, limits and outcome of a whole search by RE_Eye::Detect. The single-pair tests call
 * Measure and read the public fields. The search tests go through Search, which runs Detect in its
 * constructor and keeps the region, the log and the result. Visited pairs and stop reasons are
 * read from the log text, so changing the wording of those messages breaks these tests.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "RE_DetectFixtures.h"
#include "RE_Eye.h"
#include "RE_EyePair.h"

namespace {

using namespace re_detect_fixtures;

// Every call builds a fresh set, so a test can change single fields without touching another test.
// With AimEyeDistance 20, centres 20 pixels apart have a separation of 1.0.
std::unique_ptr<RE_Parameters> pairParameters() {
  auto set = parameters();
  set->AimEyeDistance = 20.0;
  set->nSeparation[0] = 1.0;
  set->nSeparation[1] = 0.5;
  set->nSeparation[2] = 1.5;
  set->SizeToPupil = 0.1;
  set->MaxTilt = 20.0;
  set->OrientationUnknown = 1;
  set->MaxBestCandidates = 10;
  set->MaxPairs = 100;
  set->NumPairsVer = 5;
  set->MinEyeDistance = 0.0;
  set->Training = 1;
  return set;
}

// A candidate's place in the list is its rank, and the indices in the log refer to it. All get
// size 9, so they differ only in position.
std::vector<RE_Candidate> candidatesAt(const RE_Parameters *set, const std::vector<std::pair<double, double>> &at) {
  std::vector<RE_Candidate> list;
  for (const auto &p : at) {
    RE_Candidate c(set);
    c.center[0] = p.first;
    c.center[1] = p.second;
    c.size = 9;
    list.push_back(c);
  }
  return list;
}

// The (b, l) of every "Processing pair" line of the log, in order.
std::vector<std::pair<int, int>> processedPairs(const std::string &log) {
  std::vector<std::pair<int, int>> pairs;
  // The running pair number is matched but not captured; " +" allows for numbers padded with
  // blanks.
  const std::regex line(R"(\*Processing pair +\d+, Candidates +(\d+) and +(\d+))");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    pairs.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
  return pairs;
}

// One eye-pair search over the candidates on a blank luminance image.
struct Search {
  RE_EyeRegion region;
  std::ostringstream log;
  double result = 0.0;

  // The region only borrows the candidates, so the caller's vector must outlive any use of
  // region.candidates. The count is passed separately, which lets a test offer fewer candidates
  // than the list holds.
  Search(const RE_Parameters *set, const std::vector<RE_Candidate> &candidates, std::int32_t count,
         bool logged = true) {
    region.candidates = candidates.data();
    region.candidateCount = count;
    // Starts at a value no test expects, so a search that fails to set noPairs is noticed.
    region.noPairs = 7;
    RE_Eye eye(set);
    auto image = mask8(60, 40);
    // Without logging Detect gets a null stream, and pairs() then finds nothing.
    result = eye.Detect(*image, region, logged ? &log : nullptr);
  }
  std::vector<std::pair<int, int>> pairs() const { return processedPairs(log.str()); }
};

// Orientations 1 to 4 stand for a second centre lying to the right, below, to the left and above.
// The tilt is taken relative to that direction, so it is 0 for all four. The 45 degree diagonal
// belongs to none and gives 0.
TEST(RE_EyePairTest, OrientationFollowsTheCentresBothWaysRound) {
  auto set = pairParameters();
  struct Case {
    double lx, ly, rx, ry;
    std::int16_t orientation;
    double selectionTilt;
  };
  for (const Case k : {Case{10, 20, 30, 20, 1, 0.0}, Case{30, 20, 10, 20, 3, 0.0}, Case{10, 10, 10, 30, 2, 0.0},
                       Case{10, 30, 10, 10, 4, 0.0}, Case{10, 10, 30, 30, 0, -45.0}}) {
    const auto c = candidatesAt(set.get(), {{k.lx, k.ly}, {k.rx, k.ry}});
    RE_EyePair pair(set.get());
    pair.Measure(c[0], c[1]);
    EXPECT_EQ(pair.Find_Orientation(), k.orientation) << k.lx << "," << k.ly;
    EXPECT_NEAR(pair.Selection_Tilt(), k.selectionTilt, 1e-9) << k.lx << "," << k.ly;
    EXPECT_DOUBLE_EQ(pair.distance, std::hypot(k.rx - k.lx, k.ry - k.ly));
    EXPECT_DOUBLE_EQ(pair.separation, pair.distance / 20.0);
  }
}

// Low values mean alike. The relative differences divide by sums that can be 0, and 0 / 0 must
// come out as 0, not NaN.
TEST(RE_EyePairTest, AlikeCandidatesAreFullyConsistentEvenWithoutColour) {
  auto set = pairParameters();
  auto c = candidatesAt(set.get(), {{10, 20}, {30, 20}});
  RE_EyePair pair(set.get());
  pair.Measure(c[0], c[1]);  // grey and spread-free: every sum is 0
  EXPECT_EQ(pair.conSize, 0.0);
  EXPECT_EQ(pair.conColor, 0.0);
  EXPECT_EQ(pair.conSigma, 0.0);
  c[1].size = 27;
  c[1].yhs[1] = 120;
  c[0].yhs[1] = 60;
  pair.Measure(c[0], c[1]);
  // Sizes 9 and 27 differ by 18, which is also their mean, hence 1.0. The colours differ by 60
  // over a sum of 180.
  EXPECT_DOUBLE_EQ(pair.conSize, 1.0);
  EXPECT_DOUBLE_EQ(pair.conColor, 60.0 / 180.0);
  // Size 9 enters as its root 3, so the value is 3 / 20 / 0.1 = 1.5.
  EXPECT_DOUBLE_EQ(pair.lSizeToPupil, 3.0 / 20.0 / 0.1);
}

// Each pair is tried in both orders before the next one, with the better rank leading. The closest
// centres are 290 pixels apart, a separation of 14.5.
TEST(RE_EyePairTest, CandidatesArePairedByRankBothWaysRound) {
  auto set = pairParameters();
  // Far apart: every pair is looked at and stops at its separation.
  const auto c = candidatesAt(set.get(), {{10, 10}, {300, 10}, {10, 300}});
  const Search all(set.get(), c, 3);
  EXPECT_EQ(all.result, 0.0);
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 0}, {0, 2}, {2, 0}, {1, 2}, {2, 1}};
  EXPECT_EQ(all.pairs(), expected);
  // Pairs dropped for their separation are logged but not counted, and index -1 says that none was
  // chosen.
  EXPECT_EQ(all.region.noPairs, 0);
  EXPECT_EQ(all.region.candidatePairIndex, -1);

  // MaxBestCandidates keeps the worse-ranked ones out.
  set->MaxBestCandidates = 2;
  EXPECT_EQ(Search(set.get(), c, 3).pairs(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
}

TEST(RE_EyePairTest, FewerThanTwoCandidatesGiveNoPair) {
  auto set = pairParameters();
  const auto c = candidatesAt(set.get(), {{10, 10}});
  // Both counts must reset noPairs to 0 and log no pair at all.
  for (std::int32_t count : {0, 1}) {
    const Search search(set.get(), c, count);
    EXPECT_EQ(search.result, 0.0);
    EXPECT_EQ(search.region.noPairs, 0);
    EXPECT_TRUE(search.pairs().empty());
  }
}

// The pair is counted before the limit is tested, so noPairs reaches 1 even with a limit of 0.
// That ends the whole search: one pair is logged out of six possible orders.
TEST(RE_EyePairTest, MaxPairsZeroStopsAtTheFirstOrientedPair) {
  auto set = pairParameters();
  set->MaxPairs = 0;
  const auto c = candidatesAt(set.get(), {{10, 20}, {30, 20}, {50, 20}});
  const Search search(set.get(), c, 3);
  EXPECT_EQ(search.result, 0.0);
  EXPECT_EQ(search.region.noPairs, 1);
  EXPECT_EQ(search.pairs().size(), 1u);
  EXPECT_NE(search.log.str().find("Stop: pREP->MaxPairs exceeded."), std::string::npos);
}

TEST(RE_EyePairTest, LandscapeOnlyRejectsTheReversedPair) {
  auto set = pairParameters();
  set->OrientationUnknown = 0;
  // Ends the search at the accepted pair, before any template is needed.
  set->MaxPairs = 0;
  const auto c = candidatesAt(set.get(), {{30, 20}, {10, 20}});  // (0, 1) reversed, (1, 0) landscape
  const Search search(set.get(), c, 2);
  EXPECT_EQ(search.pairs().size(), 2u);
  EXPECT_NE(search.log.str().find("Stop: Not landscape."), std::string::npos);
  // The reversed pair is rejected before counting, so only (1, 0) adds to noPairs.
  EXPECT_EQ(search.region.noPairs, 1);
}

// A result of -1 tells a failed search from one that found no pair, which gives 0. The pair has
// already been counted when the templates turn out to be missing.
TEST(RE_EyePairTest, MissingTemplatesEndTheSearchWithMinusOne) {
  auto set = pairParameters();
  set->MakeTemplates = 0;  // stored set expected, none prepared
  const auto c = candidatesAt(set.get(), {{10, 20}, {30, 20}});
  const Search stored(set.get(), c, 2, false);
  EXPECT_EQ(stored.result, -1.0);
  EXPECT_EQ(stored.region.noPairs, 1);
  EXPECT_EQ(stored.region.candidatePairIndex, -1);
  set->MakeTemplates = -1;  // made on demand, without a template image
  EXPECT_EQ(Search(set.get(), c, 2, false).result, -1.0);
}

TEST(RE_EyePairTest, CopyIsDeepAndTheTextFormNamesEveryMeasure) {
  auto set = pairParameters();
  const auto c = candidatesAt(set.get(), {{10, 20}, {30, 20}});
  RE_EyePair pair(set.get());
  pair.Measure(c[0], c[1]);
  // Changing the copy must not reach the original, neither in the features nor in the zone values
  // inside its left candidate.
  pair.features[21] = 4.0;
  RE_EyePair copy(pair);
  copy.features[21] = 5.0;
  copy.leftDefect.zcorr[1] = 0.5;
  EXPECT_EQ(pair.features[21], 4.0);
  EXPECT_EQ(pair.leftDefect.zcorr[1], 0.0);
  EXPECT_EQ(copy.distance, pair.distance);
  // Built without parameters, a pair still starts with recognisable unset values.
  RE_EyePair fresh;
  EXPECT_EQ(fresh.pairNumber, -1);
  EXPECT_EQ(fresh.faceVerifier, -10000.0);
  std::ostringstream text;
  text << pair;
  // Only the labels are checked, not their values. The blanks in " Score " keep "CombinedScore"
  // from satisfying it.
  for (const char *label : {"Left_Defect", "Right_Defect", " Pair ", " Orientation ", "Distance", "Separation",
                            " Tilt ", "ConSize", "ConColor", "ConSigma", "LSizeToPupil", "RSizeToPupil",
                            "FaceVerifier", "sSeparation", "sFaceVerifier", " Score ", "CombinedScore", "Discriminant"})
    EXPECT_NE(text.str().find(label), std::string::npos) << label;
}

}  // namespace
