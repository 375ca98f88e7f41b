// The defect aggregates: one operation each that takes any colour space,
// the record's settings and normalised rectangle handed to it, the red-eye
// smoothing, renders equal to the operations made directly (also from a
// copy that outlives the original), and the builder's step that makes one
// aggregate per record of a defect operand, with its refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BlemishAggregate.h"
#include "DRtestPictures.h"
#include "DateAggregate.h"
#include "DustAggregate.h"
#include "ImaDRsettingsTraits.h"
#include "OrvBlemishOperand.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvDateOperand.h"
#include "OrvDustOperand.h"
#include "OrvImaBuilder.h"
#include "OrvParameterPack.h"
#include "OrvRedEyeOperand.h"
#include "OrvScratchOperand.h"
#include "RedEyeAggregate.h"
#include "ScratchAggregate.h"
#include "aggregateTestChecks.h"
#include "builderTestImages.h"
#include "orvImaRedEyeBlurKernel.h"
#include "orvNoError.h"

namespace defect_aggregates_test {

using aggregate_test_checks::expectRendersAs;
using aggregate_test_checks::rgbSource;
using builder_test_images::Buffer;
using builder_test_images::Pixel;
using builder_test_images::pixelsOf;
using GroupPtr = DroskSmartPtr<ImaTransformGroup>;

// Packs the picture row by row with x running fastest. That is the order in which imageOf has to
// cut the flat list into rows, since it is given the width and no height.
Buffer bufferOf(const DRtestImage &image) {
  std::vector<Pixel> pixels;
  for (std::int32_t y = 0; y < image.height; ++y)
    for (std::int32_t x = 0; x < image.width; ++x) pixels.push_back({image.at(x, y, 0), image.at(x, y, 1), image.at(x, y, 2)});
  return builder_test_images::imageOf(pixels, image.width);
}

// The face's band of eyes, in fractions of the picture.
constexpr double kEyesX = 0.0, kEyesY = 20.0 / 120, kEyesWidth = 1.0, kEyesHeight = 80.0 / 120;

const ImaDRrects &rectsOf(const ImaTransform &operation) {
  return getAttributeValue<ImaDRrects>(&operation, "rects");
}

// What sets one defect aggregate apart from the next in the shared checks: its class name, the
// label its operation is filed under, that operation's class name, and a function that makes a new
// aggregate on each call.
struct Kind {
  const char *className;
  const char *label;
  const char *operationClass;
  std::function<DroskSmartPtr<ImaTransformAggregate>()> make;
};

// Hides the concrete aggregate class behind the common base pointer, so that aggregates of
// different classes fit in one table.
template <class Aggregate>
std::function<DroskSmartPtr<ImaTransformAggregate>()> maker() {
  return [] { return DroskSmartPtr<ImaTransformAggregate>(new Aggregate()); };
}

// Built once, on first use. The order matters: the first test picks the dust entry by index 2 and
// the red-eye entry by index 3, so a new kind belongs at the end.
const std::vector<Kind> &kinds() {
  static const std::vector<Kind> all = {
      {"BlemishAggregate", "blemish operation", "ImaBlemishRemovalOperation", maker<BlemishAggregate>()},
      {"DateAggregate", "date operation", "ImaDateRemovalOperation", maker<DateAggregate>()},
      {"DustAggregate", "dust operation", "ImaDustRemovalOperation", maker<DustAggregate>()},
      {"RedEyeAggregate", "redeye operation", "ImaRedeyeRemovalOperation", maker<RedEyeAggregate>()},
      {"ScratchAggregate", "scratch operation", "ImaScratchRemovalOperation", maker<ScratchAggregate>()},
  };
  return all;
}

TEST(DefectAggregates, EachHoldsOneUnrestrictedOperationWithoutRegions) {
  for (const Kind &kind : kinds()) {
    SCOPED_TRACE(kind.className);
    const DroskSmartPtr<ImaTransformAggregate> aggregate = kind.make();
    EXPECT_STREQ(aggregate->className(), kind.className);
    ASSERT_EQ(aggregate->memberCount(), 1u);
    const DroskSmartPtr<ImaTransform> operation = aggregate->getTransform(kind.label);
    EXPECT_STREQ(operation->className(), kind.operationClass);
    EXPECT_FALSE(getAttributeValue<bool>(operation.get(), "restrictedColor"));
    EXPECT_TRUE(rectsOf(*operation).empty());
    // The aggregate's input must lead straight to the operation's first input, and its output
    // below to the operation's first output, so that connecting the aggregate connects the
    // operation.
    EXPECT_EQ(aggregate->getInputAlias(aggregate->getInputCP(aggregate->findInputIndex("input")))[0],
              operation->getInputCP(0));
    // Filled in by the alias lookup, whose signature asks for it; the test does not look at it.
    ImaTransform *owner = nullptr;
    EXPECT_EQ(aggregate->resolveOutputAlias(aggregate->getOutputCP(aggregate->findOutputIndex("output")), false, owner),
              operation->getOutputCP(0));
    // Only the red-eye operation knows the smoothing.
    EXPECT_EQ(operation->findAttribute("blur").isNull(), std::string(kind.className) != "RedEyeAggregate");
  }
  // The red eyes are a group, saved with their member.
  EXPECT_NE(dynamic_cast<ImaTransformGroup *>(kinds()[3].make().get()), nullptr);
  // Dust serves as the counterexample, a plain aggregate that is not a group.
  EXPECT_EQ(dynamic_cast<ImaTransformGroup *>(kinds()[2].make().get()), nullptr);
}

TEST(DefectAggregates, RegionsAreAppendedInNormalisedUnits) {
  DustAggregate aggregate;
  // The arguments are x, y, width and height. Range 0 below is horizontal, with minimum 0.25 and
  // width 0.1, and range 1 is vertical, with minimum 0.5 and width 0.2. Four different numbers
  // make a mix-up visible.
  aggregate.addRegion(0.25, 0.5, 0.1, 0.2);
  const ImaDRrects &one = rectsOf(*aggregate.getOperation());
  ASSERT_EQ(one.size(), 1u);
  const ImaValueRange x = one[0]->getRange(0);
  const ImaValueRange y = one[0]->getRange(1);
  EXPECT_EQ(x.getMin().getUnit(), IMA_UNIT_NORMALIZED);
  EXPECT_DOUBLE_EQ(x.getMin().getNumber(), 0.25);
  EXPECT_DOUBLE_EQ(x.getWidth().getNumber(), 0.1);
  EXPECT_DOUBLE_EQ(y.getMin().getNumber(), 0.5);
  EXPECT_DOUBLE_EQ(y.getWidth().getNumber(), 0.2);
  // The second call must add to the list and not replace its first entry.
  aggregate.addRegion(0, 0, 1, 1);
  EXPECT_EQ(rectsOf(*aggregate.getOperation()).size(), 2u);
}

// A region's pixels are worked out for each rendering, every number
// rounded half away from zero.
TEST(DefectAggregates, RegionsBecomePixelsRoundedHalfAwayFromZero) {
  const DroskSmartPtr<BlemishAggregate> aggregate(new BlemishAggregate());
  // On a picture of 1024 x 16 these fractions come to x 100.5, y -0.5, width 200.4 and height 10.5
  // pixels. Rounded half away from zero they give 101, -1, 200 and 11. Truncation would give 100,
  // 0, 200 and 10, and rounding halves upwards would turn -0.5 into 0, so the negative value tells
  // the two rounding rules apart.
  aggregate->addRegion(100.5 / 1024, -0.5 / 16, 200.4 / 1024, 10.5 / 16);
  aggregate->connect(0, rgbSource(builder_test_images::shortBuffer(1024, 16)), 0);
  const DroskSmartPtr<ImaBlemishRemovalOperation> &operation = aggregate->getOperation();
  // No render runs in this test, so the setup is called for directly, and its status is checked
  // before determineOp is asked for the kernel of a tile that covers the whole picture.
  operation->ensureSetUp();
  ASSERT_TRUE(operation->isStatusGood());
  const DroskSmartPtr<ImaImageOp> made = operation->determineOp(ImaTileId(0, 0, 1024, 16), 0);
  // The regions are read from the kernel itself, because rendered pixels would not show where the
  // rectangle was rounded.
  const auto *kernel = dynamic_cast<const ImaBlemishRemovalOp *>(made.get());
  ASSERT_NE(kernel, nullptr);
  ASSERT_EQ(kernel->getRegions().size(), 1u);
  EXPECT_EQ(kernel->getRegions()[0].rect, ImaRect(101, -1, 200, 11));
}

TEST(DefectAggregates, SettingsGoIntoTheOperationsAttributes) {
  ScratchAggregate aggregate;
  // Starts from the defaults and changes one integer and one float, so both kinds of attribute are
  // covered. 7.25 is exact in a float, which allows the exact comparison below.
  DRscratchSettings record = ImaDRsettingsTraits<DRscratchSettings>::defaults();
  record.thickness = 9;
  record.stdDevHi = 7.25f;
  aggregate.applySettings(record);
  EXPECT_EQ(getAttributeValue<std::int32_t>(aggregate.getOperation().get(), "SCRATCH_THICKNESS"), 9);
  EXPECT_EQ(getAttributeValue<float>(aggregate.getOperation().get(), "SCRATCH_STDDEV_HI"), 7.25f);
}

TEST(DefectAggregates, TheBlurKernelTurnsTheRedEyeSmoothingOn) {
  RedEyeAggregate aggregate;
  const ConstDroskSmartPtr<TscKernel> kernel = orvImaRedEyeBlurKernel();
  // This single call has two effects on the operation: the blur attribute goes on, and the kernel
  // attribute holds the very object passed in, which the pointer comparison checks.
  aggregate.setBlurKernel(kernel);
  EXPECT_TRUE(getAttributeValue<bool>(aggregate.getOperation().get(), "blur"));
  EXPECT_EQ(getAttributeValue<ConstDroskSmartPtr<TscKernel>>(aggregate.getOperation().get(), "kernel").get(),
            kernel.get());
}

TEST(DefectAggregates, TheBuildersBlurKernelWeighsTheRingsSquared) {
  const ConstDroskSmartPtr<TscKernel> kernel = orvImaRedEyeBlurKernel();
  ASSERT_EQ(kernel->getWidth(), 5);
  ASSERT_EQ(kernel->getHeight(), 5);
  const double *k = kernel->getKernel();
  double sum = 0;
  for (std::int32_t i = 0; i < 25; ++i) sum += k[i];
  EXPECT_NEAR(sum, 1.0, 1e-12);
  // Before scaling the weights add up to 25 + 4 x 16 + 8 x 9 + 8 x 4 + 4 x 1 = 197, so a corner
  // ends up near 1/197. Dividing by the corner takes the scale out again and leaves the
  // whole-number weights.
  const double corner = k[0];
  EXPECT_DOUBLE_EQ(k[12] / corner, 25.0);
  // One step from the centre weighs 4 squared.
  EXPECT_DOUBLE_EQ(k[1 * 5 + 2] / corner, 16.0);
  // A ring is counted in steps along rows and columns, so the diagonal neighbour here and the
  // middle of the top edge below are both two steps away and both weigh 9.
  EXPECT_DOUBLE_EQ(k[1 * 5 + 1] / corner, 9.0);
  EXPECT_DOUBLE_EQ(k[0 * 5 + 2] / corner, 9.0);
  EXPECT_DOUBLE_EQ(k[0 * 5 + 1] / corner, 4.0);
  EXPECT_DOUBLE_EQ(k[24], corner);
}

// The operation as the aggregate holds it, made directly over no source.
template <class Operation>
DroskSmartPtr<ImaTransform> direct(Operation *operation, double x, double y, double width, double height,
                                   const std::function<void(Operation &)> &more = {}) {
  // Takes ownership of the raw pointer before anything else happens, so callers can pass a new
  // operation and need not delete it.
  const DroskSmartPtr<ImaTransform> made(operation);
  // The aggregates hold their operations with this switched off, so the reference operation has to
  // be set the same way for the pixels to agree.
  setAttributeValue<bool>(operation, "restrictedColor", false);
  operation->addRect(IMA_UNIT_NORMALIZED, x, y, width, height);
  // The default is an empty function, which tests false, so kinds without further settings leave
  // the argument out.
  if (more) more(*operation);
  return made;
}

TEST(DefectAggregates, RenderAsTheirOperationsAppliedDirectly) {
  // One face picture serves four of the five kinds; the date case further down brings a picture of
  // its own.
  const Buffer face = bufferOf(DRtestPictures::face(true));
  {
    SCOPED_TRACE("red eye, smoothed");
    const DroskSmartPtr<RedEyeAggregate> aggregate(new RedEyeAggregate());
    aggregate->addRegion(kEyesX, kEyesY, kEyesWidth, kEyesHeight);
    // The reference operation below gets a kernel from its own call to orvImaRedEyeBlurKernel, so
    // the two sides hold separate kernels with equal weights.
    aggregate->setBlurKernel(orvImaRedEyeBlurKernel());
    expectRendersAs(DroskSmartPtr<ImaTransformAggregate>(aggregate.get()),
                    direct<ImaRedeyeRemovalOperation>(new ImaRedeyeRemovalOperation(DroskSmartPtr<ImaTransform>()),
                                                      kEyesX, kEyesY, kEyesWidth, kEyesHeight,
                                                      [](ImaRedeyeRemovalOperation &op) {
                                                        setAttributeValue<bool>(&op, "blur", true);
                                                        setAttributeValue<ConstDroskSmartPtr<TscKernel>>(
                                                            &op, "kernel", orvImaRedEyeBlurKernel());
                                                      }),
                    face, true, rgbSource);
  }
  {
    SCOPED_TRACE("date");
    const DroskSmartPtr<DateAggregate> aggregate(new DateAggregate());
    // The region is the whole picture, so the result does not depend on where the date stands.
    aggregate->addRegion(0, 0, 1, 1);
    expectRendersAs(DroskSmartPtr<ImaTransformAggregate>(aggregate.get()),
                    direct<ImaDateRemovalOperation>(new ImaDateRemovalOperation(DroskSmartPtr<ImaTransform>()), 0, 0,
                                                    1, 1),
                    bufferOf(DRtestPictures::datePicture(true)), true, rgbSource);
  }
  // The other kinds find nothing on the face; the render still goes
  // through them.
  {
    SCOPED_TRACE("dust");
    const DroskSmartPtr<DustAggregate> aggregate(new DustAggregate());
    aggregate->addRegion(0.1, 0.1, 0.5, 0.5);
    expectRendersAs(DroskSmartPtr<ImaTransformAggregate>(aggregate.get()),
                    direct<ImaDustRemovalOperation>(new ImaDustRemovalOperation(DroskSmartPtr<ImaTransform>(), 1, 1),
                                                    0.1, 0.1, 0.5, 0.5),
                    face, false, rgbSource);
  }
  {
    SCOPED_TRACE("scratch");
    const DroskSmartPtr<ScratchAggregate> aggregate(new ScratchAggregate());
    aggregate->addRegion(0.1, 0.1, 0.5, 0.5);
    expectRendersAs(DroskSmartPtr<ImaTransformAggregate>(aggregate.get()),
                    direct<ImaScratchRemovalOperation>(new ImaScratchRemovalOperation(DroskSmartPtr<ImaTransform>()),
                                                       0.1, 0.1, 0.5, 0.5),
                    face, false, rgbSource);
  }
  {
    SCOPED_TRACE("blemish");
    const DroskSmartPtr<BlemishAggregate> aggregate(new BlemishAggregate());
    aggregate->addRegion(0.1, 0.1, 0.5, 0.5);
    expectRendersAs(DroskSmartPtr<ImaTransformAggregate>(aggregate.get()),
                    direct<ImaBlemishRemovalOperation>(new ImaBlemishRemovalOperation(DroskSmartPtr<ImaTransform>()),
                                                       0.1, 0.1, 0.5, 0.5),
                    face, false, rgbSource);
  }
}

// ---- the builder's step ----

std::string messageOf(const OrvErrorPtr &error) {
  // A null error is turned into words, so the helper can also be used in a failure message when
  // nothing went wrong.
  const std::string description = error ? error->getMessage() : "no error";
  // Drops the first line of the message. If there is no line break, find returns npos, adding 1
  // wraps it round to 0, and the whole text is kept.
  return description.substr(description.find('\n') + 1);
}

// Puts the operands, in the order given, into one capability of one pack. The function returns a
// value, so it can use EXPECT but not ASSERT: a refused operand is reported and the test carries
// on.
DroskSmartPtr<OrvParameterPack> packOf(const std::vector<DroskSmartPtr<OrvOperand>> &operands) {
  DroskSmartPtr<OrvParameterPack> pack(new OrvParameterPack());
  OrvCapabilityParameterPackPtr capability(new OrvCapabilityParameterPack("defects"));
  for (const auto &operand : operands) EXPECT_TRUE(capability->addOperand(operand) == orvNoError);
  EXPECT_TRUE(pack->addCapParamPack(capability) == orvNoError);
  return pack;
}

// The builder is gone when this returns, so the group that the tests inspect must not depend on
// it.
OrvErrorPtr build(const std::vector<DroskSmartPtr<OrvOperand>> &operands, GroupPtr &group) {
  OrvImaBuilder builder;
  return builder.getImaTransformGroup(packOf(operands), group);
}

// A region of the operand's list as the capabilities store it: left,
// bottom, right, top.
struct Region {
  // Tests describe a region by its corner and size; operandOf turns that into the stored edges.
  double x, y, width, height;
};

template <class Operand, class Settings>
DroskSmartPtr<OrvOperand> operandOf(const std::vector<Region> &regions,
                                    const std::function<void(typename Operand::Record &, std::size_t)> &tune = {}) {
  using Record = typename Operand::Record;
  // A type that depends on a template parameter. Each record starts as a copy of these defaults,
  // so a change that tune makes to one does not carry over to the next.
  const Record defaults = ImaDRsettingsTraits<Record>::defaults();
  OrvDefectList list;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    const Region &r = regions[i];
    Record record = defaults;
    // The index lets a test mark each record differently and recognise it again after the build.
    if (tune) tune(record, i);
    // The stored order puts the bottom edge second. For x 0.1, y 0.2, width 0.3 and height 0.4 the
    // corners are 0.1, 0.6, 0.4 and 0.2, so the bottom is the larger number, with y growing
    // downwards.
    const double corners[4] = {r.x, r.y + r.height, r.x + r.width, r.y};
    // Passed to add as a variable and not used afterwards.
    std::int32_t id = 0;
    list.add(id, corners, OrvObjectPtr(new Settings(&record)));
  }
  return DroskSmartPtr<OrvOperand>(new Operand("marked", defaults, list));
}

TEST(DefectAggregates, ARedEyeOperandRendersAsTheSmoothedRedEyeRepair) {
  GroupPtr group;
  // The operand carries a single region and no changed settings, so any smoothing in the result
  // comes from the builder's own step.
  const OrvErrorPtr error =
      build({operandOf<OrvRedEyeOperand, OrvRedEyeSettings>({{kEyesX, kEyesY, kEyesWidth, kEyesHeight}})}, group);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  ASSERT_EQ(group->memberCount(), 1u);
  ASSERT_STREQ(group->getMember(0)->className(), "RedEyeAggregate");
  const Buffer face = bufferOf(DRtestPictures::face(true));
  // The reference operation is set up by hand with the same region and smoothing, which the
  // builder must reproduce without being asked for a blur.
  const DroskSmartPtr<ImaTransform> expected = direct<ImaRedeyeRemovalOperation>(
      new ImaRedeyeRemovalOperation(DroskSmartPtr<ImaTransform>()), kEyesX, kEyesY, kEyesWidth, kEyesHeight,
      [](ImaRedeyeRemovalOperation &op) {
        setAttributeValue<bool>(&op, "blur", true);
        setAttributeValue<ConstDroskSmartPtr<TscKernel>>(&op, "kernel", orvImaRedEyeBlurKernel());
      });
  // Each side gets its own source over the same face. The results are then read under different
  // names, "output" for the group and "out" for a bare operation.
  expected->connect(0, rgbSource(face), 0);
  group->connect(0, rgbSource(face), 0);
  const Buffer repaired = builder_test_images::renderedAt(DroskSmartPtr<ImaTransform>(group.get()), "output");
  // Ensures that the repair changed something, since two renders without effect would also be
  // equal.
  EXPECT_NE(pixelsOf(repaired), pixelsOf(face));
  EXPECT_EQ(pixelsOf(repaired), pixelsOf(builder_test_images::renderedAt(expected, "out")));
}

TEST(DefectAggregates, ThreeBlemishRecordsBecomeThreeChainedAggregates) {
  // Three regions with different numbers, so that a record landing in the wrong aggregate is
  // noticed.
  const std::vector<Region> regions = {{0.1, 0.2, 0.3, 0.4}, {0.5, 0.5, 0.25, 0.125}, {0, 0, 1, 1}};
  const DroskSmartPtr<OrvOperand> operand = operandOf<OrvBlemishOperand, OrvBlemishSettings>(
      regions, [](DRblemishSettings &record, std::size_t i) { record.lowSkinHue = 100 + static_cast<std::int32_t>(i); });
  GroupPtr group;
  const OrvErrorPtr error = build({operand}, group);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  ASSERT_EQ(group->memberCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The members are expected in record order, so member i is checked against region i and
    // against the hue 100 + i.
    auto *aggregate = dynamic_cast<BlemishAggregate *>(group->getMember(static_cast<std::int32_t>(i)).get());
    ASSERT_NE(aggregate, nullptr);
    // Each aggregate holds the operand it came from.
    EXPECT_EQ(aggregate->getOperand().get(), operand.get());
    const ImaTransform &operation = *aggregate->getOperation();
    EXPECT_EQ(getAttributeValue<std::int32_t>(&operation, "BLEM_LOW_SKIN_HUE"), 100 + static_cast<std::int32_t>(i));
    ASSERT_EQ(rectsOf(operation).size(), 1u);
    const ConstDroskSmartPtr<ImaXyBox> &box = rectsOf(operation)[0];
    // The box is worked out from the stored edges, where the height is bottom minus top. With 0.2
    // + 0.4 - 0.2 the last bits may differ from 0.4, so the comparison allows for rounding.
    EXPECT_DOUBLE_EQ(box->getRange(0).getMin().getNumber(), regions[i].x);
    EXPECT_DOUBLE_EQ(box->getRange(1).getMin().getNumber(), regions[i].y);
    EXPECT_DOUBLE_EQ(box->getRange(0).getWidth().getNumber(), regions[i].width);
    EXPECT_DOUBLE_EQ(box->getRange(1).getWidth().getNumber(), regions[i].height);
    // Checks the chain from its front: the group's input leads to the first aggregate, and each
    // later aggregate reads the output of the one before it.
    if (i == 0)
      EXPECT_EQ(group->getInputAlias(group->getInputCP(group->findInputIndex("input")))[0], aggregate->getInputCP(0));
    else
      EXPECT_EQ(aggregate->getInputCP(0)->getConnectedOutput(false),
                group->getMember(static_cast<std::int32_t>(i) - 1)->getOutputCP(0));
  }
  // The far end of the chain: the group's output must be that of the last aggregate, or the final
  // repair would be left out of the render.
  ImaTransform *owner = nullptr;
  EXPECT_EQ(group->resolveOutputAlias(group->getOutputCP(group->findOutputIndex("output")), false, owner),
            group->getMember(2)->getOutputCP(0));
}

TEST(DefectAggregates, AnOperandWithoutRecordsAddsNothing) {
  GroupPtr group;
  const OrvErrorPtr error = build({operandOf<OrvDustOperand, OrvDustSettings>({})}, group);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  // No records is a success and not an error: the caller receives a real group that simply has no
  // members.
  ASSERT_TRUE(group);
  EXPECT_EQ(group->memberCount(), 0u);
}

TEST(DefectAggregates, OperandsOfAnotherClassAreRefusedWithTheirTexts) {
  // Each type code is paired with an operand of a class that does not belong to it. Dust stands in
  // as the wrong class for four of the codes, and a blemish operand is used where dust is
  // expected.
  const struct {
    std::int32_t code;
    DroskSmartPtr<OrvOperand> operand;
    const char *text;
  } cases[] = {
      {824, operandOf<OrvDustOperand, OrvDustSettings>({}), "Can't cast blemish operand pointer"},
      {825, operandOf<OrvDustOperand, OrvDustSettings>({}), "Can't cast date operand pointer"},
      {826, operandOf<OrvBlemishOperand, OrvBlemishSettings>({}), "Can't cast dust operand pointer"},
      {827, operandOf<OrvDustOperand, OrvDustSettings>({}), "Can't cast redeye operand pointer"},
      {828, operandOf<OrvDustOperand, OrvDustSettings>({}), "Can't cast scratch operand pointer"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    // Overwrites the type the operand was made with, so the builder picks its step by this code
    // and then finds an object of another class.
    c.operand->setType(c.code);
    GroupPtr group;
    const OrvErrorPtr error = build({c.operand}, group);
    // A refused operand must leave the caller's group null, so a half-built one cannot be rendered
    // by mistake.
    EXPECT_FALSE(group);
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), 102u);
    EXPECT_EQ(messageOf(error), std::string("Function: OrvImaBuilder::getImaTransformGroup: ") + c.text);
  }
}

TEST(DefectAggregates, ARecordWithoutSettingsIsRefused) {
  OrvDefectList list;
  // Left 0, bottom 1, right 1, top 0: the whole picture, so the rectangle gives no reason for a
  // refusal.
  const double corners[4] = {0, 1, 1, 0};
  std::int32_t id = 0;
  // The null settings object is what the test is about. The operand's own defaults are valid, and
  // the builder must still refuse the record and not fall back on them.
  list.add(id, corners, OrvObjectPtr());
  GroupPtr group;
  const OrvErrorPtr error = build(
      {DroskSmartPtr<OrvOperand>(new OrvDustOperand("marked", ImaDRsettingsTraits<DRdustSettings>::defaults(), list))},
      group);
  EXPECT_FALSE(group);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 102u);
  // Records are counted from zero in the message, and it names the kind of settings that was
  // expected.
  EXPECT_EQ(messageOf(error), "Function: OrvImaBuilder::getImaTransformGroup: Defect record 0 has no dust settings");
}

}  // namespace defect_aggregates_test
