/*
 * Checks the corrector's dealings with the picture: cutting the window around the seed, writing
 * the result back and moving listed pixels from window to picture positions. Locate_Defect must
 * run first, because it sets the window position and image that the other steps rely on. Positions
 * count from 1 in both the picture and the window.
 */
#include "RE_Correct.h"

#include <gtest/gtest.h>

#include "RE_CorrectFixtures.h"
#include "RE_Parameters.h"

namespace {

using namespace re_correct_fixtures;

struct Picture8 {
  std::unique_ptr<JImage8> picture;
  std::unique_ptr<RE_Parameters> set = correctionParameters();
  RE_Candidate candidate;
  RE_SkinRegion region = skinRegion();
  RE_Correct<std::uint8_t> corrector;

  Picture8(int width, int height, int seedX, int seedY, double eyeDistance) {
    picture.reset(JImage8::create("", width, height, 3, 255));
    // 251 is prime and fits in a byte, so neighbouring samples differ and a window cut one pixel
    // off would show.
    for (std::int32_t i = 0; i < picture->totalSamples; ++i) picture->samples[i] = static_cast<std::uint8_t>(i % 251);
    candidate.detectionImageSize[0] = static_cast<std::int16_t>(width);
    candidate.detectionImageSize[1] = static_cast<std::int16_t>(height);
    candidate.seed[0] = static_cast<std::int16_t>(seedX);
    candidate.seed[1] = static_cast<std::int16_t>(seedY);
    region.interEyeDistance = eyeDistance;
    corrector.Set_Defect(picture.get(), &candidate, &region, set.get());
  }
};

TEST(RE_CorrectTest, WindowAtTheEdgesIsClampedAndClippedNotShifted) {
  struct Case {
    int seedX, seedY, x, y, width, height;
  } cases[] = {
      {2, 3, 1, 1, 10, 10},     // left and top: the corner is held at 1
      {38, 28, 33, 23, 8, 8},   // right and bottom: cut smaller
      {20, 15, 15, 10, 10, 10}  // inside
  };
  for (const Case &c : cases) {
    // 10.9 is cut to a window of 10, whose corner lies 5 before the seed. Seed 38 gives corner 33,
    // and only 40 - 33 + 1 = 8 columns remain. Seed 2 would give -3, which is raised to 1 with the
    // width still 10.
    Picture8 p(40, 30, c.seedX, c.seedY, 10.9);
    ASSERT_EQ(p.corrector.Locate_Defect(), 0);
    EXPECT_EQ(p.corrector.windowX, c.x) << c.seedX;
    EXPECT_EQ(p.corrector.windowY, c.y) << c.seedX;
    EXPECT_EQ(p.corrector.windowWidth, 10);
    ASSERT_NE(p.corrector.windowImage, nullptr);
    EXPECT_EQ(p.corrector.windowImage->width, c.width);
    EXPECT_EQ(p.corrector.windowImage->height, c.height);
    // Bytes widened unchanged into the window.
    for (int plane = 1; plane <= 3; ++plane)
      EXPECT_EQ(p.corrector.windowImage->at(2, 3, plane), p.picture->at(c.x + 1, c.y + 2, plane));
  }
}

TEST(RE_CorrectTest, NothingToCutIsAnError) {
  Picture8 p(40, 30, 5, 5, 10);
  p.candidate.detectionImageSize[0] = 0;
  EXPECT_EQ(p.corrector.Locate_Defect(), -1);
  EXPECT_EQ(p.corrector.windowImage, nullptr);
  // Without Set_Defect there is no picture or candidate, and each of these steps must report that
  // instead of running.
  RE_Correct<std::int16_t> unbound;
  EXPECT_EQ(unbound.Locate_Defect(), -1);
  EXPECT_EQ(unbound.Grow_Defect(), -1);
  EXPECT_EQ(unbound.Paste_Defect(), -1);
}

TEST(RE_CorrectTest, PasteHoldsValuesToThePicturesRange) {
  Picture8 p(8, 8, 4, 4, 4);
  ASSERT_EQ(p.corrector.Locate_Defect(), 0);
  p.corrector.outputImage = p.corrector.windowImage->clone();
  p.corrector.outputImage->at(1, 1, 1) = 260;
  // Narrowing to a byte without a limit would turn -5 into 251.
  p.corrector.outputImage->at(2, 1, 2) = -5;
  p.corrector.outputImage->at(3, 1, 3) = 77;
  ASSERT_EQ(p.corrector.Paste_Defect(), 0);
  const int x = p.corrector.windowX, y = p.corrector.windowY;
  EXPECT_EQ(p.picture->at(x, y, 1), 255);  // not 4
  EXPECT_EQ(p.picture->at(x + 1, y, 2), 0);
  EXPECT_EQ(p.picture->at(x + 2, y, 3), 77);
}

TEST(RE_CorrectTest, ShiftMovesListedPixelsIntoThePicture) {
  Picture8 p(40, 30, 20, 15, 10);
  ASSERT_EQ(p.corrector.Locate_Defect(), 0);
  // Three columns, of which the last stays zero. It stands for an unused entry and must not be
  // moved, although maxRedeyePixels covers it.
  p.candidate.pixelList.Resize(1, 3, 3);
  std::fill(p.candidate.pixelList.cells, p.candidate.pixelList.cells + 9, 0);
  p.candidate.pixelList.At(1, 1) = 1;
  p.candidate.pixelList.At(2, 1) = 1;
  p.candidate.pixelList.At(1, 2) = 4;
  p.candidate.pixelList.At(2, 2) = 6;
  p.candidate.maxRedeyePixels = 3;
  p.corrector.Shift_Defect_Pixels();
  EXPECT_EQ(p.candidate.pixelList.At(1, 1), p.corrector.windowX);
  EXPECT_EQ(p.candidate.pixelList.At(2, 1), p.corrector.windowY);
  // Both systems count from 1, so the shift is the corner less 1: with windowX 15, column 4
  // becomes 18.
  EXPECT_EQ(p.candidate.pixelList.At(1, 2), p.corrector.windowX + 3);
  EXPECT_EQ(p.candidate.pixelList.At(2, 2), p.corrector.windowY + 5);
  EXPECT_EQ(p.candidate.pixelList.At(1, 3), 0);
  // Detection image and picture have the same size here, so the scale is 1.
  EXPECT_DOUBLE_EQ(p.corrector.To_Picture_Scale(10.0), 10.0);
}

}  // namespace
