/*
 * Exercises the correction stages one at a time on a small window that is set by hand instead of
 * being cut from a picture. The stages share state through the corrector: the defect mask feeds
 * recolouring and widening, these feed the border and glint steps, and blending and regraining
 * then rewrite the output image in place. Tests therefore call them in that order and stop where
 * the stage of interest has run. Blended pixels are recognised by the value 128 in the defect
 * mask.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RE_Correct.h"
#include "RE_CorrectFixtures.h"
#include "RE_Parameters.h"
#include "RE_Rand.h"

namespace {

using namespace re_correct_fixtures;

// A corrector with a 20 x 20 window of one colour and a pixel list given
// by the test, as if grown.
struct Stages {
  std::unique_ptr<RE_Parameters> set = correctionParameters();
  RE_Candidate candidate;
  RE_SkinRegion region = skinRegion();
  RE_Correct<std::int16_t> corrector;

  // No picture is bound, so these tests keep to stages that work on the window. The window image
  // is released into the corrector's raw pointer, and this struct no longer owns it.
  explicit Stages(std::int16_t r = 200, std::int16_t g = 40, std::int16_t b = 40) {
    region.interEyeDistance = 20;
    corrector.Set_Defect(nullptr, &candidate, &region, set.get());
    corrector.windowImage = re_detect_fixtures::rgbImage(20, 20, r, g, b).release();
  }
  void list(const std::vector<std::pair<int, int>> &pixels) {
    // One column per pixel, counted from 1, with x in row 1 and y in row 2.
    candidate.pixelList.Resize(1, static_cast<std::int32_t>(pixels.size()), 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      candidate.pixelList.At(1, std::int32_t(i) + 1) = pixels[i].first;
      candidate.pixelList.At(2, std::int32_t(i) + 1) = pixels[i].second;
    }
    candidate.noRedeyePixels = candidate.maxRedeyePixels = static_cast<std::int32_t>(pixels.size());
  }
  // A filled square of side 2s + 1 around (10, 10), listed from its centre.
  void square(int s) {
    // The centre goes first because the mask's reach is measured from the first listed pixel.
    std::vector<std::pair<int, int>> pixels{{10, 10}};
    for (int y = 10 - s; y <= 10 + s; ++y)
      for (int x = 10 - s; x <= 10 + s; ++x)
        if (x != 10 || y != 10) pixels.emplace_back(x, y);
    list(pixels);
  }
};

TEST(RE_CorrectStagesTest, DefectMaskTakesListedPixelsWithinReachIncludingItsEdge) {
  Stages s;
  s.region.interEyeDistance = 5;  // reach 5
  // Measured from (5, 5): (8, 9) is 3 and 4 away, so exactly 5; (9, 9) is about 5.66 away; (25, 5)
  // is out of reach and also outside the 20-wide window. Three pixels remain.
  s.list({{5, 5}, {8, 9}, {9, 9}, {5, 10}, {25, 5}});
  ASSERT_EQ(s.corrector.Make_Defect_Mask(), 0);
  const JImage8 &mask = *s.corrector.defectMask;
  EXPECT_EQ(mask.at(5, 5), 255);
  EXPECT_EQ(mask.at(8, 9), 255);  // distance exactly 5
  EXPECT_EQ(mask.at(5, 10), 255);
  EXPECT_EQ(mask.at(9, 9), 0);  // farther
  int set = 0;
  for (std::int32_t i = 0; i < mask.totalSamples; ++i) set += mask.samples[i] == 255;
  EXPECT_EQ(set, 3);
}

TEST(RE_CorrectStagesTest, DefectMaskNeedsPixelsAndAWindow) {
  Stages s;
  s.list({{5, 5}});
  // The count decides, not the size of the list: one pixel is still stored, yet the mask is
  // refused and stays null.
  s.candidate.noRedeyePixels = 0;
  EXPECT_EQ(s.corrector.Make_Defect_Mask(), -1);
  EXPECT_EQ(s.corrector.defectMask, nullptr);
  EXPECT_EQ(s.corrector.Correct_Defect(), -1);
}

TEST(RE_CorrectStagesTest, RecolourWithYAimOneKeepsLightness) {
  Stages s;
  // Y_aim acts as a factor on the pixel's own lightness, while hue and saturation are driven to
  // the given values. The tolerances below leave room for rounding to whole samples.
  s.set->Y_aim = 1.0;
  s.set->H_aim = 240.0;
  s.set->S_aim = 30.0;
  s.square(1);
  ASSERT_EQ(s.corrector.Make_Defect_Mask(), 0);
  ASSERT_EQ(s.corrector.Recolor_Defect(), 0);
  const JImage16 &out = *s.corrector.recoloredImage;
  const RE_YHS before = yhsOf(200, 40, 40), after = yhsOf(out.at(10, 10, 1), out.at(10, 10, 2), out.at(10, 10, 3));
  EXPECT_NEAR(after.Y, before.Y, 0.5);
  EXPECT_NEAR(after.H, 240.0, 2.0);
  EXPECT_NEAR(after.S, 30.0, 1.0);
  EXPECT_EQ(out.at(1, 1, 1), 200);  // outside the mask
}

TEST(RE_CorrectStagesTest, NeutralGreysComeFromTheBluePlaneHeldToTheRange) {
  struct Case {
    double scale;
    // Blue is 40 in the window: 40 x 1.3 = 52, and 40 x 7 = 280 is held at 255.
    int defect, ring;
  } cases[] = {{1.0, 40, 40}, {1.3, 52, 52}, {7.0, 255, 255}};
  for (const Case &c : cases) {
    Stages s;
    s.set->Corr_neutralRecolor = 1;
    s.set->Corr_ScaleFactor = c.scale;
    s.square(1);
    ASSERT_EQ(s.corrector.Make_Defect_Mask(), 0);
    ASSERT_EQ(s.corrector.Recolor_Defect(), 0);
    ASSERT_EQ(s.corrector.Extend_Mask(), 0);
    ASSERT_EQ(s.corrector.Recolor_Border(), 0);
    const JImage16 &out = *s.corrector.outputImage;
    for (int p = 1; p <= 3; ++p) {
      EXPECT_EQ(out.at(10, 10, p), c.defect) << c.scale;
      // The defect spans columns 9 to 11, so the widened mask ends at column 12 and column 14
      // keeps its old red.
      EXPECT_EQ(out.at(12, 10, p), c.ring) << c.scale;  // ring of the 3 x 3 dilation
    }
    EXPECT_EQ(out.at(14, 10, 1), 200) << c.scale;
  }
}

TEST(RE_CorrectStagesTest, GlintIsNeverBlended) {
  Stages s;
  // Gives the defect a low lightness and a clear saturation, so a grey of 250 stands out as both
  // brighter and paler.
  s.candidate.yhs[0] = 20;
  s.candidate.yhs[2] = 50;
  s.square(2);
  s.corrector.windowImage->at(13, 10, 1) = 250;  // bright and pale, in the ring
  s.corrector.windowImage->at(13, 10, 2) = 250;
  s.corrector.windowImage->at(13, 10, 3) = 250;
  for (auto stage : {&RE_CorrectBase::Make_Defect_Mask, &RE_CorrectBase::Recolor_Defect, &RE_CorrectBase::Extend_Mask,
                     &RE_CorrectBase::Recolor_Border, &RE_CorrectBase::Make_Glint_Mask})
    ASSERT_EQ((s.corrector.*stage)(), 0);
  EXPECT_EQ(s.corrector.glintMask->at(13, 10), 255);
  EXPECT_EQ(s.corrector.glintMask->at(13, 11), 0);
  // A deep copy is needed, since blending changes the output image in place.
  const JImage16 before(*s.corrector.outputImage);
  ASSERT_EQ(s.corrector.Blend_Defect(), 0);
  EXPECT_EQ(s.corrector.outputImage->at(13, 10, 1), before.at(13, 10, 1));
  EXPECT_EQ(s.corrector.defectMask->at(13, 10), 0);
  // Its neighbour on the same edge is blended.
  EXPECT_NE(s.corrector.outputImage->at(13, 11, 1), before.at(13, 11, 1));
  EXPECT_EQ(s.corrector.defectMask->at(13, 11), 128);
}

// Which columns of row 10 the blend marks, for a 5 x 5 defect with
// noRedeyePixels at 27 or 28 and a 9-wide kernel asked for.
std::vector<int> blendedColumns(std::int32_t defectPixels) {
  Stages s;
  s.set->Corr_blend = 1;
  s.set->DefectBlendWidth = 9;
  s.set->DefectDilateWidth = 1;
  s.set->DefectCloseWidth = 1;
  s.square(2);
  s.candidate.noRedeyePixels = 25;
  EXPECT_EQ(s.corrector.Make_Defect_Mask(), 0);
  // The mask is already built from the real 25 pixels. Changing the count now moves only the
  // choice of kernel, not the shape being blended.
  s.candidate.noRedeyePixels = defectPixels;
  for (auto stage : {&RE_CorrectBase::Recolor_Defect, &RE_CorrectBase::Extend_Mask, &RE_CorrectBase::Recolor_Border,
                     &RE_CorrectBase::Make_Glint_Mask, &RE_CorrectBase::Blend_Defect})
    EXPECT_EQ((s.corrector.*stage)(), 0);
  std::vector<int> columns;
  for (int x = 1; x <= 20; ++x)
    if (s.corrector.defectMask->at(x, 10) == 128) columns.push_back(x);
  return columns;
}

TEST(RE_CorrectStagesTest, SmallDefectsBlendWithTheSmallestKernel) {
  // The defect covers columns 8 to 12. A 3-wide kernel marks the columns whose neighbourhood
  // crosses its edge: 7 and 8 on the left, 12 and 13 on the right.
  EXPECT_EQ(blendedColumns(27), (std::vector<int>{7, 8, 12, 13}));
  // One pixel more and the 9-wide kernel is used. It reaches 4 columns, so marks run from 8 - 4 =
  // 4 to 12 + 4 = 16, and even the centre sees pixels outside the defect.
  EXPECT_EQ(blendedColumns(28), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST(RE_CorrectStagesTest, NarrowBlendWidthBlendsNothing) {
  Stages s;
  // A width of 2 is too narrow to blend with, which counts as success with nothing done, not as an
  // error.
  s.set->DefectBlendWidth = 2;
  s.square(2);
  for (auto stage : {&RE_CorrectBase::Make_Defect_Mask, &RE_CorrectBase::Recolor_Defect, &RE_CorrectBase::Extend_Mask,
                     &RE_CorrectBase::Recolor_Border, &RE_CorrectBase::Make_Glint_Mask})
    ASSERT_EQ((s.corrector.*stage)(), 0);
  const JImage16 before(*s.corrector.outputImage);
  ASSERT_EQ(s.corrector.Blend_Defect(), 0);
  for (std::int32_t i = 0; i < before.totalSamples; ++i)
    ASSERT_EQ(s.corrector.outputImage->samples[i], before.samples[i]);
  for (std::int32_t i = 0; i < s.corrector.defectMask->totalSamples; ++i)
    ASSERT_NE(s.corrector.defectMask->samples[i], 128);
}

TEST(RE_CorrectStagesTest, RegrainZeroChangesNothingButDrawsThreeTimesPerPixel) {
  Stages s;
  s.square(2);
  for (auto stage : {&RE_CorrectBase::Make_Defect_Mask, &RE_CorrectBase::Recolor_Defect, &RE_CorrectBase::Extend_Mask,
                     &RE_CorrectBase::Recolor_Border})
    ASSERT_EQ((s.corrector.*stage)(), 0);
  int masked = 0;
  for (std::int32_t i = 0; i < s.corrector.extendedMask->totalSamples; ++i) masked += s.corrector.extendedMask->samples[i] != 0;
  // The 5 x 5 defect widened by one pixel on each side gives 7 x 7 = 49.
  ASSERT_EQ(masked, 49);
  const JImage16 before(*s.corrector.outputImage);
  const std::uint32_t start = RE_Rand::State();
  ASSERT_EQ(s.corrector.Regrain_Defect(), 0);
  // The generator's state is shared, so the number of draws matters to whatever draws next. Here 3
  // x 49 = 147 numbers are used up although no sample changes.
  EXPECT_EQ(RE_Rand::State(), RE_Rand::Advance(start, 3 * 49));
  for (std::int32_t i = 0; i < before.totalSamples; ++i)
    ASSERT_EQ(s.corrector.outputImage->samples[i], before.samples[i]);
}

TEST(RE_CorrectStagesTest, RegrainStaysInRange) {
  // Red starts at the top of the range and green at the bottom, so noise of either sign would push
  // one of them out if it were not held.
  Stages s(255, 0, 128);
  s.set->Regrain = 300;
  s.square(2);
  for (auto stage : {&RE_CorrectBase::Make_Defect_Mask, &RE_CorrectBase::Extend_Mask})
    ASSERT_EQ((s.corrector.*stage)(), 0);
  // The recolouring stages are skipped, so the output starts as a copy of the window and each
  // difference found below comes from regraining.
  s.corrector.outputImage = s.corrector.windowImage->clone();
  ASSERT_EQ(s.corrector.Regrain_Defect(), 0);
  bool changed = false;
  for (std::int32_t i = 0; i < s.corrector.outputImage->totalSamples; ++i) {
    EXPECT_GE(s.corrector.outputImage->samples[i], 0);
    EXPECT_LE(s.corrector.outputImage->samples[i], 255);
    changed |= s.corrector.outputImage->samples[i] != s.corrector.windowImage->samples[i];
  }
  EXPECT_TRUE(changed);
}

}  // namespace
