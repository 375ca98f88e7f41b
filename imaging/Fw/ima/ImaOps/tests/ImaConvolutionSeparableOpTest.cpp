// The separable convolution kernels: a table of kernels over the built
// forms in both modes against a double reference, the edge policies, the
// fixed-point tables and rounding, clipping and wrap-around, and the
// failures of a bad kernel or an image smaller than the kernel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ImaConvolutionSeparableOpT.h"
#include "ImaConvolutionSeparableOpTT_fp.h"
#include "ImaConvolutionSeparableOpTT_fp3.h"
#include "ImaConvolutionSeparableOpT_int.h"
#include "ImaConvolutionSeparableOpT_int3.h"
#include "ImaError.h"
#include "ImaKernelTestKit.h"
#include "ImaPadOpT.h"
#include "TscGeneralKernel.h"
#include "TscSeparableKernel.h"

namespace ima_convolution_separable_op_test {

using namespace ima_kernel_test_kit;
using Kernel = ConstDroskSmartPtr<TscKernel>;

// One form of kernel under test: makes it, and its sample type's reading.
struct Form {
  // Printed in the trace of a failure, so a miss names the form along with the kernel and the
  // mode.
  const char *name;
  // The largest distance from the rounded reference a result may have.
  double tolerance;
  // Arguments are the source image, the kernel, then the enlarge and convolve flags in that order.
  // Both flags are plain bools, so swapping them would still compile and test the wrong mode.
  std::function<DroskSmartPtr<ImaImageOp>(const DroskSmartPtr<Ima2DImage> &, const Kernel &, bool, bool)> make;
  // Takes width, height and band count, then the function that gives the sample value at x, y and
  // band.
  std::function<DroskSmartPtr<Ima2DImage>(std::int32_t, std::int32_t, std::int32_t, const Values &)> image;
  // Reads one sample at x, y and band and widens it to double, so one comparison loop serves
  // integer and float forms.
  std::function<double(ImaRectBuffer &, std::int32_t, std::int32_t, std::int32_t)> read;
  // The output buffer is made with this type, so it must agree with the T that image and read were
  // built for.
  ImaDataType type;
  // The rounded reference as the sample type keeps it (low bits for
  // integers, since these forms do not clip here).
  std::function<double(double)> kept;
};

// Hides T and Op behind std::function members, so forms over different sample types can sit in one
// vector. Op must accept the eight constructor arguments used in make: image, kernel, enlarge,
// copy edges, convolve, clip, low bound and high bound.
template <class T, class Op>
Form formOf(const char *name, double tolerance) {
  Form f;
  f.name = name;
  f.tolerance = tolerance;
  f.make = [](const DroskSmartPtr<Ima2DImage> &image, const Kernel &k, bool enlarge, bool convolve) {
    // Edge copying and clipping are fixed to false here. The zero bounds therefore have no effect,
    // and results outside the range of T keep their low bits, which kept has to imitate.
    return DroskSmartPtr<ImaImageOp>(new Op(image, k, enlarge, false, convolve, false, T(0), T(0)));
  };
  f.image = [](std::int32_t w, std::int32_t h, std::int32_t bands, const Values &v) {
    return makeImage<T>(w, h, bands, v);
  };
  f.read = [](ImaRectBuffer &buffer, std::int32_t x, std::int32_t y, std::int32_t b) {
    return static_cast<double>(sample<T>(buffer, x, y, b));
  };
  f.type = typeOf<T>();
  // An integer reference is rounded with halves away from zero, then goes through int64 so that
  // narrowing to T drops the high bits. For unsigned char a difference of -37 becomes 219. A float
  // reference is returned unrounded.
  f.kept = [](double v) {
    if constexpr (std::numeric_limits<T>::is_integer)
      return static_cast<double>(static_cast<T>(static_cast<std::int64_t>(std::round(v))));
    return v;
  };
  return f;
}

// Runs 5 kernels over 13 forms in four mode pairs, which is 260 combinations. The same
// integer-valued source function feeds both the image under test and the reference, so neither
// depends on the other's arithmetic.
TEST(ImaConvolutionSeparableOp, KernelTableOverEveryFormAgainstTheReference) {
  struct KernelCase {
    // Goes into the trace only; the sizes used below are asked of the kernel itself.
    const char *name;
    Kernel kernel;
  };
  const std::vector<KernelCase> kernels = {
      {"identity 3x3", separable({0, 1, 0}, {0, 1, 0})},
      {"corner only 3x3", separable({1, 0, 0}, {0, 0, 1})},
      {"difference (1,0,-1)", separable({1, 0, -1}, {1})},
      {"even 4x4 box", separable({0.25, 0.25, 0.25, 0.25}, {0.25, 0.25, 0.25, 0.25})},
      {"gaussian 5x5", separable({0.0625, 0.25, 0.375, 0.25, 0.0625}, {0.1, 0.2, 0.4, 0.2, 0.1})},
  };
  // Fixed point and float accumulators may miss the rounded reference by
  // one where a sum lies near a half.
  const std::vector<Form> forms = {
      formOf<short, ImaConvolutionSeparableOpT_int<short>>("T_int<short>", 1),
      formOf<unsigned char, ImaConvolutionSeparableOpT_int<unsigned char>>("T_int<unsigned char>", 1),
      formOf<short, ImaConvolutionSeparableOpT_int3<short>>("T_int3<short>", 1),
      formOf<unsigned char, ImaConvolutionSeparableOpT_int3<unsigned char>>("T_int3<unsigned char>", 1),
      formOf<short, ImaConvolutionSeparableOpT<short>>("T<short>", 0),
      formOf<unsigned char, ImaConvolutionSeparableOpT<unsigned char>>("T<unsigned char>", 0),
      formOf<float, ImaConvolutionSeparableOpT<float>>("T<float>", 1e-3),
      formOf<short, ImaConvolutionSeparableOpTT_fp<short, float>>("TT_fp<short,float>", 1),
      formOf<unsigned char, ImaConvolutionSeparableOpTT_fp<unsigned char, double>>("TT_fp<unsigned char,double>", 0),
      formOf<float, ImaConvolutionSeparableOpTT_fp<float, float>>("TT_fp<float,float>", 1e-3),
      formOf<short, ImaConvolutionSeparableOpTT_fp3<short, double>>("TT_fp3<short,double>", 0),
      formOf<unsigned char, ImaConvolutionSeparableOpTT_fp3<unsigned char, float>>("TT_fp3<unsigned char,float>", 1),
      formOf<float, ImaConvolutionSeparableOpTT_fp3<float, double>>("TT_fp3<float,double>", 1e-3),
  };
  // Values within 0 ... 255 for every sample type.
  const Values in = [](std::int32_t x, std::int32_t y, std::int32_t b) {
    // The remainder is 0 to 100, so samples lie in 40 to 140. The differing multipliers for x, y
    // and b make a swapped axis or band show up as a wrong value.
    return 40 + ((x * 37 + y * 91 + b * 53) % 101);
  };
  // Three bands are required here because the int3 and fp3 forms refuse another count. Unequal
  // width and height expose a mix-up of the two axes.
  const std::int32_t w = 13, h = 9, bands = 3;
  for (const KernelCase &k : kernels)
    for (const Form &form : forms)
      for (bool enlarge : {false, true})
        for (bool convolve : {false, true}) {
          // The trace carries all four loop variables, since a failing line number alone would not
          // tell which of the combinations broke.
          SCOPED_TRACE(std::string(k.name) + " " + form.name + (enlarge ? " enlarge" : "") +
                       (convolve ? " convolve" : " correlate"));
          const DroskSmartPtr<Ima2DImage> image = form.image(w, h, bands, in);
          const DroskSmartPtr<ImaImageOp> op = form.make(image, k.kernel, enlarge, convolve);
          ImaOutputInfo info;
          ASSERT_TRUE(op->getOutputInfo(info, 0)) << info.status.getMessage();
          // With enlarge the output holds just the positions where the window fits: a 5x5 kernel
          // on 13x9 gives 9x5. Without it the output keeps the size of the input.
          const std::int32_t ow = enlarge ? w - k.kernel->getWidth() + 1 : w;
          const std::int32_t oh = enlarge ? h - k.kernel->getHeight() + 1 : h;
          EXPECT_EQ(info.width, ow);
          EXPECT_EQ(info.height, oh);
          DroskSmartPtr<ImaRectBuffer> out(
              new ImaRectBuffer(ImaRect(0, 0, ow, oh), bands, PixelInterleaved, form.type));
          // Edge copying is off, so without enlarge the frame of this buffer is not written. The
          // loops below must stay inside the computed area.
          op->genRect(*out, 0);
          // The factory returns the general operation type, while the anchor getters belong to the
          // separable base, hence the cast.
          const auto *conv = dynamic_cast<const ImaConvolutionSeparableOp *>(op.get());
          // The first pixel with a full window is 0,0 when enlarging, and otherwise the anchor
          // position.
          const std::int32_t ax = enlarge ? 0 : conv->getAnchorX(), ay = enlarge ? 0 : conv->getAnchorY();
          int wrong = 0;
          // The number of rows and columns checked is the same in both modes; only the start
          // moves. For the 4x4 box that is 10 columns by 6 rows.
          for (std::int32_t y = ay; y < ay + h - k.kernel->getHeight() + 1; ++y)
            for (std::int32_t x = ax; x < ax + w - k.kernel->getWidth() + 1; ++x)
              for (std::int32_t b = 0; b < bands; ++b) {
                const double expected = form.kept(convolutionReference(*k.kernel, in, x, y, b, enlarge, convolve));
                // The order of the two conditions matters: the counter rises just for samples out
                // of tolerance. The first three misses are printed, and later ones are counted
                // without flooding the log.
                if (std::fabs(form.read(*out, x, y, b) - expected) > form.tolerance && ++wrong < 4)
                  ADD_FAILURE() << "at " << x << "," << y << " band " << b << ": " << form.read(*out, x, y, b)
                                << " against " << expected;
              }
          EXPECT_EQ(wrong, 0);
        }
}

// Uses 777 as a filler that the source never contains, so an untouched pixel can be told apart
// from a copied or computed one.
TEST(ImaConvolutionSeparableOp, EdgePixelsAreCopiedOrLeftAlone) {
  // A linear ramp: a symmetric box over it gives back the centre value, so the expected inner
  // result can be read straight from the coordinates.
  const Values in = [](std::int32_t x, std::int32_t y, std::int32_t) { return 10 * y + x; };
  // A 3x3 window on the 6x5 image leaves a frame one pixel wide on all sides where it does not
  // fit.
  const Kernel box = separable({1.0 / 3, 1.0 / 3, 1.0 / 3}, {1.0 / 3, 1.0 / 3, 1.0 / 3});
  for (bool copyEdges : {false, true}) {
    SCOPED_TRACE(copyEdges ? "copy edges" : "leave edges");
    ImaConvolutionSeparableOpT_int<short> op(makeImage<short>(6, 5, 1, in), box, false, copyEdges, false, false, 0, 0);
    ImaOutputInfo info;
    ASSERT_TRUE(op.getOutputInfo(info, 0));
    // The left border column alone: no window fits there.
    DroskSmartPtr<ImaRectBuffer> border =
        makeBuffer<short>(ImaRect(0, 0, 1, 5), 1, [](std::int32_t, std::int32_t, std::int32_t) { return 777; });
    // A request lying wholly in the frame still has to apply the edge policy, although there is
    // nothing to convolve.
    op.genRect(*border, 0);
    // With copying, column 0 holds the source values 0, 10, 20, 30 and 40; without it the filler
    // must survive.
    for (std::int32_t y = 0; y < 5; ++y) EXPECT_EQ(sample<short>(*border, 0, y, 0), copyEdges ? 10 * y : 777);
    // The whole output: inner pixels computed, the frame copied or kept.
    DroskSmartPtr<ImaRectBuffer> whole =
        makeBuffer<short>(ImaRect(0, 0, 6, 5), 1, [](std::int32_t, std::int32_t, std::int32_t) { return 777; });
    op.genRect(*whole, 0);
    // The window around 2,2 averages 11 to 33 symmetrically, which gives 22 under both policies.
    EXPECT_EQ(sample<short>(*whole, 2, 2, 0), 22);
    // Pixel 5,4 is the bottom right corner, where the window fails on both axes; 3,0 on the top
    // row fails vertically alone.
    EXPECT_EQ(sample<short>(*whole, 5, 4, 0), copyEdges ? 45 : 777);
    EXPECT_EQ(sample<short>(*whole, 3, 0, 0), copyEdges ? 3 : 777);
  }
}

// In this table, taps whose magnitudes sum to 1 get the scale 16384, while sums of 1.5 and 2 get
// 8192. A sum of 4 on one axis, or an axis of zeros, makes the tables unusable.
TEST(ImaConvolutionSeparableOp, FixedPointTablesAndTheirScales) {
  const auto image = makeImage<short>(4, 4, 1, [](std::int32_t, std::int32_t, std::int32_t) { return 0; });
  struct Case {
    // The horizontal and vertical taps are scaled separately, so one case can expect 8192 for one
    // axis and 16384 for the other.
    std::vector<double> hk, vk;
    bool unusable;
    // Left at 0 where unusable is true, because the loop moves on before it reads them.
    std::int32_t hScale, vScale;
  };
  const std::vector<Case> cases = {
      {{0.25, 0.5, 0.25}, {1, 2, 1}, true, 0, 0},
      {{0.25, 0.5, 0.25}, {0.25, 0.5, 0.25}, false, 16384, 16384},
      {{0.5, 0.5, 0.5}, {0.25, 0.5, 0.25}, false, 8192, 16384},
      {{1, 0, -1}, {1}, false, 8192, 16384},
      {{1, 1}, {0, 0}, true, 0, 0},
  };
  for (const Case &c : cases) {
    ImaConvolutionSeparableOpT_int<short> op(image, separable(c.hk, c.vk), false, false, false, false, 0, 0);
    // The flag is already valid after construction, so a caller can test it before asking for
    // pixels.
    EXPECT_EQ(op.hasUnusableTables(), c.unusable);
    if (c.unusable) {
      DroskSmartPtr<ImaRectBuffer> out(new ImaRectBuffer(ImaRect(0, 0, 4, 4), 1, PixelInterleaved, typeOf<short>()));
      // With unusable tables the kernel throws rather than write anything approximate, so the
      // caller has to choose another form beforehand.
      EXPECT_THROW(op.genRect(*out, 0), ImaError);
      continue;
    }
    // Entry 0 is the rounding addend, half the scale, and entry 2 is the shift. For a scale of
    // 16384 these are 8192 and 14.
    EXPECT_EQ(op.getHorizontalTable()[0], c.hScale / 2);
    EXPECT_EQ(1 << op.getHorizontalTable()[2], c.hScale);
    EXPECT_EQ(op.getVerticalTable()[0], c.vScale / 2);
    EXPECT_EQ(1 << op.getVerticalTable()[2], c.vScale);
  }
}

// The source row is -1, 0, 1, so halving gives -0.5, 0 and 0.5, the smallest values on which the
// two rounding rules disagree.
TEST(ImaConvolutionSeparableOp, HalvesRoundUpInFixedPointAndAwayFromZeroInDouble) {
  const auto image = makeImage<short>(3, 1, 1, [](std::int32_t x, std::int32_t, std::int32_t) { return x - 1; });
  // The single vertical tap of 1 adds no fraction of its own, so the halves come from the
  // horizontal tap alone.
  const Kernel half = separable({0.5}, {1});
  ImaConvolutionSeparableOpT_int<short> fixed(image, half, false, false, false, false, 0, 0);
  ImaConvolutionSeparableOpT<short> real(image, half, false, false, false, false, 0, 0);
  DroskSmartPtr<ImaRectBuffer> a(new ImaRectBuffer(ImaRect(0, 0, 3, 1), 1, PixelInterleaved, typeOf<short>()));
  DroskSmartPtr<ImaRectBuffer> b(new ImaRectBuffer(ImaRect(0, 0, 3, 1), 1, PixelInterleaved, typeOf<short>()));
  fixed.genRect(*a, 0);
  real.genRect(*b, 0);
  // Adding half the scale and shifting right rounds towards the higher value: -0.5 becomes 0 and
  // 0.5 becomes 1.
  EXPECT_EQ(rowOf<short>(*a, 0), (std::vector<double>{0, 0, 1}));
  // Halves away from zero take -0.5 to -1. Replacing one form by the other can therefore change
  // negative halves by one.
  EXPECT_EQ(rowOf<short>(*b, 0), (std::vector<double>{-1, 0, 1}));
}

// The source row is 0, 100, 200. Doubled, it ends in 400, which wraps to 400 - 256 = 144 or stops
// at the upper bound. Negated, it gives -100 and -200, which wrap to 156 and 56.
TEST(ImaConvolutionSeparableOp, ClippingClampsAndOtherwiseLowBitsStay) {
  const auto image =
      makeImage<unsigned char>(3, 1, 1, [](std::int32_t x, std::int32_t, std::int32_t) { return 100 * x; });
  const Kernel twice = separable({2}, {1});
  const Kernel negative = separable({-1}, {1});
  struct Case {
    const char *name;
    DroskSmartPtr<ImaImageOp> op;
    // Expected output samples from left to right, held as double because rowOf returns them so.
    std::vector<double> row;
  };
  // The int case clips to 10 and 250 rather than the limits of the type, so it also shows the low
  // bound raising 0 to 10.
  const std::vector<Case> cases = {
      {"int wraps",
       new ImaConvolutionSeparableOpT_int<unsigned char>(image, twice, false, false, false, false, 0, 0),
       {0, 200, 144}},
      {"int clips",
       new ImaConvolutionSeparableOpT_int<unsigned char>(image, twice, false, false, false, true, 10, 250),
       {10, 200, 250}},
      {"double wraps",
       new ImaConvolutionSeparableOpT<unsigned char>(image, negative, false, false, false, false, 0, 0),
       {0, 156, 56}},
      {"double clips",
       new ImaConvolutionSeparableOpT<unsigned char>(image, twice, false, false, false, true, 0, 255),
       {0, 200, 255}},
  };
  for (const Case &c : cases) {
    DroskSmartPtr<ImaRectBuffer> out(
        new ImaRectBuffer(ImaRect(0, 0, 3, 1), 1, PixelInterleaved, typeOf<unsigned char>()));
    c.op->genRect(*out, 0);
    EXPECT_EQ(rowOf<unsigned char>(*out, 0), c.row) << c.name;
  }
}

TEST(ImaConvolutionSeparableOp, BadKernelsAndSizesGiveTheirErrors) {
  const auto image = makeImage<short>(4, 3, 1, [](std::int32_t, std::int32_t, std::int32_t) { return 1; });
  // A 2x2 matrix with ones on the diagonal is not the product of one row and one column, so it has
  // no separable form to fall back on.
  const double diagonal[] = {1, 0, 0, 1};
  const Kernel general(new TscGeneralKernel(2, 2, diagonal));
  // Five taps on an image four pixels wide: no horizontal position fits the window.
  const Kernel big = separable(std::vector<double>(5, 0.2), {1});
  struct Case {
    const char *name;
    DroskSmartPtr<ImaImageOp> op;
    // The error code is checked together with the text, since code 13 is shared by the kernel
    // failure and the bounds failure.
    std::uint32_t code;
    const char *message;
  };
  // All these kernels construct without throwing; the error is reported when the description is
  // asked for. The bounds 9 and 3 count as bad in a case that has clipping on.
  const std::vector<Case> cases = {
      {"not separable", new ImaConvolutionSeparableOpT_int<short>(image, general, false, false, false, false, 0, 0), 13,
       "Kernel must be a Separable Kernel"},
      {"wrong samples", new ImaConvolutionSeparableOpT<float>(image, big, false, false, false, false, 0, 0), 603,
       "Input data type does not match expected type"},
      {"enlarged past the image",
       new ImaConvolutionSeparableOpT_int<short>(image, big, true, false, false, false, 0, 0), 602,
       "the kernel size is greater than the image size"},
      {"low above high", new ImaConvolutionSeparableOpT<short>(image, big, false, false, false, true, 9, 3), 13,
       "Minv cannot be greater than Maxv when clipping"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    expectDescriptionError(*c.op, c.code, c.message);
  }
  // Without enlarging, the description passes but no window fits.
  ImaConvolutionSeparableOpT_int<short> small(image, big, false, false, false, false, 0, 0);
  ImaOutputInfo info;
  // The output size equals the input size in this mode, so describing it never needs the window to
  // fit.
  EXPECT_TRUE(small.getOutputInfo(info, 0));
  DroskSmartPtr<ImaRectBuffer> out(new ImaRectBuffer(ImaRect(0, 0, 4, 3), 1, PixelInterleaved, typeOf<short>()));
  // Same code as the enlarging case but a different text, and it comes from genRect instead of the
  // description.
  expectImaError([&] { small.genRect(*out, 0); }, 602, "the image size is less than the kernel size");
  ImaConvolutionSeparableOpT<short> notSeparable(image, general, false, false, false, false, 0, 0);
  // genRect refuses the kernel by itself, even when nobody asked for the description first.
  EXPECT_THROW(notSeparable.genRect(*out, 0), ImaError);
}

// The two forms of each pair must agree exactly, so one can stand in for the other. The float pair
// is held to the same rule, which means the order of its additions matters too.
TEST(ImaConvolutionSeparableOp, ThreeBandFormsMatchTheirPerBandFormsBitForBit) {
  // Samples run from -900 to 3100, beyond both clip bounds of -200 and 2000, so clipping has work
  // to do at either end.
  const Values in = [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return ((x * 7919 + y * 104729 + b * 1299709) % 4001) - 900;
  };
  // Six and four uneven taps: flipping them changes the result, so the convolve flag is really
  // exercised, and even lengths put the anchor off centre.
  const Kernel k = separable({0.05, 0.2, 0.5, 0.2, 0.05, 0.1}, {-0.1, 0.6, 0.45, 0.05});
  const auto image = makeImage<short>(17, 11, 3, in);
  // Returns how many samples differ. The two outputs use different interleavings on purpose and
  // are compared through sample, so the layout of the buffer must not affect values.
  const auto compare = [&](ImaImageOp &one, ImaImageOp &three, const ImaRect &rect) {
    DroskSmartPtr<ImaRectBuffer> a(new ImaRectBuffer(rect, 3, PixelInterleaved, typeOf<short>()));
    DroskSmartPtr<ImaRectBuffer> b(new ImaRectBuffer(rect, 3, BandInterleaved, typeOf<short>()));
    one.genRect(*a, 0);
    three.genRect(*b, 0);
    int different = 0;
    for (std::int32_t y = rect.y; y < rect.y + rect.height; ++y)
      for (std::int32_t x = rect.x; x < rect.x + rect.width; ++x)
        for (std::int32_t band = 0; band < 3; ++band)
          if (sample<short>(*a, x, y, band) != sample<short>(*b, x, y, band)) ++different;
    return different;
  };
  for (bool clip : {false, true})
    for (bool convolve : {false, true}) {
      // Edge copying is on so that the frame is written as well; otherwise the comparison would
      // read pixels that neither kernel set.
      ImaConvolutionSeparableOpT_int<short> fixed(image, k, false, true, convolve, clip, -200, 2000);
      ImaConvolutionSeparableOpT_int3<short> fixed3(image, k, false, true, convolve, clip, -200, 2000);
      EXPECT_EQ(compare(fixed, fixed3, ImaRect(0, 0, 17, 11)), 0);
      // A rectangle away from the origin checks that source positions follow the requested
      // coordinates and not the start of the buffer.
      EXPECT_EQ(compare(fixed, fixed3, ImaRect(3, 2, 6, 5)), 0);
      ImaConvolutionSeparableOpTT_fp<short, float> real(image, k, false, true, convolve, clip, -200, 2000);
      ImaConvolutionSeparableOpTT_fp3<short, float> real3(image, k, false, true, convolve, clip, -200, 2000);
      EXPECT_EQ(compare(real, real3, ImaRect(0, 0, 17, 11)), 0);
      // Columns 10 to 16 reach the right border of the 17-wide image, so this piece mixes computed
      // and copied pixels.
      EXPECT_EQ(compare(real, real3, ImaRect(10, 1, 7, 9)), 0);
    }
}

// Padding by 1 on each side gives 302x272, and the enlarging 3x3 blur brings it back to 300x270.
// Output pixel x,y is then centred on source pixel x,y.
TEST(ImaConvolutionSeparableOp, KernelsServeATiledImageOfTheirOutput) {
  // A pad kernel in front of a convolution kernel, each the kernel of a
  // tiled image, as an operation's render would chain them.
  const Values in = [](std::int32_t x, std::int32_t y, std::int32_t) { return (x * 37 + y * 11) % 300; };
  const auto image = makeImage<short>(300, 270, 1, in);
  const Kernel k = separable({0.25, 0.5, 0.25}, {0.25, 0.5, 0.25});
  const DroskSmartPtr<Ima2DImage> padded(
      new Ima2DImage(DroskSmartPtr<ImaImageOp>(new ImaPadOpT<short>(image, 1, ImaPadOp::MIRROR, short(0))), nullptr));
  const DroskSmartPtr<Ima2DImage> blurred(new Ima2DImage(
      DroskSmartPtr<ImaImageOp>(new ImaConvolutionSeparableOpT_int<short>(padded, k, true, false, false, false, 0, 0)),
      nullptr));
  ASSERT_EQ(blurred->imageRect(), ImaRect(0, 0, 300, 270));
  DroskSmartPtr<ImaRectBuffer> out(new ImaRectBuffer(ImaRect(0, 0, 300, 270), 1, PixelInterleaved, typeOf<short>()));
  // Only the last image is asked; its kernel has to fetch what it needs from the padded image,
  // which in turn reads the source.
  ASSERT_TRUE(blurred->getRect(out, true));
  int wrong = 0;
  // The outermost ring is skipped because the reference below reads the source function directly
  // and knows nothing of mirrored pixels.
  for (std::int32_t y = 1; y < 269; ++y)
    for (std::int32_t x = 1; x < 299; ++x) {
      // The weights are products of the two tap rows: 0.25 at the centre, 0.125 beside it and
      // 0.0625 at the corners, adding up to 1.
      double expected = 0;
      for (std::int32_t j = -1; j <= 1; ++j)
        for (std::int32_t i = -1; i <= 1; ++i)
          expected += (i == 0 ? 0.5 : 0.25) * (j == 0 ? 0.5 : 0.25) * in(x + i, y + j, 0);
      // One unit is allowed, as the reference is not rounded while the fixed-point result is.
      if (std::fabs(sample<short>(*out, x, y, 0) - expected) > 1) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

// The packed tables the MMX forms read, built by the base.
class PackedTables : public ImaConvolutionSeparableOpT_int<short> {
 public:
  // The base constructor finishes first, then the body calls buildMmxTables. From then on the
  // table pointers refer to 64-bit words, so integer entries are better read from a separate plain
  // kernel, as the test does.
  PackedTables(const DroskSmartPtr<Ima2DImage> &image, const Kernel &k, short low, short high)
      : ImaConvolutionSeparableOpT_int<short>(image, k, false, false, true, true, low, high) {
    buildMmxTables(low, high);
  }
  // The table pointer is untyped, so this cast is what fixes the reading as 64-bit words.
  const std::uint64_t *horizontal() const { return static_cast<const std::uint64_t *>(horizontalTable); }
  const std::uint64_t *vertical() const { return static_cast<const std::uint64_t *>(verticalTable); }
};

// Takes 16 bits counted from the low end and extends the sign. In 0x00000000FFFF0005 lane 0 is 5
// and lane 1 is -1.
std::int32_t lane(std::uint64_t word, int i) { return static_cast<std::int16_t>(word >> (16 * i)); }

TEST(ImaConvolutionSeparableOp, PackedTablesLayoutAndClampWords) {
  const auto image = makeImage<short>(8, 8, 1, [](std::int32_t, std::int32_t, std::int32_t) { return 0; });
  const Kernel k = separable({0.1, 0.3, 0.4, 0.15, 0.05}, {0.25, 0.5, 0.25});
  const short low = -200, high = 2000;
  const PackedTables packed(image, k, low, high);
  // Built with the same flags as the packed kernel, because the convolve flag can change the order
  // of the taps and the two tables are compared entry by entry.
  ImaConvolutionSeparableOpT_int<short> integer(image, k, false, false, true, true, low, high);
  ASSERT_FALSE(packed.hasUnusableTables());
  const auto *h = packed.horizontal(), *v = packed.vertical();
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h) % 8, 0u);
  // The horizontal table has nine header words, 72 bytes, then three words for its five taps taken
  // in pairs. The vertical table follows at once, at byte 96.
  EXPECT_EQ(reinterpret_cast<const std::uint8_t *>(v) - reinterpret_cast<const std::uint8_t *>(h), 72 + 8 * 3);
  // Headers: rounding addend in both halves, 0, shift.
  const std::int32_t *hInt = integer.getHorizontalTable(), *vInt = integer.getVerticalTable();
  // An addend of 8192 would appear as 0x0000200000002000, ready to be added to two 32-bit sums
  // together.
  EXPECT_EQ(h[0], static_cast<std::uint64_t>(hInt[0]) << 32 | static_cast<std::uint32_t>(hInt[0]));
  EXPECT_EQ(h[1], 0u);
  EXPECT_EQ(h[2], static_cast<std::uint64_t>(hInt[2]));
  EXPECT_EQ(v[2], static_cast<std::uint64_t>(vInt[2]));
  // Pairs of the same integer coefficients; the odd last one high.
  const std::int32_t *hc = hInt + 5, *vc = vInt + 5;
  // The integer tables keep their taps from entry 5 on, the packed ones from word 9. Words 9 and
  // 10 hold taps 0, 1 and 2, 3, with the pair repeated in the upper half of the word.
  for (int i = 0; i < 2; ++i)
    for (int half = 0; half < 2; ++half) {
      EXPECT_EQ(lane(h[9 + i], 2 * half), hc[2 * i]);
      EXPECT_EQ(lane(h[9 + i], 2 * half + 1), hc[2 * i + 1]);
    }
  // With five taps the last has no partner: the low lane is 0 and the tap sits above it. A reader
  // that pairs samples must put the last sample in the high lane too.
  EXPECT_EQ(lane(h[11], 0), 0);
  EXPECT_EQ(lane(h[11], 1), hc[4]);
  // Three vertical taps follow the same rule: 0 and 1 share word 9, and tap 2 sits in the high
  // lane of word 10.
  EXPECT_EQ(lane(v[9], 0), vc[0]);
  EXPECT_EQ(lane(v[9], 1), vc[1]);
  EXPECT_EQ(lane(v[10], 1), vc[2]);
  // The four clamp words clamp every 16-bit value to [low, high].
  for (int i = 0; i < 4; ++i) {
    // Word 5 shifts signed values to unsigned order, and word 6 is 32767 - 2000 = 30767, which
    // lifts the high bound exactly to 65535.
    EXPECT_EQ(lane(h[5], i), std::int16_t(0x8000));
    EXPECT_EQ(lane(h[6], i), 0x7fff - high);
  }
  // Reads a 16-bit pattern as 0 to 65535, which the unsigned saturating steps below need.
  const auto u16 = [](std::int32_t x) { return static_cast<std::int32_t>(static_cast<std::uint16_t>(x)); };
  for (std::int32_t s = -32768; s <= 32767; s += 97) {
    // Replays the clamp with a different lane for each word. For s = 3000: 35768, then 66535 held
    // at 65535, then less 63335 is 2200, then less 200 is 2000. For s = -1000: 31768, 62535, held
    // at 0, then -200. A value in between, such as 500, comes back unchanged.
    std::int32_t t = u16(s + u16(lane(h[5], 0)));
    t = std::min(65535, t + u16(lane(h[6], 1)));
    t = std::max(0, t - u16(lane(h[7], 2)));
    t = static_cast<std::int16_t>(t + lane(h[8], 3));
    ASSERT_EQ(t, std::min<std::int32_t>(std::max<std::int32_t>(s, low), high)) << s;
  }
}

TEST(ImaConvolutionSeparableOp, ThreeBandFormsRefuseOtherBandCounts) {
  const auto image = makeImage<short>(5, 5, 2, [](std::int32_t, std::int32_t, std::int32_t) { return 1; });
  const Kernel k = separable({0.5, 0.5}, {1});
  ImaConvolutionSeparableOpT_int3<short> fixed(image, k, false, false, false, false, 0, 0);
  ImaConvolutionSeparableOpTT_fp3<short, double> real(image, k, false, false, false, false, 0, 0);
  // The casts give the list one pointer type; without them the two kernel classes would not deduce
  // to a common element type.
  for (ImaImageOp *op : {static_cast<ImaImageOp *>(&fixed), static_cast<ImaImageOp *>(&real)}) {
    expectDescriptionError(*op, 129, "op requires 3 bands input and 3 bands output");
    // The output has two bands like the input, so the refusal comes from the band count itself and
    // not from a mismatch between the buffers.
    DroskSmartPtr<ImaRectBuffer> out(new ImaRectBuffer(ImaRect(0, 0, 5, 5), 2, PixelInterleaved, typeOf<short>()));
    EXPECT_THROW(op->genRect(*out, 0), ImaError);
  }
}

}  // namespace ima_convolution_separable_op_test
