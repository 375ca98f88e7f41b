// The unsharp mask kernels: a table of blur kernels and gains over every
// form against a double reference, gain 0 as the identity, a known small
// case, the gain scales of the fixed-point form and when it gives up, the
// four-lane forms bit for bit against the fixed-point form, the double
// form's ring in window order, and the description failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DroskEnv.h"
#include "ImaConvolutionUnsharpMaskOpI16p3Mmx.h"
#include "ImaConvolutionUnsharpMaskOpTT.h"
#include "ImaConvolutionUnsharpMaskOpT_old.h"
#include "ImaConvolutionUnsharpMaskOpU8p3Mmx.h"
#include "ImaKernelTestKit.h"
#include "TscGeneralKernel.h"
#include "TscSeparableKernel.h"

namespace ima_convolution_unsharp_mask_op_test {

using namespace ima_kernel_test_kit;
using Kernel = ConstDroskSmartPtr<TscKernel>;

// The kernel's rectangle computation (the unsharp base's own genRect hides
// the pixel-kernel call).
void compute(ImaImageOp &op, ImaRectBuffer &out) { op.genRect(out, 0); }

struct Form {
  // Used in the trace to tell which form failed.
  std::string name;
  // An error in the blur is multiplied by the gain on its way to the output, so the allowance
  // grows as 1 + gain instead of being a fixed number.
  double tolerancePerGain;
  bool lanes;
  ImaDataType type;
  // Arguments are image, kernel, gain, enlarge, low bound and high bound. Bounds travel as double
  // and are converted for the form inside, so the callers need not know its bound type.
  std::function<DroskSmartPtr<ImaConvolutionUnsharpMaskOp>(const DroskSmartPtr<Ima2DImage> &, const Kernel &, double,
                                                           bool, double, double)>
      make;
  // Builds a source image in the form's own sample type from a function of x, y and band.
  std::function<DroskSmartPtr<Ima2DImage>(std::int32_t, std::int32_t, std::int32_t, const Values &)> image;
  std::function<double(ImaRectBuffer &, std::int32_t, std::int32_t, std::int32_t)> read;
  // Says whether the reference has to be rounded before comparing; float output keeps its
  // fraction.
  bool integer;
};

// Bound is separate from T because the constructors differ: the double forms take double bounds
// and the lane forms take int32 bounds, whatever the sample type is.
template <class T, class Op, class Bound>
Form formOf(const std::string &name, double tolerancePerGain, bool lanes = false) {
  Form f;
  f.name = name;
  f.tolerancePerGain = tolerancePerGain;
  f.lanes = lanes;
  f.type = typeOf<T>();
  f.make = [](const DroskSmartPtr<Ima2DImage> &image, const Kernel &k, double gain, bool enlarge, double low,
              double high) {
    // The explicit casts turn the double bounds into the constructor's type. A caller must pass
    // bounds that fit it: 255 is fine for unsigned char, 300 would not be.
    return DroskSmartPtr<ImaConvolutionUnsharpMaskOp>(
        new Op(image, k, gain, enlarge, true, true, static_cast<Bound>(low), static_cast<Bound>(high)));
  };
  f.image = [](std::int32_t w, std::int32_t h, std::int32_t bands, const Values &v) {
    return makeImage<T>(w, h, bands, v);
  };
  f.read = [](ImaRectBuffer &buffer, std::int32_t x, std::int32_t y, std::int32_t b) {
    return static_cast<double>(sample<T>(buffer, x, y, b));
  };
  f.integer = std::numeric_limits<T>::is_integer;
  return f;
}

// Tolerances per unit of (1 + gain): fixed point may miss the blur by one
// unit; single precision rounds exact halves to even, the reference away
// from zero.
std::vector<Form> everyForm() {
  // A tolerance of 0 holds the double forms to the exact rounded reference on integer samples. For
  // float samples the table test adds a small absolute allowance of its own.
  return {
      formOf<unsigned char, ImaConvolutionUnsharpMaskOpTT<unsigned char, long>, unsigned char>("fixed u8", 1),
      formOf<short, ImaConvolutionUnsharpMaskOpTT<short, long>, short>("fixed s16", 1),
      formOf<unsigned char, ImaConvolutionUnsharpMaskOpTT<unsigned char, float>, unsigned char>("float u8", 1),
      formOf<short, ImaConvolutionUnsharpMaskOpTT<short, float>, short>("float s16", 1),
      formOf<float, ImaConvolutionUnsharpMaskOpTT<float, float>, float>("float float", 0.01),
      formOf<unsigned char, ImaConvolutionUnsharpMaskOpT_old<unsigned char, double, double>, double>("double u8", 0),
      formOf<short, ImaConvolutionUnsharpMaskOpT_old<short, double, double>, double>("double s16", 0),
      formOf<float, ImaConvolutionUnsharpMaskOpT_old<float, double, double>, double>("double float", 0),
      formOf<unsigned char, ImaConvolutionUnsharpMaskOpU8p3Mmx, std::int32_t>("lanes u8", 1, true),
      formOf<short, ImaConvolutionUnsharpMaskOpI16p3Mmx, std::int32_t>("lanes s16", 1, true)};
}

// Covers 3 kernels, 10 forms, 3 gains and both modes, 180 combinations. The reference is sharp +
// gain * (sharp - blurred), clamped to the bounds.
TEST(ImaConvolutionUnsharpMaskOp, KernelsAndGainsOverEveryFormAgainstTheReference) {
  // Set before a kernel is made, because the lane forms report an error instead of a description
  // when MMX is absent.
  const PlatformSetting mmx(true);
  const std::vector<std::pair<const char *, Kernel>> kernels = {
      {"identity 3x3", separable({0, 1, 0}, {0, 1, 0})},
      {"box 3x3", separable({1.0 / 3, 1.0 / 3, 1.0 / 3}, {1.0 / 3, 1.0 / 3, 1.0 / 3})},
      {"gaussian 5x3", separable({0.0625, 0.25, 0.375, 0.25, 0.0625}, {0.25, 0.5, 0.25})},
  };
  // Samples lie in 40 to 189, so gain 0 stays within the bounds while a gain of 2 can leave them:
  // 180 over a blur of 140 gives 260.
  const Values in = [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return 40 + ((x * 37 + y * 91 + b * 53) % 150);
  };
  const std::int32_t w = 12, h = 9, bands = 3;
  // Bounds narrower than the byte range make sure the clamp comes from the arguments and not from
  // the limits of the sample type.
  const double low = 16, high = 235;
  for (const auto &[kernelName, kernel] : kernels)
    for (const Form &form : everyForm())
      for (double gain : {0.0, 0.5, 2.0})
        for (bool enlarge : {false, true}) {
          SCOPED_TRACE(std::string(kernelName) + " " + form.name + " gain " + std::to_string(gain) +
                       (enlarge ? " enlarge" : ""));
          const DroskSmartPtr<ImaConvolutionUnsharpMaskOp> op =
              form.make(form.image(w, h, bands, in), kernel, gain, enlarge, low, high);
          // Checked first, since a form that gave up on its tables would make the pixel comparison
          // below meaningless.
          ASSERT_FALSE(op->hasUnusableTables());
          ImaOutputInfo info;
          ASSERT_TRUE(op->getOutputInfo(info, 0)) << info.status.getMessage();
          const std::int32_t kw = kernel->getWidth(), kh = kernel->getHeight();
          // Enlarging keeps just full windows: 12x9 under the 5x3 kernel becomes 8x7.
          const std::int32_t ow = enlarge ? w - kw + 1 : w, oh = enlarge ? h - kh + 1 : h;
          DroskSmartPtr<ImaRectBuffer> out(
              new ImaRectBuffer(ImaRect(0, 0, ow, oh), bands, PixelInterleaved, form.type));
          compute(*op, *out);
          // Integer division makes this the centre for odd sizes, 1 for 3 and 2 for 5, and the
          // left one of the two middle taps for even sizes, 1 for 4.
          const std::int32_t ax = kw - kw / 2 - 1, ay = kh - kh / 2 - 1;
          const std::int32_t x0 = enlarge ? 0 : ax, y0 = enlarge ? 0 : ay;
          int wrong = 0;
          for (std::int32_t y = y0; y < y0 + h - kh + 1; ++y)
            for (std::int32_t x = x0; x < x0 + w - kw + 1; ++x)
              for (std::int32_t b = 0; b < bands; ++b) {
                // Takes output coordinates and the enlarge flag, so the shift into the source
                // happens inside the reference.
                const double blurred = convolutionReference(*kernel, in, x, y, b, enlarge, true);
                // The unblurred sample must be the one under the anchor. When enlarging, output
                // 0,0 belongs to source ax,ay; leaving out this shift would subtract the blur from
                // a neighbouring pixel.
                const double sharp = in(enlarge ? x + ax : x, enlarge ? y + ay : y, b);
                double expected = std::min(high, std::max(low, sharp + gain * (sharp - blurred)));
                if (form.integer) expected = std::round(expected);
                // At gain 2 a fixed-point form may be off by 3, the single-precision float form by
                // 0.031 and the double form on float samples by 0.001.
                const double tolerance = form.tolerancePerGain * (1 + gain) + (form.integer ? 0 : 1e-3);
                // Counts each miss but prints the first three, as the condition on the counter is
                // reached just when the tolerance is exceeded.
                if (std::fabs(form.read(*out, x, y, b) - expected) > tolerance && ++wrong < 4)
                  ADD_FAILURE() << "at " << x << "," << y << "," << b << ": " << form.read(*out, x, y, b) << " against "
                                << expected;
              }
          EXPECT_EQ(wrong, 0);
        }
}

// With gain 0 the blur is multiplied away, so even forms with an inexact blur must return the
// input exactly, clamped to 20 and 200.
TEST(ImaConvolutionUnsharpMaskOp, GainZeroIsTheInputClampedAndAKnownCase) {
  const PlatformSetting mmx(true);
  // Samples go from 0 to 255, so both bounds are met by part of the image.
  const Values in = [](std::int32_t x, std::int32_t y, std::int32_t b) { return (x * 67 + y * 29 + b * 13) % 256; };
  const Kernel gaussian = separable({0.0625, 0.25, 0.375, 0.25, 0.0625}, {0.25, 0.5, 0.25});
  for (const Form &form : everyForm()) {
    SCOPED_TRACE(form.name);
    const DroskSmartPtr<ImaConvolutionUnsharpMaskOp> op =
        form.make(form.image(9, 7, 3, in), gaussian, 0, false, 20, 200);
    DroskSmartPtr<ImaRectBuffer> out(new ImaRectBuffer(ImaRect(0, 0, 9, 7), 3, PixelInterleaved, form.type));
    compute(*op, *out);
    int wrong = 0;
    // The 5x3 window fits on columns 2 to 6 and rows 1 to 5 of the 9x7 image; the frame is left
    // out.
    for (std::int32_t y = 1; y < 6; ++y)
      for (std::int32_t x = 2; x < 7; ++x)
        for (std::int32_t b = 0; b < 3; ++b)
          if (form.read(*out, x, y, b) != std::min(200.0, std::max(20.0, in(x, y, b)))) ++wrong;
    EXPECT_EQ(wrong, 0);
    // A 3 x 1 box over 0, 30, 0 at gain 1: the blur is 10, so 30 + 20.
    const DroskSmartPtr<ImaConvolutionUnsharpMaskOp> box =
        form.make(form.image(3, 1, 3, [](std::int32_t x, std::int32_t, std::int32_t) { return x == 1 ? 30 : 0; }),
                  separable({1.0 / 3, 1.0 / 3, 1.0 / 3}, {1}), 1.0, false, 0, 255);
    // Asks for the one pixel of the 3x1 image where the window fits. The buffer starts at column
    // 1, so it is read with image coordinates, not from 0.
    DroskSmartPtr<ImaRectBuffer> one(new ImaRectBuffer(ImaRect(1, 0, 1, 1), 3, PixelInterleaved, form.type));
    compute(*box, *one);
    // Integer forms must hit 50 exactly, so an error in the blur is not allowed to reach the
    // output here. Reading band 2 also shows that the last of the three bands is computed.
    EXPECT_NEAR(form.read(*one, 1, 0, 2), 50, form.integer ? 0 : 1e-4);
  }
}

// The scaled gain is gain * 2^shift: 2 * 8192 = 16384 and 1100 * 8 = 8800. One more bit of shift
// would give 32768 and 17600, both above 16384. Gain 0 gets the shift 14.
TEST(ImaConvolutionUnsharpMaskOp, GainScalesAndWhenTheyGiveUp) {
  const PlatformSetting mmx(true);
  const auto bytes = makeImage<unsigned char>(6, 6, 3, [](std::int32_t, std::int32_t, std::int32_t) { return 9; });
  const Kernel k = separable({0.25, 0.5, 0.25}, {0.25, 0.5, 0.25});
  struct Case {
    double gain;
    bool unusable;
    // Meaningful for usable gains alone; the rows that give up carry zeros here and in scaled.
    std::int32_t shift;
    double scaled;
  };
  // The NaN row matters because comparisons with NaN are false, so a plain upper limit test would
  // let it through.
  const std::vector<Case> cases = {
      {0.0, false, 14, 0}, {2.0, false, 13, 16384},    {1100, false, 3, 8800},
      {1e9, true, 0, 0},   {std::nan(""), true, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.gain);
    ImaConvolutionUnsharpMaskOpTT<unsigned char, long> fixed(bytes, k, c.gain, false, true, true, 0, 255);
    EXPECT_EQ(fixed.hasUnusableTables(), c.unusable);
    // A form that gave up promises nothing about its scale values, so they are not read.
    if (c.unusable) continue;
    EXPECT_EQ(fixed.getGainShift(), c.shift);
    // Half of the scale, added before the shift so that the result is rounded: 8192, 4096 and 4
    // for the three usable gains.
    EXPECT_EQ(fixed.getGainRounding(), (1 << c.shift) / 2);
    EXPECT_DOUBLE_EQ(fixed.getScaledGain(), c.scaled);
  }
  // The four-lane forms give up above a gain of 1024 and for blurs whose
  // magnitude sums multiply to more than 4; the double form always builds.
  EXPECT_TRUE(ImaConvolutionUnsharpMaskOpU8p3Mmx(bytes, k, 1100, false, true, true, 0, 255).hasUnusableTables());
  // The gain 1000 is under the limit of 1024, while 1100 is over it, although the fixed-point form
  // above still accepted 1100.
  EXPECT_FALSE(ImaConvolutionUnsharpMaskOpU8p3Mmx(bytes, k, 1000, false, true, true, 0, 255).hasUnusableTables());
  // The magnitudes sum to 5 across and 2 down, a product of 10, although the signed taps sum to
  // just 1 on either axis. Negative lobes count against the limit.
  EXPECT_TRUE(ImaConvolutionUnsharpMaskOpU8p3Mmx(bytes, separable({-1, 3, -1}, {-0.25, 1.5, -0.25}), 1, false, true,
                                                 true, 0, 255)
                  .hasUnusableTables());
  // The extra parentheses keep the commas between the template arguments from splitting the
  // macro's argument.
  EXPECT_FALSE(
      (ImaConvolutionUnsharpMaskOpT_old<unsigned char, double, double>(bytes, k, 1e9, false, true, true, 0, 255)
           .hasUnusableTables()));
}

// Dyadic taps over integer samples make every sum exact, so a line of the
// double form's ring taken out of its place in a lopsided window shows,
// however often the ring wraps, in one rectangle or in strips.
TEST(ImaConvolutionUnsharpMaskOp, DoubleFormWalksItsRingInWindowOrder) {
  // The squared row term makes the step from row to row uneven, so exchanging two rows of a window
  // changes the sum instead of cancelling out.
  const Values in = [](std::int32_t x, std::int32_t y, std::int32_t b) { return (x * 13 + y * y * 29 + b * 7) % 200; };
  // The vertical taps fall from 0.5 to 0.0625 and sum to 1, so nearly any line used at the wrong
  // place gets a different weight.
  const Kernel k = separable({0.25, 0.5, 0.25}, {0.5, 0.25, 0.125, 0.0625, 0.0625});
  // Seventeen rows against a window of five force the stored lines to be replaced many times. The
  // first full window is centred on row 2.
  const std::int32_t w = 7, h = 17, bands = 2, kh = 5, ax = 1, ay = kh - kh / 2 - 1;
  // Samples below 200 at gain 2 give results between -398 and 597, far inside these bounds, so a
  // wrong value cannot be hidden by the clamp.
  ImaConvolutionUnsharpMaskOpT_old<short, double, double> op(makeImage<short>(w, h, bands, in), k, 2.0, false, true,
                                                              true, -30000, 30000);
  ImaOutputInfo info;
  ASSERT_TRUE(op.getOutputInfo(info, 0)) << info.status.getMessage();
  // The image is computed once whole and once as rows 0 to 5 and 6 to 16 with the same kernel
  // object. Row 6 needs source rows 4 to 8, so the second strip must not rely on what the first
  // one left behind.
  for (const std::vector<ImaRect> &pieces :
       {std::vector<ImaRect>{ImaRect(0, 0, w, h)}, std::vector<ImaRect>{ImaRect(0, 0, w, 6), ImaRect(0, 6, w, 11)}}) {
    for (const ImaRect &piece : pieces) {
      ImaRectBuffer out(piece, bands, PixelInterleaved, typeOf<short>());
      out.allocate();
      compute(op, out);
      // bottom() is the last row inside the piece, hence the + 1. Rows 2 to 14 have a full window:
      // the first strip checks 2 to 5, the second 6 to 14.
      for (std::int32_t y = std::max(piece.y, ay); y < std::min(piece.bottom() + 1, ay + h - kh + 1); ++y)
        for (std::int32_t x = ax; x < w - 1; ++x)
          for (std::int32_t b = 0; b < bands; ++b) {
            // Output and source coordinates coincide because this kernel does not enlarge.
            const double sharp = in(x, y, b), blurred = convolutionReference(*k, in, x, y, b, false, true);
            // Exact equality is justified because the taps, the gain and the samples are all exact
            // in binary. The first mismatch ends the test.
            ASSERT_EQ(sample<short>(out, x, y, b), std::round(sharp + 2.0 * (sharp - blurred)))
                << "at " << x << "," << y << "," << b << " in a piece at row " << piece.y;
          }
    }
  }
}

// The wide form and the scalar form must give the same samples, not merely close ones, so that
// choosing between them by platform cannot change a picture.
TEST(ImaConvolutionUnsharpMaskOp, FourLaneFormsMatchTheFixedPointFormBitForBit) {
  const PlatformSetting mmx(true);
  const Values in = [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return ((x * 7919 + y * 104729 + b * 1299709) % 4001);
  };
  // The third kernel has negative and zero taps and an off-centre weight. Its magnitudes multiply
  // to 1.4, below the limit of 4, so the lane forms still accept it.
  const std::vector<Kernel> kernels = {separable({0.0625, 0.25, 0.375, 0.25, 0.0625}, {0.1, 0.2, 0.4, 0.2, 0.1}),
                                       separable({1.0 / 3, 1.0 / 3, 1.0 / 3}, {1}),
                                       separable({-0.1, 0.6, 0.6, -0.1, 0.0, 0.0, 0.0}, {0.3, 0.4, 0.3})};
  for (std::size_t k = 0; k < kernels.size(); ++k)
    for (double gain : {0.0, 0.7, 3.0})
      for (std::int32_t bands : {3, 4}) {
        SCOPED_TRACE("kernel " + std::to_string(k) + " gain " + std::to_string(gain) + " bands " +
                     std::to_string(bands));
        const auto shorts = makeImage<short>(14, 10, bands, in);
        // Source values reach 4000, and sharpening can carry them beyond -500 or 6000, so the
        // clamping is compared too.
        ImaConvolutionUnsharpMaskOpI16p3Mmx lanes(shorts, kernels[k], gain, false, true, true, -500, 6000);
        ImaConvolutionUnsharpMaskOpTT<short, long> fixed(shorts, kernels[k], gain, false, true, true, -500, 6000);
        // The remainder by 256 brings the same pattern into the byte range.
        const auto bytes = makeImage<unsigned char>(14, 10, bands, [&](std::int32_t x, std::int32_t y, std::int32_t b) {
          return static_cast<int>(in(x, y, b)) % 256;
        });
        // The byte pair runs with enlarge on and the short pair with it off, so both output
        // geometries are compared.
        ImaConvolutionUnsharpMaskOpU8p3Mmx lanes8(bytes, kernels[k], gain, true, false, true, 0, 255);
        ImaConvolutionUnsharpMaskOpTT<unsigned char, long> fixed8(bytes, kernels[k], gain, true, false, true, 0, 255);
        // Returns the number of differing samples. The flag bytesOut must agree with type, since
        // it selects the sample type used for reading.
        const auto compare = [&](ImaImageOp &a, ImaImageOp &b, const ImaDataType &type, const ImaRect &rect,
                                 bool bytesOut) {
          // The two outputs are laid out differently, so the lane form writes interleaved pixels
          // while the scalar form writes separate bands.
          DroskSmartPtr<ImaRectBuffer> x(new ImaRectBuffer(rect, bands, PixelInterleaved, type));
          DroskSmartPtr<ImaRectBuffer> y(new ImaRectBuffer(rect, bands, BandInterleaved, type));
          a.genRect(*x, 0);
          b.genRect(*y, 0);
          int different = 0;
          for (std::int32_t r = rect.y; r < rect.y + rect.height; ++r)
            for (std::int32_t c = rect.x; c < rect.x + rect.width; ++c)
              for (std::int32_t band = 0; band < bands; ++band)
                if (bytesOut ? sample<unsigned char>(*x, c, r, band) != sample<unsigned char>(*y, c, r, band)
                             : sample<short>(*x, c, r, band) != sample<short>(*y, c, r, band))
                  ++different;
          return different;
        };
        // The whole image is compared, frame included, so the treatment of the edges has to agree
        // as well.
        EXPECT_EQ(compare(lanes, fixed, typeOf<short>(), ImaRect(0, 0, 14, 10), false), 0);
        // Enlarged size for the byte pair: the 7x3 kernel on 14x10 leaves 8x8.
        const std::int32_t ow = 14 - kernels[k]->getWidth() + 1, oh = 10 - kernels[k]->getHeight() + 1;
        EXPECT_EQ(compare(lanes8, fixed8, typeOf<unsigned char>(), ImaRect(0, 0, ow, oh), true), 0);
      }
}

// The kernels are built without throwing even from bad arguments; failures show when the
// description is requested.
TEST(ImaConvolutionUnsharpMaskOp, DescriptionFailuresAndAnEmptyRectangle) {
  const auto shorts = makeImage<short>(6, 6, 3, [](std::int32_t, std::int32_t, std::int32_t) { return 1; });
  const auto bytes = makeImage<unsigned char>(6, 6, 3, [](std::int32_t, std::int32_t, std::int32_t) { return 1; });
  const Kernel k = separable({0.25, 0.5, 0.25}, {0.25, 0.5, 0.25});
  const double diagonal[] = {1, 0, 0, 1};
  const Kernel general(new TscGeneralKernel(2, 2, diagonal));
  struct Case {
    const char *name;
    // Whether the platform reports MMX while the description is checked. It is true for the lane
    // form with bad bounds, so that error 13 is seen and not error 16.
    bool mmx;
    DroskSmartPtr<ImaImageOp> op;
    std::uint32_t code;
    const char *message;
  };
  // The lane forms name themselves in the MMX message, so the short and the byte form have a row
  // each.
  const std::vector<Case> cases = {
      {"fixed, low above high", true,
       new ImaConvolutionUnsharpMaskOpTT<short, long>(shorts, k, 1, false, true, true, 9, 3), 13,
       "minv codevalue cannot be greater than maxv codevalue"},
      {"float, low above high", true,
       new ImaConvolutionUnsharpMaskOpTT<short, float>(shorts, k, 1, false, true, true, 9, 3), 13,
       "minv codevalue cannot be greater than maxv codevalue"},
      {"lanes, low above high", true, new ImaConvolutionUnsharpMaskOpI16p3Mmx(shorts, k, 1, false, true, true, 9, 3),
       13, "minv codevalue cannot be greater than maxv codevalue"},
      {"lanes without MMX", false, new ImaConvolutionUnsharpMaskOpI16p3Mmx(shorts, k, 1, false, true, true, 0, 9), 16,
       "MMX not detected and is required for using ImaConvolutionUnsharpMaskOpI16p3Mmx"},
      {"bytes lanes without MMX", false, new ImaConvolutionUnsharpMaskOpU8p3Mmx(bytes, k, 1, false, true, true, 0, 9),
       16, "MMX not detected and is required for using ImaConvolutionUnsharpMaskOpU8p3Mmx"},
      {"not separable", true,
       new ImaConvolutionUnsharpMaskOpT_old<short, double, double>(shorts, general, 1, false, true, true, 0, 9), 13,
       "Kernel must be a Separable Kernel"},
      {"wrong samples", true,
       new ImaConvolutionUnsharpMaskOpT_old<float, double, double>(shorts, k, 1, false, true, true, 0, 9), 603,
       "Input data type does not match expected type"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Set for one case at a time. The kernels were built before the loop, so the setting can act
    // just on what the description asks of the platform.
    const PlatformSetting platform(c.mmx);
    expectDescriptionError(*c.op, c.code, c.message);
  }
  // The double form takes any bounds.
  ImaConvolutionUnsharpMaskOpT_old<short, double, double> any(shorts, k, 1, false, true, true, 9, 3);
  ImaOutputInfo info;
  // Low 9 above high 3 is an error for the other forms in the table but passes here, so a caller
  // of this form has to order the bounds itself.
  EXPECT_TRUE(any.getOutputInfo(info, 0));
  // Nothing to compute in a rectangle of no width.
  DroskSmartPtr<ImaRectBuffer> empty(new ImaRectBuffer(ImaRect(2, 2, 0, 3), 3, PixelInterleaved, typeOf<short>()));
  ImaConvolutionUnsharpMaskOpTT<short, long> fixed(shorts, k, 1, false, true, true, 0, 9);
  // A rectangle of width 0 and height 3 must return quietly, even with no description requested
  // beforehand.
  EXPECT_NO_THROW(fixed.genRect(*empty, 0));
}

}  // namespace ima_convolution_unsharp_mask_op_test
