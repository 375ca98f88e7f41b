// The resample operations in graphs: the kernel chosen per tile by
// settings, attributes and data, the fitted output sizes, rendering
// through the graph, the input region of an output tile, set-up failures,
// the registry entry and the text form of the attributes and enumerations.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "DroskEnv.h"
#include "Ima8bitResampleOp.h"
#include "ImaBufferSource.h"
#include "ImaKernelTestKit.h"
#include "ImaGenericColorSpace.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaIntResampleOpT.h"
#include "ImaResampleOpT.h"
#include "ImaResampleOpU8P3Mmx.h"
#include "ImaResampleOperation.h"
#include "ImaResampleOperationT.h"
#include "ImaResampleUserOpT.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "ImaXySimpleRegion.h"
#include "OperationTestKit.h"
#include "SinkTestKit.h"
#include "imaRenderToBuffer.h"

namespace ima_resample_operation_test {

using Values = std::function<double(std::int32_t, std::int32_t, std::int32_t)>;

ImaValue pixels(double n) { return ImaValue(n, IMA_UNIT_PIXEL); }

using ima_kernel_test_kit::sample;

const Values ramp = [](std::int32_t x, std::int32_t y, std::int32_t b) { return (7 * x + 11 * y + 40 * b) % 200; };

template <class T>
DroskSmartPtr<ImaRectBuffer> imageOf(std::int32_t w, std::int32_t h, std::int32_t bands, const Values &value) {
  return ima_kernel_test_kit::makeBuffer<T>(ImaRect(0, 0, w, h), bands, value);
}

// A buffer source whose output colour space has the range given.
class RangedSource : public ImaBufferSource {
 public:
  RangedSource(const DroskSmartPtr<ImaRectBuffer> &image, double low_, double high_)
      : ImaBufferSource(image, 8, 8), low(low_), high(high_), bands(image->getDataOrg()->numBands) {}
  void setupTransform() override {
    ImaBufferSource::setupTransform();
    primaryOutput()->setColorSpace(ConstDroskSmartPtr<ImaColorSpace>(new ImaGenericColorSpace(bands, low, high)));
  }
  double low, high;
  std::int32_t bands;
};

template <class T>
DroskSmartPtr<ImaTransform> source(std::int32_t w, std::int32_t h, std::int32_t bands, double low = 0,
                                   double high = 255) {
  return DroskSmartPtr<ImaTransform>(new RangedSource(imageOf<T>(w, h, bands, ramp), low, high));
}

DroskSmartPtr<ImaResampleOperation> resample(const DroskSmartPtr<ImaTransform> &input, std::int32_t w, std::int32_t h,
                                             ImaResamplingType::Enum type) {
  DroskSmartPtr<ImaResampleOperation> op(new ImaResampleOperation(input));
  op->setOutputSize(pixels(w), pixels(h), ImaResamplingMode::SCALEXY);
  op->resamplingType->setValue(type);
  return op;
}

DroskSmartPtr<ImaRectBuffer> rendered(const DroskSmartPtr<ImaTransform> &op) {
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, op, DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0, sink_test_kit::newContext());
  return result;
}

std::string statusOf(ImaTransform &op, std::uint32_t &code) {
  DroskError status;
  op.getStatusError(status);
  code = status.getCode();
  return status.getMessage();
}

double linearTaper(double d) { return std::fabs(d) < 1 ? 1 - std::fabs(d) : 0; }

// The process settings of the kernel choice, put back when the test ends.
class Settings {
 public:
  Settings()
      : optimization(DroskEnv::optimization()), integerKernel(DroskEnv::integerKernel()),
        platform(DroskEnv::get(u"Platform")), noopt8(DroskEnv::get(u"noopt8")) {}
  ~Settings() {
    DroskEnv::setOptimization(optimization);
    DroskEnv::setIntegerKernel(integerKernel);
    DroskEnv::set(u"Platform", platform);
    DroskEnv::set(u"noopt8", noopt8);
  }
  void set(bool optimize, bool integer, bool mmx, bool noEightBit) {
    DroskEnv::setOptimization(optimize);
    DroskEnv::setIntegerKernel(integer);
    DroskEnv::set(u"Platform", mmx ? u"INTEL_MMX" : u"INTEL_PC");
    DroskEnv::set(u"noopt8", noEightBit ? u"1" : u"");
  }

 private:
  bool optimization, integerKernel;
  std::u16string platform, noopt8;
};

// Until a caller switches the integer kernels on (the interface does when
// it starts), an operation made now keeps the floating and phase-table
// kernels, and the stored setting says so.
TEST(ImaResampleOperation, TheIntegerKernelsStartOff) {
  EXPECT_EQ(DroskEnv::get(u"IntegerKernel"), u"false");
  EXPECT_FALSE(DroskEnv::integerKernel());
  ASSERT_TRUE(DroskEnv::optimization() && DroskEnv::isIntelMmx());
  const struct {
    const char *name;
    DroskSmartPtr<ImaTransform> input;
    const std::type_info &kernel;
  } cases[] = {{"bytes, three bands", source<unsigned char>(12, 8, 3), typeid(Ima8bitResampleOp)},
               {"short", source<short>(12, 8, 3), typeid(ImaResampleOpT<short>)}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const DroskSmartPtr<ImaResampleOperation> op = resample(c.input, 5, 4, ImaResamplingType::BILINEAR);
    EXPECT_FALSE(op->integerMath->getValue());
    ASSERT_TRUE(op->isStatusGood());
    const DroskSmartPtr<ImaImageOp> kernel = op->determineOp(ImaTileId(0, 0, 5, 4), 0);
    ASSERT_FALSE(kernel.isNull());
    EXPECT_EQ(std::string(typeid(*kernel).name()), c.kernel.name());
  }
  const Settings settings;
  DroskEnv::setIntegerKernel(true);
  EXPECT_EQ(DroskEnv::get(u"IntegerKernel"), u"true");
  EXPECT_TRUE(resample(source<short>(12, 8, 3), 5, 4, ImaResamplingType::BILINEAR)->integerMath->getValue());
}

TEST(ImaResampleOperation, KernelChoiceFollowsSettingsAttributesAndData) {
  struct Case {
    const char *name;
    bool optimize, integer, mmx, noEightBit;
    DroskSmartPtr<ImaTransform> input;
    std::int32_t outW;
    ImaResamplingType::Enum type;
    bool integerMath, function;
    const std::type_info &kernel;
  };
  const std::vector<Case> cases = {
      {"packed", true, true, true, false, source<unsigned char>(12, 8, 3), 5, ImaResamplingType::BICUBIC, true, false,
       typeid(ImaResampleOpU8P3Mmx)},
      {"packed, four bands", true, true, true, false, source<unsigned char>(12, 8, 4), 5, ImaResamplingType::NEAREST,
       false, false, typeid(ImaResampleOpU8P3Mmx)},
      {"no MMX: phase tables", true, true, false, false, source<unsigned char>(12, 8, 3), 5,
       ImaResamplingType::BILINEAR, true, false, typeid(Ima8bitResampleOp)},
      {"no optimization: phase tables", false, true, true, false, source<unsigned char>(12, 8, 3), 5,
       ImaResamplingType::BILINEAR, true, false, typeid(Ima8bitResampleOp)},
      {"noopt8: fixed point", true, true, false, true, source<unsigned char>(12, 8, 3), 5,
       ImaResamplingType::BILINEAR, true, false, typeid(ImaIntResampleOpT<unsigned char>)},
      {"noopt8, no integer math", true, true, false, true, source<unsigned char>(12, 8, 3), 5,
       ImaResamplingType::BILINEAR, false, false, typeid(ImaResampleOpT<unsigned char>)},
      {"one band, BICUBIC", true, true, true, false, source<unsigned char>(12, 8, 1), 5, ImaResamplingType::BICUBIC,
       true, false, typeid(ImaIntResampleOpT<unsigned char>)},
      {"own size", true, false, true, false, source<unsigned char>(12, 4, 1), 12, ImaResamplingType::BICUBIC, true,
       false, typeid(ImaResampleOpT<unsigned char>)},
      {"function", true, true, true, false, source<unsigned char>(12, 8, 3), 5, ImaResamplingType::BILINEAR, true,
       true, typeid(ImaResampleUserOpT<unsigned char>)},
      {"short", true, true, true, false, source<short>(12, 8, 3), 5, ImaResamplingType::BILINEAR, true, false,
       typeid(ImaIntResampleOpT<short>)},
      {"short, range of 2^20", true, true, true, false, source<short>(12, 8, 3, 0, 1048576.0), 5,
       ImaResamplingType::BILINEAR, true, false, typeid(ImaResampleOpT<short>)},
      {"short function", true, true, true, false, source<short>(12, 8, 3), 5, ImaResamplingType::BILINEAR, true,
       true, typeid(ImaResampleUserOpT<short>)},
      {"float", true, true, true, false, source<float>(12, 8, 3), 5, ImaResamplingType::BILINEAR, true, false,
       typeid(ImaResampleOpT<float>)},
      {"float function", true, true, true, false, source<float>(12, 8, 3), 5, ImaResamplingType::BICUBIC, true, true,
       typeid(ImaResampleUserOpT<float>)},
  };
  Settings settings;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    settings.set(c.optimize, c.integer, c.mmx, c.noEightBit);
    const DroskSmartPtr<ImaResampleOperation> op = resample(c.input, c.outW, 4, c.type);
    op->integerMath->setValue(c.integerMath);
    if (c.function) {
      dynamic_cast<ImaSimpleAttribute<ImaInterpolationFunction> &>(*op->findAttribute("interpolationFcn"))
          .setValue(linearTaper);
      dynamic_cast<ImaSimpleAttribute<std::int32_t> &>(*op->findAttribute("interpolationSize")).setValue(2);
    }
    ASSERT_TRUE(op->isStatusGood());
    const DroskSmartPtr<ImaImageOp> kernel = op->determineOp(ImaTileId(0, 0, c.outW, 4), 0);
    ASSERT_FALSE(kernel.isNull());
    EXPECT_EQ(std::string(typeid(*kernel).name()), c.kernel.name());
    EXPECT_FALSE(rendered(DroskSmartPtr<ImaTransform>(op.get())).isNull());
  }
}

// Both operations choose the integer kernels one way: fixed point with
// "integerMath" only for a real change of size. At the image's own size
// the floating kernel is chosen, and either form renders the image as it
// was, whatever "integerMath" says.
TEST(ImaResampleOperation, BothFormsChooseTheFixedPointKernelOnlyForAChangeOfSize) {
  Settings settings;
  settings.set(false, false, false, true);
  struct Case {
    const char *name;
    std::int32_t outW;
    bool integerMath;
    bool fixedPoint;
  };
  const Case cases[] = {
      {"own size, integer math", 6, true, false},
      {"own size", 6, false, false},
      {"resized, integer math", 5, true, true},
      {"resized", 5, false, false},
  };
  const auto kernelOf = [](ImaResampleOperationBase &op, std::int32_t w) {
    return op.determineOp(ImaTileId(0, 0, w, 4), 0);
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const DroskSmartPtr<ImaResampleOperation> bytes =
        resample(source<unsigned char>(6, 4, 1), c.outW, 4, ImaResamplingType::BILINEAR);
    bytes->integerMath->setValue(c.integerMath);
    DroskSmartPtr<ImaResampleOperationT<unsigned short>> words(
        new ImaResampleOperationT<unsigned short>(source<unsigned short>(6, 4, 3, 0, 65535)));
    words->setOutputSize(pixels(c.outW), pixels(4), ImaResamplingMode::SCALEXY);
    words->resamplingType->setValue(ImaResamplingType::BILINEAR);
    words->integerMath->setValue(c.integerMath);
    ASSERT_TRUE(bytes->isStatusGood());
    ASSERT_TRUE(words->isStatusGood());
    const DroskSmartPtr<ImaImageOp> byteKernel = kernelOf(*bytes, c.outW), wordKernel = kernelOf(*words, c.outW);
    EXPECT_EQ(dynamic_cast<ImaIntResampleOpT<unsigned char> *>(byteKernel.get()) != nullptr, c.fixedPoint);
    EXPECT_EQ(dynamic_cast<ImaResampleOpT<unsigned char> *>(byteKernel.get()) != nullptr, !c.fixedPoint);
    EXPECT_EQ(dynamic_cast<ImaIntResampleOpT<unsigned short> *>(wordKernel.get()) != nullptr, c.fixedPoint);
    EXPECT_EQ(dynamic_cast<ImaResampleOpT<unsigned short> *>(wordKernel.get()) != nullptr, !c.fixedPoint);
    if (c.outW != 6) continue;
    const DroskSmartPtr<ImaRectBuffer> image = imageOf<unsigned short>(6, 4, 3, ramp);
    const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(words.get()));
    ASSERT_FALSE(out.isNull());
    int changed = 0;
    for (std::int32_t y = 0; y < 4; ++y)
      for (std::int32_t x = 0; x < 6; ++x)
        for (std::int32_t b = 0; b < 3; ++b)
          changed += sample<unsigned short>(*out, x, y, b) != sample<unsigned short>(*image, x, y, b);
    EXPECT_EQ(changed, 0);
  }
}

TEST(ImaResampleOperation, RendersWhatItsKernelComputes) {
  Settings settings;
  settings.set(true, false, false, false);
  struct Case {
    ImaResamplingType::Enum type;
    std::int32_t w, h;
  };
  for (const Case &c : {Case{ImaResamplingType::BICUBIC, 29, 7}, Case{ImaResamplingType::BILINEAR, 5, 20},
                        Case{ImaResamplingType::NEAREST, 4, 3}}) {
    SCOPED_TRACE(ImaResamplingType::word(c.type));
    const DroskSmartPtr<ImaRectBuffer> image = imageOf<short>(13, 9, 3, ramp);
    const DroskSmartPtr<ImaTransform> op(resample(source<short>(13, 9, 3), c.w, c.h, c.type).get());
    op->setLabel("R");
    const DroskSmartPtr<ImaRectBuffer> out = rendered(op);
    ASSERT_FALSE(out.isNull());
    ASSERT_EQ(out->getRect(), ImaRect(0, 0, c.w, c.h));
    ImaResampleOpT<short> kernel(DroskSmartPtr<Ima2DImage>(new Ima2DImage(image)), c.w, c.h, c.type, 0, 255);
    const DroskSmartPtr<ImaRectBuffer> expected = kernel.computeOutput();
    int wrong = 0;
    for (std::int32_t y = 0; y < c.h; ++y)
      for (std::int32_t x = 0; x < c.w; ++x)
        for (std::int32_t b = 0; b < 3; ++b) wrong += sample<short>(*out, x, y, b) != sample<short>(*expected, x, y, b);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ImaResampleOperation, FitModesAndDerivedSizes) {
  struct Case {
    ImaResamplingMode::Enum mode;
    std::uint32_t w, h;
  };
  for (const Case &c : {Case{ImaResamplingMode::EXTEND, 200, 100}, Case{ImaResamplingMode::SHRINK, 100, 50},
                        Case{ImaResamplingMode::SCALEXY, 100, 100}}) {
    const DroskSmartPtr<ImaResampleOperation> op(new ImaResampleOperation(source<unsigned char>(200, 100, 1)));
    op->setOutputSize(pixels(100), pixels(100), c.mode);
    ASSERT_TRUE(op->isStatusGood());
    std::uint32_t w = 0, h = 0;
    op->getPrimaryImageOutput()->getCoordSpace()->getMaxResolution(w, h);
    EXPECT_EQ(w, c.w) << ImaResamplingMode::word(c.mode);
    EXPECT_EQ(h, c.h) << ImaResamplingMode::word(c.mode);
  }
  // Made by the registry: width and height 0 take the input's size times
  // the scales, in pixels with fixed scaling, else renderable at any size.
  ImaTransformRegistryEntry *entry = findTransformByShortName("Resample");
  ASSERT_NE(entry, nullptr);
  for (const bool fixed : {true, false}) {
    const DroskSmartPtr<ImaTransform> made = entry->create();
    auto &op = dynamic_cast<ImaResampleOperation &>(*made);
    EXPECT_FALSE(op.fixedScaling->getValue());
    op.connect(0, source<unsigned char>(40, 30, 1), 0);
    op.fixedScaling->setValue(fixed);
    op.scaleX->setValue(0.5);
    op.scaleY->setValue(2);
    ASSERT_TRUE(op.isStatusGood());
    const ConstDroskSmartPtr<ImaXyCoordSpace> space = op.getPrimaryImageOutput()->getCoordSpace();
    if (fixed) {
      EXPECT_TRUE(space->isPixelSpace());
      std::uint32_t w = 0, h = 0;
      space->getMaxResolution(w, h);
      EXPECT_EQ(w, 20u);
      EXPECT_EQ(h, 60u);
    } else {
      EXPECT_EQ(space->getUnit(), IMA_UNIT_ARBITRARY);
      EXPECT_EQ(space->xDimension().getWidth().getNumber(), 20);
      EXPECT_TRUE(space->supportsArbitraryResolution());
    }
  }
}

TEST(ImaResampleOperation, InputRequestsOfAnInputOfAnySize) {
  // A 4 x 3 inch input that renders at any size, resampled to 2 x 1.5
  // inches that render at any size: 200 x 150 pixels ask the input for
  // 200 x 150, or with "forceResample" for the same 100 per inch of the
  // input's 4 x 3 inches.
  const DroskSmartPtr<ImaResampleOperation> op(
      new ImaResampleOperation(operation_test_kit::describedSource(operation_test_kit::inchSpace({{0, 0}}))));
  op->setOutputSize(ImaValue(2, IMA_UNIT_INCH), ImaValue(1.5, IMA_UNIT_INCH), ImaResamplingMode::SCALEXY);
  ASSERT_TRUE(op->isStatusGood());
  EXPECT_TRUE(op->getPrimaryImageOutput()->getCoordSpace()->supportsArbitraryResolution());
  ImaXyCoordSpace::Resolution request = op->inputRequest(200, 150);
  EXPECT_EQ(request.x.samples, 200u);
  EXPECT_EQ(request.y.samples, 150u);
  op->forceResample->setValue(true);
  request = op->inputRequest(200, 150);
  EXPECT_EQ(request.x.samples, 400u);
  EXPECT_EQ(request.y.samples, 300u);
  // Listed resolutions: the smallest at least as large, else the largest.
  const DroskSmartPtr<ImaResampleOperation> listed(new ImaResampleOperation(
      operation_test_kit::describedSource(operation_test_kit::inchSpace({{400, 300}, {100, 75}, {200, 150}}))));
  listed->setOutputSize(pixels(150), pixels(100), ImaResamplingMode::SCALEXY);
  ASSERT_TRUE(listed->isStatusGood());
  for (const auto &[w, h, expectedW] : {std::tuple<std::int32_t, std::int32_t, std::uint32_t>{150, 100, 200},
                                        {90, 70, 100}, {300, 300, 400}, {500, 100, 400}})
    EXPECT_EQ(listed->inputRequest(w, h).x.samples, expectedW) << w << "x" << h;
}

TEST(ImaResampleOperation, InputRegionOfAnOutputTile) {
  struct Case {
    ImaResamplingType::Enum type;
    ImaRect out, in;
  };
  // 12 x 12 to 3 x 3, and the region clipped to the input at its edges.
  for (const Case &c : {Case{ImaResamplingType::NEAREST, ImaRect(0, 0, 3, 3), ImaRect(2, 2, 9, 9)},
                        Case{ImaResamplingType::BILINEAR, ImaRect(0, 0, 3, 3), ImaRect(1, 1, 10, 10)},
                        Case{ImaResamplingType::BICUBIC, ImaRect(1, 1, 1, 1), ImaRect(4, 4, 4, 4)},
                        Case{ImaResamplingType::BICUBIC, ImaRect(0, 0, 1, 1), ImaRect(0, 0, 4, 4)}}) {
    const DroskSmartPtr<ImaResampleOperation> op = resample(source<unsigned char>(12, 12, 1), 3, 3, c.type);
    ASSERT_TRUE(op->isStatusGood());
    const DroskSmartPtr<ImaXyRegion> wanted(new ImaXySimpleRegion(op->getPrimaryImageOutput()->getCoordSpace(), c.out));
    EXPECT_EQ(op->backwardTransformRegion(wanted, 0, 0)->getPixelRect(), c.in) << ImaResamplingType::word(c.type);
  }
  // With a function, its tap count decides.
  const DroskSmartPtr<ImaResampleOperation> op = resample(source<unsigned char>(12, 12, 1), 3, 3,
                                                          ImaResamplingType::NEAREST);
  dynamic_cast<ImaSimpleAttribute<ImaInterpolationFunction> &>(*op->findAttribute("interpolationFcn"))
      .setValue(linearTaper);
  dynamic_cast<ImaSimpleAttribute<std::int32_t> &>(*op->findAttribute("interpolationSize")).setValue(2);
  const DroskSmartPtr<ImaXyRegion> wanted(
      new ImaXySimpleRegion(op->getPrimaryImageOutput()->getCoordSpace(), ImaRect(1, 1, 1, 1)));
  EXPECT_EQ(op->backwardTransformRegion(wanted, 0, 0)->getPixelRect(), ImaRect(5, 5, 2, 2));
}

TEST(ImaResampleOperation, SetUpFailuresBecomeTheStatus) {
  struct Case {
    const char *name;
    DroskSmartPtr<ImaTransform> op;
    std::uint32_t code;
    std::string text;
  };
  const DroskSmartPtr<ImaResampleOperation> empty(
      new ImaResampleOperation(operation_test_kit::describedSource(operation_test_kit::inchSpace({}))));
  const DroskSmartPtr<ImaResampleOperation> unsignedShort = resample(source<unsigned short>(4, 4, 1), 2, 2,
                                                                     ImaResamplingType::BILINEAR);
  const DroskSmartPtr<ImaResampleOperationT<unsigned short>> bytesToShorts(
      new ImaResampleOperationT<unsigned short>(source<unsigned char>(4, 4, 1)));
  const DroskSmartPtr<ImaResampleOperation> nothing = resample(source<unsigned char>(4, 4, 1), 0, 0,
                                                               ImaResamplingType::BILINEAR);
  nothing->scaleX->setValue(0);
  const std::vector<Case> cases = {
      {"no resolutions", empty.get(), 600, "There are no available resolutions in ImaResampleOperation"},
      {"unsigned short on Resample", unsignedShort.get(), 603,
       "Input data type (unsigned short) is not a run-time supported (typeswitch) type"},
      {"bytes on the unsigned short form", bytesToShorts.get(), 603, "does not match the template data type"},
      {"a target of no pixels", nothing.get(), 13, "The resampled image must be at least one pixel wide and high"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.op->isStatusGood());
    std::uint32_t code = 0;
    const std::string message = statusOf(*c.op, code);
    EXPECT_EQ(code, c.code);
    EXPECT_NE(message.find(c.text), std::string::npos) << message;
  }
  try {
    empty->inputRequest(4, 4);
    ADD_FAILURE() << "an input without resolutions has no request";
  } catch (const DroskError &e) {
    EXPECT_EQ(e.getCode(), 205u);
    EXPECT_NE(std::string(e.getMessage()).find("No resolutions available"), std::string::npos);
  }
}

TEST(ImaResampleOperation, EnumerationWordsAndTheirFailures) {
  std::ostringstream written;
  written << ImaResamplingType::BICUBIC << " " << static_cast<ImaResamplingType::Enum>(5) << " "
          << ImaResamplingMode::SHRINK << " " << static_cast<ImaResamplingMode::Enum>(3);
  EXPECT_EQ(written.str(), "BICUBIC ?? SHRINK ??");

  ImaResamplingType::Enum type = ImaResamplingType::NEAREST;
  std::istringstream typeText("  BICUBIC;");
  typeText >> type;
  EXPECT_EQ(type, ImaResamplingType::BICUBIC) << "the word ends at the first non-letter";
  ImaResamplingMode::Enum mode = ImaResamplingMode::SCALEXY;
  std::istringstream modeText(" EXTEND ");
  modeText >> mode;
  EXPECT_EQ(mode, ImaResamplingMode::EXTEND);

  struct Failure {
    std::function<void(std::istream &)> read;
    const char *text, *message;
  };
  const std::vector<Failure> failures = {
      {[&](std::istream &s) { s >> type; }, "bicubic", "Unknown ImaResamplingType::Enum"},
      {[&](std::istream &s) { s >> mode; }, "SHRINK;", "Unknown ImaResamplingMode"},
      {[&](std::istream &s) { s >> mode; }, "shrink", "Unknown ImaResamplingMode"},
  };
  for (const Failure &f : failures) {
    std::istringstream in(f.text);
    try {
      f.read(in);
      ADD_FAILURE() << f.text;
    } catch (const DroskError &e) {
      EXPECT_EQ(e.getCode(), 13u);
      EXPECT_NE(std::string(e.getMessage()).find(f.message), std::string::npos);
      EXPECT_TRUE(in.fail());
    }
  }
}

TEST(ImaResampleOperation, RegisteredSavedAndReadBack) {
  ImaTransformRegistryEntry *entry = findTransformByShortName("Resample");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), "ImaResampleOperation");
  EXPECT_EQ(entry->roleCode(), 2);
  EXPECT_EQ(entry->categoryCode(), 6);
  EXPECT_STREQ(entry->create()->className(), "ImaResampleOperation");

  const DroskSmartPtr<ImaResampleOperation> op(new ImaResampleOperation());
  op->setOutputSize(pixels(300), ImaValue(2, IMA_UNIT_INCH), ImaResamplingMode::SHRINK);
  op->setResamplingType(ImaResamplingType::BICUBIC);
  op->setOptimizations(false, true);
  op->setLabel("S");
  const auto save = [&op](std::int32_t mode) {
    ImaSaveTransformVector list{{op.get(), "0"}};
    std::ostringstream text;
    op->writeHeader(list, text, "0: Transform ", mode);
    return text.str();
  };
  const std::string saved = save(0);
  for (const char *line : {"width = 300 pixels ;", "height = 2 inches ;", "mode = SHRINK ;", "fixedScaling = 1 ;",
                           "optimized8bit = 0 ;", "integerMath = 1 ;", "resamplingType = BICUBIC ;"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
  EXPECT_EQ(saved.find("interpolationFcn"), std::string::npos) << "mode 0 leaves out a null function";
  EXPECT_LT(saved.find("integerMath"), saved.find("forceResample")) << "declaration order";

  std::istringstream in(saved);
  std::string id, word;
  in >> id >> word;
  ImaSaveTransformVector readList;
  const DroskSmartPtr<ImaTransform> back = ImaTransform::readTransform(readList, in);
  auto &copy = dynamic_cast<ImaResampleOperation &>(*back);
  EXPECT_EQ(copy.width->getValue(), pixels(300));
  EXPECT_EQ(copy.mode->getValue(), ImaResamplingMode::SHRINK);
  EXPECT_EQ(copy.resamplingType->getValue(), ImaResamplingType::BICUBIC);
  EXPECT_FALSE(copy.optimized8bit->getValue());
  EXPECT_EQ(copy.label, "S");

  // A set function is not persistent: mode 0 refuses, other modes write a
  // line that reads back only as "no function".
  auto &function = dynamic_cast<ImaSimpleAttribute<ImaInterpolationFunction> &>(*op->findAttribute("interpolationFcn"));
  function.setValue(linearTaper);
  try {
    save(0);
    ADD_FAILURE() << "a set function was saved";
  } catch (const DroskError &e) {
    EXPECT_EQ(e.getCode(), 23u);
    EXPECT_NE(std::string(e.getMessage())
                  .find("Error attempting to write non-persistent attribute interpolationFcn of ImaResampleOperation"),
              std::string::npos);
  }
  EXPECT_NE(save(1).find("interpolationFcn = 0 ;"), std::string::npos);
  EXPECT_NE(save(2).find("interpolationFcn = " +
                         std::to_string(reinterpret_cast<std::uintptr_t>(&linearTaper)) + " ;"),
            std::string::npos);
  for (const char *text : {"NULL", "0"}) {
    std::istringstream value(text);
    function.readValue(value);
    EXPECT_EQ(function.getValue(), nullptr) << text;
  }
  std::istringstream address(std::to_string(reinterpret_cast<std::uintptr_t>(&linearTaper)));
  EXPECT_THROW(function.readValue(address), ImaError) << "text never becomes a function address";
  EXPECT_EQ(function.getValue(), nullptr);

  const DroskSmartPtr<ImaTransform> cloned = op->clone();
  auto &twin = dynamic_cast<ImaResampleOperation &>(*cloned);
  EXPECT_EQ(twin.height->getValue(), ImaValue(2, IMA_UNIT_INCH));
  twin.scaleX->setValue(3);
  EXPECT_EQ(op->scaleX->getValue(), 1.0);
}

}  // namespace ima_resample_operation_test
