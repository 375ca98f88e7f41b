/*
 * Checks how the fitted iris and pupil circles of a pair of eyes confine the defect mask of a
 * corrector. The pair's currentEye picks the circles and the trim class; Locate_Defect moves those
 * circles into the window, and the mask made after Grow_Defect is cut to them. The circles
 * therefore have to be in place before Locate_Defect runs. Two tests use a plain red disk, and the
 * last goes from Detect_Iris_Pair to pasting on a portrait with two eyes. Circles start out
 * 0-based in the picture, while seeds, pixels and window positions are 1-based.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "IrisPairFit.h"
#include "IrisTestPictures.h"
#include "RE_Correct.h"
#include "RE_CorrectFixtures.h"
#include "RE_Parameters.h"

namespace {

using namespace re_correct_fixtures;

// One defect over a picture, bound to a corrector; the picture's red is
// wherever the test paints it.
struct Defect {
  // bind() hands the corrector the addresses of these members, so a bound Defect must stay where
  // it is; redDisk() returns it by pointer for that reason. The corrector is declared last and so
  // is destroyed before what it points to.
  std::unique_ptr<JImage8> picture;
  std::unique_ptr<RE_Parameters> set = correctionParameters();
  RE_Candidate candidate;
  RE_SkinRegion region = skinRegion();
  RE_Correct<std::uint8_t> corrector;

  // Skin everywhere; the candidate's seed at the 1-based (seedX, seedY).
  Defect(int width, int height, int seedX, int seedY, double eyeDistance, const RE_YHS &red) {
    picture.reset(JImage8::create("", width, height, 3, 255));
    for (int y = 1; y <= height; ++y)
      for (int x = 1; x <= width; ++x) put(x, y, 200, 150, 130);
    // With the detection size equal to the picture size, the seed is a picture position as it
    // stands.
    candidate.detectionImageSize[0] = static_cast<std::int16_t>(width);
    candidate.detectionImageSize[1] = static_cast<std::int16_t>(height);
    candidate.seed[0] = static_cast<std::int16_t>(seedX);
    candidate.seed[1] = static_cast<std::int16_t>(seedY);
    region.interEyeDistance = eyeDistance;
    setColours(candidate, region, red, yhsOf(200, 150, 130));
  }
  void put(int x, int y, int r, int g, int b) {
    picture->at(x, y, 1) = static_cast<std::uint8_t>(r);
    picture->at(x, y, 2) = static_cast<std::uint8_t>(g);
    picture->at(x, y, 3) = static_cast<std::uint8_t>(b);
  }
  void bind() { corrector.Set_Defect(picture.get(), &candidate, &region, set.get()); }
};

// A red disk of radius 6 around the 1-based (20, 20) of a 40 x 40 picture;
// the window (side 20) starts at (10, 10), so the disk's centre is the
// window's (11, 11) and the 0-based picture position (19, 19).
std::unique_ptr<Defect> redDisk() {
  auto d = std::make_unique<Defect>(40, 40, 20, 20, 20.0, yhsOf(190, 40, 40));
  for (int y = 1; y <= 40; ++y)
    for (int x = 1; x <= 40; ++x)
      if ((x - 20) * (x - 20) + (y - 20) * (y - 20) <= 36) d->put(x, y, 190, 40, 40);
  // Without cushion and lower limit the pupil circle keeps its given radius, so a test can expect
  // an exact reach.
  d->set->Iris_pupilCushion = 0.0;
  d->set->Iris_lowerLimitRadius = 0.0;
  d->bind();
  return d;
}

// The farthest defect-mask pixel from the window position (11, 11).
double maskReach(const JImage8 &mask) {
  // An empty mask gives 0. That would pass an upper bound, so callers need a lower bound as well.
  double reach = 0.0;
  for (int y = 1; y <= mask.height; ++y)
    for (int x = 1; x <= mask.width; ++x)
      if (mask.at(x, y) == 255) reach = std::fmax(reach, std::hypot(x - 11.0, y - 11.0));
  return reach;
}

// The circles have radii 3 and 4 inside a red disk of radius 6, so the reach of the mask alone
// tells which limit was applied: 3 for the pupil, 4 for the iris, more than 5.5 for none.
TEST(RE_CorrectIrisTest, TrimClassOfTheCurrentEyeLimitsTheDefectMask) {
  struct Case {
    const char *name;
    std::int16_t irisMode;
    std::uint32_t currentEye;
    std::int32_t trim1, trim2;
    double limit;  // 0: no limit, the whole red disk
  } cases[] = {
      {"iris mode off", 0, 0, IrisPair::kLimitToPupil, 0, 0},
      {"no limit", 1, 0, IrisPair::kNoLimit, 0, 0},
      {"skipped eye sets no limit", 1, 0, IrisPair::kSkipEye, 0, 0},
      {"pupil", 1, 0, IrisPair::kLimitToPupil, 0, 3},
      {"iris", 1, 0, IrisPair::kLimitToIris, 0, 4},
      {"second eye unlimited", 1, 1, IrisPair::kLimitToPupil, IrisPair::kNoLimit, 0},
      {"second eye's iris", 1, 1, IrisPair::kNoLimit, IrisPair::kLimitToIris, 4},
  };
  for (const Case &c : cases) {
    auto d = redDisk();
    d->set->Iris_mode = c.irisMode;
    IrisPair &pair = d->corrector.irisPair;
    // Both eyes get the same circles, so a difference between the cases can come only from the
    // mode, the trim classes and currentEye.
    for (IrisStats *eye : {&pair.eye1, &pair.eye2}) {
      eye->iris = Circle::From_Center(19, 19, 4);
      eye->pupil = Circle::From_Center(19, 19, 3);
    }
    pair.trimClass1 = c.trim1;
    pair.trimClass2 = c.trim2;
    pair.currentEye = c.currentEye;
    ASSERT_EQ(d->corrector.Locate_Defect(), 0) << c.name;
    ASSERT_EQ(d->corrector.Grow_Defect(), 0) << c.name;
    ASSERT_EQ(d->corrector.Make_Defect_Mask(), 0) << c.name;
    const double reach = maskReach(*d->corrector.defectMask);
    if (c.limit > 0) {
      // The two bounds together demand equality. With the pupil limit, window pixel (14, 11) lies
      // exactly 3 from the centre and has to stay in the mask.
      EXPECT_LE(reach, c.limit + 1e-9) << c.name;
      EXPECT_GE(reach, c.limit - 1e-9) << c.name;  // on the circle stays in
    } else {
      // 5.5 lies between the iris radius and the disk radius, so it rules out both limits without
      // fixing the exact rim of the disk.
      EXPECT_GE(reach, 5.5) << c.name;
    }
  }
}

TEST(RE_CorrectIrisTest, LocateMovesTheCurrentEyesCirclesIntoTheWindowAndCushionsThePupil) {
  struct Case {
    // The cushion is added first and the lower limit applied to the sum: 3 + 2 = 5 stays when the
    // limit is 0, but is raised to 6.5 when the limit is 6.5.
    double cushion, lowerLimit, pupilRadius;
  } cases[] = {{0.0, 0.0, 3.0}, {2.0, 0.0, 5.0}, {2.0, 6.5, 6.5}};
  for (const Case &c : cases) {
    auto d = redDisk();
    d->set->Iris_mode = 1;
    d->set->Iris_pupilCushion = c.cushion;
    d->set->Iris_lowerLimitRadius = c.lowerLimit;
    IrisPair &pair = d->corrector.irisPair;
    // Index 1 selects eye2, so eye1 serves as the control that must not move.
    pair.currentEye = 1;
    pair.eye1.iris = pair.eye2.iris = Circle::From_Center(19, 19, 4);
    pair.eye1.pupil = pair.eye2.pupil = Circle::From_Center(19, 19, 3);
    ASSERT_EQ(d->corrector.Locate_Defect(), 0);
    // 0-based 19 is 1-based 20, and in a window starting at 10 that is pixel 20 - 10 + 1 = 11.
    EXPECT_DOUBLE_EQ(pair.eye2.iris.Center_X(), 11.0);
    EXPECT_DOUBLE_EQ(pair.eye2.iris.Center_Y(), 11.0);
    // The cushion widens the pupil only; the iris keeps its radius.
    EXPECT_NEAR(pair.eye2.iris.Radius(), 4.0, 1e-9);
    EXPECT_DOUBLE_EQ(pair.eye2.pupil.Center_X(), 11.0);
    EXPECT_NEAR(pair.eye2.pupil.Radius(), c.pupilRadius, 1e-9) << c.cushion << " " << c.lowerLimit;
    // The other eye stays in picture coordinates.
    EXPECT_DOUBLE_EQ(pair.eye1.pupil.Center_X(), 19.0);
    EXPECT_NEAR(pair.eye1.pupil.Radius(), 3.0, 1e-9);
  }
  // Without iris mode the circles are not touched.
  auto d = redDisk();
  d->corrector.irisPair.eye1.pupil = Circle::From_Center(19, 19, 3);
  ASSERT_EQ(d->corrector.Locate_Defect(), 0);
  EXPECT_DOUBLE_EQ(d->corrector.irisPair.eye1.pupil.Center_X(), 19.0);
}

TEST(RE_CorrectIrisTest, PairFitThenCorrectionOfBothEyesOfAPortrait) {
  // Two red eyes 110 pixels apart (0-based centres (74, 59) and (184, 59)),
  // iris radius 15 around a pupil of radius 6, each with a 2 x 2 glint.
  using IrisTestPictures::kRedEye;
  // The eye centres go in 0-based here, while the centres table below and Detect_Iris_Pair take
  // the same points 1-based.
  auto picture = IrisTestPictures::eyePicture<std::uint8_t>(260, 120, 74, 59, 6, 15, 1, kRedEye);
  IrisTestPictures::addEye(*picture, 184, 59, 6, 15, 1, kRedEye);
  const int centres[2][2] = {{75, 60}, {185, 60}};  // 1-based
  for (const auto &c : centres)
    for (int y = c[1] - 2; y <= c[1] - 1; ++y)
      for (int x = c[0] + 1; x <= c[0] + 2; ++x)
        for (int p = 1; p <= 3; ++p) picture->at(x, y, p) = 255;
  // Taken after the glints are painted and before any correction, as the reference for both
  // changed and untouched pixels.
  const std::unique_ptr<JImage8> original(picture->clone());

  auto set = correctionParameters();
  set->Iris_mode = 1;
  IrisPair pair;
  std::int32_t found = 0;
  Detect_Iris_Pair(*picture, *set, centres[0][0], centres[0][1], centres[1][0], centres[1][1], pair, found);
  ASSERT_EQ(found, 1);
  // Alike eyes: equal radii and colours make a sure pair, limited to the
  // pupils.
  EXPECT_EQ(pair.trimClass1, IrisPair::kLimitToPupil);
  EXPECT_EQ(pair.trimClass2, IrisPair::kLimitToPupil);

  RE_SkinRegion region = skinRegion();
  // The eye distance comes from the fit and not from the known 110 pixels, so the window depends
  // on the fit as well.
  region.interEyeDistance = pair.eyeDistance;
  // Gathers the extended masks of both eyes in picture coordinates, as the only places where the
  // picture may differ from the original.
  std::vector<bool> widened(260 * 120, false);
  RE_Candidate candidates[2];
  // Both eyes are corrected in the same picture, so the second corrector starts from what the
  // first has pasted.
  for (std::uint32_t eye = 0; eye < 2; ++eye) {
    RE_Candidate &candidate = candidates[eye];
    candidate.detectionImageSize[0] = 260;
    candidate.detectionImageSize[1] = 120;
    candidate.seed[0] = static_cast<std::int16_t>(centres[eye][0]);
    candidate.seed[1] = static_cast<std::int16_t>(centres[eye][1]);
    setColours(candidate, region, yhsOf(190, 40, 40), yhsOf(200, 150, 130));
    RE_Correct<std::uint8_t> corrector;
    corrector.Set_Defect(picture.get(), &candidate, &region, set.get());
    // Each corrector gets its own copy, because Locate_Defect rewrites the circles of the current
    // eye. The pair itself stays in picture coordinates for the second round.
    corrector.irisPair = pair;
    corrector.irisPair.currentEye = eye;
    ASSERT_EQ(corrector.Locate_Defect(), 0) << eye;
    ASSERT_EQ(corrector.Grow_Defect(), 0) << eye;
    ASSERT_EQ(corrector.Correct_Defect(), 0) << eye;
    ASSERT_EQ(corrector.Paste_Defect(), 0) << eye;
    // The limit held: no defect pixel outside the cushioned pupil.
    const Circle limit = corrector.irisPair.Current_Pupil();
    for (int y = 1; y <= corrector.defectMask->height; ++y)
      for (int x = 1; x <= corrector.defectMask->width; ++x)
        if (corrector.defectMask->at(x, y) == 255) {
          EXPECT_GE(limit.Classify_Point(x, y), 0) << x << "," << y;
        }
    // Window pixel x is picture pixel windowX + x - 1, and one less again as a 0-based index: with
    // windowX 10, pixel 11 becomes index 19.
    for (int y = 1; y <= corrector.extendedMask->height; ++y)
      for (int x = 1; x <= corrector.extendedMask->width; ++x)
        if (corrector.extendedMask->at(x, y) != 0)
          widened[(corrector.windowY + y - 2) * 260 + (corrector.windowX + x - 2)] = true;
  }

  int pupils = 0;
  for (int y = 1; y <= 120; ++y)
    for (int x = 1; x <= 260; ++x) {
      // The pupils' pure red (inside the antialiased rim, off the glint)
      // is grey now.
      for (const auto &c : centres) {
        const bool glint = x > c[0] && x <= c[0] + 2 && y >= c[1] - 2 && y < c[1];
        // Staying within 5 of the centre keeps clear of the blended rim of the pupil, whose radius
        // is 6.
        if (!glint && std::hypot(x - c[0], y - c[1]) <= 5.0) {
          ++pupils;
          EXPECT_EQ(original->at(x, y, 1), 190);
          EXPECT_LT(std::abs(picture->at(x, y, 1) - picture->at(x, y, 2)), 10) << x << "," << y;
        }
      }
      if (!widened[(y - 1) * 260 + (x - 1)]) {
        // ASSERT stops at the first differing sample; otherwise a misplaced paste could report
        // thousands.
        for (int p = 1; p <= 3; ++p) ASSERT_EQ(picture->at(x, y, p), original->at(x, y, p)) << x << "," << y;
      }
    }
  // A disk of radius 5 covers 81 pixels and the glint takes 4 of them, so 77 are checked in each
  // eye. The count proves that the loop above did reach them.
  EXPECT_EQ(pupils, 2 * (81 - 4));
  // The glint lies inside the pupil circle, yet it must come through the correction pure white.
  for (const auto &c : centres)
    for (int y = c[1] - 2; y <= c[1] - 1; ++y)
      for (int x = c[0] + 1; x <= c[0] + 2; ++x)
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(picture->at(x, y, p), 255) << x << "," << y;
}

}  // namespace
