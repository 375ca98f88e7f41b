// The exported interface's colour adjustment: each step equals its
// operation applied directly, steps not asked for are left out, and
// refusals come back as errors with their texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "IccTestKit.h"
#include "ImaColorSpaceFamily.h"
#include "ImaICCEffectOperation.h"
#include "ImaUnsharpMaskOperationT.h"
#include "TscSeparableKernel.h"
#include "imaAdjustColor.h"
#include "imaPlanarSamples.h"

namespace ima_adjust_color_test {

using Samples = std::vector<short>;
using XformValue = ConstDroskSmartPtr<ImaICCXForm>;

// Width and height differ, so swapping them anywhere would misplace samples. A plane has 391
// samples and the whole image 1173.
constexpr std::int32_t kWidth = 23;
constexpr std::int32_t kHeight = 17;
constexpr std::int32_t kBands = 3;

// 12-bit planar RGB with edges and ramps for the sharpening to act on.
Samples planar() {
  Samples s(static_cast<std::size_t>(kWidth * kHeight * kBands));
  // The first term is a checkerboard of 4 x 3 pixel cells that jumps by 2800, the rest are ramps:
  // x = 4, y = 0, b = 0 gives 2800 + 148 = 2948. The largest value is 4068, at x = 22, y = 14, b =
  // 2, so each sample can index a table of 4096 entries.
  for (std::int32_t b = 0; b < kBands; ++b)
    for (std::int32_t y = 0; y < kHeight; ++y)
      for (std::int32_t x = 0; x < kWidth; ++x)
        s[static_cast<std::size_t>((b * kHeight + y) * kWidth + x)] =
            static_cast<short>(((x / 4 + y / 3) % 2) * 2800 + x * 37 + y * 11 + b * 150);
  return s;
}

XformValue combined() { return XformValue(new ImaICCXForm(icc_test_kit::deRender(), 0, 1)); }

// The output space is set on the effect before anything renders it. The reference graph ends in
// this stage.
DroskSmartPtr<ImaICCEffectOperation> srgbEffect(const DroskSmartPtr<ImaTransform> &input, const XformValue &xform) {
  const DroskSmartPtr<ImaICCEffectOperation> effect(new ImaICCEffectOperation(input, xform));
  effect->colorSpace->setValue(ConstDroskSmartPtr<ImaColorSpace>(new ImaSRGBColorSpace(0, 255)));
  return effect;
}

// The reference: the graph's operations built here one by one and
// rendered, its samples laid out planar.
Samples direct(Samples &samples, double sharpening) {
  // The source reads straight from `samples`, which must stay alive until the render below is
  // done. The space is RPD whichever selector the tested call is given.
  DroskSmartPtr<ImaTransform> last =
      imaPlanarSource(samples.data(), ImaDataType(ImaDataType::Short), kWidth, kHeight, kBands,
                      ConstDroskSmartPtr<ImaColorSpace>(new ImaRPDColorSpace(0, 4095)));
  if (sharpening != 0) {
    const double taps[3] = {0.25, 0.5, 0.25};
    // Here `sharpening` is already the gain, not the amount in hundredths that imaAdjustColor
    // takes.
    last = DroskSmartPtr<ImaTransform>(new ImaUnsharpMaskOperationT<short>(
        last, ConstDroskSmartPtr<TscKernel>(new TscSeparableKernel(3, 3, taps, taps)), sharpening, ImaPadOp::EXTEND));
  }
  const DroskSmartPtr<ImaICCEffectOperation> effect = srgbEffect(last, combined());
  const DroskSmartPtr<ImaRectBuffer> out = icc_test_kit::rendered(DroskSmartPtr<ImaTransform>(effect.get()));
  EXPECT_EQ(out->getDataOrg()->getDataType().code(), ImaDataType::Short) << "the input's precision is kept";
  // The rendered buffer is read by coordinates, so its own layout does not matter, and stored
  // planar: x = 2, y = 1, b = 1 goes to (17 + 1) * 23 + 2 = 416.
  Samples result(samples.size());
  for (std::int32_t b = 0; b < kBands; ++b)
    for (std::int32_t y = 0; y < kHeight; ++y)
      for (std::int32_t x = 0; x < kWidth; ++x)
        result[static_cast<std::size_t>((b * kHeight + y) * kWidth + x)] =
            ima_kernel_test_kit::sample<short>(*out, x, y, b);
  return result;
}

Samples adjusted(Samples &samples, short *const *tone, std::int32_t sharpening, std::int32_t space = 1,
                 const XformValue &xform = combined()) {
  // Filled with -1 so that a sample the call fails to write does not pass for a plausible zero.
  Samples out(samples.size(), -1);
  imaAdjustColor(samples.data(), kWidth, kHeight, out.data(), tone, sharpening, xform, space);
  return out;
}

TEST(ImaAdjustColor, WithoutToneOrSharpeningOnlyTheProfileApplies) {
  Samples source = planar();
  const Samples expected = direct(source, 0);
  // A constant image would make the comparisons below say little, so the reference must hold at
  // least two different values.
  EXPECT_NE(expected, Samples(expected.size(), expected[0]));
  // Selectors 0, 1 and 4 cover both colour spaces; with this profile they must all give the one
  // reference result.
  for (const std::int32_t space : {0, 1, 4}) EXPECT_EQ(adjusted(source, nullptr, 0, space), expected) << space;
  EXPECT_EQ(source, planar()) << "the caller's samples are only read";
}

// The tables are lent: the graph maps through them and leaves them to
// the caller (a table that freed them would fail under the sanitizers).
TEST(ImaAdjustColor, ToneTablesMapEachBandBeforeTheProfile) {
  std::vector<short> red(4096), green(4096), blue(4096);
  // Each band gets a different curve, so mixed-up channels show: a sample of 1000 becomes 3095 in
  // red, 500 in green and 0 in blue, and 2048 becomes 2047, 1024 and 4095.
  for (std::int32_t i = 0; i < 4096; ++i) {
    red[static_cast<std::size_t>(i)] = static_cast<short>(4095 - i);
    green[static_cast<std::size_t>(i)] = static_cast<short>(i / 2);
    blue[static_cast<std::size_t>(i)] = static_cast<short>(i < 2048 ? 0 : 4095);
  }
  short *const tone[3] = {red.data(), green.data(), blue.data()};
  Samples source = planar(), mapped = source;
  const std::size_t plane = static_cast<std::size_t>(kWidth * kHeight);
  // The planes follow one another, so i / plane is the band: index 390 is the last red sample and
  // 391 the first green one.
  for (std::size_t i = 0; i < mapped.size(); ++i)
    mapped[i] = tone[i / plane][static_cast<std::size_t>(mapped[i])];
  const Samples result = adjusted(source, tone, 0);
  // The reference has no tone stage. Feeding it samples mapped by hand gives the same result only
  // if the tested call maps each band with its own table ahead of the profile.
  EXPECT_EQ(result, direct(mapped, 0));
  // Guards against tables that change nothing, which would let the comparison above pass without a
  // tone stage.
  EXPECT_NE(result, direct(source, 0));
  EXPECT_EQ(red[0], 4095);
}

TEST(ImaAdjustColor, SharpeningIsTheUnsharpMaskAtAHundredthOfTheAmount) {
  Samples source = planar();
  // The gains are 1.5, 0.4 and -0.6, so a negative amount has to reach the mask as well. The
  // reference uses the same product as the tested code, which keeps the two doubles identical.
  for (const std::int32_t amount : {150, 40, -60}) {
    const Samples result = adjusted(source, nullptr, amount);
    EXPECT_EQ(result, direct(source, amount * 0.01)) << amount;
    EXPECT_NE(result, direct(source, 0)) << amount;
  }
}

TEST(ImaAdjustColor, ToneAndSharpeningTogether) {
  std::vector<short> half(4096);
  // Maps 0 to 1000 and 4095 to 3047, so toned samples stay inside the 12-bit range. One table is
  // lent for all three channels.
  for (std::int32_t i = 0; i < 4096; ++i) half[static_cast<std::size_t>(i)] = static_cast<short>(i / 2 + 1000);
  short *const tone[3] = {half.data(), half.data(), half.data()};
  Samples source = planar(), mapped = source;
  for (short &v : mapped) v = half[static_cast<std::size_t>(v)];
  // An amount of 100 is a gain of 1. The reference sharpens samples that are already toned, in the
  // order of the tested stages.
  EXPECT_EQ(adjusted(source, tone, 100), direct(mapped, 1.0));
}

// Gives the error's message, or a text that matches none of the expected ones, so a call that
// throws nothing fails the search. Exceptions other than DroskError pass through and fail the test
// themselves.
std::string thrownText(Samples &source, short *const *tone, const XformValue &xform) {
  try {
    adjusted(source, tone, 0, 1, xform);
  } catch (const DroskError &error) {
    return error.getMessage();
  }
  return "nothing thrown";
}

TEST(ImaAdjustColor, RefusalsAreThrownWithTheirTexts) {
  Samples source = planar();
  struct Case {
    XformValue xform;
    std::string text;
  };
  // A null transform and one made from a file that does not exist must give the same text. The
  // last case links to CMYK, whose four bands do not match the three of the effect's sRGB space.
  const std::vector<Case> cases = {
      {XformValue(), "\nNull Profile name"},
      {XformValue(new ImaICCXForm(std::string("/no/such/profile.icc"), 0, 1)), "\nNull Profile name"},
      {XformValue(new ImaICCXForm(icc_test_kit::link("rgb_to_cmyk.icc", cmsSigCmykData), 0, 1)),
       "The number of bands in the color space of ImaICCEffectOperation does not match the ICC xform"},
  };
  for (const Case &one : cases)
    EXPECT_NE(thrownText(source, nullptr, one.xform).find(one.text), std::string::npos) << one.text;

  std::vector<short> table(4096, 7);
  // Only the middle channel is missing, so looking at the first or last pointer alone would not
  // find it. The transform is a good one, which leaves the table as the thing to refuse.
  short *const partial[3] = {table.data(), nullptr, table.data()};
  EXPECT_NE(thrownText(source, partial, combined()).find("A tone table channel of the colour adjustment is missing"),
            std::string::npos);
}

TEST(ImaAdjustColor, MissingBuffersAndEmptyImagesAreRefused) {
  Samples source = planar(), out(source.size());
  const XformValue xform = combined();
  EXPECT_THROW(imaAdjustColor(nullptr, kWidth, kHeight, out.data(), nullptr, 0, xform, 1), DroskError);
  EXPECT_THROW(imaAdjustColor(source.data(), kWidth, kHeight, nullptr, nullptr, 0, xform, 1), DroskError);
  // Zero and a negative size are tried for width and height in turn, the height cases with
  // sharpening asked for, so the refusal must hold with the mask stage too.
  for (const std::int32_t size : {0, -3}) {
    EXPECT_THROW(imaAdjustColor(source.data(), size, kHeight, out.data(), nullptr, 0, xform, 1), DroskError) << size;
    EXPECT_THROW(imaAdjustColor(source.data(), kWidth, size, out.data(), nullptr, 100, xform, 1), DroskError) << size;
  }
}

}  // namespace ima_adjust_color_test
