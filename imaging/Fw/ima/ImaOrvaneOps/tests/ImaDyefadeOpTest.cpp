// The dye-fade kernel and node: each step on small images with the others
// made identities, the steps that are skipped, a code range below 12 bits,
// the refusals before anything is written, flat and tiny images, the
// node's set-up and registration, and a render through a graph of tiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Ima2DImage.h"
#include "ImaBufferSource.h"
#include "ImaDyefadeOperationT.h"
#include "ImaI16DyefadeOp.h"
#include "ImaMemorySourceOperation.h"
#include "ImaPlaneView.h"
#include "ImaRenderContext.h"
#include "ImaTransformFactoryEntry.h"
#include "checkDyefadeParams.h"
#include "getAttributeValue.h"
#include "imaRenderToBuffer.h"

namespace ima_dyefade_op_test {

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Pixel = std::vector<std::int32_t>;

// Drops the first line of the message and returns the rest. Without a newline find gives npos,
// npos + 1 wraps to 0, and the whole message comes back.
std::string textOf(const DroskError &error) {
  const std::string message = error.getMessage();
  return message.substr(message.find('\n') + 1);
}

Buffer shortBuffer(std::int32_t width, std::int32_t height, std::int32_t bands = 3) {
  return Buffer(new ImaRectBuffer(width, height, bands, PixelInterleaved, ImaDataType(ImaDataType::Short)));
}

// An image of the given pixels, `width` to a row.
Buffer imageOf(const std::vector<Pixel> &pixels, std::int32_t width) {
  // The pixel count must be a multiple of width, since the division drops a remainder: 6 pixels at
  // width 2 give 3 rows. Pixel i goes to column i % width, row i / width.
  const auto height = static_cast<std::int32_t>(pixels.size()) / width;
  const Buffer buffer = shortBuffer(width, height);
  for (std::int32_t b = 0; b < 3; ++b) {
    const ImaPlaneView<std::int16_t> plane(*buffer, b);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      plane.at(static_cast<std::int32_t>(i) % width, static_cast<std::int32_t>(i) / width) =
          static_cast<std::int16_t>(pixels[i][b]);
  }
  return buffer;
}

// Reads in the row order that imageOf writes, so the two undo each other and results can be
// compared with plain pixel lists. The buffer must have at least 3 bands, because a view is made
// on bands 0, 1 and 2.
std::vector<Pixel> pixelsOf(const Buffer &buffer) {
  std::vector<Pixel> pixels;
  const ImaPlaneView<std::int16_t> p[3] = {{*buffer, 0}, {*buffer, 1}, {*buffer, 2}};
  for (std::int32_t y = 0; y < p[0].height; ++y)
    for (std::int32_t x = 0; x < p[0].width; ++x) pixels.push_back({p[0].at(x, y), p[1].at(x, y), p[2].at(x, y)});
  return pixels;
}

// Codes up to 4080: step 1 maps any code above 4080 (y above 255) to 4095.
Buffer noisyImage(std::int32_t width, std::int32_t height) {
  std::vector<Pixel> pixels;
  std::uint32_t state = 4321;
  for (std::int32_t i = 0; i < width * height; ++i) {
    Pixel pixel;
    for (std::int32_t b = 0; b < 3; ++b) {
      // A linear congruential sequence that wraps modulo 2^32. The start value is fixed, so a
      // given size yields the same image each time. The lowest bits of such a sequence repeat
      // after short periods, which is why 8 are shifted out before the remainder is taken.
      state = state * 1103515245u + 12345u;
      pixel.push_back(static_cast<std::int32_t>((state >> 8) % 4081));
    }
    pixels.push_back(pixel);
  }
  return imageOf(pixels, width);
}

// Values under which every step leaves the codes as they are: step 1 maps
// code / 16 back to the code, step 3 is a gamma of 1 and step 4 is off.
ImaDyefadeParams identity() {
  ImaDyefadeParams p;
  // These slopes default to 0, which would send every code to 0 in step 1, so an identity has to
  // set them.
  p.autoGoRedLo = p.autoGoGrnLo = p.autoGoBluLo = 1.0f;
  p.bNeutralPlusSat = false;
  return p;
}

// Puts the kernel directly over a buffer, with no node or graph between, so that its own refusals
// and its tone table can be reached.
DroskSmartPtr<ImaI16DyefadeOp> kernelOver(const Buffer &input, const ImaDyefadeParams &params) {
  return DroskSmartPtr<ImaI16DyefadeOp>(new ImaI16DyefadeOp(DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)), params));
}

// Runs the kernel once into a fresh output of the input's size and returns the pixels. The kernel
// is gone afterwards; a test that needs its tone table has to hold it through kernelOver instead.
std::vector<Pixel> restored(const Buffer &input, const ImaDyefadeParams &params) {
  const Buffer output = shortBuffer(input->getRect().width, input->getRect().height);
  kernelOver(input, params)->genRect(*output, 0);
  return pixelsOf(output);
}

// No code is above 4080, so step 1 can give each one back exactly.
const std::vector<Pixel> kSamples = {{0, 1, 2}, {100, 1600, 4080}, {2047, 4080, 3000}, {500, 40, 1500}};

TEST(ImaDyefadeOp, IdentityValuesLeaveTheCodes) {
  EXPECT_EQ(restored(imageOf(kSamples, 2), identity()), kSamples);
}

// With the default slopes and intercepts of 0, step 1 computes y = 0 for any code, and the later
// steps at their defaults keep black at black.
TEST(ImaDyefadeOp, DefaultValuesMapEveryPixelToZero) {
  const std::vector<Pixel> zero(4, Pixel{0, 0, 0});
  EXPECT_EQ(restored(imageOf(kSamples, 2), ImaDyefadeParams()), zero);
}

TEST(ImaDyefadeOp, AutoCurvesOnTheEightBitScale) {
  struct Case {
    float slope, intercept, switchOn;
    std::int32_t input, expected;
  };
  // y = slope * code / 16 + intercept; 16 y rounded, 4080 at 255, 4095
  // above, 0 below 0; the vari-curve (20 + 0.9 y from y = 200) only with
  // param8_0 above 0.
  const Case cases[] = {
      {0, 255, 0, 7, 4080},      {0, 255.01f, 0, 7, 4095}, {0, 300, 0, 7, 4095},  {0, -0.01f, 0, 7, 0},
      {1, 0, 0, 1000, 1000},     {0.5f, 10, 0, 1000, 660}, {2, 0, 0, 3000, 4095}, {1, 0, 0, 4095, 4095},
      {1, 0, 1, 1600, 1600},     {1, 0, 1, 3200, 3200},    {1, 0, 0, -5, 0},
  };
  // Traced for slope 0.5 and intercept 10: code 1000 is 62.5, y = 31.25 + 10 = 41.25, and 16 *
  // 41.25 = 660. Slope 1 with code 4095 gives y = 255.94, which is above 255 and so becomes 4095.
  for (const Case &c : cases) {
    ImaDyefadeParams p = identity();
    p.autoGoRedLo = c.slope;
    p.autoRedHi = c.intercept;
    p.param8_0 = c.switchOn;
    // The threshold and the curve are set in every case, so it is param8_0 alone that decides
    // whether they act. Green and blue keep their default curve values, hence only red is
    // compared.
    p.param5_2 = 200;
    p.variCurveR0 = 20;
    p.variCurveR1 = 0.9f;
    EXPECT_EQ(restored(imageOf({{c.input, 5, 6}}, 1), p)[0][0], c.expected) << c.slope << " " << c.intercept;
  }
  // With the curve switched on: 3200 is y = 200, at the threshold, so
  // 16 * (20 + 180) = 3200; 3600 is y = 225, 16 * 222.5 = 3560.
  ImaDyefadeParams p = identity();
  p.param8_0 = 1;
  // 1000 lies far above the 8-bit scale, so green and blue never reach their thresholds and show
  // the plain linear map beside red's curve.
  p.param5_3 = p.param5_4 = 1000;
  p.param5_2 = 200;
  p.variCurveR0 = 20;
  p.variCurveR1 = 0.9f;
  EXPECT_EQ(restored(imageOf({{3600, 3600, 3600}}, 1), p)[0], (Pixel{3560, 3600, 3600}));
  // The thresholds and coefficients stay as they were; switching off param8_0 is enough to bring
  // red back to 3600.
  p.param8_0 = 0;
  EXPECT_EQ(restored(imageOf({{3600, 3600, 3600}}, 1), p)[0], (Pixel{3600, 3600, 3600}));
}

// Each channel's curve bends values from its threshold up to its white
// level; above the white level the linear map stands.
TEST(ImaDyefadeOp, AutoCurvesBendNothingAboveTheWhiteLevel) {
  ImaDyefadeParams p = identity();
  p.param8_0 = 1;
  p.param5_2 = p.param5_3 = p.param5_4 = 200;
  p.variCurveR0 = p.variCurveG0 = p.variCurveB0 = 20;
  p.variCurveR1 = p.variCurveG1 = p.variCurveB1 = 0.9f;
  // Blue's level is left at its default of 255, so it still bends where the others have stopped: y
  // = 232 gives 20 + 208.8 = 228.8, and 16 * 228.8 = 3660.8 rounds to 3661.
  p.variCurveRedTop = 220;
  p.variCurveGrnTop = 230;
  // 3440 is y = 215: 16 * (20 + 193.5) = 3416 in every channel; 3600 is
  // y = 225, above red's white level only: red keeps 3600, green and blue
  // 16 * 222.5 = 3560 (blue's white level is the top of the scale).
  EXPECT_EQ(restored(imageOf({{3440, 3440, 3440}}, 1), p)[0], (Pixel{3416, 3416, 3416}));
  EXPECT_EQ(restored(imageOf({{3600, 3600, 3600}}, 1), p)[0], (Pixel{3600, 3560, 3560}));
  // 3712 is y = 232, above green's too.
  EXPECT_EQ(restored(imageOf({{3712, 3712, 3712}}, 1), p)[0], (Pixel{3712, 3712, 3661}));
}

TEST(ImaDyefadeOp, SlopeAndOffsetOnlyForAModifierOfExactlyOne) {
  ImaDyefadeParams p = identity();
  // Slope and offset work on the 12-bit codes, not on the 8-bit scale of step 1: 1000 * 0.5 = 500,
  // 1000 + 100 = 1100, and 3000 * 2 = 6000 is held to 4095.
  p.redSlope = 0.5f;
  p.greenOffset = 100;
  p.blueSlope = 2;
  const Buffer image = imageOf({{1000, 1000, 3000}}, 1);
  EXPECT_EQ(restored(image, p)[0], (Pixel{500, 1100, 4095}));
  // A float can tell this value from 1, and the comparison has no tolerance, so the whole step is
  // skipped and even blue's doubling disappears.
  p.mxbModifierValue = 0.999999f;
  EXPECT_EQ(restored(image, p)[0], (Pixel{1000, 1000, 3000}));
}

TEST(ImaDyefadeOp, NeutralGammaForAllChannels) {
  ImaDyefadeParams p = identity();
  // With bNeutralPlusSat false, the curve is applied to each channel by itself, so one pixel can
  // test three codes.
  p.neutralGamma = 0.5f;
  // 4095 * sqrt(code / 4095): 1024 gives 2047.75, 0 stays, 4095 stays.
  EXPECT_EQ(restored(imageOf({{1024, 0, 4095}}, 1), p)[0], (Pixel{2048, 0, 4095}));
  // Gamma goes back to 1 so that the next check sees offset and gain alone. The offset is
  // subtracted before the gain multiplies: for 3071, 2 * (3071 - 2047.5) = 2047.
  p.neutralGamma = 1;
  p.blackOffset = 0.5f;
  p.whiteGain = 2;
  // (code / 4095 - 0.5) * 2, held to [0, 1].
  EXPECT_EQ(restored(imageOf({{1000, 3071, 4095}}, 1), p)[0], (Pixel{0, 2047, 4095}));
}

// Here the tone curve acts on a pixel's mean and the differences from that mean are scaled
// separately, so the test reads both the table and the pixels. The first pixel has mean 1000 and
// differences 0, 100 and -100, which makes the expected gaps easy to follow.
TEST(ImaDyefadeOp, NeutralPlusSaturationBelowTheShoulderIsAPowerLaw) {
  ImaDyefadeParams p = identity();
  p.bNeutralPlusSat = true;
  p.whiteGain = 1.05f;
  p.toneColorFactor = 0;
  const Buffer image = imageOf({{1000, 1100, 900}, {2000, 2000, 2000}}, 2);
  // The op is held in a variable because toneTable returns a reference into it, read after genRect
  // has run.
  const DroskSmartPtr<ImaI16DyefadeOp> op = kernelOver(image, p);
  const Buffer output = shortBuffer(2, 1);
  op->genRect(*output, 0);
  // The white point is 1 / 1.05: the curve is 1.05 x up to
  // floor(4095 / 1.05) = 3900 and 4095 above.
  const std::vector<std::int16_t> &t = op->toneTable();
  // The table is indexed by code: 1000 * 1.05 = 1050, 3899 * 1.05 = 4093.95 rounds to 4094, and
  // 3901 * 1.05 = 4096.05 is past white and becomes 4095.
  EXPECT_EQ(t[1000], 1050);
  EXPECT_EQ(t[3899], 4094);
  EXPECT_EQ(t[3901], 4095);
  EXPECT_EQ(t[4095], 4095);
  // Without colour factor the gain is 1: differences from the mean stay.
  const std::vector<Pixel> pixels = pixelsOf(output);
  EXPECT_EQ(pixels[0][1] - pixels[0][0], 100);
  EXPECT_EQ(pixels[0][0] - pixels[0][2], 100);
  EXPECT_EQ(pixels[1][0], pixels[1][1]);
  EXPECT_EQ(pixels[1][1], pixels[1][2]);
  // 2000 * 1.05 = 2100; the tolerance of 2 leaves room for rounding on the way from the mean back
  // to the channels.
  EXPECT_NEAR(pixels[1][0], 2100, 2);
  // A colour factor of 1 follows the curve's slope (1.05 here): wider.
  p.toneColorFactor = 1;
  const std::vector<Pixel> steeper = restored(image, p);
  // The gap of 100 between green and red is multiplied by the slope 1.05 and becomes 105.
  EXPECT_EQ(steeper[0][1] - steeper[0][0], 105);
}

// Gains well above 1 leave no exact values that are easy to state, so the test holds on to what
// must be true for each of them: the two ends of the table and the range of the output pixels.
TEST(ImaDyefadeOp, NeutralPlusSaturationWithAShoulderStaysInRange) {
  for (const float gain : {1.5f, 3.0f, 5.0f}) {
    ImaDyefadeParams p = identity();
    p.bNeutralPlusSat = true;
    p.whiteGain = gain;
    p.neutralGamma = 0.8f;
    const DroskSmartPtr<ImaI16DyefadeOp> op = kernelOver(noisyImage(5, 5), p);
    const Buffer output = shortBuffer(5, 5);
    op->genRect(*output, 0);
    const std::vector<std::int16_t> &t = op->toneTable();
    // The curve starts at black and ends at white; between them it may pass
    // above white (the table is not clamped, the pixels are).
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[4095], 4095);
    // Noise gives large colour differences, which are added to the toned mean and can push a
    // channel past either end, so this checks the clamp on the final pixels.
    for (const Pixel &pixel : pixelsOf(output))
      for (std::int32_t v : pixel) EXPECT_TRUE(v >= 0 && v <= 4095) << v;
  }
}

TEST(ImaDyefadeOp, SaturationMatrixSpreadsColourDifferences) {
  ImaDyefadeParams p = identity();
  // The coefficient is held in units of 1/16384, so 0.25 is 4096. For red, 2 * 1000 - 2000 - 3000
  // = -3000, times 4096 is -12288000; adding 8192 and shifting by 14 gives -750, and 1000 - 750 =
  // 250.
  p.satMatrixCoeff = 0.25f;
  // gain(i) = i * 4096; d0 = (2 g0 - g1 - g2 + 8192) >> 14 = -750, d1 = 0,
  // d2 = 750. A grey pixel stays.
  for (const std::int32_t size : {0, 3, 5}) {
    // The image is a single pixel, so a low-pass of 3 or 5 taps has only that pixel to draw on and
    // must return it unchanged; the results therefore agree with size 0, which has no low-pass.
    p.satLpfSize = size;
    EXPECT_EQ(restored(imageOf({{1000, 2000, 3000}}, 1), p)[0], (Pixel{250, 2000, 3750})) << size;
    EXPECT_EQ(restored(imageOf({{1234, 1234, 1234}}, 1), p)[0], (Pixel{1234, 1234, 1234})) << size;
  }
  // Differences come from the low-passed image: a lone coloured pixel in
  // grey spreads its push to its neighbours.
  std::vector<Pixel> field(25, Pixel{2000, 2000, 2000});
  // Index 12 is the centre of the 5 x 5 field. Index 11 is its left neighbour, within reach of 3
  // taps, while index 0 is the corner two rows and two columns away, out of reach.
  field[12] = {1000, 2000, 3000};
  p.satLpfSize = 3;
  const std::vector<Pixel> out = restored(imageOf(field, 5), p);
  // The low-passed neighbour has less red and more blue than grey, so its differences pull red
  // below 2000 and push blue above it.
  EXPECT_LT(out[11][0], 2000);
  EXPECT_GT(out[11][2], 2000);
  EXPECT_EQ(out[0], (Pixel{2000, 2000, 2000}));
  // Without a low-pass the differences come from the pixel itself, and a grey pixel has none, so
  // the coloured centre no longer affects its neighbour.
  p.satLpfSize = 0;
  EXPECT_EQ(restored(imageOf(field, 5), p)[11], (Pixel{2000, 2000, 2000}));
}

// The coefficient alone switches step 4: the low-pass size of 5 has no effect while it is 0, and a
// negative coefficient counts as off instead of reversing the push. The image is noise, so a
// low-pass that leaked through would change it.
TEST(ImaDyefadeOp, NoSaturationCoefficientNoStepFour) {
  const Buffer image = noisyImage(7, 6);
  ImaDyefadeParams p = identity();
  p.satLpfSize = 5;
  EXPECT_EQ(restored(image, p), pixelsOf(image));
  p.satMatrixCoeff = -0.1f;
  EXPECT_EQ(restored(image, p), pixelsOf(image));
}

TEST(ImaDyefadeOp, AMaxValueBelowTwelveBitsHoldsLookupsToTheTables) {
  for (const bool plusSat : {false, true}) {
    ImaDyefadeParams p = identity();
    // The input codes go up to 4095 although the range now ends at 1000, so a lookup by the raw
    // code would run past a table sized for maxValue.
    p.maxValue = 1000;
    p.bNeutralPlusSat = plusSat;
    p.satMatrixCoeff = 0.3f;
    // The first pixel ends at the top in all three channels and the second is grey, so the
    // saturation step finds no differences to add and exactly 1000 can be expected.
    const std::vector<Pixel> out = restored(imageOf({{4000, 4095, 3000}, {500, 500, 500}}, 2), p);
    EXPECT_EQ(out[0], (Pixel{1000, 1000, 1000})) << plusSat;
    for (const Pixel &pixel : out)
      for (std::int32_t v : pixel) EXPECT_TRUE(v >= 0 && v <= 1000) << v;
  }
}

// A flat image must come out flat whatever the low-pass does at the borders: weights that did not
// add up alike at edges and corners would make those pixels differ. Several sizes are smaller than
// the filter, down to 7 taps over one pixel. The colour is not grey, so the saturation step has
// differences to work on.
TEST(ImaDyefadeOp, FlatAndTinyImagesStayFlat) {
  ImaDyefadeParams p = identity();
  p.bNeutralPlusSat = true;
  p.whiteGain = 1.3f;
  p.satMatrixCoeff = 0.4f;
  const std::int32_t sizes[][2] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {9, 4}};
  for (const std::int32_t lowPass : {0, 3, 5, 7}) {
    p.satLpfSize = lowPass;
    for (const auto &wh : sizes) {
      const std::vector<Pixel> flat(static_cast<std::size_t>(wh[0] * wh[1]), Pixel{900, 1800, 2400});
      const std::vector<Pixel> out = restored(imageOf(flat, wh[0]), p);
      ASSERT_EQ(out.size(), flat.size());
      // Pixels are compared with the first output pixel and not with a fixed colour, since the
      // steps do change the colour.
      for (const Pixel &pixel : out) EXPECT_EQ(pixel, out[0]) << lowPass << " " << wh[0] << "x" << wh[1];
    }
  }
}

// When several values break a rule, the first rule decides the message: size 2 with a coefficient
// of 0.5 and maxValue 0 reports the size, and a coefficient of 0.41 with maxValue 0 reports the
// coefficient. Sigma is not looked at when the size is 0. The limits themselves pass: 0.4 for the
// coefficient and 1 for maxValue.
TEST(ImaDyefadeOp, ValuesCheckedInOrder) {
  struct Case {
    std::int32_t size;
    float sigma, coefficient;
    std::int16_t maxValue;
    const char *expected;
  };
  const Case cases[] = {
      {3, 0.84932f, 0.4f, 4095, "1 No error."},
      {0, 0, 0, 4095, "1 No error."},
      {5, 2, 0, 1, "1 No error."},
      {1, 1, 0, 4095, "719 satLpfSize must be 0 or an odd positive integer >= 3."},
      {2, 1, 0, 4095, "719 satLpfSize must be 0 or an odd positive integer >= 3."},
      {4, 1, 0, 4095, "719 satLpfSize must be 0 or an odd positive integer >= 3."},
      {-3, 1, 0, 4095, "719 satLpfSize must be 0 or an odd positive integer >= 3."},
      {3, 0, 0, 4095, "719 satLpfSigma must be > 0."},
      {2, 0, 0.5f, 0, "719 satLpfSize must be 0 or an odd positive integer >= 3."},
      {3, 1, 0.41f, 0, "719 satMatrixCoeff must be <= 0.4."},
      {3, 1, 0, 0, "719 maxValue must be > 0."},
      {3, 1, 0, -1, "719 maxValue must be > 0."},
  };
  for (const Case &c : cases) {
    ImaDyefadeParams p;
    p.satLpfSize = c.size;
    p.satLpfSigma = c.sigma;
    p.satMatrixCoeff = c.coefficient;
    p.maxValue = c.maxValue;
    const ImaError error = checkDyefadeParams(p);
    // The refusals share code 719, so the text is compared along with the number; success is code
    // 1 with its own text.
    EXPECT_EQ(std::to_string(error.getCode()) + " " + textOf(error), c.expected) << c.size;
  }
}

TEST(ImaDyefadeOp, RefusalsBeforeAnythingIsWritten) {
  const Buffer input = noisyImage(4, 4);
  ImaDyefadeParams evenLowPass = identity();
  evenLowPass.satLpfSize = 4;
  ImaDyefadeParams hugeLowPass = identity();
  // 100001 is odd, and the other values keep their rules, so this passes the parameter checks and
  // is refused for its size by a separate message. The coefficient below is above 0, so that step
  // 4 would use the low-pass.
  hugeLowPass.satLpfSize = 100001;
  hugeLowPass.satMatrixCoeff = 0.1f;
  Buffer moved = shortBuffer(4, 4);
  // The size still matches the input; only the origin moves to x = 1, which is enough for the
  // output not to count as the entire image.
  moved->setRect(ImaRect(1, 0, 4, 4));
  struct Case {
    Buffer output;
    ImaDyefadeParams params;
    std::uint32_t code;
    std::string text;
  };
  const Case cases[] = {
      {shortBuffer(3, 4), identity(), 203, "The Dyefade op can only produce entire images."},
      {moved, identity(), 203, "The Dyefade op can only produce entire images."},
      {shortBuffer(4, 4, 1), identity(), 203, "The output image has 1 bands. It should have 3 bands."},
      {shortBuffer(4, 4), evenLowPass, 719, "satLpfSize must be 0 or an odd positive integer >= 3."},
      {shortBuffer(4, 4), hugeLowPass, 719, "satLpfSize is too large."},
  };
  for (const Case &c : cases) {
    // Only whole 3-band outputs can be read back as pixels.
    const bool readable = c.output->getRect().width == 4 && c.output->getRect().x == 0 &&
                          c.output->getDataOrg()->numBands == 3;
    // Remembers whatever the output held before the call. The list stays empty for outputs that
    // cannot be read, and the comparison after the call is then left out.
    const std::vector<Pixel> before = readable ? pixelsOf(c.output) : std::vector<Pixel>();
    try {
      // The kernel is built inside the try block, so a refusal is caught whether the constructor
      // or genRect throws it. If neither does, the next line records a failure and the loop goes
      // on to the next case.
      kernelOver(input, c.params)->genRect(*c.output, 0);
      ADD_FAILURE() << c.text;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), c.code);
      EXPECT_EQ(textOf(error), c.text);
    }
    if (!before.empty() && c.output->getDataOrg()->numBands == 3) EXPECT_EQ(pixelsOf(c.output), before);
  }
  // acceptsBuffer answers with a bool for the output shape that makes genRect throw, so a caller
  // can ask first.
  EXPECT_FALSE(kernelOver(input, identity())->acceptsBuffer(*shortBuffer(3, 4), 0));
  EXPECT_TRUE(kernelOver(input, identity())->acceptsBuffer(*shortBuffer(4, 4), 0));
  // One band too few and one too many. outputInfo returns false and leaves its reason in
  // info.status, whereas genRect throws and words the refusal with the actual band count.
  for (const std::int32_t bands : {1, 4}) {
    const DroskSmartPtr<ImaI16DyefadeOp> other = kernelOver(shortBuffer(4, 4, bands), identity());
    ImaOutputInfo info;
    EXPECT_FALSE(other->outputInfo(info, 0));
    EXPECT_EQ(info.status.getCode(), 414u);
    EXPECT_EQ(textOf(info.status), "This op only works with 3 band data.");
    try {
      other->genRect(*shortBuffer(4, 4), 0);
      ADD_FAILURE() << bands << " bands computed";
    } catch (const ImaError &error) {
      EXPECT_EQ(textOf(error), "The input image has " + std::to_string(bands) + " bands. It should have 3 bands.");
    }
  }
  Buffer bytes(new ImaRectBuffer(4, 4, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  ImaOutputInfo byteInfo;
  EXPECT_FALSE(kernelOver(bytes, identity())->outputInfo(byteInfo, 0));
  EXPECT_EQ(byteInfo.status.getCode(), 603u);
  EXPECT_EQ(textOf(byteInfo.status), "This op only works with I16 data.");
}

// Builds a source of the given sample type with the node on top and returns the node's status as
// code and text. Nothing is rendered, so the errors seen here come from set-up.
std::pair<std::uint32_t, std::string> setUpStatus(std::int32_t type, const ImaDyefadeParams &params) {
  // Room for 4 x 4 pixels of 3 bands at 4 bytes a sample, the size of a float, the widest type
  // used here; shorts and bytes need only part of it.
  static std::vector<std::uint8_t> memory(4 * 4 * 3 * 4);
  const DroskSmartPtr<ImaTransform> source(new ImaMemorySourceOperation(
      memory.data(), ImaDataType(type), 4, 4, 3, BandInterleaved, ConstDroskSmartPtr<ImaColorSpace>(), false));
  DroskSmartPtr<ImaDyefadeOperationT<short>> node(new ImaDyefadeOperationT<short>(source, &params));
  // The label appears in the message of the type check, so it is set before the status is asked
  // for.
  node->setLabel("dyefade");
  // 1 is the code for no error, returned without fetching a text.
  if (node->isStatusGood()) return {1, ""};
  DroskError error;
  node->getStatusError(error);
  return {error.getCode(), textOf(error)};
}

TEST(ImaDyefadeOp, NodeSetUp) {
  EXPECT_EQ(setUpStatus(ImaDataType::Short, ImaDyefadeParams()).first, 1u);
  // The node refuses a wrong type with code 600 and names both types, while the kernel's
  // outputInfo reports 603 for the same kind of mismatch.
  const auto floats = setUpStatus(ImaDataType::Float, ImaDyefadeParams());
  EXPECT_EQ(floats.first, 600u);
  EXPECT_EQ(floats.second,
            "Input data type (float) does not match the supported data types {short} in "
            "dyefade(ImaDyefadeOperationT<short>).");
  EXPECT_EQ(setUpStatus(ImaDataType::UnsignedChar, ImaDyefadeParams()).first, 600u);
  ImaDyefadeParams refused;
  // The node applies the same rules as checkDyefadeParams, so bad values show in its status before
  // any render.
  refused.satLpfSize = 2;
  const auto rule = setUpStatus(ImaDataType::Short, refused);
  EXPECT_EQ(rule.first, 719u);
  EXPECT_EQ(rule.second, "satLpfSize must be 0 or an odd positive integer >= 3.");
}

// Only the builder's aggregate makes the operation: no name finds it.
TEST(ImaDyefadeOp, HasNoRegistryEntry) {
  EXPECT_EQ(findTransformByShortName("Dyefade"), nullptr);
  const DroskSmartPtr<ImaTransform> made = ImaDyefadeOperationT<short>::makeDefault();
  EXPECT_STREQ(made->className(), "ImaDyefadeOperationT<short>");
  // A cast to a reference throws if the node is not of this base, so a wrong type fails the test
  // instead of giving a null pointer.
  EXPECT_EQ(dynamic_cast<ImaDyefadeOperationBase &>(*made).getParams(), ImaDyefadeParams());
}

TEST(ImaDyefadeOp, RendersThroughAGraphOfTilesAsTheKernel) {
  const Buffer image = noisyImage(11, 7);
  ImaDyefadeParams p = identity();
  p.autoRedHi = 4;
  p.greenSlope = 0.9f;
  p.bNeutralPlusSat = true;
  p.whiteGain = 1.4f;
  p.neutralGamma = 0.9f;
  p.satMatrixCoeff = 0.2f;
  // Tiles of 4 x 3 over 11 x 7 pixels leave a last column 3 wide and a last row 1 high. The kernel
  // makes only entire images and its low-pass reaches across tile edges, so working tile by tile
  // would show as differences there.
  const DroskSmartPtr<ImaTransform> source(new ImaBufferSource(image, 4, 3));
  const DroskSmartPtr<ImaDyefadeOperationT<short>> node(new ImaDyefadeOperationT<short>(source, &p));
  Buffer result;
  imaRenderToBuffer(result, DroskSmartPtr<ImaTransform>(node.get()), Buffer(), 0, 0, 0,
                    DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  // An assertion, because pixelsOf reads through the pointer further down.
  ASSERT_FALSE(result.isNull());
  const std::vector<Pixel> expected = restored(image, p);
  // Makes sure the values change the image at all; otherwise a node that merely passed its input
  // on could satisfy the next comparison.
  EXPECT_NE(expected, pixelsOf(image));
  EXPECT_EQ(pixelsOf(result), expected);
  // A copy renders the same; a change of "params" is seen by the next
  // render.
  const DroskSmartPtr<ImaTransform> copy = node->clone();
  EXPECT_EQ(dynamic_cast<ImaDyefadeOperationBase &>(*copy).getParams(), p);
  // Sets the attribute on the node that has already rendered, not on the copy. Under identity
  // values the next render must give the input back, which it would not if the earlier result were
  // reused.
  findSimpleAttribute<ImaDyefadeParams>(node.get(), "params")->setValue(identity());
  Buffer again;
  imaRenderToBuffer(again, DroskSmartPtr<ImaTransform>(node.get()), Buffer(), 0, 0, 0,
                    DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  EXPECT_EQ(pixelsOf(again), pixelsOf(image));
}

}  // namespace ima_dyefade_op_test
