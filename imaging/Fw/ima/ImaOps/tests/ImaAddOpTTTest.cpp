// The adding kernels against a sample-by-sample sum on random 16-bit data:
// wrapping and clamped sums, one band spread over all, pairwise bands, and
// the refusals of their descriptions in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Ima2DImage.h"
#include "ImaAddClipOpTT.h"
#include "ImaAddNoClipOpTT.h"
#include "ImaPlaneView.h"

namespace ima_add_op_tt_test {

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Image = DroskSmartPtr<Ima2DImage>;
using NoClip = ImaAddNoClipOpTT<short, short>;
using Clip = ImaAddClipOpTT<short, short>;

// The samples are drawn band by band and row by row whatever the layout, so a seed gives the same
// picture in either layout and a failure can be repeated.
Buffer randomShorts(std::int32_t width, std::int32_t height, std::int32_t bands, std::uint32_t seed,
                    ImaLayout layout = PixelInterleaved) {
  Buffer buffer(new ImaRectBuffer(width, height, bands, layout, ImaDataType(ImaDataType::Short)));
  std::mt19937 random(seed);
  // The full 16-bit range makes many sums overflow: 30000 + 10000 = 40000 wraps to -25536.
  std::uniform_int_distribution<std::int32_t> sample(-32768, 32767);
  for (std::int32_t b = 0; b < bands; ++b) {
    const ImaPlaneView<std::int16_t> plane(*buffer, b);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) plane.at(x, y) = static_cast<std::int16_t>(sample(random));
  }
  return buffer;
}

Image over(const Buffer &buffer) { return Image(new Ima2DImage(buffer)); }

std::int16_t sampleOf(const Buffer &buffer, std::int32_t band, std::int32_t x, std::int32_t y) {
  return ImaPlaneView<std::int16_t>(*buffer, band).at(x, y);
}

TEST(ImaAddOpTT, SumsMatchSampleBySampleReference) {
  // Three bands add pairwise, one band is either spread over all three or added to the first
  // alone, and two bands leave the third without a partner.
  const struct {
    std::int32_t bands2;
    bool broadcast;
    bool clip;
  } cases[] = {{3, false, false}, {3, false, true}, {1, true, false},
               {1, true, true},   {2, false, true}, {1, false, true}};
  const std::int32_t width = 13, height = 7;
  const Buffer one = randomShorts(width, height, 3, 11);
  for (const auto &c : cases) {
    // The second input is stored band by band while the first and the output are
    // pixel-interleaved, so a kernel that used one buffer's strides for another would read the
    // wrong samples.
    const Buffer two = randomShorts(width, height, c.bands2, 23, BandInterleaved);
    const Buffer out(new ImaRectBuffer(width, height, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
    const std::int16_t lower = -1000, upper = 3000;
    if (c.clip)
      Clip(over(one), over(two), lower, upper, c.broadcast).genRect(*out, 0);
    else
      NoClip(over(one), over(two), c.broadcast).genRect(*out, 0);
    for (std::int32_t b = 0; b < 3; ++b)
      for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
          // The flag matters only for a one-band second input; otherwise bands pair by index.
          const bool spread = c.broadcast && c.bands2 == 1;
          const bool added = spread || b < c.bands2;
          // A band without a partner is expected to pass through unchanged, even in the clipping
          // cases: it is not clamped to -1000..3000.
          std::int32_t expected = sampleOf(one, b, x, y);
          if (added) {
            const std::int32_t sum = expected + sampleOf(two, spread ? 0 : b, x, y);
            // The sum is formed in 32 bits and narrowed afterwards, so clamping sees the true
            // value and the other branch keeps its low 16 bits.
            expected = c.clip ? std::clamp<std::int32_t>(sum, lower, upper) : static_cast<std::int16_t>(sum);
          }
          ASSERT_EQ(sampleOf(out, b, x, y), expected) << "bands2 " << c.bands2 << " broadcast " << c.broadcast
                                                      << " clip " << c.clip << " at " << x << "," << y << " band " << b;
        }
  }
}

TEST(ImaAddOpTT, PartOfTheImageAtItsPosition) {
  const Buffer one = randomShorts(9, 8, 3, 5), two = randomShorts(9, 8, 1, 6);
  // A 4 x 2 rectangle with its corner at (2, 3) of the 9 x 8 image: its first sample must come
  // from input (2, 3), not (0, 0).
  const Buffer out(new ImaRectBuffer(ImaRect(2, 3, 4, 2), 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  // Bounds equal to the whole range turn wrapping into saturation, so 30000 + 10000 stores 32767.
  Clip(over(one), over(two), -32768, 32767, true).genRect(*out, 0);
  for (std::int32_t y = 3; y < 5; ++y)
    for (std::int32_t x = 2; x < 6; ++x)
      EXPECT_EQ(sampleOf(out, 1, x - 2, y - 3),  // the view counts from its corner
                std::clamp(sampleOf(one, 1, x, y) + sampleOf(two, 0, x, y), -32768, 32767));
}

TEST(ImaAddOpTT, DescriptionsRefuseInOrder) {
  const Buffer shorts = randomShorts(4, 3, 3, 1);
  const Buffer bytes(new ImaRectBuffer(4, 3, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  // The first row breaks both type rules and expects the second input to be named, which pins down
  // that its type is tested first. The other rows break one rule each. The last two numbers are
  // the source lines the kernels report, so they must follow any change there.
  const struct {
    Buffer one, two;
    std::uint32_t code;
    const char *message;
    std::int32_t noClipLine, clipLine;
  } cases[] = {
      {bytes, bytes, 603, "Input2 data type does not match the expected type", 97, 301},
      {bytes, shorts, 603, "Input1 data type does not match the expected type", 107, 311},
      {shorts, randomShorts(5, 3, 3, 2), 602, "Widths of inputs are not equal", 114, 318},
      {shorts, randomShorts(4, 2, 3, 2), 602, "Heights of inputs are not equal", 122, 326},
  };
  for (const auto &c : cases) {
    ImaOutputInfo noClipInfo, clipInfo;
    EXPECT_FALSE(NoClip(over(c.one), over(c.two), false).outputInfo(noClipInfo, 0));
    EXPECT_FALSE(Clip(over(c.one), over(c.two), 0, 1, false).outputInfo(clipInfo, 0));
    for (const auto &[info, line] :
         {std::make_pair(&noClipInfo, c.noClipLine), std::make_pair(&clipInfo, c.clipLine)}) {
      EXPECT_EQ(info->status.getCode(), c.code);
      const std::string message = info->status.getMessage();
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
      EXPECT_EQ(info->status.getLine(), line);
    }
  }
  // The accepted case: a one-band second input of the same size is no mismatch when it is spread
  // over three bands.
  ImaOutputInfo good;
  ASSERT_TRUE(Clip(over(shorts), over(randomShorts(4, 3, 1, 3)), 0, 1, true).outputInfo(good, 0));
  EXPECT_EQ(good.width, 4);
  EXPECT_EQ(good.height, 3);
}

}  // namespace ima_add_op_tt_test
