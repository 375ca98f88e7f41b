#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "redeyePortrait.h"
#include "redeyeTruth.h"

namespace {

// Pixels of pupil red (12-bit): bright red, little green and blue.
bool isRed(const JImage16 &picture, int x, int y) {
  return picture.at(x, y, 1) > 2200 && picture.at(x, y, 2) < 1000 && picture.at(x, y, 3) < 1000;
}

// Red pixels of a picture left and right of column `middle` (1-based), in
// the rows from `top` to `bottom`.
std::pair<int, int> redBySide(const JImage16 &picture, int middle, int top, int bottom) {
  std::pair<int, int> count{0, 0};
  for (int y = std::max(1, top); y <= std::min<int>(picture.height, bottom); ++y)
    for (int x = 1; x <= picture.width; ++x)
      if (isRed(picture, x, y)) ++(x < middle ? count.first : count.second);
  return count;
}

RedeyeFace darkEyedFace() {
  RedeyeFace face;
  face.centerX = 320;
  face.centerY = 220;
  face.eyeDistance = 60;
  face.tone = 1;
  face.redEyes = false;
  return face;
}

TEST(RedeyePortrait, DarkEyedFaceAloneHasNoRed) {
  RedeyeRandom random(11);
  const std::unique_ptr<JImage16> picture = renderPortrait(640, 480, {darkEyedFace()}, random, nullptr);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(redBySide(*picture, 321, 1, 480), std::make_pair(0, 0));
}

// The distractors that look like pairs: red on both sides of the face, in
// the rows of the eyes for the spots beside them, lower for the earrings.
TEST(RedeyePortrait, PairedDistractorsAreRedOnBothSides) {
  struct Case {
    bool eyeSideSpots, earrings;
    int top, bottom;  // rows that hold them, 1-based
  };
  for (const Case &c : {Case{true, false, 205, 237}, Case{false, true, 235, 275}}) {
    RedeyeFace face = darkEyedFace();
    face.eyeSideSpots = c.eyeSideSpots;
    face.earrings = c.earrings;
    RedeyeRandom random(12);
    const std::unique_ptr<JImage16> picture = renderPortrait(640, 480, {face}, random, nullptr);
    ASSERT_NE(picture, nullptr);
    const auto [left, right] = redBySide(*picture, 321, c.top, c.bottom);
    EXPECT_GT(left, 5) << c.eyeSideSpots;
    EXPECT_GT(right, 5) << c.eyeSideSpots;
    // Mirrored: about the same size on both sides.
    EXPECT_LT(std::abs(left - right), (left + right) / 3 + 2) << c.eyeSideSpots;
    EXPECT_EQ(redBySide(*picture, 321, 1, 480), std::make_pair(left, right)) << "red elsewhere";
  }
}

// The face is drawn over them: they show beside it, never on it.
TEST(RedeyePortrait, RedObjectsNearbyLieOutsideTheFace) {
  RedeyeFace face = darkEyedFace();
  face.redNearby = 4;
  RedeyeRandom random(13);
  const std::unique_ptr<JImage16> picture = renderPortrait(640, 480, {face}, random, nullptr);
  ASSERT_NE(picture, nullptr);
  int inside = 0, outside = 0;
  for (int y = 1; y <= picture->height; ++y)
    for (int x = 1; x <= picture->width; ++x) {
      if (!isRed(*picture, x, y)) continue;
      // Well inside the smallest face outline the generator draws: one eye
      // distance across, 1.3 from the middle to the chin, centred 0.4 below
      // the eyes.
      const double u = (x - 1 - face.centerX) / face.eyeDistance, w = (y - 1 - face.centerY) / face.eyeDistance - 0.4;
      ++(u * u + (w / 1.3) * (w / 1.3) < 0.9 ? inside : outside);
    }
  EXPECT_EQ(inside, 0);
  EXPECT_GT(outside, 0);
}

TEST(RedeyePortrait, RedSkinTextureHoldsRedDotsOnSkin) {
  RedeyeRandom random(14);
  const std::unique_ptr<JImage16> picture = renderRedSkinTexture(640, 480, random);
  ASSERT_NE(picture, nullptr);
  int red = 0, warm = 0;
  for (int y = 1; y <= picture->height; ++y)
    for (int x = 1; x <= picture->width; ++x) {
      if (isRed(*picture, x, y)) ++red;
      // Skin tones: red above green above blue.
      else if (picture->at(x, y, 1) > picture->at(x, y, 2) && picture->at(x, y, 2) > picture->at(x, y, 3)) ++warm;
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(warm, 10 * red);
}

TEST(RedeyeTruth, PupilWithinAThirdOfTheEyeDistance) {
  const RedeyeEyes eyes{100, 200, 160, 200, 60, true};
  const struct {
    double x, y;
    int pupil;
  } cases[] = {{100, 200, 1}, {117.9, 200, 1}, {118.1, 200, 0}, {160, 217.9, 2}, {130, 200, 0}, {160, 182.1, 2}};
  for (const auto &c : cases) EXPECT_EQ(redeyePupilAt(c.x, c.y, eyes), c.pupil) << c.x << ", " << c.y;
}

TEST(RedeyeTruth, FaceBoxHoldsTheFaceAndIsNotMuchLarger) {
  const RedeyeEyes eyes{100, 200, 160, 200, 60, true};  // centre (130, 200), 1-based (131, 201)
  const struct {
    std::int16_t left, right, top, bottom;
    bool holds;
  } cases[] = {{80, 180, 150, 300, true},    {131, 180, 201, 300, true},  {132, 180, 150, 300, false},
               {80, 180, 202, 300, false},   {80, 319, 150, 300, true},   {80, 320, 150, 300, false},
               {80, 180, 1, 300, true},      {80, 180, 1, 301, false}};
  for (const auto &c : cases) {
    Face face;
    face.left = c.left;
    face.right = c.right;
    face.top = c.top;
    face.bottom = c.bottom;
    EXPECT_EQ(redeyeBoxesFace(face, eyes), c.holds) << c.left << ".." << c.right << " x " << c.top << ".." << c.bottom;
  }
}

}  // namespace
