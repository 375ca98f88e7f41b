// Adaptive sharpening: the settings' check (rules in order, edges at their
// limits, the first failure only), the Gaussian built from sigma, the node's
// attributes and set-up, and the kernel's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Ima2DImage.h"
#include "ImaAdaptSharpOpT.h"
#include "ImaAdaptSharpOperationT.h"
#include "ImaMemorySourceOperation.h"
#include "Tsc1DLutT.h"
#include "TscSeparableKernel.h"
#include "setAttributeValue.h"

namespace ima_adapt_sharp_operation_test {

// The error's own sentence, after the first line it builds for itself.
std::string textOf(const DroskError &error) {
  // The split relies on the message's first newline. If there is none, find gives npos, adding 1
  // wraps to 0, and the whole message comes back instead of an exception.
  const std::string message = error.getMessage();
  return message.substr(message.find('\n') + 1);
}

// "ok" or the message the check throws (always 719).
std::string checked(const ImaAdaptSharpParams &params) {
  // Only ImaError is turned into text; any other exception escapes and fails the calling test. A
  // wrong code is a non-fatal failure, so the message is still returned and compared by the
  // caller.
  try {
    ImaAdaptSharpOpBase::checkParams(params);
    return "ok";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 719u);
    return textOf(error);
  }
}

TEST(ImaAdaptSharpOperation, CheckRulesInOrderFirstFailureOnly) {
  using Change = std::function<void(ImaAdaptSharpParams &)>;
  // These sentences are each expected by several rows below, so they are named once; the others
  // stand in their own row.
  const char *const snrRange = "maxSnr must be between 1.0 and 10.0.";
  const char *const morph = "morphWindowSize must be an odd number greater than or equal to 1.";
  const char *const block = "noiseBlockSize must be an odd number greater than or equal to 3.";
  const char *const variance =
      "signalVariance must be 'calculateVariance', 'useTextureAsVariance', or a non-negative value.";
  // Each row edits a default set of settings and names the one sentence that must come back. Rows
  // that break two rules pin the order: a lowGradientThreshold of -2 together with a sigma of 0
  // must report the threshold. Rows that test the range of maxSnr near 1.0 also set minSnr to 0,
  // so that the rule minSnr <= maxSnr cannot be the one that fails.
  const struct {
    Change change;
    std::string expected;
  } cases[] = {
      {[](ImaAdaptSharpParams &) {}, "ok"},
      {[](ImaAdaptSharpParams &p) { p.lowGradientThreshold = p.highGradientThreshold = -1; }, "ok"},
      {[](ImaAdaptSharpParams &p) { p.lowGradientThreshold = -2; }, "lowGradientThreshold must be -1 or non-negative."},
      {[](ImaAdaptSharpParams &p) { p.highGradientThreshold = -2, p.lowGradientThreshold = -3; },
       "lowGradientThreshold must be -1 or non-negative."},
      {[](ImaAdaptSharpParams &p) { p.highGradientThreshold = -2; },
       "highGradientThreshold must be -1 or non-negative."},
      {[](ImaAdaptSharpParams &p) { p.lowGradientThreshold = 5, p.highGradientThreshold = -1; },
       "lowGradientThreshold must be less than or equal to highGradientThreshold."},
      {[](ImaAdaptSharpParams &p) { p.maxGradient = -1; }, "maxGradient must be greater than or equal to 0."},
      {[](ImaAdaptSharpParams &p) { p.maxGradient = 0; }, "ok"},
      {[](ImaAdaptSharpParams &p) { p.sigma = 0; }, "sigma must be greater than 0."},
      {[](ImaAdaptSharpParams &p) { p.lowGradientThreshold = -2, p.sigma = 0; },
       "lowGradientThreshold must be -1 or non-negative."},
      {[](ImaAdaptSharpParams &p) { p.minSharpeningFactor = -0.5; },
       "minSharpeningFactor must be greater than or equal to 0."},
      {[](ImaAdaptSharpParams &p) { p.maxSharpeningFactor = -0.5; },
       "maxSharpeningFactor must be greater than or equal to 0."},
      {[](ImaAdaptSharpParams &p) { p.minSharpeningFactor = 4; },
       "minSharpeningFactor must be less than or equal to maxSharpeningFactor."},
      {[](ImaAdaptSharpParams &p) { p.minSnr = -0.1; }, "minSnr must be greater than or equal to 0.0."},
      {[](ImaAdaptSharpParams &p) { p.minSnr = 2.5; }, "minSnr must be less than or equal to maxSnr."},
      {[](ImaAdaptSharpParams &p) { p.maxSnr = 1.0, p.minSnr = 0; }, "ok"},
      {[](ImaAdaptSharpParams &p) { p.maxSnr = 10.0; }, "ok"},
      {[](ImaAdaptSharpParams &p) { p.maxSnr = 0.99, p.minSnr = 0; }, snrRange},
      {[](ImaAdaptSharpParams &p) { p.maxSnr = 10.01; }, snrRange},
      {[](ImaAdaptSharpParams &p) { p.morphWindowSize = 1; }, "ok"},
      {[](ImaAdaptSharpParams &p) { p.morphWindowSize = 0; }, morph},
      {[](ImaAdaptSharpParams &p) { p.morphWindowSize = 4; }, morph},
      {[](ImaAdaptSharpParams &p) { p.morphWindowSize = -3; }, morph},
      {[](ImaAdaptSharpParams &p) { p.morphSlope = 0.99; }, "morphSlope must be greater than or equal to 1.0."},
      {[](ImaAdaptSharpParams &p) { p.noiseBlockSize = 3; }, "ok"},
      {[](ImaAdaptSharpParams &p) { p.noiseBlockSize = 1; }, block},
      {[](ImaAdaptSharpParams &p) { p.noiseBlockSize = 8; }, block},
      {[](ImaAdaptSharpParams &p) { p.signalVariance = ImaAdaptSharpParams::useTextureAsVariance; }, "ok"},
      {[](ImaAdaptSharpParams &p) { p.signalVariance = 0.0; }, "ok"},
      {[](ImaAdaptSharpParams &p) { p.signalVariance = -0.5; }, variance},
      {[](ImaAdaptSharpParams &p) { p.signalVariance = -3.0; }, variance},
      {[](ImaAdaptSharpParams &p) { p.minValue = p.maxValue = 100; }, "minValue must be less than maxValue."},
      // A NaN breaks none of the rules on doubles.
      {[](ImaAdaptSharpParams &p) { p.sigma = p.minSnr = p.signalVariance = p.maxValue = std::nan(""); }, "ok"},
  };
  // The settings are built anew for every row, so one row's change cannot leak into the next. The
  // first row changes nothing and so proves that the defaults pass, which the other rows depend
  // on.
  for (const auto &c : cases) {
    ImaAdaptSharpParams params;
    c.change(params);
    EXPECT_EQ(checked(params), c.expected);
  }
}

TEST(ImaAdaptSharpOperation, GaussianFromSigma) {
  // The kernel must stay alive while h and v are in use, since they are plain pointers obtained
  // from it. A sigma of 0.9 gives 5 taps, a radius of 2 around the centre at index 2.
  const ConstDroskSmartPtr<TscKernel> kernel = ImaAdaptSharpOpBase::makeGaussianKernel(0.9);
  const auto &separable = dynamic_cast<const TscSeparableKernel &>(*kernel);
  // The sizes are asserted rather than expected because the loop below reads five entries through
  // raw pointers.
  ASSERT_EQ(kernel->getWidth(), 5);
  ASSERT_EQ(kernel->getHeight(), 5);
  const double *h = separable.getHorizontalKernel(), *v = separable.getVerticalKernel();
  double sum = 0;
  for (int i = 0; i < 5; ++i) {
    // Exact equality is meant here: both directions carry the same weights, and each half mirrors
    // the other bit for bit. Only the sum and the ratio below are allowed rounding error.
    EXPECT_EQ(h[i], v[i]);
    EXPECT_EQ(h[i], h[4 - i]);
    sum += h[i];
  }
  EXPECT_NEAR(sum, 1.0, 1e-15);
  // exp(-1 / 1.62) against 1 at the centre.
  EXPECT_NEAR(h[1] / h[2], std::exp(-1 / 1.62), 1e-15);
  // A sigma of 0.3 leaves only the centre tap, whose normalised weight must be exactly 1.0, so the
  // filter changes nothing.
  const ConstDroskSmartPtr<TscKernel> one = ImaAdaptSharpOpBase::makeGaussianKernel(0.3);
  ASSERT_EQ(one->getWidth(), 1);
  EXPECT_EQ(dynamic_cast<const TscSeparableKernel &>(*one).getHorizontalKernel()[0], 1.0);
  // The settings' check asks only that sigma be above 0, so 1e9 passes it. The refusal comes
  // later, when the kernel is built from that sigma, so code that builds one must expect a throw
  // even after a successful check.
  EXPECT_EQ(checked([] {
              ImaAdaptSharpParams p;
              p.sigma = 1e9;
              return p;
            }()),
            "ok");
  EXPECT_THROW(ImaAdaptSharpOpBase::makeGaussianKernel(1e9), ImaError);
}

using Node = ImaAdaptSharpOperationT<short>;

DroskSmartPtr<Node> nodeOver(std::int32_t type, const ImaAdaptSharpParams &p) {
  // Room for 4 x 4 pixels of 3 bands at up to 4 bytes a sample, 192 bytes in all; shorts need 96.
  // It is static so that the memory outlives every node made over it, and all those nodes share
  // it.
  static std::vector<std::uint8_t> memory(4 * 4 * 3 * 4);
  const DroskSmartPtr<ImaTransform> source(new ImaMemorySourceOperation(
      memory.data(), ImaDataType(type), 4, 4, 3, BandInterleaved, ConstDroskSmartPtr<ImaColorSpace>(), false));
  // The settings go in one by one and by position. Many neighbours are doubles, so two swapped
  // arguments would still compile; keep this order in step with the constructor.
  return DroskSmartPtr<Node>(new Node(source, p.noiseTable, p.lowGradientThreshold, p.highGradientThreshold,
                                      p.maxGradient, p.sigma, p.minSharpeningFactor, p.maxSharpeningFactor, p.minSnr,
                                      p.maxSnr, p.morphWindowSize, p.morphSlope, p.highPassGain, p.noiseBlockSize,
                                      p.signalVariance, p.minValue, p.maxValue));
}

// A good node is reported as code 1 with no text, a pair made here and not read from the node. The
// error is fetched only when the status is bad.
std::pair<std::uint32_t, std::string> statusOf(Node &node) {
  if (node.isStatusGood()) return {1, ""};
  DroskError error;
  node.getStatusError(error);
  return {error.getCode(), textOf(error)};
}

TEST(ImaAdaptSharpOperation, AttributesInOrderAndSetUp) {
  ImaAdaptSharpParams p;
  std::vector<short> noise = {5, 6, 7};
  p.noiseTable = ConstDroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<short>(noise.data(), 1, 3, Tsc1DLutT<short>::copy));
  p.sigma = 1.5;
  p.noiseBlockSize = 9;
  p.signalVariance = 12.5;
  const DroskSmartPtr<Node> node = nodeOver(ImaDataType::Short, p);
  // The order matters as well as the names, since each is compared by index. It is the same order
  // in which nodeOver passes the settings.
  const char *const names[] = {"noiseTablePtr",
                               "lowGradientThreshold",
                               "highGradientThreshold",
                               "maxGradient",
                               "sigma",
                               "minSharpeningFactor",
                               "maxSharpeningFactor",
                               "minSnr",
                               "maxSnr",
                               "morphWindowSize",
                               "morphSlope",
                               "highPassGain",
                               "noiseBlockSize",
                               "signalVariance",
                               "minValue",
                               "maxValue"};
  // Asserted so that the loop does not ask for an attribute past the end when the count differs.
  ASSERT_EQ(node->getAttributeCount(), 16u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(node->getAttributeByIndex(i)->getName(), names[i]);
  const ImaAdaptSharpParams back = node->getParams();
  EXPECT_EQ(back.sigma, 1.5);
  EXPECT_EQ(back.noiseBlockSize, 9);
  EXPECT_EQ(back.signalVariance, 12.5);
  EXPECT_EQ(statusOf(*node).first, 1u);
  // A kernel takes a copy of the settings as they are when it is made.
  const DroskSmartPtr<ImaImageOp> kernel = node->determineOp(ImaTileId(0, 0, 4, 4), 0);
  // The node moves on to 2.0 while the kernel made before it must keep 1.5. The noise table is not
  // duplicated for the kernel: both settings point at the same object.
  setAttributeValue<double>(node.get(), "sigma", 2.0);
  const auto &made = dynamic_cast<const ImaAdaptSharpOpT<short> &>(*kernel);
  EXPECT_EQ(made.getParams().sigma, 1.5);
  EXPECT_EQ(made.getParams().noiseTable.get(), p.noiseTable.get());

  p.sigma = 0;
  const DroskSmartPtr<Node> refused = nodeOver(ImaDataType::Short, p);
  // The node reports the check's sentence unchanged but under its own code, 600, where checkParams
  // itself throws 719.
  EXPECT_EQ(statusOf(*refused), std::make_pair(600u, std::string("sigma must be greater than 0.")));
  // The default settings pass the check, so 603 here comes from the byte samples of the source,
  // not from a setting.
  EXPECT_EQ(statusOf(*nodeOver(ImaDataType::UnsignedChar, ImaAdaptSharpParams())).first, 603u);
  // Mending the attribute sets the node up again.
  setAttributeValue<double>(refused.get(), "sigma", 0.9);
  // The same node recovers from its bad status; it does not have to be constructed again.
  EXPECT_EQ(statusOf(*refused).first, 1u);
}

TEST(ImaAdaptSharpOperation, KernelRefusals) {
  DroskSmartPtr<ImaRectBuffer> image(new ImaRectBuffer(4, 4, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  ImaAdaptSharpParams p;
  p.maxSnr = 11;
  // Constructing a kernel with bad settings does not throw. The refusal shows up on use, in two
  // forms: outputInfo returns false and fills in the status, while genRect throws.
  ImaAdaptSharpOpT<short> invalid(DroskSmartPtr<Ima2DImage>(new Ima2DImage(image)), p);
  ImaOutputInfo info;
  EXPECT_FALSE(invalid.outputInfo(info, 0));
  EXPECT_EQ(info.status.getCode(), 719u);
  EXPECT_EQ(textOf(info.status), "maxSnr must be between 1.0 and 10.0.");
  try {
    // The input image doubles as the output buffer, which is enough because the call is expected
    // to throw.
    invalid.genRect(*image, 0);
    ADD_FAILURE() << "invalid settings computed";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 719u);
  }
  DroskSmartPtr<ImaRectBuffer> bytes(
      new ImaRectBuffer(4, 4, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  // Valid settings over a byte image, so that the sample type is the only thing left to refuse.
  ImaAdaptSharpOpT<short> wrongType(DroskSmartPtr<Ima2DImage>(new Ima2DImage(bytes)), ImaAdaptSharpParams());
  ImaOutputInfo byteInfo;
  EXPECT_FALSE(wrongType.outputInfo(byteInfo, 0));
  EXPECT_EQ(byteInfo.status.getCode(), 603u);
  // The counterpart of the first case: the same image with default settings is accepted, so the
  // earlier refusal was due to maxSnr alone.
  ImaAdaptSharpOpT<short> valid(DroskSmartPtr<Ima2DImage>(new Ima2DImage(image)), ImaAdaptSharpParams());
  ImaOutputInfo validInfo;
  EXPECT_TRUE(valid.outputInfo(validInfo, 0));
}

}  // namespace ima_adapt_sharp_operation_test
