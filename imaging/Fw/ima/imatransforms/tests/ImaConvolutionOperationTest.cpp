// The convolution operations in graphs: every border style rendered in
// small tiles against a whole-image reference, the defaults and a missing
// kernel passing the input through, the kernel chosen per method, shape
// and settings, the clamping rule, SHRINK's smaller output, the method's
// text form, the registry entries and an unsupported sample type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "FilterOperationTestKit.h"
#include "ImaConvolution3x3OpT.h"
#include "ImaConvolutionOpT.h"
#include "ImaConvolutionOperation.h"
#include "ImaConvolutionOperationT.h"
#include "ImaConvolutionSeparableOpI16p3Mmx.h"
#include "ImaConvolutionSeparableOpTT_fp.h"
#include "ImaConvolutionSeparableOpTT_fp3.h"
#include "ImaConvolutionSeparableOpT_int.h"
#include "ImaConvolutionSeparableOpT_int3.h"
#include "ImaConvolutionSparseOpTT.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaKernelTestKit.h"
#include "ImaNopOp.h"
#include "ImaPadOpT.h"
#include "ImaSaveTransformVector.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaXyCoordSpace.h"
#include "OperationTestKit.h"
#include "TscGeneralKernel.h"
#include "TscSeparableKernel.h"

namespace ima_convolution_operation_test {

using namespace filter_operation_test_kit;
using ima_kernel_test_kit::general;
using ima_kernel_test_kit::separable;
using Kernel = ConstDroskSmartPtr<TscKernel>;

// Runs the convolution operations at three depths: whole graphs rendered and compared with sums
// computed here in double, determineOp() asked which pixel kernel it would use, and clampRange()
// asked whether results are limited. Sources come from tiledSource(), mostly filled by ramp, and
// options without a constructor argument are changed through set(). KernelSettings objects choose
// the optimization, integer and mmx switches before an operation is built, because the choice of
// pixel kernel depends on them. Failures are expected in different forms: a bad status at set-up,
// an ImaError thrown, or a failed stream.
template <class A>
void set(ImaTransform &op, const char *name, const A &value) {
  // The reference cast throws std::bad_cast if the attribute holds another type, so A must match
  // exactly: padValue needs set<double>, and an int would fail the test.
  dynamic_cast<ImaSimpleAttribute<A> &>(*op.findAttribute(name)).setValue(value);
}

// Steps by 37 in x, 91 in y and 53 per band, modulo 200, so a swapped axis, a shifted window or a
// mixed-up band changes the value. For coordinates from 0 up the result lies in 10 to 209 and fits
// every sample type used here.
const Values ramp = [](std::int32_t x, std::int32_t y, std::int32_t b) {
  return (x * 37 + y * 91 + b * 53) % 200 + 10;
};

TEST(ImaConvolutionOperation, EveryBorderStyleRenderedInTilesEqualsTheWholeImageReference) {
  // The switches are optimization, integer and mmx, in that order. With the integer form off, the
  // separable case runs on float accumulators, which is why the comparison below allows a
  // difference of one.
  const KernelSettings plain(true, false, false);
  const std::int32_t w = 13, h = 10, bands = 2;
  struct KernelCase {
    const char *name;
    Kernel kernel;
  };
  // The shapes lead to different pixel kernels under the default method. The even sizes matter
  // too: only there does the anchor differ between convolving and correlating. Cells without
  // symmetry reveal a kernel that was not turned, or was turned twice.
  const std::vector<KernelCase> kernels = {
      {"asymmetric 3x3", general(3, 3, {0.5, -0.25, 0, 0.125, 1, 0, 0, 0, -0.375})},
      {"separable 5x3", separable({0.0625, 0.25, 0.375, 0.25, 0.0625}, {0.25, 0.5, 0.25})},
      {"sparse 4x4", general(4, 4, {1, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0.5, 0, 0})},
      {"general 5x2", general(5, 2, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1})},
  };
  for (const KernelCase &k : kernels)
    for (ImaPadOp::Pad pad : {ImaPadOp::CONSTANT, ImaPadOp::EXTEND, ImaPadOp::MIRROR, ImaPadOp::WRAP, ImaPadOp::JUNK,
                              ImaPadOp::COPY, ImaPadOp::SHRINK})
      for (bool convolve : {true, false}) {
        SCOPED_TRACE(std::string(k.name) + " " + ImaPadOp::styleWord(pad) + (convolve ? " convolve" : " correlate"));
        const DroskSmartPtr<ImaConvolutionOperation> op(
            new ImaConvolutionOperation(tiledSource<short>(w, h, bands, ramp), k.kernel, pad, convolve));
        // Set for every style, though only CONSTANT reads it in the reference below; 7 lies
        // outside the ramp's values, so padding cannot pass for image data.
        set<double>(*op, "padValue", 7.0);
        const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(op.get()));
        ASSERT_FALSE(out.isNull());
        const std::int32_t kw = k.kernel->getWidth(), kh = k.kernel->getHeight();
        // The anchor is the window cell that lies on the output pixel. Convolving turns the kernel
        // by 180 degrees and its anchor with it: a width of 4 gives 4 - 2 - 1 = 1 when convolving
        // and 4 / 2 = 2 when correlating, while a width of 5 gives 2 both times.
        const std::int32_t ax = convolve ? kw - kw / 2 - 1 : kw / 2, ay = convolve ? kh - kh / 2 - 1 : kh / 2;
        const bool shrink = pad == ImaPadOp::SHRINK;
        // SHRINK keeps only pixels whose window fits: 13 pixels under a kernel 5 wide leave 13 - 5
        // + 1 = 9.
        ASSERT_EQ(out->getRect().width, shrink ? w - kw + 1 : w);
        ASSERT_EQ(out->getRect().height, shrink ? h - kh + 1 : h);
        // The input as the border style extends it.
        const Values extended = [&](std::int32_t x, std::int32_t y, std::int32_t b) {
          if (pad == ImaPadOp::CONSTANT && (x < 0 || y < 0 || x >= w || y >= h)) return 7.0;
          // Depends on JUNK, COPY and SHRINK coming after WRAP in the enum. Those styles never
          // read outside the image in this reference, so they need no coordinate mapping.
          if (pad == ImaPadOp::CONSTANT || pad > ImaPadOp::WRAP) return ramp(x, y, b);
          return ramp(ImaPadOpT<short>::mapCoordinate(pad, x, w), ImaPadOpT<short>::mapCoordinate(pad, y, h), b);
        };
        int wrong = 0;
        for (std::int32_t y = 0; y < out->getRect().height; ++y)
          for (std::int32_t x = 0; x < out->getRect().width; ++x)
            for (std::int32_t b = 0; b < bands; ++b) {
              // Output pixel 0 of a shrunk image belongs to the first input pixel with a full
              // window; for the 5 x 3 kernel that is input pixel (2, 1).
              const std::int32_t cx = shrink ? x + ax : x, cy = shrink ? y + ay : y;
              // True when the window around (cx, cy) lies inside the input. With w = 13, kw = 5
              // and ax = 2 that holds for cx from 2 to 10.
              const bool whole = cx >= ax && cy >= ay && cx < w - (kw - ax - 1) && cy < h - (kh - ay - 1);
              double expected = 0;
              if (pad == ImaPadOp::COPY && !whole) {
                // COPY does not filter where the window is cut off; the input sample comes through
                // unchanged.
                expected = ramp(cx, cy, b);
              } else if (pad == ImaPadOp::JUNK && !whole) {
                // JUNK promises nothing about these pixels, so they are left out of the
                // comparison.
                continue;
              } else {
                for (std::int32_t j = 0; j < kh; ++j)
                  for (std::int32_t i = 0; i < kw; ++i) {
                    // When convolving, the first window cell takes the last coefficient: for the
                    // asymmetric 3x3 at i = j = 0 that is cell 8, which is -0.375.
                    const std::int32_t ki = convolve ? kw - 1 - i : i, kj = convolve ? kh - 1 - j : j;
                    expected += k.kernel->getKernel()[kj * kw + ki] * extended(cx - ax + i, cy - ay + j, b);
                  }
              }
              // Float accumulators in the separable form: one off near a half.
              if (std::fabs(sampleAt<short>(*out, x, y, b) - std::round(expected)) > 1 && ++wrong < 4)
                ADD_FAILURE() << "at " << x << "," << y << "," << b << ": " << sampleAt<short>(*out, x, y, b)
                              << " against " << expected;
            }
        // Only the first three differences are printed, but all of them are counted here.
        EXPECT_EQ(wrong, 0);
      }
}

TEST(ImaConvolutionOperation, AKernelLargerThanTheImage) {
  const Kernel box = general(5, 5, std::vector<double>(25, 1.0 / 25));
  const Values tiny = [](std::int32_t x, std::int32_t y, std::int32_t) { return 50 * x + 20 * y; };
  // EXTEND: every window reads the edge-extended 2 x 3 input.
  const DroskSmartPtr<ImaTransform> extend(
      new ImaConvolutionOperation(tiledSource<short>(2, 3, 1, tiny), box, ImaPadOp::EXTEND, true));
  const DroskSmartPtr<ImaRectBuffer> out = rendered(extend);
  ASSERT_FALSE(out.isNull());
  ASSERT_EQ(out->getRect(), ImaRect(0, 0, 2, 3));
  for (std::int32_t y = 0; y < 3; ++y)
    for (std::int32_t x = 0; x < 2; ++x) {
      double expected = 0;
      // This reference clamps the coordinates itself instead of calling mapCoordinate(). At (0, 0)
      // the columns read are 0, 0, 0, 1, 1 and the rows 0, 0, 0, 1, 2, so the mean is 50 x 0.4 +
      // 20 x 0.6 = 32.
      for (std::int32_t j = -2; j <= 2; ++j)
        for (std::int32_t i = -2; i <= 2; ++i)
          expected += tiny(std::min(1, std::max(0, x + i)), std::min(2, std::max(0, y + j)), 0) / 25;
      EXPECT_NEAR(sampleAt<short>(*out, x, y, 0), expected, 1) << x << "," << y;
    }
  // COPY: no window fits, the input comes out as it is.
  const DroskSmartPtr<ImaRectBuffer> copied = rendered(DroskSmartPtr<ImaTransform>(
      new ImaConvolutionOperation(tiledSource<short>(2, 3, 1, tiny), box, ImaPadOp::COPY, true)));
  ASSERT_FALSE(copied.isNull());
  // 50 x 1 + 20 x 2 = 90, the input value itself.
  EXPECT_EQ(sampleAt<short>(*copied, 1, 2, 0), 90);
  // SHRINK: nothing is left; the set-up says so.
  const DroskSmartPtr<ImaTransform> shrink(
      new ImaConvolutionOperation(tiledSource<short>(2, 3, 1, tiny), box, ImaPadOp::SHRINK, true));
  // The width would be 2 - 5 + 1 = -2. The failure is kept in the status and does not come as an
  // exception.
  EXPECT_FALSE(shrink->isStatusGood());
  std::uint32_t code = 0;
  EXPECT_NE(statusOf(*shrink, code).find("the kernel size is greater than the image size"), std::string::npos);
  EXPECT_EQ(code, 602u);
}

TEST(ImaConvolutionOperation, DefaultsAndAMissingKernelPassTheInputThrough) {
  const DroskSmartPtr<ImaTransform> made = findTransformByShortName("Convolution")->create();
  auto &op = dynamic_cast<ImaConvolutionOperation &>(*made);
  op.connect(0, tiledSource<unsigned char>(9, 7, 3, ramp), 0);
  EXPECT_EQ(op.getKernel()->getWidth(), 1);
  // One identity kernel for every default instance.
  const DroskSmartPtr<ImaTransform> other = findTransformByShortName("ConvolutionByte")->create();
  EXPECT_EQ(dynamic_cast<ImaConvolutionOperationBase &>(*other).getKernel().get(), op.getKernel().get());
  EXPECT_EQ(op.getPad(), ImaPadOp::EXTEND);
  EXPECT_TRUE(op.isConvolving());
  EXPECT_EQ(op.getMethod(), ImaConvolutionOperationBase::AUTO);
  for (bool withKernel : {true, false}) {
    SCOPED_TRACE(withKernel ? "identity" : "no kernel");
    // The identity pass has to come first, since the kernel is not put back. Clearing it on an
    // operation that has already rendered also shows that a changed attribute takes effect at the
    // next render.
    if (!withKernel) set<Kernel>(op, "kernel", Kernel());
    const DroskSmartPtr<ImaRectBuffer> out = rendered(made);
    int wrong = 0;
    for (std::int32_t y = 0; y < 7; ++y)
      for (std::int32_t x = 0; x < 9; ++x)
        for (std::int32_t b = 0; b < 3; ++b)
          if (sampleAt<unsigned char>(*out, x, y, b) != ramp(x, y, b)) ++wrong;
    EXPECT_EQ(wrong, 0);
    // Both passes give the same pixels, so the pixel kernel is checked as well: the 1 x 1 identity
    // still runs as a general convolution, and only a null kernel is replaced by ImaNopOp.
    const DroskSmartPtr<ImaImageOp> kernel = op.determineOp(ImaTileId(0, 0, 9, 7), 0);
    if (withKernel)
      EXPECT_NE(dynamic_cast<ImaConvolutionOpT<unsigned char> *>(kernel.get()), nullptr);
    else
      EXPECT_NE(dynamic_cast<ImaNopOp *>(kernel.get()), nullptr);
  }
}

TEST(ImaConvolutionOperation, KernelChosenByMethodShapeSamplesAndSettings) {
  const Kernel separable3 = separable({0.25, 0.5, 0.25}, {0.25, 0.5, 0.25});
  // The vertical factors sum to 4. The table below expects this kernel to fall back to the float
  // form even with the integer and mmx switches on.
  const Kernel verticalTooLarge = separable({0.25, 0.5, 0.25}, {1, 2, 1});
  const Kernel general3 = general(3, 3, {0.5, -0.25, 0, 0.125, 1, 0, 0, 0, -0.375});
  std::vector<double> eight(25, 0.0), nine(25, 0.0);
  // Cells 0, 3, up to 21 make 8 of 25, a share of 0.32; the next line fills 0, 2, up to 16 for 9
  // of 25, or 0.36. AUTO changes from the sparse to the general kernel between the two.
  for (int i = 0; i < 8; ++i) eight[i * 3] = 0.1;
  for (int i = 0; i < 9; ++i) nine[i * 2] = 0.1;
  const Kernel sparse8 = general(5, 5, eight), dense9 = general(5, 5, nine);
  using Method = ImaConvolutionOperationBase::Method;
  struct Case {
    const char *name;
    Kernel kernel;
    Method method;
    std::int32_t bands;
    bool optimization, integer, mmx;
    // Hides the expected kernel class behind a plain predicate, so that cases with different
    // template types fit in one table.
    std::function<bool(ImaImageOp *)> isExpected;
  };
  // The null pointer passed in only carries a type. It is used inside decltype alone, so the inner
  // lambda need not capture it. Because the test is a dynamic_cast, a class derived from the named
  // one would match too.
  const auto is = [](auto *typed) {
    return [](ImaImageOp *op) { return dynamic_cast<decltype(typed)>(op) != nullptr; };
  };
  // The rows also fix which setting wins. Optimization off overrides the integer and mmx switches
  // and the three-band form; an explicit G3X3 or GENERAL overrides separability; SEPARABLE on a
  // kernel that cannot be separated goes to the general form, not to the 3x3 one.
  const std::vector<Case> cases = {
      {"separable, float accumulators", separable3, Method::AUTO, 1, true, false, false,
       is(static_cast<ImaConvolutionSeparableOpTT_fp<short, float> *>(nullptr))},
      {"separable, three bands", separable3, Method::AUTO, 3, true, false, false,
       is(static_cast<ImaConvolutionSeparableOpTT_fp3<short, float> *>(nullptr))},
      {"separable, optimization off", separable3, Method::SEPARABLE, 3, false, true, true,
       is(static_cast<ImaConvolutionSeparableOpTT_fp<short, float> *>(nullptr))},
      {"separable, integer", separable3, Method::AUTO, 1, true, true, false,
       is(static_cast<ImaConvolutionSeparableOpT_int<short> *>(nullptr))},
      {"separable, integer, three bands", separable3, Method::AUTO, 3, true, true, false,
       is(static_cast<ImaConvolutionSeparableOpT_int3<short> *>(nullptr))},
      {"separable, four-lane", separable3, Method::AUTO, 4, true, true, true,
       is(static_cast<ImaConvolutionSeparableOpI16p3Mmx *>(nullptr))},
      {"separable, no fixed-point form", verticalTooLarge, Method::AUTO, 3, true, true, true,
       is(static_cast<ImaConvolutionSeparableOpTT_fp3<short, float> *>(nullptr))},
      {"separable under G3X3", separable3, Method::G3X3, 1, true, false, false,
       is(static_cast<ImaConvolution3x3OpT<short> *>(nullptr))},
      {"3x3 under AUTO", general3, Method::AUTO, 1, true, false, false,
       is(static_cast<ImaConvolution3x3OpT<short> *>(nullptr))},
      {"3x3 under SEPARABLE", general3, Method::SEPARABLE, 1, true, false, false,
       is(static_cast<ImaConvolutionOpT<short> *>(nullptr))},
      {"8 of 25 non-zero", sparse8, Method::AUTO, 1, true, false, false,
       is(static_cast<ImaConvolutionSparseOpTT<short, short> *>(nullptr))},
      {"9 of 25 non-zero", dense9, Method::AUTO, 1, true, false, false,
       is(static_cast<ImaConvolutionOpT<short> *>(nullptr))},
      {"9 of 25 under SPARSE", dense9, Method::SPARSE, 1, true, false, false,
       is(static_cast<ImaConvolutionSparseOpTT<short, short> *>(nullptr))},
      {"GENERAL", separable3, Method::GENERAL, 1, true, true, true,
       is(static_cast<ImaConvolutionOpT<short> *>(nullptr))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Must exist before the operation is built and stay in place until determineOp() has made its
    // choice, hence a local of the loop body.
    const KernelSettings settings(c.optimization, c.integer, c.mmx);
    const DroskSmartPtr<ImaConvolutionOperation> op(
        new ImaConvolutionOperation(tiledSource<short>(12, 9, c.bands, ramp), c.kernel, ImaPadOp::COPY, true));
    set<Method>(*op, "optimizing", c.method);
    ASSERT_TRUE(op->isStatusGood());
    // The kernel is requested directly for one tile covering the 12 x 9 image; no result is
    // rendered in this test.
    const DroskSmartPtr<ImaImageOp> kernel = op->determineOp(ImaTileId(0, 0, 12, 9), 0);
    EXPECT_TRUE(c.isExpected(kernel.get())) << typeid(*kernel).name();
  }
}

TEST(ImaConvolutionOperation, AutomaticClippingFollowsTheKernel) {
  struct Case {
    const char *name;
    Kernel kernel;
    // The first two fields go into the autoClipping and clipping attributes, the third is the
    // expected answer.
    bool automatic, clipping, clip;
  };
  // Coefficients from 0 up with a sum of at most 1 cannot leave the range of the input, so no
  // limiting is needed. Every automatic row sets clipping to the opposite of the expected answer,
  // which proves that it is ignored; the last two rows use kernels for which the automatic rule
  // would decide the other way.
  const std::vector<Case> cases = {
      {"non-negative, sum 1", separable({0.25, 0.5, 0.25}, {1}), true, true, false},
      {"a negative coefficient", separable({-0.25, 1.5, -0.25}, {1}), true, false, true},
      {"a coefficient above 1", general(1, 1, {1.5}), true, false, true},
      {"sum above 1", general(1, 2, {0.75, 0.5}), true, false, true},
      {"not automatic, off", separable({-1, 3, -1}, {1}), false, false, false},
      {"not automatic, on", separable({0.5, 0.5}, {1}), false, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const DroskSmartPtr<ImaConvolutionOperation> op(
        new ImaConvolutionOperation(tiledSource<short>(6, 6, 1, ramp), c.kernel, ImaPadOp::EXTEND, true));
    set<bool>(*op, "autoClipping", c.automatic);
    set<bool>(*op, "clipping", c.clipping);
    ASSERT_TRUE(op->isStatusGood());
    const ImaConvolutionOperationBase::ClampRange range = op->clampRange(-32768, 32767);
    EXPECT_EQ(range.clip, c.clip);
  }
  // Clipped, a sharpening kernel stays within the sample type (the input
  // here has no colour space) where it would otherwise wrap.
  const DroskSmartPtr<ImaConvolutionOperation> sharpen(new ImaConvolutionOperation(
      tiledSource<unsigned char>(5, 1, 1, [](std::int32_t x, std::int32_t, std::int32_t) { return x == 2 ? 250 : 0; }),
      separable({-1, 3, -1}, {1}), ImaPadOp::EXTEND, true));
  const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(sharpen.get()));
  // 3 x 250 = 750 is held at 255; wrapped to a byte it would be 750 - 512 = 238.
  EXPECT_EQ(sampleAt<unsigned char>(*out, 2, 0, 0), 255);
  // The neighbour gets -1 x 250 = -250, held at 0, where wrapping would give 6.
  EXPECT_EQ(sampleAt<unsigned char>(*out, 1, 0, 0), 0);
}

TEST(ImaConvolutionOperation, ShrinkCropsTheOutputByTheKernel) {
  const Kernel k53 = general(5, 3, std::vector<double>(15, 1.0 / 15));
  // Pixel spaces: the size alone.
  const DroskSmartPtr<ImaConvolutionOperation> pixels(
      new ImaConvolutionOperation(tiledSource<short>(100, 80, 1, ramp, 32, 32), k53, ImaPadOp::SHRINK, true));
  ASSERT_TRUE(pixels->isStatusGood());
  std::uint32_t w = 0, h = 0;
  pixels->getPrimaryImageOutput()->getCoordSpace()->getMaxResolution(w, h);
  // 100 - 5 + 1 = 96 columns and 80 - 3 + 1 = 78 rows.
  EXPECT_EQ(w, 96u);
  EXPECT_EQ(h, 78u);
  // A 4 x 3 inch space of 100 x 80 pixels: 3.84 inches wide from 2 pixels
  // (0.08 inch) right, 78 pixels high from 1 pixel (0.0375 inch) down, no
  // other resolution.
  const DroskSmartPtr<ImaConvolutionOperation> inches(new ImaConvolutionOperation(
      DroskSmartPtr<ImaTransform>(
          operation_test_kit::describedSource(operation_test_kit::inchSpace({{100, 80}, {50, 40}}), ImaDataType::Short)
              .get()),
      k53, ImaPadOp::SHRINK, true));
  ASSERT_TRUE(inches->isStatusGood());
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = inches->getPrimaryImageOutput()->getCoordSpace();
  space->getMaxResolution(w, h);
  EXPECT_EQ(w, 96u);
  EXPECT_EQ(h, 78u);
  EXPECT_EQ(space->numResolutions(), 1u);
  // One pixel is 4 / 100 = 0.04 inch wide and 3 / 80 = 0.0375 inch high. The origin moves by the
  // kernel's anchor, 2 columns and 1 row, so that the remaining pixels keep their place in the
  // space.
  EXPECT_NEAR(space->xDimension().getWidth().getNumber(), 3.84, 1e-9);
  EXPECT_NEAR(space->xDimension().getOrigin().getNumber(), 0.08, 1e-9);
  EXPECT_NEAR(space->yDimension().getOrigin().getNumber(), 0.0375, 1e-9);
  // A kernel wider than the image leaves nothing.
  const DroskSmartPtr<ImaConvolutionOperation> tooWide(new ImaConvolutionOperation(
      tiledSource<short>(4, 4, 1, ramp), general(5, 1, std::vector<double>(5, 0.2)), ImaPadOp::SHRINK, true));
  // 4 - 5 + 1 = 0: a width of exactly zero already counts as a failure, not only a negative one.
  EXPECT_FALSE(tooWide->isStatusGood());
}

TEST(ImaConvolutionOperation, MethodTextFormAndRegistryEntries) {
  using Method = ImaConvolutionOperationBase::Method;
  std::ostringstream written;
  written << Method::G3X3 << ' ' << static_cast<Method>(7);
  EXPECT_EQ(written.str(), "G3X3 ??");
  std::istringstream good("SPARSE");
  Method m = Method::AUTO;
  good >> m;
  EXPECT_EQ(m, Method::SPARSE);
  // Names are matched by case, so the lower-case spelling is unknown.
  std::istringstream lower("sparse");
  try {
    lower >> m;
    ADD_FAILURE() << "no error";
  } catch (const ImaError &e) {
    EXPECT_EQ(e.getCode(), 13u);
    EXPECT_NE(std::string(e.getMessage()).find("Unknown ImaConvolutionOperationBase::Method"), std::string::npos);
  }
  // The reader marks the stream as failed besides throwing, so the failure is still visible after
  // the exception has been caught.
  EXPECT_TRUE(lower.fail());

  struct Entry {
    const char *shortName, *className;
    std::int32_t role;
  };
  for (const Entry &e : {Entry{"Convolution", "ImaConvolutionOperation", 2},
                         Entry{"ConvolutionByte", "ImaConvolutionOperationT<unsigned char>", 3}}) {
    SCOPED_TRACE(e.shortName);
    ImaTransformRegistryEntry *entry = findTransformByShortName(e.shortName);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->className(), e.className);
    EXPECT_EQ(entry->roleCode(), e.role);
    EXPECT_EQ(entry->categoryCode(), 7);
    const DroskSmartPtr<ImaTransform> made = entry->create();
    EXPECT_STREQ(made->className(), e.className);
    // The attributes in their declared order.
    const char *names[] = {"option", "pad", "convolve", "kernel", "optimizing", "clipping", "autoClipping", "padValue"};
    // The order is part of what is tested: an attribute inserted in the middle moves the later
    // ones to other indices and fails here.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(made->getAttributeName(made->getAttributeByIndex(i)), names[i]);
  }
}

TEST(ImaConvolutionOperation, ByteFormAndUnsupportedSamples) {
  // The byte form pads with the truncated constant.
  const DroskSmartPtr<ImaConvolutionOperationT<unsigned char>> bytes(new ImaConvolutionOperationT<unsigned char>(
      tiledSource<unsigned char>(5, 4, 1, ramp), general(3, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0}), ImaPadOp::CONSTANT,
      false));
  // Correlating with a single 1 in the first cell copies the pixel one up and one to the left.
  // Output (0, 0) therefore shows the padding itself, 42.9 cut to 42, and output (2, 2) shows
  // input (1, 1).
  set<double>(*bytes, "padValue", 42.9);
  const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(bytes.get()));
  EXPECT_EQ(sampleAt<unsigned char>(*out, 0, 0, 0), 42);
  EXPECT_EQ(sampleAt<unsigned char>(*out, 2, 2, 0), ramp(1, 1, 0));
  // Unsigned 16-bit samples have no kernel.
  const DroskSmartPtr<ImaConvolutionOperation> wide(new ImaConvolutionOperation(
      tiledSource<unsigned short>(5, 4, 1, ramp), general(3, 3, std::vector<double>(9, 0.1)), ImaPadOp::COPY, true));
  try {
    // The missing kernel is reported by an ImaError when the pixel kernel is requested, and its
    // message has to name the operation.
    wide->determineOp(ImaTileId(0, 0, 5, 4), 0);
    ADD_FAILURE() << "no error";
  } catch (const ImaError &e) {
    EXPECT_EQ(e.getCode(), 118u);
    EXPECT_NE(std::string(e.getMessage()).find("ImaConvolutionOperation"), std::string::npos) << e.getMessage();
  }
}

TEST(ImaConvolutionOperation, SavedReadBackAndClonedWithTheirAttributes) {
  // No input is needed to save or clone. MIRROR, correlating and SPARSE all differ from the
  // defaults, so an attribute lost on the way cannot go unnoticed.
  const DroskSmartPtr<ImaConvolutionOperation> op(new ImaConvolutionOperation(
      DroskSmartPtr<ImaTransform>(), separable({0.25, 0.5, 0.25}, {1}), ImaPadOp::MIRROR, false));
  set<ImaConvolutionOperationBase::Method>(*op, "optimizing", ImaConvolutionOperationBase::SPARSE);
  set<double>(*op, "padValue", 3.5);
  op->setLabel("C");
  // Pairs the operation with the id 0, the same id that starts the header text written below.
  ImaSaveTransformVector list{{op.get(), "0"}};
  std::ostringstream text;
  ASSERT_TRUE(op->writeHeader(list, text, "0: Transform ", 0));
  const std::string saved = text.str();
  for (const char *line : {"pad = MIRROR", "optimizing = SPARSE", "kernel = TscSeparableKernel[w=3", "padValue = 3.5"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
  std::istringstream in(saved);
  std::string id, word;
  in >> id >> word;
  // The two words read above, the id and Transform, are consumed first because readTransform() is
  // given the text that follows them.
  ImaSaveTransformVector readList;
  const DroskSmartPtr<ImaTransform> back = ImaTransform::readTransform(readList, in);
  for (const DroskSmartPtr<ImaTransform> &copy : {back, op->clone()}) {
    auto &c = dynamic_cast<ImaConvolutionOperation &>(*copy);
    EXPECT_EQ(c.getPad(), ImaPadOp::MIRROR);
    EXPECT_FALSE(c.isConvolving());
    EXPECT_EQ(c.getMethod(), ImaConvolutionOperationBase::SPARSE);
    // Stops before the width is read through a null kernel.
    ASSERT_FALSE(c.getKernel().isNull());
    EXPECT_EQ(c.getKernel()->getWidth(), 3);
  }
  // The copy takes the anchors along (a read-back transform finds them at
  // its set-up).
  EXPECT_EQ(dynamic_cast<ImaConvolutionOperation &>(*op->clone()).getAnchorX(), 1);
}

TEST(ImaConvolutionOperation, BadKernelTextFailsTheStreamAndNothingBreaks) {
  // One size far beyond its single coefficient, one unknown class name and two texts that break
  // off.
  const std::vector<std::string> texts = {"TscGeneralKernel[w=999999, h=999999, k=[1]]", "NoSuchKernel[w=3, h=1]",
                                          "TscSeparableKernel[w=3, h=x", "TscGeneralKernel[w=2, h=2, k=[1, 2"};
  for (const std::string &text : texts) {
    SCOPED_TRACE(text);
    const DroskSmartPtr<ImaConvolutionOperation> op(new ImaConvolutionOperation(
        tiledSource<short>(6, 5, 1, ramp), general(3, 3, std::vector<double>(9, 1.0 / 9)), ImaPadOp::EXTEND, true));
    std::istringstream in(text);
    // Unlike the method's reader, which throws for an unknown word, the kernel attribute reports
    // bad text through the stream state alone.
    EXPECT_NO_THROW(op->findAttribute("kernel")->readValue(in));
    EXPECT_TRUE(in.fail());
    // Whatever the failed read left, the operation still renders.
    const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(op.get()));
    ASSERT_FALSE(out.isNull());
    // Only the size is checked, since the test leaves open which kernel is in place after a failed
    // read.
    EXPECT_EQ(out->getRect(), ImaRect(0, 0, 6, 5));
  }
}

}  // namespace ima_convolution_operation_test
