// The separable convolution kernels: a table of kernels over the built
// forms in both modes against a double reference, the edge policies, the
// fixed-point tables and rounding, clipping and wrap-around, and the
// failures of a bad kernel or an image smaller than the kernel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ImaConvolutionSeparableOpT.h"
#include "ImaConvolutionSeparableOpT_int.h"
#include "ImaError.h"
#include "ImaKernelTestKit.h"
#include "TscGeneralKernel.h"
#include "TscSeparableKernel.h"

namespace ima_convolution_separable_op_test {

using namespace ima_kernel_test_kit;
using Kernel = ConstDroskSmartPtr<TscKernel>;
using Values = std::function<double(std::int32_t, std::int32_t, std::int32_t)>;

Kernel separable(std::vector<double> hk, std::vector<double> vk) {
  return Kernel(new TscSeparableKernel(static_cast<std::int32_t>(hk.size()), static_cast<std::int32_t>(vk.size()),
                                       hk.data(), vk.data()));
}

// The exact result at output (x, y): the window anchored as the kernel
// anchors it (mirrored when convolving), over the input's values.
double reference(const TscKernel &k, const Values &in, std::int32_t x, std::int32_t y, std::int32_t b, bool enlarge,
                 bool convolve) {
  const std::int32_t kw = k.getWidth(), kh = k.getHeight();
  const std::int32_t ax = enlarge ? 0 : (convolve ? kw - kw / 2 - 1 : kw / 2);
  const std::int32_t ay = enlarge ? 0 : (convolve ? kh - kh / 2 - 1 : kh / 2);
  double sum = 0;
  for (std::int32_t j = 0; j < kh; ++j)
    for (std::int32_t i = 0; i < kw; ++i) {
      const std::int32_t ki = convolve ? kw - 1 - i : i, kj = convolve ? kh - 1 - j : j;
      sum += k.getKernel()[kj * kw + ki] * in(x - ax + i, y - ay + j, b);
    }
  return sum;
}

// One form of kernel under test: makes it, and its sample type's reading.
struct Form {
  const char *name;
  // The largest distance from the rounded reference a result may have.
  double tolerance;
  std::function<DroskSmartPtr<ImaImageOp>(const DroskSmartPtr<Ima2DImage> &, const Kernel &, bool, bool)> make;
  std::function<DroskSmartPtr<Ima2DImage>(std::int32_t, std::int32_t, std::int32_t, const Values &)> image;
  std::function<double(ImaRectBuffer &, std::int32_t, std::int32_t, std::int32_t)> read;
  ImaDataType type;
  // The rounded reference as the sample type keeps it (low bits for
  // integers, since these forms do not clip here).
  std::function<double(double)> kept;
};

template <class T>
Form formOf(const char *name, double tolerance, bool fixedPoint) {
  Form f;
  f.name = name;
  f.tolerance = tolerance;
  f.make = [fixedPoint](const DroskSmartPtr<Ima2DImage> &image, const Kernel &k, bool enlarge, bool convolve) {
    if constexpr (std::numeric_limits<T>::is_integer)
      if (fixedPoint)
        return DroskSmartPtr<ImaImageOp>(
            new ImaConvolutionSeparableOpT_int<T>(image, k, enlarge, false, convolve, false, T(0), T(0)));
    return DroskSmartPtr<ImaImageOp>(
        new ImaConvolutionSeparableOpT<T>(image, k, enlarge, false, convolve, false, T(0), T(0)));
  };
  f.image = [](std::int32_t w, std::int32_t h, std::int32_t bands, const Values &v) {
    return makeImage<T>(w, h, bands, v);
  };
  f.read = [](ImaRectBuffer &buffer, std::int32_t x, std::int32_t y, std::int32_t b) {
    return static_cast<double>(sample<T>(buffer, x, y, b));
  };
  f.type = typeOf<T>();
  f.kept = [](double v) {
    if constexpr (std::numeric_limits<T>::is_integer)
      return static_cast<double>(static_cast<T>(static_cast<std::int64_t>(std::round(v))));
    return v;
  };
  return f;
}

TEST(ImaConvolutionSeparableOp, KernelTableOverEveryFormAgainstTheReference) {
  struct KernelCase {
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
  const std::vector<Form> forms = {
      formOf<short>("T_int<short>", 1, true), formOf<unsigned char>("T_int<unsigned char>", 1, true),
      formOf<short>("T<short>", 0, false),    formOf<unsigned char>("T<unsigned char>", 0, false),
      formOf<float>("T<float>", 1e-3, false),
  };
  // Values within 0 ... 255 for every sample type.
  const Values in = [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return 40 + ((x * 37 + y * 91 + b * 53) % 101);
  };
  const std::int32_t w = 13, h = 9, bands = 2;
  for (const KernelCase &k : kernels)
    for (const Form &form : forms)
      for (bool enlarge : {false, true})
        for (bool convolve : {false, true}) {
          SCOPED_TRACE(std::string(k.name) + " " + form.name + (enlarge ? " enlarge" : "") +
                       (convolve ? " convolve" : " correlate"));
          const DroskSmartPtr<Ima2DImage> image = form.image(w, h, bands, in);
          const DroskSmartPtr<ImaImageOp> op = form.make(image, k.kernel, enlarge, convolve);
          ImaOutputInfo info;
          ASSERT_TRUE(op->getOutputInfo(info, 0)) << info.status.getMessage();
          const std::int32_t ow = enlarge ? w - k.kernel->getWidth() + 1 : w;
          const std::int32_t oh = enlarge ? h - k.kernel->getHeight() + 1 : h;
          EXPECT_EQ(info.width, ow);
          EXPECT_EQ(info.height, oh);
          DroskSmartPtr<ImaRectBuffer> out(new ImaRectBuffer(ImaRect(0, 0, ow, oh), bands, PixelInterleaved, form.type));
          op->genRect(*out, 0);
          const auto *conv = dynamic_cast<const ImaConvolutionSeparableOp *>(op.get());
          const std::int32_t ax = enlarge ? 0 : conv->getAnchorX(), ay = enlarge ? 0 : conv->getAnchorY();
          int wrong = 0;
          for (std::int32_t y = ay; y < ay + h - k.kernel->getHeight() + 1; ++y)
            for (std::int32_t x = ax; x < ax + w - k.kernel->getWidth() + 1; ++x)
              for (std::int32_t b = 0; b < bands; ++b) {
                const double expected = form.kept(reference(*k.kernel, in, x, y, b, enlarge, convolve));
                if (std::fabs(form.read(*out, x, y, b) - expected) > form.tolerance && ++wrong < 4)
                  ADD_FAILURE() << "at " << x << "," << y << " band " << b << ": " << form.read(*out, x, y, b)
                                << " against " << expected;
              }
          EXPECT_EQ(wrong, 0);
        }
}

TEST(ImaConvolutionSeparableOp, EdgePixelsAreCopiedOrLeftAlone) {
  const Values in = [](std::int32_t x, std::int32_t y, std::int32_t) { return 10 * y + x; };
  const Kernel box = separable({1.0 / 3, 1.0 / 3, 1.0 / 3}, {1.0 / 3, 1.0 / 3, 1.0 / 3});
  for (bool copyEdges : {false, true}) {
    SCOPED_TRACE(copyEdges ? "copy edges" : "leave edges");
    ImaConvolutionSeparableOpT_int<short> op(makeImage<short>(6, 5, 1, in), box, false, copyEdges, false, false, 0,
                                             0);
    ImaOutputInfo info;
    ASSERT_TRUE(op.getOutputInfo(info, 0));
    // The left border column alone: no window fits there.
    DroskSmartPtr<ImaRectBuffer> border =
        makeBuffer<short>(ImaRect(0, 0, 1, 5), 1, [](std::int32_t, std::int32_t, std::int32_t) { return 777; });
    op.genRect(*border, 0);
    for (std::int32_t y = 0; y < 5; ++y) EXPECT_EQ(sample<short>(*border, 0, y, 0), copyEdges ? 10 * y : 777);
    // The whole output: inner pixels computed, the frame copied or kept.
    DroskSmartPtr<ImaRectBuffer> whole =
        makeBuffer<short>(ImaRect(0, 0, 6, 5), 1, [](std::int32_t, std::int32_t, std::int32_t) { return 777; });
    op.genRect(*whole, 0);
    EXPECT_EQ(sample<short>(*whole, 2, 2, 0), 22);
    EXPECT_EQ(sample<short>(*whole, 5, 4, 0), copyEdges ? 45 : 777);
    EXPECT_EQ(sample<short>(*whole, 3, 0, 0), copyEdges ? 3 : 777);
  }
}

TEST(ImaConvolutionSeparableOp, FixedPointTablesAndTheirScales) {
  const auto image = makeImage<short>(4, 4, 1, [](std::int32_t, std::int32_t, std::int32_t) { return 0; });
  struct Case {
    std::vector<double> hk, vk;
    bool unusable;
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
    EXPECT_EQ(op.hasUnusableTables(), c.unusable);
    if (c.unusable) {
      DroskSmartPtr<ImaRectBuffer> out(new ImaRectBuffer(ImaRect(0, 0, 4, 4), 1, PixelInterleaved, typeOf<short>()));
      EXPECT_THROW(op.genRect(*out, 0), ImaError);
      continue;
    }
    EXPECT_EQ(op.getHorizontalTable()[0], c.hScale / 2);
    EXPECT_EQ(1 << op.getHorizontalTable()[2], c.hScale);
    EXPECT_EQ(op.getVerticalTable()[0], c.vScale / 2);
    EXPECT_EQ(1 << op.getVerticalTable()[2], c.vScale);
  }
}

TEST(ImaConvolutionSeparableOp, HalvesRoundUpInFixedPointAndAwayFromZeroInDouble) {
  const auto image = makeImage<short>(3, 1, 1, [](std::int32_t x, std::int32_t, std::int32_t) { return x - 1; });
  const Kernel half = separable({0.5}, {1});
  ImaConvolutionSeparableOpT_int<short> fixed(image, half, false, false, false, false, 0, 0);
  ImaConvolutionSeparableOpT<short> real(image, half, false, false, false, false, 0, 0);
  DroskSmartPtr<ImaRectBuffer> a(new ImaRectBuffer(ImaRect(0, 0, 3, 1), 1, PixelInterleaved, typeOf<short>()));
  DroskSmartPtr<ImaRectBuffer> b(new ImaRectBuffer(ImaRect(0, 0, 3, 1), 1, PixelInterleaved, typeOf<short>()));
  fixed.genRect(*a, 0);
  real.genRect(*b, 0);
  EXPECT_EQ(rowOf<short>(*a, 0), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(rowOf<short>(*b, 0), (std::vector<double>{-1, 0, 1}));
}

TEST(ImaConvolutionSeparableOp, ClippingClampsAndOtherwiseLowBitsStay) {
  const auto image =
      makeImage<unsigned char>(3, 1, 1, [](std::int32_t x, std::int32_t, std::int32_t) { return 100 * x; });
  const Kernel twice = separable({2}, {1});
  const Kernel negative = separable({-1}, {1});
  struct Case {
    const char *name;
    DroskSmartPtr<ImaImageOp> op;
    std::vector<double> row;
  };
  const std::vector<Case> cases = {
      {"int wraps", new ImaConvolutionSeparableOpT_int<unsigned char>(image, twice, false, false, false, false, 0, 0),
       {0, 200, 144}},
      {"int clips", new ImaConvolutionSeparableOpT_int<unsigned char>(image, twice, false, false, false, true, 10, 250),
       {10, 200, 250}},
      {"double wraps", new ImaConvolutionSeparableOpT<unsigned char>(image, negative, false, false, false, false, 0, 0),
       {0, 156, 56}},
      {"double clips", new ImaConvolutionSeparableOpT<unsigned char>(image, twice, false, false, false, true, 0, 255),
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
  const double diagonal[] = {1, 0, 0, 1};
  const Kernel general(new TscGeneralKernel(2, 2, diagonal));
  const Kernel big = separable(std::vector<double>(5, 0.2), {1});
  struct Case {
    const char *name;
    DroskSmartPtr<ImaImageOp> op;
    std::uint32_t code;
    const char *message;
  };
  const std::vector<Case> cases = {
      {"not separable", new ImaConvolutionSeparableOpT_int<short>(image, general, false, false, false, false, 0, 0),
       13, "Kernel must be a Separable Kernel"},
      {"wrong samples", new ImaConvolutionSeparableOpT<float>(image, big, false, false, false, false, 0, 0), 603,
       "Input data type does not match expected type"},
      {"enlarged past the image", new ImaConvolutionSeparableOpT_int<short>(image, big, true, false, false, false, 0, 0),
       602, "the kernel size is greater than the image size"},
      {"low above high", new ImaConvolutionSeparableOpT<short>(image, big, false, false, false, true, 9, 3), 13,
       "Minv cannot be greater than Maxv when clipping"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ImaOutputInfo info;
    std::uint32_t code = 0;
    std::string message;
    EXPECT_FALSE(describe(*c.op, code, message, info));
    EXPECT_EQ(code, c.code);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
  // Without enlarging, the description passes but no window fits.
  ImaConvolutionSeparableOpT_int<short> small(image, big, false, false, false, false, 0, 0);
  ImaOutputInfo info;
  EXPECT_TRUE(small.getOutputInfo(info, 0));
  DroskSmartPtr<ImaRectBuffer> out(new ImaRectBuffer(ImaRect(0, 0, 4, 3), 1, PixelInterleaved, typeOf<short>()));
  try {
    small.genRect(*out, 0);
    ADD_FAILURE() << "no error";
  } catch (const ImaError &e) {
    EXPECT_EQ(e.getCode(), 602u);
    EXPECT_NE(std::string(e.getMessage()).find("the image size is less than the kernel size"), std::string::npos);
  }
  ImaConvolutionSeparableOpT<short> notSeparable(image, general, false, false, false, false, 0, 0);
  EXPECT_THROW(notSeparable.genRect(*out, 0), ImaError);
}

}  // namespace ima_convolution_separable_op_test
