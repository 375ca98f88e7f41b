// The four-lane separable kernels: bit for bit against the fixed-point
// kernel for a table of kernels on three and four bands, the 16-bit
// saturation where the two part, the clamp words, the platform setting,
// unusable tables and band counts they cannot hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DroskEnv.h"
#include "ImaConvolutionSeparableOpI16p3Mmx.h"
#include "ImaConvolutionSeparableOpT_int.h"
#include "ImaConvolutionSeparableOpU8p3Mmx.h"
#include "ImaError.h"
#include "ImaKernelTestKit.h"
#include "TscSeparableKernel.h"

namespace ima_convolution_separable_mmx_test {

using namespace ima_kernel_test_kit;
using Kernel = ConstDroskSmartPtr<TscKernel>;

// Renders the same rectangle with both kernels and counts the samples that differ. The two buffers
// have opposite layouts, so agreement also shows that neither kernel depends on how its output is
// stored. Samples are addressed by image position, hence the loops start at the rectangle's
// corner.
template <class T>
std::int32_t differences(ImaImageOp &a, ImaImageOp &b, const ImaRect &rect, std::int32_t bands) {
  DroskSmartPtr<ImaRectBuffer> x(new ImaRectBuffer(rect, bands, PixelInterleaved, typeOf<T>()));
  DroskSmartPtr<ImaRectBuffer> y(new ImaRectBuffer(rect, bands, BandInterleaved, typeOf<T>()));
  a.genRect(*x, 0);
  b.genRect(*y, 0);
  std::int32_t different = 0;
  for (std::int32_t r = rect.y; r < rect.y + rect.height; ++r)
    for (std::int32_t c = rect.x; c < rect.x + rect.width; ++c)
      for (std::int32_t band = 0; band < bands; ++band)
        if (sample<T>(*x, c, r, band) != sample<T>(*y, c, r, band)) ++different;
  return different;
}

// Six kernels under every combination of band count and three flags make 96 runs, each comparing
// two byte rectangles and one rectangle of shorts.
TEST(ImaConvolutionSeparableMmx, MatchTheFixedPointKernelBitForBit) {
  const PlatformSetting mmx(true);
  // The identity comes first, then single taps at opposite ends, which shift the picture and tell
  // a mirrored kernel from an unmirrored one. The third sums to zero, the next two have taps
  // without an exact binary form, and the last has negative taps with vertical magnitudes summing
  // to 2, the largest sum that still has a fixed-point form.
  const std::vector<Kernel> kernels = {
      separable({0, 1, 0}, {0, 1, 0}),
      separable({1, 0, 0}, {0, 0, 1}),
      separable({1, 0, -1}, {1}),
      separable({1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.2, 0.2, 0.2, 0.2, 0.2}),
      separable({0.0625, 0.25, 0.375, 0.25, 0.0625}, {0.1, 0.2, 0.4, 0.2, 0.1}),
      separable({-0.1, 0.3, 0.6, 0.3, -0.1, 0.05, -0.05}, {-0.25, 1.5, -0.25}),
  };
  // Within the 16-bit range at every step: bytes, and shorts of a few
  // thousand under kernels of magnitude sum at most 2.
  const Values bytes = [](std::int32_t x, std::int32_t y, std::int32_t b) { return (x * 37 + y * 91 + b * 53) % 256; };
  // Values run from -4500 to 4500. The last kernel can raise them by at most 2 vertically and 1.5
  // horizontally, to 13500, so no 16-bit lane saturates and exact equality can be asked for.
  const Values shorts = [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return ((x * 7919 + y * 104729 + b * 1299709) % 9001) - 4500;
  };
  for (std::size_t k = 0; k < kernels.size(); ++k)
    for (std::int32_t bands : {3, 4})
      for (bool enlarge : {false, true})
        for (bool convolve : {false, true})
          for (bool clip : {false, true}) {
            SCOPED_TRACE("kernel " + std::to_string(k) + ", " + std::to_string(bands) + " bands" +
                         (enlarge ? ", enlarge" : "") + (convolve ? ", convolve" : "") + (clip ? ", clip" : ""));
            const std::int32_t w = 15, h = 11;
            // With enlarge, the 7 x 3 kernel leaves 15 - 7 + 1 = 9 columns and 11 - 3 + 1 = 9
            // rows; asking for more would go beyond the described output.
            const std::int32_t ow = enlarge ? w - kernels[k]->getWidth() + 1 : w;
            const std::int32_t oh = enlarge ? h - kernels[k]->getHeight() + 1 : h;
            const auto u8 = makeImage<unsigned char>(w, h, bands, bytes);
            const std::int32_t lo8 = clip ? 16 : 0, hi8 = clip ? 235 : 255;
            ImaConvolutionSeparableOpU8p3Mmx mmx8(u8, kernels[k], enlarge, true, convolve, clip, lo8, hi8);
            // The fixed-point kernel clips to the full range where the
            // four-lane one clamps to it.
            ImaConvolutionSeparableOpT_int<unsigned char> int8(u8, kernels[k], enlarge, true, convolve, true,
                                                               static_cast<unsigned char>(lo8),
                                                               static_cast<unsigned char>(hi8));
            // Checked before rendering, because a kernel with unusable tables throws from genRect
            // and would hide the reason.
            ASSERT_FALSE(mmx8.hasUnusableTables());
            ImaOutputInfo info;
            ASSERT_TRUE(mmx8.getOutputInfo(info, 0)) << info.status.getMessage();
            EXPECT_EQ(differences<unsigned char>(mmx8, int8, ImaRect(0, 0, ow, oh), bands), 0);
            // A rectangle away from the origin catches positions counted from the buffer's corner
            // instead of the image's. It ends at column 7 and row 5, inside even the smallest
            // enlarged output.
            EXPECT_EQ(differences<unsigned char>(mmx8, int8, ImaRect(2, 1, 5, 4), bands), 0);

            const auto s16 = makeImage<short>(w, h, bands, shorts);
            const std::int32_t lo16 = clip ? -1000 : -32768, hi16 = clip ? 3000 : 32767;
            ImaConvolutionSeparableOpI16p3Mmx mmx16(s16, kernels[k], enlarge, true, convolve, clip, lo16, hi16);
            ImaConvolutionSeparableOpT_int<short> int16(s16, kernels[k], enlarge, true, convolve, true,
                                                        static_cast<short>(lo16), static_cast<short>(hi16));
            ASSERT_TRUE(mmx16.getOutputInfo(info, 0)) << info.status.getMessage();
            EXPECT_EQ(differences<short>(mmx16, int16, ImaRect(0, 0, ow, oh), bands), 0);
          }
}

TEST(ImaConvolutionSeparableMmx, SixteenBitLanesSaturateWhereTheFixedPointKernelWraps) {
  const PlatformSetting mmx(true);
  // Twice 30000 leaves the 16-bit range: the lanes saturate at 32767 (and
  // -32768), the fixed-point kernel keeps the low bits.
  const auto image = makeImage<short>(
      3, 1, 3, [](std::int32_t x, std::int32_t, std::int32_t b) { return b == 1 ? -30000 : 30000 - 1000 * x; });
  // A single tap each way needs no neighbours, so all three pixels are computed and none is a
  // border.
  const Kernel twice = separable({2}, {1});
  ImaConvolutionSeparableOpI16p3Mmx lanes(image, twice, false, false, false, false, -32768, 32767);
  // Clipping is off, so the zero bounds must have no effect; applied, they would turn every sample
  // into 0.
  ImaConvolutionSeparableOpT_int<short> fixed(image, twice, false, false, false, false, 0, 0);
  DroskSmartPtr<ImaRectBuffer> a(new ImaRectBuffer(ImaRect(0, 0, 3, 1), 3, PixelInterleaved, typeOf<short>()));
  DroskSmartPtr<ImaRectBuffer> b(new ImaRectBuffer(ImaRect(0, 0, 3, 1), 3, PixelInterleaved, typeOf<short>()));
  lanes.genRect(*a, 0);
  fixed.genRect(*b, 0);
  // Band 0 holds 30000, 29000 and 28000, doubled to 60000, 58000 and 56000. The lanes stop at
  // 32767, while the other kernel subtracts 65536 and gives -5536, -7536 and -9536.
  EXPECT_EQ(rowOf<short>(*a, 0, 0), (std::vector<double>{32767, 32767, 32767}));
  EXPECT_EQ(rowOf<short>(*a, 0, 1), (std::vector<double>{-32768, -32768, -32768}));
  EXPECT_EQ(rowOf<short>(*b, 0, 0), (std::vector<double>{-5536, -7536, -9536}));
}

TEST(ImaConvolutionSeparableMmx, EveryStoredSampleLiesWithinTheClampBounds) {
  const PlatformSetting mmx(true);
  const auto image = makeImage<unsigned char>(
      9, 7, 3, [](std::int32_t x, std::int32_t y, std::int32_t b) { return (x * 101 + y * 53 + b * 29) % 256; });
  // A sharpening kernel that overshoots both ends.
  ImaConvolutionSeparableOpU8p3Mmx op(image, separable({-1, 3, -1}, {-0.25, 1.5, -0.25}), false, true, true, true, 16,
                                      235);
  ASSERT_FALSE(op.hasUnusableTables());
  // These are exactly the pixels of the 9 x 7 image with a whole 3 x 3 window around them. The
  // border is left out because copied input samples could lie outside the bounds.
  DroskSmartPtr<ImaRectBuffer> out(
      new ImaRectBuffer(ImaRect(1, 1, 7, 5), 3, PixelInterleaved, typeOf<unsigned char>()));
  op.genRect(*out, 0);
  int outside = 0, atBounds = 0;
  for (std::int32_t y = 1; y < 6; ++y)
    for (std::int32_t x = 1; x < 8; ++x)
      for (std::int32_t b = 0; b < 3; ++b) {
        const int v = sample<unsigned char>(*out, x, y, b);
        if (v < 16 || v > 235) ++outside;
        if (v == 16 || v == 235) ++atBounds;
      }
  EXPECT_EQ(outside, 0);
  // Without this the test could pass on results that never came near the bounds, and would then
  // say nothing about clamping.
  EXPECT_GT(atBounds, 0);
}

TEST(ImaConvolutionSeparableMmx, RefusalsAndUnusableTables) {
  const auto bytes = makeImage<unsigned char>(6, 6, 3, [](std::int32_t, std::int32_t, std::int32_t) { return 1; });
  const auto shorts = makeImage<short>(6, 6, 3, [](std::int32_t, std::int32_t, std::int32_t) { return 1; });
  const Kernel k = separable({0.25, 0.5, 0.25}, {0.25, 0.5, 0.25});
  {
    // Lives in its own block so that the setting without MMX ends before the one with it begins.
    // Both inputs have the right sample type, which leaves the platform as the reason for error
    // 16.
    const PlatformSetting none(false);
    struct Case {
      DroskSmartPtr<ImaImageOp> op;
      const char *message;
    };
    const std::vector<Case> cases = {
        {new ImaConvolutionSeparableOpU8p3Mmx(bytes, k, false, false, true, false, 0, 255),
         "MMX not detected and is required for using ImaConvolutionSeparableOpU8p3Mmx"},
        {new ImaConvolutionSeparableOpI16p3Mmx(shorts, k, false, false, true, false, -32768, 32767),
         "MMX not detected and is required for using ImaConvolutionSeparableOpI16p3Mmx"},
    };
    for (const Case &c : cases) expectDescriptionError(*c.op, 16, c.message);
  }
  const PlatformSetting mmx(true);
  // The sample type is checked (bytes given to the 16-bit kernel).
  ImaConvolutionSeparableOpI16p3Mmx wrongType(bytes, k, false, false, true, false, -32768, 32767);
  expectDescriptionError(wrongType, 603, "Input data type does not match expected type");
  // A vertical magnitude sum above 2 has no fixed-point form.
  ImaConvolutionSeparableOpU8p3Mmx unusable(bytes, separable({0.25, 0.5, 0.25}, {1, 2, 1}), false, false, true, false,
                                            0, 255);
  // Construction succeeds with such a kernel (here 1 + 2 + 1 = 4) and merely records the fact; the
  // error comes when samples are asked for.
  EXPECT_TRUE(unusable.hasUnusableTables());
  DroskSmartPtr<ImaRectBuffer> out(
      new ImaRectBuffer(ImaRect(0, 0, 6, 6), 3, PixelInterleaved, typeOf<unsigned char>()));
  EXPECT_THROW(unusable.genRect(*out, 0), ImaError);
  // Without an image: an error, not a crash.
  ImaConvolutionSeparableOpI16p3Mmx orphan(DroskSmartPtr<Ima2DImage>(), k, false, false, true, false, -32768, 32767);
  expectDescriptionError(orphan, 3, "The op does not refer to any Ima2DImage");
  // The buffer holds bytes although this kernel works on shorts: the absent image has to be
  // reported whatever the buffer's type.
  expectImaError([&] { orphan.genRect(*out, 0); }, 3, "Ima2DImage");
  // Two bands do not fill the lanes: an error, not a read past the pixels.
  const auto two = makeImage<short>(6, 6, 2, [](std::int32_t, std::int32_t, std::int32_t) { return 1; });
  ImaConvolutionSeparableOpI16p3Mmx twoBands(two, k, false, false, true, false, -32768, 32767);
  // Two bands here as well, so input and output agree and the band count itself is what gets
  // refused.
  DroskSmartPtr<ImaRectBuffer> twoOut(new ImaRectBuffer(ImaRect(0, 0, 6, 6), 2, PixelInterleaved, typeOf<short>()));
  expectImaError([&] { twoBands.genRect(*twoOut, 0); }, 129, "3 or 4 bands");
}

}  // namespace ima_convolution_separable_mmx_test
