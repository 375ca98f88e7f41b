/*
 * Drives one corrector through locate, grow, correct and paste on a synthetic picture, then
 * compares the result with a copy taken beforehand. Each stage works on what the one before left
 * in the corrector and the candidate, so a failing status ends the test at once. Pixels outside
 * the widened defect mask must come back untouched.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "RE_Correct.h"
#include "RE_CorrectFixtures.h"
#include "RE_Parameters.h"

namespace {

using namespace re_correct_fixtures;

TEST(RE_CorrectPictureTest, RedPupilLosesItsRedKeepsItsGlintAndNothingElseChanges) {
  std::unique_ptr<JImage8> picture(JImage8::create("", 60, 60, 3, 255));
  auto put = [&](int x, int y, int r, int g, int b) {
    picture->at(x, y, 1) = static_cast<std::uint8_t>(r);
    picture->at(x, y, 2) = static_cast<std::uint8_t>(g);
    picture->at(x, y, 3) = static_cast<std::uint8_t>(b);
  };
  for (int y = 1; y <= 60; ++y)
    for (int x = 1; x <= 60; ++x) put(x, y, 200, 150, 120);  // skin
  for (int y = 26; y <= 34; ++y)
    for (int x = 26; x <= 34; ++x)
      if ((x - 30) * (x - 30) + (y - 30) * (y - 30) <= 16) put(x, y, 180, 30, 30);
  put(32, 28, 255, 255, 255);  // the flash's glint
  const std::unique_ptr<JImage8> original(picture->clone());

  auto set = correctionParameters();
  RE_Candidate candidate;
  candidate.detectionImageSize[0] = candidate.detectionImageSize[1] = 60;
  candidate.seed[0] = candidate.seed[1] = 30;
  RE_SkinRegion region = skinRegion();
  region.interEyeDistance = 20;
  setColours(candidate, region, yhsOf(180, 30, 30), yhsOf(200, 150, 120));

  RE_Correct<std::uint8_t> corrector;
  corrector.Set_Defect(picture.get(), &candidate, &region, set.get());
  ASSERT_EQ(corrector.Locate_Defect(), 0);
  ASSERT_EQ(corrector.Grow_Defect(), 0);
  EXPECT_GE(candidate.noRedeyePixels, 40);
  EXPECT_LE(candidate.noRedeyePixels, 48);
  ASSERT_EQ(corrector.Correct_Defect(), 0);
  ASSERT_EQ(corrector.Paste_Defect(), 0);

  const int wx = corrector.windowX, wy = corrector.windowY;
  int pupil = 0;
  for (int y = 1; y <= 60; ++y)
    for (int x = 1; x <= 60; ++x) {
      const int r = picture->at(x, y, 1), g = picture->at(x, y, 2);
      // The window image may be smaller than the nominal window at a picture edge, so its own size
      // sets the limits.
      const bool inWindow = x >= wx && y >= wy && x < wx + corrector.windowImage->width &&
                            y < wy + corrector.windowImage->height;
      const bool widened = inWindow && corrector.extendedMask->at(x - wx + 1, y - wy + 1) != 0;
      if (!widened) {
        for (int p = 1; p <= 3; ++p) ASSERT_EQ(picture->at(x, y, p), original->at(x, y, p)) << x << "," << y;
        continue;
      }
      const bool wasRed = original->at(x, y, 1) == 180;
      // Radius 3 holds 29 pixels, 28 without the glint. The rim is left out because blending may
      // leave some red there.
      if (wasRed && (x - 30) * (x - 30) + (y - 30) * (y - 30) <= 9) {
        ++pupil;
        EXPECT_LT(std::abs(r - g), 10) << x << "," << y;
      }
    }
  EXPECT_GT(pupil, 20);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(picture->at(32, 28, p), 255);
}

}  // namespace
