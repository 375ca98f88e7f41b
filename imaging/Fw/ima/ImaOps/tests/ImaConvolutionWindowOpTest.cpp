// The kernels that sum a whole window per output pixel (general, 3 x 3,
// sparse): a table of kernels over every form in both modes against a
// double reference, the anchors of even sizes, the edge policies and an
// image smaller than the kernel, rounding, clipping and low bits, the
// description failures, and one sparse kernel shared by two threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "ImaConvolution3x3OpT.h"
#include "ImaConvolutionOpT.h"
#include "ImaConvolutionSparseOpTT.h"
#include "ImaError.h"
#include "ImaKernelTestKit.h"
#include "TscGeneralKernel.h"
#include "TscSeparableKernel.h"

namespace ima_convolution_window_op_test {

using namespace ima_kernel_test_kit;
using Kernel = ConstDroskSmartPtr<TscKernel>;
using Make =
    std::function<DroskSmartPtr<ImaImageOp>(const DroskSmartPtr<Ima2DImage> &, const Kernel &, bool enlarge,
                                            bool copyEdges, bool convolve, bool clip, double low, double high)>;

// One kernel form for one sample type.
struct Form {
  std::string name;
  // Set for an op that takes no kernel size but 3 x 3. Tests then skip other kernels or pick a 3 x
  // 3 one.
  bool onlyThreeByThree;
  // Largest accepted difference from the reference: 0 for integer samples, so they must match
  // exactly, and 1e-3 for float, where the op and the double reference may differ in the last
  // digits.
  double tolerance;
  ImaDataType type;
  // Builds the op with limits given as doubles, which lets one test body drive every sample type.
  // The limits must fit the sample type, because they are cast to it on the way in.
  Make make;
  std::function<DroskSmartPtr<Ima2DImage>(std::int32_t, std::int32_t, std::int32_t, const Values &)> image;
  std::function<double(ImaRectBuffer &, std::int32_t, std::int32_t, std::int32_t)> read;
  // The reference as the sample type keeps it without clipping.
  std::function<double(double)> kept;
};

// Turns a one-parameter op template and a sample type into a Make. The returned lambda captures
// nothing, so it can be copied and kept in a Form freely.
template <class T, template <class> class Op>
Make maker() {
  return [](const DroskSmartPtr<Ima2DImage> &image, const Kernel &k, bool enlarge, bool copyEdges, bool convolve,
            bool clip, double low, double high) {
    // A double outside the range of T has no defined conversion to an integer T, so callers narrow
    // low and high first. The rounding test does this for bytes.
    return DroskSmartPtr<ImaImageOp>(
        new Op<T>(image, k, enlarge, copyEdges, convolve, clip, static_cast<T>(low), static_cast<T>(high)));
  };
}
// The sparse op takes two type parameters while maker and formOf expect a template with one. The
// alias fills both with T, so input and output share the sample type.
template <class T>
using Sparse = ImaConvolutionSparseOpTT<T, T>;

// Erases the sample type: whatever depends on T is captured in functions that speak double, which
// lets forms of different types sit in one vector and run through the same loops.
template <class T, template <class> class Op>
Form formOf(const std::string &name, bool onlyThreeByThree) {
  Form f;
  f.name = name;
  f.onlyThreeByThree = onlyThreeByThree;
  f.tolerance = std::numeric_limits<T>::is_integer ? 0 : 1e-3;
  f.type = typeOf<T>();
  f.make = maker<T, Op>();
  f.image = [](std::int32_t w, std::int32_t h, std::int32_t bands, const Values &v) {
    return makeImage<T>(w, h, bands, v);
  };
  f.read = [](ImaRectBuffer &buffer, std::int32_t x, std::int32_t y, std::int32_t b) {
    return static_cast<double>(sample<T>(buffer, x, y, b));
  };
  // Models an unclipped store. Integer types round halves away from zero and then keep the low
  // bits: for bytes, 300.4 becomes 300 and then 44, and -0.5 becomes -1 and then 255. The step
  // through a 64-bit integer matters, since converting an out-of-range double straight to a narrow
  // type is undefined. Float returns the value as it is.
  f.kept = [](double v) {
    if constexpr (std::numeric_limits<T>::is_integer)
      return static_cast<double>(static_cast<T>(static_cast<std::int64_t>(std::round(v))));
    return v;
  };
  return f;
}

// The three ops, each for bytes, shorts and floats. A new op or type added here is picked up by
// the tests that loop over the forms, but a new sample type also needs a branch in filled.
std::vector<Form> everyForm() {
  return {formOf<unsigned char, ImaConvolutionOpT>("general u8", false),
          formOf<short, ImaConvolutionOpT>("general s16", false),
          formOf<float, ImaConvolutionOpT>("general float", false),
          formOf<unsigned char, Sparse>("sparse u8", false),
          formOf<short, Sparse>("sparse s16", false),
          formOf<float, Sparse>("sparse float", false),
          formOf<unsigned char, ImaConvolution3x3OpT>("3x3 u8", true),
          formOf<short, ImaConvolution3x3OpT>("3x3 s16", true),
          formOf<float, ImaConvolution3x3OpT>("3x3 float", true)};
}

// Allocates an output buffer and sets every sample to a known value, so a test can tell pixels the
// op wrote from pixels it left alone.
DroskSmartPtr<ImaRectBuffer> filled(const ImaDataType &type, const ImaRect &rect, std::int32_t bands, double value) {
  DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(rect, bands, PixelInterleaved, type));
  buffer->allocate();
  // right() and bottom() name the last column and row inside the rectangle, hence the + 1 in both
  // loops.
  for (std::int32_t y = rect.y; y < rect.bottom() + 1; ++y)
    for (std::int32_t x = rect.x; x < rect.right() + 1; ++x)
      for (std::int32_t b = 0; b < bands; ++b) {
        // The data starts at the rectangle's own corner, so image coordinates are made relative to
        // it. For the rectangle (1, 1, 1, 1) the single pixel (1, 1) lies at offset (0, 0).
        std::uint8_t *at = buffer->data() + buffer->getDataOrg()->getByteOffset(x - rect.x, y - rect.y, b);
        // The value is written in the buffer's own sample type. With a type other than these
        // three, no branch runs and the samples stay unset.
        if (type == ImaDataType::UnsignedChar) *at = static_cast<std::uint8_t>(value);
        if (type == ImaDataType::Short) *reinterpret_cast<short *>(at) = static_cast<short>(value);
        if (type == ImaDataType::Float) *reinterpret_cast<float *>(at) = static_cast<float>(value);
      }
  return buffer;
}

// Runs with clipping and edge copying off, so integer results wrap and border pixels must keep the
// filler. With the (1,0,-1) kernel, the first three samples 30, 67, 104 of band 0 correlate to 30
// - 104 = -74, which a byte holds as 182; convolving mirrors the kernel and gives 74.
TEST(ImaConvolutionWindowOp, KernelTableOverEveryFormAgainstTheReference) {
  struct KernelCase {
    const char *name;
    Kernel kernel;
  };
  const std::vector<KernelCase> kernels = {
      {"identity 3x3", general(3, 3, {0, 0, 0, 0, 1, 0, 0, 0, 0})},
      {"corner only 3x3", general(3, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"difference (1,0,-1) 3x3", general(3, 3, {0, 0, 0, 1, 0, -1, 0, 0, 0})},
      {"difference (1,0,-1) 3x1", general(3, 1, {1, 0, -1})},
      {"box 3x3 as separable", separable({1.0 / 3, 1.0 / 3, 1.0 / 3}, {1.0 / 3, 1.0 / 3, 1.0 / 3})},
      {"box 4x2", general(4, 2, std::vector<double>(8, 0.125))},
      {"gaussian 5x5", separable({0.0625, 0.25, 0.375, 0.25, 0.0625}, {0.0625, 0.25, 0.375, 0.25, 0.0625})},
      {"asymmetric 3x3", general(3, 3, {0.5, -0.25, 0, 0.125, 1, 0, 0, 0, -0.375})},
  };
  // Samples lie between 30 and 130, so they fit a byte and never equal the filler 7: a border
  // copied by mistake would show up.
  const Values in = [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return 30 + ((x * 37 + y * 91 + b * 53) % 101);
  };
  // Width and height differ, so swapped axes cannot go unnoticed, and both exceed the largest
  // kernel, 5 x 5.
  const std::int32_t w = 11, h = 8, bands = 2;
  for (const KernelCase &k : kernels)
    for (const Form &form : everyForm()) {
      // Drops the 3 x 1, 4 x 2 and 5 x 5 kernels for the 3 x 3 op, whose description refuses them.
      if (form.onlyThreeByThree && (k.kernel->getWidth() != 3 || k.kernel->getHeight() != 3)) continue;
      for (bool enlarge : {false, true})
        for (bool convolve : {false, true}) {
          SCOPED_TRACE(std::string(k.name) + " " + form.name + (enlarge ? " enlarge" : "") +
                       (convolve ? " convolve" : " correlate"));
          const DroskSmartPtr<ImaImageOp> op =
              form.make(form.image(w, h, bands, in), k.kernel, enlarge, false, convolve, false, 0, 0);
          ImaOutputInfo info;
          ASSERT_TRUE(op->getOutputInfo(info, 0)) << info.status.getMessage();
          const std::int32_t kw = k.kernel->getWidth(), kh = k.kernel->getHeight();
          // Enlarged output holds just the positions where the whole kernel fits: 11 x 8 under a 5
          // x 5 kernel leaves 7 x 4. Otherwise the output keeps the image size.
          const std::int32_t ow = enlarge ? w - kw + 1 : w, oh = enlarge ? h - kh + 1 : h;
          ASSERT_EQ(info.width, ow);
          ASSERT_EQ(info.height, oh);
          const DroskSmartPtr<ImaRectBuffer> out = filled(form.type, ImaRect(0, 0, ow, oh), bands, 7);
          op->genRect(*out, 0);
          // The 3 x 3 form anchors at the centre either way, as the
          // others do for odd sizes.
          const std::int32_t ax = enlarge ? 0 : (convolve ? kw - kw / 2 - 1 : kw / 2);
          // The modes differ for even sizes. The 4 x 2 kernel has its anchor at column 4 - 2 - 1 =
          // 1, row 2 - 1 - 1 = 0 when convolving, and at column 2, row 1 when correlating.
          const std::int32_t ay = enlarge ? 0 : (convolve ? kh - kh / 2 - 1 : kh / 2);
          int wrong = 0;
          for (std::int32_t y = 0; y < oh; ++y)
            for (std::int32_t x = 0; x < ow; ++x)
              for (std::int32_t b = 0; b < bands; ++b) {
                // There are w - kw + 1 full windows per row, starting at the anchor. For the 4 x 2
                // kernel on 11 columns that is x = 1 to 8 when convolving and 2 to 9 when
                // correlating. Enlarged, the range covers the whole output.
                const bool computed = x >= ax && y >= ay && x < ax + w - kw + 1 && y < ay + h - kh + 1;
                const double expected =
                    computed ? form.kept(convolutionReference(*k.kernel, in, x, y, b, enlarge, convolve)) : 7;
                // The count rises only after the tolerance test has failed, and just the first
                // three mismatches are printed. Later ones still count towards the check below.
                if (std::fabs(form.read(*out, x, y, b) - expected) > form.tolerance && ++wrong < 4)
                  ADD_FAILURE() << "at " << x << "," << y << " band " << b << ": " << form.read(*out, x, y, b)
                                << " against " << expected;
              }
          EXPECT_EQ(wrong, 0);
        }
    }
}

// An even size has no centre cell, so the mode decides which of the two middle cells is the
// anchor: for size 4, 4 - 2 - 1 = 1 when convolving and 4 / 2 = 2 when correlating.
TEST(ImaConvolutionWindowOp, EvenKernelsAnchorByTheConvolveRule) {
  const auto image = makeImage<short>(6, 6, 1, [](std::int32_t, std::int32_t, std::int32_t) { return 1; });
  const Kernel even4 = general(4, 4, std::vector<double>(16, 1.0 / 16));
  const Kernel even2 = general(2, 2, {1, 0, 0, 0});
  EXPECT_EQ(ImaConvolutionOpT<short>(image, even4, false, false, true, false, 0, 0).getAnchorX(), 1);
  EXPECT_EQ(ImaConvolutionOpT<short>(image, even4, false, false, false, false, 0, 0).getAnchorX(), 2);
  EXPECT_EQ(ImaConvolutionOpT<short>(image, even2, false, false, true, false, 0, 0).getAnchorY(), 0);
  EXPECT_EQ(ImaConvolutionOpT<short>(image, even2, false, false, false, false, 0, 0).getAnchorY(), 1);
  // The sparse kernel's one tap of a 2 x 2 kernel whose only coefficient
  // is the top-left: at the pixel itself when convolving (mirrored to the
  // bottom-right, anchor 0), one up and left when correlating (anchor 1).
  const ImaConvolutionSparseOpTT<short, short> convolving(image, even2, false, false, true, false, 0, 0);
  const ImaConvolutionSparseOpTT<short, short> correlating(image, even2, false, false, false, false, 0, 0);
  // The three zero coefficients produce no taps. The size is asserted because the next lines index
  // the first element.
  ASSERT_EQ(convolving.getTapPositions().size(), 1u);
  // A tap's offset is its cell minus the anchor. Convolving mirrors cell (0, 0) to (1, 1) and the
  // anchor is 0, giving 1.
  EXPECT_EQ(convolving.getTapPositions()[0].dx, 1);
  EXPECT_EQ(convolving.getTapPositions()[0].dy, 1);
  // Correlating leaves the cell at (0, 0) and the anchor is 1, giving -1.
  EXPECT_EQ(correlating.getTapPositions()[0].dx, -1);
  EXPECT_EQ(correlating.getTapPositions()[0].dy, -1);
}

TEST(ImaConvolutionWindowOp, BordersAreCopiedOrLeftAndSmallImagesAreCopiedWhole) {
  // Samples run from 0 to 46 and doubled interior values reach at most 70, so neither can be
  // mistaken for the filler 99, and all of them fit a byte.
  const Values in = [](std::int32_t x, std::int32_t y, std::int32_t) { return 10 * y + x; };
  const Kernel k3 = general(3, 3, {0, 0, 0, 0, 2, 0, 0, 0, 0});
  // A 4 x 3 correlating kernel: borders 2 on the left, 1 on the right,
  // 1 at the top and bottom.
  const Kernel k43 = general(4, 3, {0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0});
  for (const Form &form : everyForm()) {
    // Both kernels have their single 2 on the anchor cell, so an interior pixel becomes twice
    // itself. In the 4 x 3 kernel that is index 6, row 1, column 2.
    const Kernel k = form.onlyThreeByThree ? k3 : k43;
    const std::int32_t left = form.onlyThreeByThree ? 1 : 2;
    for (bool copyEdges : {false, true}) {
      SCOPED_TRACE(form.name + (copyEdges ? " copy" : " junk"));
      const DroskSmartPtr<ImaImageOp> op = form.make(form.image(7, 5, 1, in), k, false, copyEdges, false, false, 0, 0);
      const DroskSmartPtr<ImaRectBuffer> out = filled(form.type, ImaRect(0, 0, 7, 5), 1, 99);
      op->genRect(*out, 0);
      int wrong = 0;
      for (std::int32_t y = 0; y < 5; ++y)
        for (std::int32_t x = 0; x < 7; ++x) {
          // On 7 columns the 3 x 3 kernel fits at x = 1 to 5 and the 4 x 3 kernel at x = 2 to 5,
          // so both share the right limit and differ on the left.
          const bool inside = x >= left && x < 6 && y >= 1 && y < 4;
          const double expected = inside ? 2 * in(x, y, 0) : (copyEdges ? in(x, y, 0) : 99);
          if (form.read(*out, x, y, 0) != expected) ++wrong;
        }
      EXPECT_EQ(wrong, 0);
      // An image smaller than the kernel: no error, copied or untouched.
      const DroskSmartPtr<ImaImageOp> small =
          form.make(form.image(2, 2, 1, in), k, false, copyEdges, false, false, 0, 0);
      ImaOutputInfo info;
      EXPECT_TRUE(small->getOutputInfo(info, 0));
      const DroskSmartPtr<ImaRectBuffer> tiny = filled(form.type, ImaRect(0, 0, 2, 2), 1, 99);
      small->genRect(*tiny, 0);
      // Pixel (1, 1) of the input is 10 * 1 + 1 = 11.
      EXPECT_EQ(form.read(*tiny, 1, 1, 0), copyEdges ? 11 : 99);
      // Enlarged, the description refuses it.
      const DroskSmartPtr<ImaImageOp> enlarged = form.make(form.image(2, 2, 1, in), k, true, false, false, false, 0, 0);
      expectDescriptionError(*enlarged, 602, "the kernel size is greater than the image size");
    }
  }
  // Enlarged on too small an input, the 3 x 3 and sparse kernels' genRect
  // throw; the general kernel leaves that to its description.
  const auto small = makeImage<short>(2, 5, 1, in);
  // The image is 2 x 5, so only its width falls short of the kernel. One short axis has to be
  // enough for the error.
  ImaConvolution3x3OpT<short> three(small, k3, true, false, false, false, 0, 0);
  ImaConvolutionSparseOpTT<short, short> sparse(small, k3, true, false, false, false, 0, 0);
  for (ImaImageOp *op : {static_cast<ImaImageOp *>(&three), static_cast<ImaImageOp *>(&sparse)}) {
    const DroskSmartPtr<ImaRectBuffer> out = filled(typeOf<short>(), ImaRect(0, 0, 1, 1), 1, 0);
    expectImaError([&] { op->genRect(*out, 0); }, 602, "the image size is less than the kernel size");
  }
}

// Each case gives the expected stored value for bytes and for shorts, since the same sum can fit
// one and wrap or clip in the other: 255.6 rounds to 256, which a short keeps and a byte stores as
// 0. The low and high fields matter only when clip is set.
TEST(ImaConvolutionWindowOp, ResultsRoundClampOrKeepTheirLowBits) {
  // A constant image under a 3 x 3 kernel whose centre is the factor: every
  // sum is sample x factor.
  struct Case {
    const char *name;
    double sample, factor;
    bool clip;
    double low, high;
    double u8, s16;
  };
  const std::vector<Case> cases = {
      {"254.5 rounds away from zero", 2, 127.25, false, 0, 0, 255, 255},
      {"-0.5 clipped at 0", 1, -0.5, true, 0, 255, 0, 0},
      {"-0.5 rounds to -1", 1, -0.5, false, 0, 0, 255, -1},
      {"300.4 keeps its low bits", 100, 3.004, false, 0, 0, 44, 300},
      {"255.6 without clipping", 100, 2.556, false, 0, 0, 0, 256},
      {"255.6 clipped to high", 100, 2.556, true, 0, 255, 255, 255},
      {"40000 clipped", 200, 200, true, -32768, 32767, 255, 32767},
      {"slightly above high", 200, 1.0024, true, 0, 200, 200, 200},
      {"between high - 0.5 and high", 200, 0.9985, true, 0, 200, 200, 200},
  };
  for (const Case &c : cases)
    for (const Form &form : everyForm()) {
      if (form.type == ImaDataType::Float) continue;
      SCOPED_TRACE(std::string(c.name) + " " + form.name);
      const bool bytes = form.type == ImaDataType::UnsignedChar;
      const Kernel k = general(3, 3, {0, 0, 0, 0, c.factor, 0, 0, 0, 0});
      // For bytes the limits are narrowed to 0 to 255 before the maker casts them. The 40000 case
      // thus clips to 255 in bytes and to 32767 in shorts.
      const DroskSmartPtr<ImaImageOp> op = form.make(
          form.image(3, 3, 1, [&](std::int32_t, std::int32_t, std::int32_t) { return c.sample; }), k, false, false,
          false, c.clip, std::max(c.low, bytes ? 0.0 : c.low), bytes ? std::min(c.high, 255.0) : c.high);
      // The centre is the only pixel of a 3 x 3 image with a full window, so the buffer covers
      // just that one.
      const DroskSmartPtr<ImaRectBuffer> out = filled(form.type, ImaRect(1, 1, 1, 1), 1, 0);
      op->genRect(*out, 0);
      EXPECT_EQ(form.read(*out, 1, 1, 0), bytes ? c.u8 : c.s16);
    }
  // Float samples are not rounded.
  const Kernel third = general(3, 3, {0, 0, 0, 0, 1.0 / 3, 0, 0, 0, 0});
  for (const Form &form : everyForm()) {
    if (form.type != ImaDataType::Float) continue;
    const DroskSmartPtr<ImaImageOp> op =
        form.make(form.image(3, 3, 1, [](std::int32_t, std::int32_t, std::int32_t) { return 1; }), third, false, false,
                  false, false, 0, 0);
    const DroskSmartPtr<ImaRectBuffer> out = filled(form.type, ImaRect(1, 1, 1, 1), 1, 0);
    op->genRect(*out, 0);
    // Rounding would have turned 1/3 into 0. The comparison allows for float precision, not exact
    // equality.
    EXPECT_FLOAT_EQ(form.read(*out, 1, 1, 0), 1.0f / 3) << form.name;
  }
}

// The ops are built without complaint from bad arguments, and the failure appears when the
// description is asked for. Each op words its errors in its own way, so code and text are listed
// per case.
TEST(ImaConvolutionWindowOp, DescriptionFailuresCarryTheirTexts) {
  const auto shorts = makeImage<short>(5, 5, 1, [](std::int32_t, std::int32_t, std::int32_t) { return 1; });
  const Kernel k3 = general(3, 3, std::vector<double>(9, 1.0 / 9));
  // Fits inside the 5 x 5 image, so the 3 x 3 op has to refuse it for its shape and not for the
  // image size.
  const Kernel k35 = general(3, 5, std::vector<double>(15, 1.0 / 15));
  struct Case {
    const char *name;
    DroskSmartPtr<ImaImageOp> op;
    std::uint32_t code;
    const char *message;
  };
  const std::vector<Case> cases = {
      {"general, float on short", new ImaConvolutionOpT<float>(shorts, k3, false, false, true, false, 0, 0), 603,
       "Input data type does not match expected type"},
      {"general, low above high", new ImaConvolutionOpT<short>(shorts, k3, false, false, true, true, 9, 3), 13,
       "the min value cannot be larger than the max value"},
      {"3x3, no kernel", new ImaConvolution3x3OpT<short>(shorts, Kernel(), false, false, true, false, 0, 0), 13,
       "a 3x3 kernel must be provided"},
      {"3x3, 3 x 5", new ImaConvolution3x3OpT<short>(shorts, k35, false, false, true, false, 0, 0), 13,
       "a non 3x3 kernel was provided"},
      {"3x3, bytes on short", new ImaConvolution3x3OpT<unsigned char>(shorts, k3, false, false, true, false, 0, 0), 603,
       "Input data type does not match expected type"},
      {"3x3, low above high", new ImaConvolution3x3OpT<short>(shorts, k3, false, false, true, true, 9, 3), 13,
       "minv cannot be greater than maxv when clipping"},
      {"sparse, float on short",
       new ImaConvolutionSparseOpTT<float, float>(shorts, k3, false, false, true, false, 0, 0), 603,
       "templated data type is different from expected data type"},
      {"sparse, no kernel",
       new ImaConvolutionSparseOpTT<short, short>(shorts, Kernel(), false, false, true, false, 0, 0), 13,
       "kernal value cannot be null"},
      {"sparse, low above high",
       new ImaConvolutionSparseOpTT<short, short>(shorts, k3, false, false, true, true, 200, 100), 13,
       "Minv should not be greater than maxv when clipping is enabled"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    expectDescriptionError(*c.op, c.code, c.message);
  }
  // Without a kernel nothing can be computed: an error, not a crash.
  ImaConvolutionOpT<short> none(shorts, Kernel(), false, false, true, false, 0, 0);
  // Both calls below are expected to throw, so they can share one output buffer.
  const DroskSmartPtr<ImaRectBuffer> out = filled(typeOf<short>(), ImaRect(0, 0, 5, 5), 1, 0);
  EXPECT_THROW(none.genRect(*out, 0), ImaError);
  ImaConvolution3x3OpT<short> none3(shorts, Kernel(), false, false, true, false, 0, 0);
  EXPECT_THROW(none3.genRect(*out, 0), ImaError);
}

TEST(ImaConvolutionWindowOp, MissingAndEmptyImagesGiveErrorsNotCrashes) {
  const Kernel k3 = general(3, 3, std::vector<double>(9, 1.0 / 9));
  const DroskSmartPtr<Ima2DImage> none;
  // A 0 x 0 image object that does exist, as opposed to the null pointer above: the two must lead
  // to different results.
  const DroskSmartPtr<Ima2DImage> empty(new Ima2DImage(
      DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(ImaRect(0, 0, 0, 0), 1, PixelInterleaved, typeOf<short>()))));
  std::vector<Form> forms = everyForm();
  for (const Form &form : forms) {
    // The empty image and the output buffer hold shorts, so only the short form of each op
    // applies.
    if (form.type != ImaDataType::Short) continue;
    SCOPED_TRACE(form.name);
    // Without an image: the description fails, a rectangle throws.
    const DroskSmartPtr<ImaImageOp> orphan = form.make(none, k3, false, true, true, false, 0, 0);
    expectDescriptionError(*orphan, 3, "The op does not refer to any Ima2DImage");
    const DroskSmartPtr<ImaRectBuffer> out = filled(typeOf<short>(), ImaRect(0, 0, 2, 2), 1, 5);
    expectImaError([&] { orphan->genRect(*out, 0); }, 3, "The op does not refer to any Ima2DImage");
    // An empty image: nothing to describe when enlarged, nothing computed
    // or copied otherwise.
    expectDescriptionError(*form.make(empty, k3, true, false, true, false, 0, 0), 602,
                           "the kernel size is greater than the image size");
    // Edge copying is on, so this also shows that the copy does nothing when there is no source
    // pixel: the filler 5 survives.
    const DroskSmartPtr<ImaImageOp> plain = form.make(empty, k3, false, true, true, false, 0, 0);
    ImaOutputInfo info;
    EXPECT_TRUE(plain->getOutputInfo(info, 0));
    EXPECT_EQ(info.width, 0);
    plain->genRect(*out, 0);
    EXPECT_EQ(form.read(*out, 1, 1, 0), 5);
  }
}

TEST(ImaConvolutionWindowOp, OneSparseKernelServesTwoThreadsOfOtherStrides) {
  // The taps' offsets follow the strides of the buffer last read; two
  // threads reading buffers of different layouts through one kernel must
  // each get their own results.
  const Values in = [](std::int32_t x, std::int32_t y, std::int32_t b) { return (x * 3 + y * 7 + b * 11) % 50; };
  // Convolving mirrors the kernel, so each result is the lower right neighbour minus the upper
  // left one. Their arguments differ by 2 * 3 + 2 * 7 = 20, and with the modulo of 50 every result
  // is either 20 or -30.
  const Kernel k = general(3, 3, {1, 0, 0, 0, 0, 0, 0, 0, -1});
  const auto pixels = makeImage<short>(40, 30, 2, in);
  ImaConvolutionSparseOpTT<short, short> op(pixels, k, false, false, true, false, 0, 0);
  // Each call allocates its own output and counts into its own variable; the op is the one thing
  // both threads use. Repeating 20 times gives their calls a chance to overlap.
  const auto run = [&](ImaLayout layout, int &wrong) {
    for (int round = 0; round < 20; ++round) {
      // The 40 x 30 image without its one-pixel border, so every pixel has a full window and the
      // border policy plays no part.
      DroskSmartPtr<ImaRectBuffer> out(new ImaRectBuffer(ImaRect(1, 1, 38, 28), 2, layout, typeOf<short>()));
      op.genRect(*out, 0);
      for (std::int32_t y = 1; y < 29; ++y)
        for (std::int32_t x = 1; x < 39; ++x)
          for (std::int32_t b = 0; b < 2; ++b)
            if (sample<short>(*out, x, y, b) != in(x + 1, y + 1, b) - in(x - 1, y - 1, b)) ++wrong;
    }
  };
  int wrongA = 0, wrongB = 0;
  std::thread a([&] { run(PixelInterleaved, wrongA); });
  std::thread b([&] { run(BandInterleaved, wrongB); });
  // Both threads must end before the counters are read, and a std::thread destroyed while still
  // joinable would terminate the program.
  a.join();
  b.join();
  EXPECT_EQ(wrongA, 0);
  EXPECT_EQ(wrongB, 0);
}

}  // namespace ima_convolution_window_op_test
