#include <gtest/gtest.h>

#include <cmath>

#include "RE_Correct.h"
#include "RE_CorrectFixtures.h"
#include "RE_Parameters.h"

namespace {

using namespace re_correct_fixtures;

// A 40 x 40 grey picture (refused by the colour table) with a red disc of
// radius 5 at (20, 20) whose 3 x 3 centre is a darker red. The window is
// 20 wide from (10, 10), so the disc centre is window pixel (11, 11).
struct RedDisc {
  static constexpr int kDiscPixels = 81;
  std::unique_ptr<JImage16> picture = re_detect_fixtures::rgbImage(40, 40, 128, 128, 128);
  std::unique_ptr<RE_Parameters> set = correctionParameters();
  RE_Candidate candidate;
  RE_SkinRegion region = skinRegion();
  RE_Correct<std::int16_t> corrector;
  RE_YHS outer = yhsOf(200, 40, 40);

  RedDisc() {
    for (int y = 15; y <= 25; ++y)
      for (int x = 15; x <= 25; ++x) {
        const int dx = x - 20, dy = y - 20;
        if (dx * dx + dy * dy > 25) continue;
        if (std::abs(dx) <= 1 && std::abs(dy) <= 1)
          re_detect_fixtures::setPixel(*picture, x, y, 150, 30, 30);
        else
          re_detect_fixtures::setPixel(*picture, x, y, 200, 40, 40);
      }
    candidate.detectionImageSize[0] = candidate.detectionImageSize[1] = 40;
    candidate.seed[0] = candidate.seed[1] = 20;
    candidate.peakPosition[0] = 23;
    candidate.peakPosition[1] = 20;
    candidate.eye[0] = candidate.eye[1] = 20;
    candidate.size = kDiscPixels;
    candidate.number = 3;
    region.interEyeDistance = 20;
    // The skin colour lies near the outer red, so a distance from it counts
    // for much.
    region.face.yhs[0] = outer.Y + 5;
    region.face.yhs[1] = outer.H;
    region.face.yhs[2] = outer.S;
    set->Corr_underGrow = 1;
  }

  // Candidate colour: the outer red shifted in lightness, matched within
  // the given spread.
  void colour(double lighter, double spread) {
    candidate.yhs[0] = outer.Y + lighter;
    candidate.yhs[1] = outer.H;
    candidate.yhs[2] = outer.S;
    candidate.sigmaYhs[0] = spread;
    candidate.sigmaYhs[1] = candidate.sigmaYhs[2] = 10;
  }

  std::int16_t grow() {
    corrector.Set_Defect(picture.get(), &candidate, &region, set.get());
    EXPECT_EQ(corrector.Locate_Defect(), 0);
    return corrector.Grow_Defect();
  }
};

TEST(RE_CorrectGrowTest, MethodFollowsTheSizeCheckAndTheRetries) {
  struct Case {
    const char *name;
    bool underGrow;
    double detectedSize, lighter, spread;
    int method, defect;
    double prescale = 1.0;
    int growError = 0;
  } cases[] = {
      // The first growth stops at the dark centre.
      {"check off", false, RedDisc::kDiscPixels, 0, 30, 0, 9},
      {"first growth large enough", true, 12, 0, 30, 0, 9},
      // The candidate's own colour reaches over the whole disc.
      {"colour retry", true, RedDisc::kDiscPixels, 0, 30, 1, RedDisc::kDiscPixels},
      // A colour far from the disc fails, a seed in the outer red succeeds.
      {"position retry", true, RedDisc::kDiscPixels, 20, 30, 2, RedDisc::kDiscPixels},
      {"all retries fail", true, 10000, 20, 30, 3, 9},
      // The detected size is brought to the face's scale: a face twice the
      // aim size expects a quarter of it, which the first growth reaches
      // (at prescale 1 all retries would fail).
      {"scaled by the face's prescale", true, 36, 0, 30, 0, 9, 2.0},
      // A face never measured expects no size the defect can reach; the
      // error margin must not wrap the limits around.
      {"face not measured", true, RedDisc::kDiscPixels, 0, 30, 3, 9, 0.0, 2},
  };
  for (const Case &c : cases) {
    RedDisc d;
    d.set->Corr_underGrow = c.underGrow ? 1 : 0;
    d.candidate.size = c.detectedSize;
    d.region.face.prescale = c.prescale;
    d.set->Corr_growError = c.growError;
    d.colour(c.lighter, c.spread);
    ASSERT_EQ(d.grow(), 0) << c.name;
    EXPECT_EQ(d.candidate.whichGrowMethod, c.method) << c.name;
    EXPECT_EQ(d.candidate.noRedeyePixels, c.defect) << c.name;
    EXPECT_EQ(d.candidate.maxRedeyePixels, RedDisc::kDiscPixels) << c.name;
    // The list starts at the chosen seed and holds the whole region.
    EXPECT_NE(d.candidate.pixelList.At(1, RedDisc::kDiscPixels), 0) << c.name;
  }
}

TEST(RE_CorrectGrowTest, PositionRetryStartsFromTheBestMatchingPixel) {
  RedDisc d;
  d.colour(20, 30);
  ASSERT_EQ(d.grow(), 0);
  ASSERT_EQ(d.candidate.whichGrowMethod, 2);
  // Window (14, 11): the only searched pixel with nine matching neighbours.
  EXPECT_EQ(d.candidate.pixelList.At(1, 1), 14);
  EXPECT_EQ(d.candidate.pixelList.At(2, 1), 11);
}

TEST(RE_CorrectGrowTest, EmptySimilarityMapKeepsTheSeed) {
  RedDisc d;
  d.colour(20, 0.5);  // nothing lies within the spread
  ASSERT_EQ(d.grow(), 0);
  EXPECT_EQ(d.candidate.pixelList.At(1, 1), 11);
  EXPECT_EQ(d.candidate.pixelList.At(2, 1), 11);
}

TEST(RE_CorrectGrowTest, SeedOutsideTheWindowLeavesTheCandidateUnchanged) {
  for (int seed : {-3, 39}) {
    RedDisc d;
    d.colour(0, 30);
    d.corrector.Set_Defect(d.picture.get(), &d.candidate, &d.region, d.set.get());
    ASSERT_EQ(d.corrector.Locate_Defect(), 0);
    d.candidate.seed[0] = static_cast<std::int16_t>(seed);
    d.candidate.whichGrowMethod = 7;
    EXPECT_EQ(d.corrector.Grow_Defect(), -1) << seed;
    EXPECT_EQ(d.candidate.whichGrowMethod, 7) << seed;
  }
}

TEST(RE_CorrectGrowTest, GrowerThatCannotBeSetUpStopsTheGrowing) {
  RedDisc d;
  d.colour(0, 30);
  d.region.interEyeDistance = 20;
  d.set->nSizeToPupil[2] = 1e6;  // a capacity no allocation can give
  d.candidate.whichGrowMethod = 7;
  EXPECT_EQ(d.grow(), -1);
  EXPECT_EQ(d.candidate.whichGrowMethod, 7);
}

}  // namespace
