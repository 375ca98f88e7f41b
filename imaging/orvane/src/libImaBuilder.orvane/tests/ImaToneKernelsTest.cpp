// The whole-image tone kernels: the fixed-point neutral, green-magenta and
// illuminant conversions, the Shasta and pedestal-filter kernels over
// them, and their refusals of partial requests and other band counts.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Ima2DImage.h"
#include "ImaPfdOp.h"
#include "ImaPlaneView.h"
#include "ImaShastaOp.h"
#include "Tsc1DLutT.h"
#include "builderTestImages.h"
#include "imaNeutralPlanesToRgb.h"
#include "imaRgbToNeutralPlanes.h"

namespace ima_tone_kernels_test {

using builder_test_images::Buffer;
using builder_test_images::imageOf;
using builder_test_images::noisyPixels;
using builder_test_images::Pixel;
using builder_test_images::pixelsOf;
using builder_test_images::shortBuffer;

// The three planes of a row of pixels.
std::vector<Pixel> planesOf(const std::vector<Pixel> &pixels) {
  const Buffer rgb = imageOf(pixels, static_cast<std::int32_t>(pixels.size()));
  // The plane image is sized as planes, rows, columns, whereas shortBuffer takes the width before
  // the height. The picture is a single row, so row 0 holds every value.
  IemTImage<short> planes(3, 1, static_cast<std::int32_t>(pixels.size()));
  imaRgbToNeutralPlanes(*rgb, planes);
  std::vector<Pixel> values;
  for (std::int32_t x = 0; x < static_cast<std::int32_t>(pixels.size()); ++x)
    values.push_back({IemTPlane<short>(planes.getPlane(0)).getRow(0)[x],
                      IemTPlane<short>(planes.getPlane(1)).getRow(0)[x],
                      IemTPlane<short>(planes.getPlane(2)).getRow(0)[x]});
  return values;
}

// The way back from planesOf: each entry holds one pixel's neutral, green-magenta and illuminant
// values, which are written to planes 0, 1 and 2 before the conversion. Values must fit a short.
std::vector<Pixel> rgbOf(const std::vector<Pixel> &planeValues) {
  const auto n = static_cast<std::int32_t>(planeValues.size());
  IemTImage<short> planes(3, 1, n);
  for (std::int32_t k = 0; k < 3; ++k)
    for (std::int32_t x = 0; x < n; ++x)
      IemTPlane<short>(planes.getPlane(k)).getRow(0)[x] = static_cast<short>(planeValues[x][k]);
  const Buffer rgb = shortBuffer(n, 1);
  imaNeutralPlanesToRgb(planes, *rgb);
  return pixelsOf(rgb);
}

TEST(NeutralPlanes, ExactFixedPointWithArithmeticShifts) {
  struct Case {
    Pixel rgb, planes;
  };
  // The neutral is the rounded third of the band sum: 304 / 3 = 101.33 gives 101, and 2 / 3 gives
  // 1. Green-magenta is 0 where green is the mean of red and blue, as in (2, 1, 0) and (100, 200,
  // 300), and illuminant is 0 where red equals blue.
  const Case cases[] = {
      {{102, 100, 102}, {101, -2, 0}},
      {{2, 0, 0}, {1, -1, -2}},
      // K = -4 gives GM -2 and D = -2 gives ILL -2: the shifts round down.
      {{2, 0, 2}, {1, -2, 0}},
      {{2, 1, 0}, {1, 0, -2}},
      {{0, 4095, 0}, {1365, 2048, 0}},
      {{100, 200, 300}, {200, 0, 100}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(planesOf({c.rgb}), (std::vector<Pixel>{c.planes})) << c.rgb[0] << "," << c.rgb[1];
  // Back: t = -2 x 87380 - 32768, g = t >> 16 = -4, h = -2.
  EXPECT_EQ(rgbOf(std::vector<Pixel>({{101, -2, 0}})), (std::vector<Pixel>{Pixel{103, 97, 103}}));
  // Planes that leave the 12-bit range come back held to it.
  EXPECT_EQ(rgbOf(std::vector<Pixel>({{5000, 0, 0}, {-10, 0, 0}, {4000, 0, 500}})),
            (std::vector<Pixel>{{4095, 4095, 4095}, {0, 0, 0}, {3500, 4000, 4095}}));
}

TEST(NeutralPlanes, EveryGreyGoesRoundUnchanged) {
  std::vector<Pixel> greys;
  for (std::int32_t v = 0; v < 4096; ++v) greys.push_back({v, v, v});
  const std::vector<Pixel> planes = planesOf(greys);
  // Equal bands have no colour difference, so both difference planes must be exactly 0; a rounding
  // term that leaked into them would tint greys. The assertion stops at the first wrong grey
  // instead of reporting thousands.
  for (std::int32_t v = 0; v < 4096; ++v) ASSERT_EQ(planes[v], (Pixel{v, 0, 0})) << v;
  EXPECT_EQ(rgbOf(planes), greys);
}

// Switches the filter, Ast and Ata flags off, so the expected results below depend on the
// conversions and the tone table alone.
ShastaResults plainTone(std::vector<std::int32_t> tone) {
  ShastaResults results;
  results.bFilterOn = false;
  results.bAstOn = false;
  results.bAtaOn = false;
  results.toneLut = std::move(tone);
  return results;
}

// Without an output buffer, one of the input's size is made, since the kernel computes nothing but
// whole pictures.
std::vector<Pixel> shasta(const Buffer &input, const ShastaResults &results, Buffer output = Buffer()) {
  if (output.isNull()) output = shortBuffer(input->getRect().width, input->getRect().height);
  ImaShastaOp<short>(DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)), ShastaParams(), results, "", "", 0)
      .genRect(*output, 0);
  return pixelsOf(output);
}

// One entry for each 12-bit neutral. The argument is a plain function pointer, so the lambdas
// passed in cannot capture anything. Entries may lie outside 0..4095, as the lift and drop tables
// below do.
std::vector<std::int32_t> ramp(std::int32_t (*f)(std::int32_t)) {
  std::vector<std::int32_t> tone(4096);
  for (std::int32_t i = 0; i < 4096; ++i) tone[i] = f(i);
  return tone;
}

TEST(ImaShastaOp, TheEngineWorksOnTheNeutralPlanes) {
  const std::vector<Pixel> pixels = {{102, 100, 102}, {700, 700, 700}, {4000, 4000, 4000}, {0, 0, 0}};
  const ShastaResults identity = plainTone(ramp([](std::int32_t i) { return i; }));
  // Even with an identity tone (102, 100, 102) comes back as (103, 97, 103): that is the rounding
  // of the two conversions, not the work of the tone. Greys have no differences to round and
  // return unchanged.
  EXPECT_EQ(shasta(imageOf(pixels, 2), identity),
            (std::vector<Pixel>{{103, 97, 103}, {700, 700, 700}, {4000, 4000, 4000}, {0, 0, 0}}));
  // A tone that lifts every neutral by 200 drives the brightest past 4095.
  const ShastaResults lift = plainTone(ramp([](std::int32_t i) { return i + 200; }));
  // The neutral 101 becomes 301 while the difference planes stay, so every band of the first pixel
  // rises by the same 200. For 4000 the lifted neutral is 4200, and its bands are held to 4095.
  EXPECT_EQ(shasta(imageOf(pixels, 2), lift),
            (std::vector<Pixel>{{303, 297, 303}, {900, 900, 900}, {4095, 4095, 4095}, {200, 200, 200}}));
  const ShastaResults drop = plainTone(ramp([](std::int32_t i) { return i - 500; }));
  // The black pixel reads entry 0, which is -500; the negative neutral must end at 0 and not wrap.
  EXPECT_EQ(shasta(imageOf(pixels, 2), drop)[3], (Pixel{0, 0, 0}));
}

// The kernel's refusal as thrown, or "" when it computed.
template <class Kernel>
std::string refusal(Kernel &kernel, ImaRectBuffer &output) {
  try {
    kernel.genRect(output, 0);
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 203u);
    const std::string message = error.getMessage();
    // Drops the first line of the message and keeps the reason. If there is no line break, find
    // gives npos, npos + 1 wraps to 0, and the whole message is returned.
    return message.substr(message.find('\n') + 1);
  }
  // The empty string matches none of the expected texts, so a kernel that computed when it should
  // refuse fails the comparison.
  return "";
}

TEST(ImaShastaOp, OnlyWholeThreeBandPictures) {
  const ShastaResults identity = plainTone(ramp([](std::int32_t i) { return i; }));
  const auto kernelOver = [&](const Buffer &input) {
    return ImaShastaOp<short>(DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)), ShastaParams(), identity, "", "", 0);
  };
  auto whole = kernelOver(shortBuffer(4, 3));
  const Buffer part(new ImaRectBuffer(ImaRect(0, 0, 2, 3), 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  EXPECT_EQ(refusal(whole, *part), "The SHASTA op can only produce entire images.");
  // Same size as the picture but one column to the right: the origin has to match too, not just
  // width and height.
  const Buffer moved(new ImaRectBuffer(ImaRect(1, 0, 4, 3), 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  EXPECT_EQ(refusal(whole, *moved), "The SHASTA op can only produce entire images.");
  EXPECT_EQ(refusal(whole, *shortBuffer(4, 3, 1)), "The output image has 1 bands. It should have 3 bands.");
  auto one = kernelOver(shortBuffer(4, 3, 1));
  EXPECT_EQ(refusal(one, *shortBuffer(4, 3)), "The input image has 1 bands. It should have 3 bands.");
  auto four = kernelOver(shortBuffer(4, 3, 4));
  EXPECT_EQ(refusal(four, *shortBuffer(4, 3)), "The input image has 4 bands. It should have 3 bands.");

  ImaOutputInfo info;
  EXPECT_TRUE(whole.getOutputInfo(info, 0));
  EXPECT_EQ(info.width, 4);
  EXPECT_EQ(info.height, 3);
  const Buffer bytes(new ImaRectBuffer(4, 3, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  auto byteKernel = kernelOver(bytes);
  // The query reports through its return value and info.status, with codes of its own: four bands
  // give 414 here, while genRect throws 203 for the same input.
  EXPECT_FALSE(byteKernel.getOutputInfo(info, 0));
  EXPECT_EQ(info.status.getCode(), 603u);
  EXPECT_FALSE(four.getOutputInfo(info, 0));
  EXPECT_EQ(info.status.getCode(), 414u);
}

// The same idea as ramp, but as a short table object, which is what the pedestal kernel takes. The
// count can be small, to test pedestals beyond the last entry.
ConstDroskSmartPtr<Tsc1DLut> toneOf(std::int32_t (*f)(std::int32_t), std::int32_t count = 4096) {
  std::vector<short> entries(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) entries[i] = static_cast<short>(f(i));
  return ConstDroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<short>(entries.data(), 1, count, Tsc1DLutT<short>::copy));
}

std::vector<Pixel> pfd(const Buffer &input, const ConstDroskSmartPtr<Tsc1DLut> &tone) {
  const Buffer output = shortBuffer(input->getRect().width, input->getRect().height);
  ImaPfdOp<short>(DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)), tone).genRect(*output, 0);
  return pixelsOf(output);
}

TEST(ImaPfdOp, TheToneMapsThePedestalAndKeepsTheTexture) {
  const std::int32_t width = 24, height = 18;
  const std::vector<Pixel> pixels = noisyPixels(width * height, 4242);
  // Pedestal + texture is the luminance: the identity leaves only the
  // rounding of the two conversions.
  EXPECT_EQ(pfd(imageOf(pixels, width), toneOf([](std::int32_t i) { return i; })), rgbOf(planesOf(pixels)));

  // A flat picture is all pedestal: a constant tone replaces its neutral.
  const std::vector<Pixel> flat(width * height, Pixel{1000, 1200, 1400});
  // (1000, 1200, 1400) has the neutral 1200 and differences of -200, 0 and 200. The tone turns
  // 1200 into 3000 and the differences are added back unscaled, giving 2800, 3000 and 3200.
  const std::vector<Pixel> toned = pfd(imageOf(flat, width), toneOf([](std::int32_t) { return 3000; }));
  EXPECT_EQ(toned, std::vector<Pixel>(width * height, Pixel{2800, 3000, 3200}));
  // Pushed past the range every band is held to it; a short table's last
  // entry serves every pedestal beyond it.
  EXPECT_EQ(pfd(imageOf(flat, width), toneOf([](std::int32_t) { return 4000; }))[0], (Pixel{3800, 4000, 4095}));
  // The ten entries run from 0 to 900. Pedestal 1200 is far beyond index 9, so it reads 900, and
  // the differences give 700, 900 and 1100.
  EXPECT_EQ(pfd(imageOf(flat, width), toneOf([](std::int32_t i) { return 100 * i; }, 10))[0], (Pixel{700, 900, 1100}));
}

TEST(ImaPfdOp, PicturesSmallerThanTheFilterWindow) {
  // The blur's mirrored margins are wider than these pictures: the identity
  // still gives back the conversions' round trip, and a flat picture its
  // tone.
  const std::pair<std::int32_t, std::int32_t> sizes[] = {{1, 1}, {2, 1}, {1, 3}, {2, 2}, {3, 5}, {7, 2}};
  for (const auto &[width, height] : sizes) {
    const std::vector<Pixel> pixels = noisyPixels(width * height, 17u + static_cast<std::uint32_t>(width));
    EXPECT_EQ(pfd(imageOf(pixels, width), toneOf([](std::int32_t i) { return i; })), rgbOf(planesOf(pixels)))
        << width << " x " << height;
    // A blur over mirrored margins must leave a constant 500 as it is, so the tone gives exactly
    // 510. A margin filled with anything else would pull the pedestal away from 500.
    const std::vector<Pixel> flat(static_cast<std::size_t>(width * height), Pixel{500, 500, 500});
    EXPECT_EQ(pfd(imageOf(flat, width), toneOf([](std::int32_t i) { return i + 10; })),
              std::vector<Pixel>(flat.size(), Pixel{510, 510, 510}))
        << width << " x " << height;
  }
}

TEST(ImaPfdOp, OnlyWholeThreeBandPicturesWithATable) {
  ImaPfdOp<short> kernel(DroskSmartPtr<Ima2DImage>(new Ima2DImage(shortBuffer(8, 6))),
                         toneOf([](std::int32_t i) { return i; }));
  // One row short of the picture's six; the origin and the width match, so the height alone causes
  // the refusal.
  const Buffer part(new ImaRectBuffer(ImaRect(0, 0, 8, 5), 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  EXPECT_EQ(refusal(kernel, *part), "The Pfd op can only produce entire images.");
  ImaPfdOp<short> four(DroskSmartPtr<Ima2DImage>(new Ima2DImage(shortBuffer(8, 6, 4))),
                       toneOf([](std::int32_t i) { return i; }));
  EXPECT_EQ(refusal(four, *shortBuffer(8, 6)), "The input image has 4 bands. It should have 3 bands.");
  ImaPfdOp<short> none(DroskSmartPtr<Ima2DImage>(new Ima2DImage(shortBuffer(8, 6))), ConstDroskSmartPtr<Tsc1DLut>());
  // Only the exception type is checked here. The refusal helper is not used because it also
  // demands code 203.
  EXPECT_THROW(none.genRect(*shortBuffer(8, 6), 0), ImaError);
  const Buffer bytes(new ImaRectBuffer(8, 6, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  ImaPfdOp<short> byteKernel(DroskSmartPtr<Ima2DImage>(new Ima2DImage(bytes)),
                             toneOf([](std::int32_t i) { return i; }));
  ImaOutputInfo info;
  EXPECT_FALSE(byteKernel.getOutputInfo(info, 0));
  EXPECT_EQ(info.status.getCode(), 603u);
}

}  // namespace ima_tone_kernels_test
