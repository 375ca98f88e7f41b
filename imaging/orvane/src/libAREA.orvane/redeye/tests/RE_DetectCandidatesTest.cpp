/*
 * Tests how the candidate scan turns a peak image into a list of red-eye candidates. The scan
 * walks the peaks, moves each to a seed, grows a defect from it and hands the accepted list to a
 * face object, which here simply records it. Results are checked in three places: the list the
 * face received, the returned mask image and the text log, whose phrases show how far a peak got.
 * Both forms of the scan are covered, the automatic one and the manual one.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "RE_Candidate.h"
#include "RE_Detect.h"
#include "RE_DetectFixtures.h"

namespace {

using namespace re_detect_fixtures;

// The face of the searched region as the scan sees it: grey, map 1; it
// keeps what it is handed.
class TestFace : public RE_CandidateFace {
 public:
  const double *Face_Yhs() const override { return yhs; }
  std::int32_t Face_Map() const override { return 1; }
  const char *Region_Name() const override { return "map_1_label_1"; }
  void Set_Candidate_Count(std::int16_t count) override { candidateCount = count; }
  std::int32_t Set_Candidates(RE_Candidate *list, std::int16_t count, std::ostream *) override {
    ++calls;
    // Copies the entries, so tests can look at them after the scan has returned.
    taken.assign(list, list + count);
    return answer;
  }
  double yhs[3] = {47.0, 0.0, 0.0};
  // Starts at -1 so that a reported count of 0 can be told from no report.
  std::int16_t candidateCount = -1;
  std::vector<RE_Candidate> taken;
  // Status handed back to the scan; a test sets it negative to play a face that refuses the list.
  std::int32_t answer = 0;
  int calls = 0;
};

// A grey 40 x 40 picture with red 3 x 3 discs, a more saturated centre in
// each, and a peak image with a peak at each disc centre.
struct Picture {
  std::unique_ptr<RE_Parameters> set = parameters(true);
  std::unique_ptr<JImage16> image = rgbImage(40, 40, 120, 120, 120);
  std::unique_ptr<JImage16> peaks{JImage16::create("peaks", 40, 40, 1, 255)};
  std::unique_ptr<JImage8> skin = mask8(40, 40);
  std::unique_ptr<JImage8> ellipse = mask8(40, 40);
  TestFace face;
  std::ostringstream log;

  Picture() {
    peaks->fill(0);
    ellipse->fill(255);
    RE_Parameters &p = *set;
    p.Training = 1;
    p.MinDefectDiscriminant1 = 0.5;
    // Peak limits are fractions of the full range: 0.5 of 255 is 127.5, so the usual peak of 200
    // passes.
    p.nPeak[0] = 0.5;
    p.nPeak[1] = 1.0;
    p.nSat[0] = 0.0;
    p.nSat[1] = 100.0;
    p.nSize[0] = 9.0;
    p.nSize[1] = 0.0;
    p.nSize[2] = 50.0;
    p.nAspectRatio[0] = 0.0;
    p.nAspectRatio[1] = 10.0;
    p.nFit[0] = -1.0;
    p.nFit[1] = 1.0;
    p.Y_delta = p.H_delta = p.S_delta = 10.0;
    p.GrowRatio = 1.0;
    p.GlintRadius = 1;
    p.MaxCandidates = 10;
    p.Write_RE_Data = 1;
    p.Verbose = 1;
    p.UseAltSegmentation = 0;
  }
  // A peak of 0 paints a red disc that the scan does not start from by itself.
  void disc(int x, int y, std::int16_t peak = 200) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) setPixel(*image, x + dx, y + dy, 200, 30, 30);
    setPixel(*image, x, y, 220, 10, 10);
    peaks->at(x, y) = peak;
  }
  std::unique_ptr<JImage8> scan() {
    RE_Detect<unsigned char> detect(set.get());
    // The caller owns the returned image, which is null when the scan fails.
    return std::unique_ptr<JImage8>(
        detect.Redeye_Candidates(*image, *skin, *ellipse, *peaks, face, 2, 0, 1, 1, &log));
  }
  std::unique_ptr<JImage8> scanManual() {
    RE_Detect<short> detect(set.get());
    return std::unique_ptr<JImage8>(detect.Redeye_Candidates(*image, *skin, *ellipse, *peaks, face, &log));
  }
  int count(const std::string &text) const {
    const std::string s = log.str();
    int n = 0;
    // Resumes one character after each hit, so repeated phrases in the log are counted one by one.
    for (auto at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) ++n;
    return n;
  }
};

TEST(RE_DetectCandidatesTest, EachRedDiscBecomesOneCandidateSeededAtItsMostSaturatedPixel) {
  Picture p;
  p.disc(10, 10);
  p.disc(25, 20);
  auto result = p.scan();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(p.face.calls, 1);
  ASSERT_EQ(p.face.candidateCount, 2);
  ASSERT_EQ(p.face.taken.size(), 2u);
  const RE_Candidate &c = p.face.taken[0];
  EXPECT_EQ(c.seed[0], 10);
  EXPECT_EQ(c.seed[1], 10);
  EXPECT_EQ(c.peakPosition[0], 10);
  // Peaks are stored relative to the image's range, and the size is the 9 pixels of the 3 x 3
  // disc.
  EXPECT_DOUBLE_EQ(c.peak, 200.0 / 255.0);
  EXPECT_EQ(c.size, 9.0);
  EXPECT_DOUBLE_EQ(c.center[0], 10.0);
  EXPECT_GT(c.score1, 0.0);
  EXPECT_EQ(result->at(10, 10), 255);
  EXPECT_EQ(result->at(25, 20), 255);
  EXPECT_EQ(result->at(11, 10), 0);  // the grown region is merged only with Debug
  EXPECT_EQ(result->maxValue, 256);
}

TEST(RE_DetectCandidatesTest, ScanStopsAsSoonAsTheListIsFull) {
  Picture p;
  p.set->MaxCandidates = 2;
  p.disc(10, 10);
  p.disc(25, 10);
  // Rows are scanned from the top, so this disc comes last, after the list has filled up.
  p.disc(10, 30);
  auto result = p.scan();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(p.face.candidateCount, 2);
  EXPECT_EQ(p.count("*Peak at"), 2);  // the third disc is never looked at
  EXPECT_EQ(result->at(10, 30), 0);
}

TEST(RE_DetectCandidatesTest, LimitBelowOneAcceptsNothing) {
  Picture p;
  p.set->MaxCandidates = 0;
  p.disc(10, 10);
  auto result = p.scan();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(p.face.candidateCount, 0);
  EXPECT_TRUE(p.face.taken.empty());
}

TEST(RE_DetectCandidatesTest, PeakLeadingToAnAcceptedSeedIsRedundant) {
  Picture p;
  p.disc(10, 10);
  // With a glint radius of 1 the search from (11, 10) reaches the more saturated centre (10, 10),
  // which is already a seed. The peak is dropped before it is selected.
  p.peaks->at(11, 10) = 200;  // its glint search finds the same centre
  auto result = p.scan();
  EXPECT_EQ(p.face.candidateCount, 1);
  EXPECT_EQ(p.count(", redundant"), 1);
  EXPECT_EQ(p.count("*Peak was selected"), 1);
}

TEST(RE_DetectCandidatesTest, TwoPeaksGrowingTheSameDefectGiveOneCandidate) {
  Picture p;
  // Without a glint search each peak stays its own seed, so both are selected. The second can be
  // recognised as the same defect only once it has been grown.
  p.set->GlintRadius = 0;
  p.disc(10, 10);
  p.peaks->at(10, 10) = 0;
  p.peaks->at(9, 10) = 200;
  p.peaks->at(11, 10) = 200;
  auto result = p.scan();
  EXPECT_EQ(p.count("*Peak was selected"), 2);
  EXPECT_EQ(p.face.candidateCount, 1);
}

TEST(RE_DetectCandidatesTest, GreyPeakIsGrownFromARedNeighbour) {
  Picture p;
  p.disc(10, 10, 0);
  // The disc ends at column 11. The glint search reaches that column but not the centre at 10, so
  // the seed lands on the edge while the peak position stays at 12.
  p.peaks->at(12, 10) = 200;  // grey, next to the disc's edge
  auto result = p.scan();
  ASSERT_EQ(p.face.candidateCount, 1);
  EXPECT_EQ(p.face.taken[0].peakPosition[0], 12);
  EXPECT_EQ(p.face.taken[0].seed[0], 11);
}

TEST(RE_DetectCandidatesTest, MasksAndMarginDecideWhereTheScanLooks) {
  struct Case {
    const char *what;
    int x, y;
    bool skin, outsideEllipse, altSegmentation;
    int expected;
  };
  // The alternative segmentation with search strategy 0 waives the skin
  // test.
  for (const Case k : {Case{"inside", 10, 10, false, false, false, 1}, Case{"skin", 10, 10, true, false, false, 0},
                       Case{"skin waived", 10, 10, true, false, true, 1},
                       Case{"ellipse", 10, 10, false, true, false, 0}, Case{"margin", 2, 10, false, false, false, 0},
                       Case{"last column", 38, 10, false, false, false, 1},
                       Case{"margin right", 39, 10, false, false, false, 0}}) {
    Picture p;
    p.set->UseAltSegmentation = k.altSegmentation ? 1 : 0;
    p.set->SearchStrategy = 0;
    // The discs at columns 2 and 39 still fit in the 40-wide picture, so it is the margin that
    // rejects them and not a cut-off disc.
    p.disc(k.x, k.y);
    // The masks work in opposite senses: a set skin pixel excludes a peak, a cleared ellipse pixel
    // does. Changing just the peak's own pixel is enough.
    if (k.skin) p.skin->at(k.x, k.y) = 255;
    if (k.outsideEllipse) p.ellipse->at(k.x, k.y) = 0;
    auto result = p.scan();
    EXPECT_EQ(p.face.candidateCount, k.expected) << k.what;
  }
}

TEST(RE_DetectCandidatesTest, ManualPeaksLieStrictlyInsideTheRamp) {
  struct Case {
    std::int16_t sample;
    int expected;
  };
  // nPeak 0.5 .. 0.8 of 255: 127.5 .. 204.
  for (const Case k : {Case{127, 0}, Case{128, 1}, Case{204, 1}, Case{205, 0}}) {
    Picture p;
    p.set->nPeak[1] = 0.8;
    p.set->nPeak[0] = 0.5;
    p.disc(10, 10, k.sample);
    auto result = p.scanManual();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(p.face.candidateCount, k.expected) << k.sample;
    // The manual form merges the grown region as 128, where the automatic form leaves 0 without
    // Debug.
    if (k.expected == 1) EXPECT_EQ(result->at(11, 11), 128) << "grown region merged";
  }
  // The lower limit itself is excluded: a peak of 200 against a limit of 200 / 255 yields no
  // candidate.
  Picture exact;
  exact.set->nPeak[0] = 200.0 / 255.0;
  exact.disc(10, 10, 200);
  exact.scanManual();
  EXPECT_EQ(exact.face.candidateCount, 0);
}

TEST(RE_DetectCandidatesTest, FaceRefusingTheListFailsOnlyTheAutomaticForm) {
  Picture p;
  // The automatic form passes the refusal on as a null image; the manual form still returns its
  // result.
  p.face.answer = -1;
  p.disc(10, 10);
  EXPECT_EQ(p.scan(), nullptr);
  EXPECT_NE(p.scanManual(), nullptr);
}

TEST(RE_DetectCandidatesTest, GrowBoxIsClearedClippedToTheMask) {
  auto set = parameters();
  RE_Detect<short> detect(set.get());
  auto mask = mask8(6, 5);
  mask->fill(7);
  // The box holds first and last column, then first and last row. Columns -1 to 2 and rows 4 to 9
  // are cut to 1 to 2 and 4 to 5 on the 6 x 5 mask, so four pixels are cleared.
  detect.growBox[0] = -1;
  detect.growBox[1] = 2;
  detect.growBox[2] = 4;
  detect.growBox[3] = 9;
  detect.Clear_Grow_Box(*mask);
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 6; ++x) EXPECT_EQ(mask->at(x, y), x <= 2 && y >= 4 ? 0 : 7) << x << "," << y;
}

}  // namespace
