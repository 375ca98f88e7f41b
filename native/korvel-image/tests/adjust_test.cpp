/*
 * Checks the user's edit from slider values to changed samples: limiting the sliders, deriving
 * offsets and the contrast factor, and applying them to a working image in place. The sharpening
 * mask is tested on its own and against sharpen_row, which serves as the reference. Expected
 * values are mostly compared exactly, so a change in the order or precision of the arithmetic can
 * fail a test even if the picture looks the same.
 */
#include "adjust.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "colour.h"

namespace korvel {
namespace {

TEST(NormaliseEdit, ClampsSlidersAndDropsEmptyEdits) {
  // An edit with nothing set is reported as no edit at all, whereas tone or saturation alone is
  // enough to keep one.
  EXPECT_FALSE(normalise_edit(EditValues{}).has_value());

  EditValues tone_only;
  tone_only.tone = 1;
  EXPECT_EQ(normalise_edit(tone_only), tone_only);
  EditValues saturation_only;
  saturation_only.saturation = -2;
  EXPECT_EQ(normalise_edit(saturation_only), saturation_only);

  // The first five values are limited to ±1000 and the seventh to ±5; values already in range,
  // such as -67 and 3, must pass unchanged.
  const EditValues wild{2500, -1200, 1000, -1001, 99999, -67, -9, 3};
  const EditValues tame{1000, -1000, 1000, -1000, 1000, -67, -5, 3};
  EXPECT_EQ(normalise_edit(wild), tame);
  EditValues over;
  over.saturation = 7;
  EXPECT_EQ(normalise_edit(over)->saturation, 5);
}

TEST(EditOffsets, ThousandthsOfDensityToWorkingValues) {
  EditValues e;
  e.red = 100;
  e.brightness = -100;
  // A slider step is 1.024 working values and brightness is added to all three channels: red gets
  // 100 - 100 = 0, green and blue get -100 × 1.024 = -102.4.
  EXPECT_EQ(edit_offsets(e), (std::array<float, 3>{0.0f, -102.4f, -102.4f}));
  e = {};
  e.blue = 1000;
  e.green = -1000;
  EXPECT_EQ(edit_offsets(e), (std::array<float, 3>{0.0f, -1024.0f, 1024.0f}));
}

TEST(ContrastFactor, HalfTheSliderAboveAThousand) {
  struct Case {
    std::int32_t contrast;
    float k;
  };
  // The factor is 1000 + contrast / 2, except that a slider at 0 gives 0 and not 1000. The odd
  // sliders 1 and -3 show that the half is kept and not lost to integer division.
  for (Case c : {Case{0, 0}, {1000, 1500}, {-1000, 500}, {1, 1000.5f}, {-3, 998.5f}}) {
    EditValues e;
    e.contrast = c.contrast;
    EXPECT_EQ(contrast_factor(e), c.k) << c.contrast;
  }
}

Array3<float> image_of(std::size_t rows, std::size_t columns, std::vector<float> samples) {
  Array3<float> image(rows, columns, 3);
  // The list must hold rows × columns × 3 values, interleaved by pixel, because assign takes the
  // new length from it.
  image.samples.assign(samples.begin(), samples.end());
  return image;
}

TEST(AdjustWorkingImage, ContrastThenOffsetsThenLimits) {
  EditValues e;
  e.contrast = 1000;
  Array3<float> image = image_of(1, 3, {1550, 2550, 50, 4095, 3000, -20, 5000, 1550, 0});
  adjust_working_image(image.view(), e);
  // A slider of 1000 multiplies distances from 1550 by 1.5: 2550 becomes 1550 + 1000 × 1.5 = 3050,
  // 3000 becomes 3725, and 50 would reach -700 and is limited to 0. The pivot 1550 itself stays
  // put.
  EXPECT_EQ(image.samples, (Buffer<float>{1550, 3050, 0, 4095, 3725, 0, 4095, 1550, 0}));

  // Only a tone: no offset, no contrast, but every sample is pulled into range.
  EditValues tone;
  tone.tone = 2;
  Array3<float> wild = image_of(1, 2, {5000, -3, 12.5f, 4095.5f, 0, 4095});
  adjust_working_image(wild.view(), tone);
  EXPECT_EQ(wild.samples, (Buffer<float>{4095, 0, 12.5f, 4095, 0, 4095}));

  EditValues offsets;
  offsets.red = 100;
  offsets.brightness = -100;
  Array3<float> grey = image_of(1, 1, {1000, 1000, 50});
  adjust_working_image(grey.view(), offsets);
  // Red's two settings cancel, green becomes 1000 - 102.4 = 897.6, and blue would be 50 - 102.4,
  // so it ends at 0.
  EXPECT_EQ(grey.samples, (Buffer<float>{1000, 897.6f, 0}));
}

TEST(AdjustWorkingImage, SharpnessIsAPercentAmount) {
  std::mt19937 random(11);
  Array3<float> image(5, 4, 3);
  for (float &v : image.samples) v = std::uniform_real_distribution<float>(0, 4095)(random);
  // The copy has to be taken before either call, since both sharpen in place.
  Array3<float> expected = image;
  const float amount = 67.0f * 0.01f;  // single precision, as the edit path computes it
  sharpen_image(expected.view(), amount);
  EditValues e;
  e.sharpness = 67;
  adjust_working_image(image.view(), e);
  EXPECT_EQ(image.samples, expected.samples);

  // A bright pixel between dark ones rises by amount × 50.
  Array3<float> spike = image_of(1, 3, {0, 0, 0, 100, 100, 100, 0, 0, 0});
  adjust_working_image(spike.view(), e);
  // The blur weights neighbours 1, 2, 1 over 4, so it reads 50 at the middle pixel: 100 + 0.67 ×
  // (100 - 50) = 133.5.
  EXPECT_NEAR(spike.samples[3], 133.5f, 1e-3f);
}

TEST(SharpenImage, FlatAndSinglePixelImagesAreUnchanged) {
  Array3<float> flat = image_of(3, 3, std::vector<float>(27, 1234.5f));
  const Array3<float> flat_before = flat;
  sharpen_image(flat.view(), 2.0f);
  // On a flat image the blur equals the sample, so the difference that the amount multiplies is 0.
  EXPECT_EQ(flat.samples, flat_before.samples);

  Array3<float> one = image_of(1, 1, {4000, 10, 2000});
  sharpen_image(one.view(), 5.0f);
  // A lone pixel has itself for all its neighbours; three different channel values would also
  // reveal any mixing between channels.
  EXPECT_EQ(one.samples, (Buffer<float>{4000, 10, 2000}));

  Array3<float> none(0, 4, 3);
  sharpen_image(none.view(), 1.0f);
  EXPECT_TRUE(none.samples.empty());
}

TEST(SharpenImage, OneRowBlursOnlyAcrossAndNegativeAmountsSoften) {
  Array3<float> row = image_of(1, 3, {0, 0, 0, 100, 100, 100, 0, 0, 0});
  sharpen_image(row.view(), 1.0f);
  // The end pixels blur to 25, as the missing neighbour is replaced by the pixel itself; 0 + (0 -
  // 25) is negative and is limited to 0.
  EXPECT_EQ(row.samples, (Buffer<float>{0, 0, 0, 150, 150, 150, 0, 0, 0}));

  Array3<float> soft = image_of(1, 3, {0, 0, 0, 100, 100, 100, 0, 0, 0});
  sharpen_image(soft.view(), -1.0f);
  // An amount of -1 cancels the original sample and leaves the plain blur: 25, 50, 25.
  EXPECT_EQ(soft.samples, (Buffer<float>{25, 25, 25, 50, 50, 50, 25, 25, 25}));
}

TEST(SharpenImage, MatchesTheDevelopRowMaskOnAnyLayout) {
  std::mt19937 random(2);
  const std::size_t rows = 6, columns = 7;
  Array3<float> compact(rows, columns, 3);
  for (float &v : compact.samples) v = std::uniform_real_distribution<float>(0, 4095)(random);
  WorkingRows working(rows);
  for (std::size_t y = 0; y < rows; ++y)
    working[y].assign(compact.samples.begin() + y * columns * 3, compact.samples.begin() + (y + 1) * columns * 3);

  // Planar storage: one plane per channel.
  std::vector<float> planar(rows * columns * 3);
  // The last three arguments are the steps between rows, columns and channels: sample (1, 2) of
  // channel 1 lies at 1 × 7 + 2 + 42 = 51.
  ImageOf<float> planes(planar.data(), rows, columns, 3, columns, 1, rows * columns);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) planes.at(y, x, c) = compact.view().at(y, x, c);

  sharpen_image(compact.view(), 1.3f);
  sharpen_image(planes, 1.3f);
  for (std::size_t y = 0; y < rows; ++y) {
    // The reference reads neighbouring rows from `working`, which was copied before the in-place
    // calls above and so still holds unsharpened samples.
    const WorkingRow expected = sharpen_row(working, y, 1.3f);
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) {
        ASSERT_EQ(compact.view().at(y, x, c), expected[x * 3 + c]);
        ASSERT_EQ(planes.at(y, x, c), expected[x * 3 + c]);
      }
  }
}

}  // namespace
}  // namespace korvel
