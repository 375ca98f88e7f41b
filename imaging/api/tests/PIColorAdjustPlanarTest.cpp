// The colour adjust export: the profile chain chosen from the record, the
// tone and sharpening stages only when asked for, refusals before any
// pixel is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "IccTestKit.h"
#include "PIExports.h"
#include "piPixelSession.h"

namespace pi_color_adjust_planar_test {

using In = std::vector<std::int16_t>;
using Out = std::vector<std::uint8_t>;
using pi_pixel_session::PIPixelSession;

constexpr std::int32_t kWidth = 19;
constexpr std::int32_t kHeight = 13;
constexpr std::size_t kPlane = kWidth * kHeight;

// Coloured ramps with edges, so that looks, tone and sharpening all show.
In picture() {
  In p(3 * kPlane);
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < kHeight; ++y)
      for (std::int32_t x = 0; x < kWidth; ++x)
        p[static_cast<std::size_t>((b * kHeight + y) * kWidth + x)] =
            static_cast<std::int16_t>(((x / 5 + y / 4) % 2) * 1500 + x * 60 + y * 30 + b * 400);
  return p;
}

class PIColorAdjust : public PIPixelSession {
 protected:
  PIColorAdjustParams params() {
    PIColorAdjustParams p{};
    p.inPlanes = in.data();
    p.width = kWidth;
    p.height = kHeight;
    p.rollType = 1;
    return p;
  }
  // The record with the tone stage on.
  PIColorAdjustParams toned() {
    PIColorAdjustParams p = params();
    p.toneAdjust = 1;
    return p;
  }
  // The export's result and its output planes (0xAB where nothing wrote).
  std::int32_t adjust(PIColorAdjustParams p, Out &out) {
    out.assign(3 * kPlane, 0xAB);
    p.outPlanes = out.data();
    return PIColorAdjustPlanar(&p);
  }
  Out adjusted(const PIColorAdjustParams &p) {
    Out out;
    EXPECT_EQ(adjust(p, out), 0) << log();
    return out;
  }

  In in = picture();
};

TEST_F(PIColorAdjust, PlainAdjustmentWritesAnSrgbPicture) {
  const Out out = adjusted(params());
  EXPECT_NE(out, Out(out.size(), 0xAB));
  EXPECT_EQ(in, picture()) << "the input is only read";
  EXPECT_EQ(log().find("Error"), std::string::npos);
}

TEST_F(PIColorAdjust, GreysStayGreyThroughTheUnityLooks) {
  for (std::size_t i = 0; i < kPlane; ++i) in[i] = in[kPlane + i] = in[2 * kPlane + i] = static_cast<std::int16_t>(i * 15);
  for (const std::int32_t rollType : {0, 1}) {
    PIColorAdjustParams p = params();
    p.rollType = rollType;
    const Out out = adjusted(p);
    for (std::size_t i = 0; i < kPlane; ++i) {
      EXPECT_NEAR(out[i], out[kPlane + i], 1) << i;
      EXPECT_NEAR(out[2 * kPlane + i], out[kPlane + i], 1) << i;
    }
    EXPECT_LT(out[0], out[kPlane - 1]) << "darker in, darker out";
  }
}

TEST_F(PIColorAdjust, TheTwelveBitRangeMapsOntoTheEightBitRange) {
  // Black and full white of either working space come out as sRGB black
  // and white.
  for (std::size_t i = 0; i < kPlane; ++i) in[i] = in[kPlane + i] = in[2 * kPlane + i] = i % 2 == 0 ? 0 : 4095;
  for (const std::int32_t rollType : {0, 1}) {
    PIColorAdjustParams p = params();
    p.rollType = rollType;
    const Out out = adjusted(p);
    for (std::size_t b = 0; b < 3; ++b) {
      EXPECT_LE(out[b * kPlane], 2) << rollType;
      EXPECT_GE(out[b * kPlane + 1], 253) << rollType;
    }
  }
}

TEST_F(PIColorAdjust, RollTypesZeroAndFourReadRommAndTheOthersRpd) {
  PIColorAdjustParams p = params();
  const Out rpd = adjusted(p);
  p.rollType = 2;
  EXPECT_EQ(adjusted(p), rpd);
  p.rollType = 0;
  const Out romm = adjusted(p);
  EXPECT_NE(romm, rpd);
  p.rollType = 4;
  EXPECT_EQ(adjusted(p), romm);
}

TEST_F(PIColorAdjust, WithoutToneAdjustOffsetsContrastAndSharpeningAreIgnored) {
  const Out plain = adjusted(params());
  PIColorAdjustParams p = params();
  p.redOffset = 500;
  p.commonOffset = -40;
  p.contrast = 300;
  p.sharpenAmount = 200;
  EXPECT_EQ(adjusted(p), plain);
  // Tone adjust on but nothing to do: no table and no mask either.
  p = toned();
  p.contrast = 1;
  EXPECT_EQ(adjusted(p), plain);
}

TEST_F(PIColorAdjust, ToneOffsetsAndContrastChangeThePicture) {
  const Out plain = adjusted(params());
  PIColorAdjustParams p = toned();
  p.redOffset = 1000;
  const Out redder = adjusted(p);
  std::int64_t red = 0, plainRed = 0;
  for (std::size_t i = 0; i < kPlane; ++i) red += redder[i], plainRed += plain[i];
  EXPECT_GT(red, plainRed);
  p = toned();
  p.contrast = 100;
  EXPECT_NE(adjusted(p), plain);
}

TEST_F(PIColorAdjust, SharpeningAloneAppliesTheMask) {
  const Out plain = adjusted(params());
  PIColorAdjustParams p = toned();
  p.sharpenAmount = 150;
  const Out sharp = adjusted(p);
  EXPECT_NE(sharp, plain);
  // A flat picture has nothing to sharpen.
  in.assign(in.size(), 2000);
  const Out flat = adjusted(params());
  EXPECT_EQ(adjusted(p), flat);
}

TEST_F(PIColorAdjust, SaturationAndToningPickTheirLooksAndUnityOtherwise) {
  const Out plain = adjusted(params());
  PIColorAdjustParams p = params();
  for (const std::int32_t saturation : {9, -6, 0}) {
    p.saturation = saturation;
    EXPECT_EQ(adjusted(p), plain) << saturation;
  }
  p.saturation = 3;
  EXPECT_NE(adjusted(p), plain);
  p = params();
  for (const std::int32_t toning : {0, 4, -1}) {
    p.toning = toning;
    EXPECT_EQ(adjusted(p), plain) << toning;
  }
  p.toning = 3;
  const Out sepia = adjusted(p);
  EXPECT_NE(sepia, plain);
  p.toning = 2;
  EXPECT_NE(adjusted(p), sepia);
}

TEST_F(PIColorAdjust, UnusableProfilesAnswerTheirCodesWithoutTouchingTheOutputOrTheLog) {
  struct Case {
    const char16_t *rpd;
    const char16_t *output;
    std::int32_t code;
  };
  for (const Case &c : {Case{nullptr, u"\\Config\\ColorCorrection\\sRGB.pf", -4},
                        Case{u"\\Config\\ColorCorrection\\Rpd.pf", nullptr, -5},
                        Case{u"\\Config\\ColorCorrection\\missing.pf", u"\\Config\\ColorCorrection\\sRGB.pf", -4}}) {
    ASSERT_EQ(open(c.rpd, c.output), 0) << log();
    const std::string before = log();
    Out out;
    EXPECT_EQ(adjust(params(), out), c.code);
    EXPECT_EQ(out, Out(out.size(), 0xAB));
    EXPECT_EQ(log(), before) << "these codes are not logged";
  }
}

TEST_F(PIColorAdjust, AMissingLookFileIsAnUnusableAdjustmentProfile) {
  std::filesystem::remove(looks() / "satPlus09.pf");
  std::filesystem::remove(looks() / "sepia_ld0_9_22.pf");
  PIColorAdjustParams p = params();
  p.saturation = 3;
  Out out;
  EXPECT_EQ(adjust(p, out), -4);
  p.saturation = 0;
  p.toning = 3;
  EXPECT_EQ(adjust(p, out), -4);
  EXPECT_EQ(out, Out(out.size(), 0xAB));
}

TEST_F(PIColorAdjust, ProfilesThatDoNotJoinAreAnUnusableCombination) {
  // A device link from RGB to four channels: usable alone, but nothing
  // after it in the chain takes four channels.
  std::filesystem::copy_file(icc_test_kit::link("four.pf", cmsSigCmykData), looks() / "sepia_ld0_9_22.pf",
                             std::filesystem::copy_options::overwrite_existing);
  PIColorAdjustParams p = params();
  p.toning = 3;
  const std::string before = log();
  Out out;
  EXPECT_EQ(adjust(p, out), -16);
  EXPECT_EQ(out, Out(out.size(), 0xAB));
  EXPECT_EQ(log(), before);
}

TEST_F(PIColorAdjust, MissingRecordOrPlanesAreDroskErrors) {
  EXPECT_EQ(PIColorAdjustPlanar(nullptr), 98);
  PIColorAdjustParams p = params();
  p.inPlanes = nullptr;
  Out out;
  EXPECT_EQ(adjust(p, out), 98);
  p = params();
  p.outPlanes = nullptr;
  EXPECT_EQ(PIColorAdjustPlanar(&p), 98);
  p = params();
  p.width = 0;
  EXPECT_EQ(adjust(p, out), 98);
  EXPECT_EQ(out, Out(out.size(), 0xAB));
  EXPECT_NE(log().find("\n\nColorAdjustPlanar Error\nAn DroskError exception was thrown: \n"), std::string::npos);
}

}  // namespace pi_color_adjust_planar_test
