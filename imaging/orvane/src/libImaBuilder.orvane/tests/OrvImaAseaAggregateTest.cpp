// The Asea aggregate: which members the operand's optional tables and
// corner correction give and in what order, its "input", "output" and
// "preAsea" points, renders equal to the same chain made by hand, the
// settings the Asea operation carries (and those its kernel ignores),
// copies that outlive the original, and the refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ImaAseaOperationT.h"
#include "ImaBufferSource.h"
#include "ImaLensFalloffOperation.h"
#include "ImaLutOperation.h"
#include "OrvAseaOperand.h"
#include "OrvFalloffOperand.h"
#include "OrvImaAseaAggregate.h"
#include "Tsc1DLutT.h"
#include "builderTestImages.h"
#include "getAttributeValue.h"

namespace orv_ima_asea_aggregate_test {

using builder_test_images::Buffer;
using builder_test_images::noisyImage;
using builder_test_images::pixelsOf;
using builder_test_images::renderedThrough;
using builder_test_images::renderedThroughAliases;
using builder_test_images::statusOf;
using Table = ConstDroskSmartPtr<Tsc1DLut>;
using Curve = std::vector<std::int16_t>;
using Aggregate = DroskSmartPtr<OrvImaAseaAggregate>;

// Integer division makes the table climb by one every `divisor` entries: curve(-40, 50) starts at
// -40 and ends at -40 + 4095 / 50 = 41. The divisor must not be zero, and offset + 4095 / divisor
// has to fit 16 bits, or the cast changes the value.
Curve curve(std::int32_t offset, std::int32_t divisor) {
  Curve entries(4096);
  for (std::int32_t i = 0; i < 4096; ++i) entries[i] = static_cast<std::int16_t>(offset + i / divisor);
  return entries;
}

// The three colour tables differ in offset and slope, so two swapped channels change the picture.
// Flare and contrast do not commute either: entry 100 gives 70 and then 35 through flare first,
// but 50 and then 20 the other way round, so a wrong order of steps shows in the pixels.
struct Tables {
  Curve red = curve(-40, 50), green = curve(10, 60), blue = curve(25, 40);
  Curve flare = curve(-30, 1), contrast = curve(0, 2);
};

// A corner adjustment of 0 keeps the falloff step out whatever the corner value is, so a test that
// wants the step sets both fields itself. Fields not set here keep the defaults of OrvAseaParams.
OrvAseaParams settings() {
  OrvAseaParams p;
  p.sigma = 2.5;
  p.blockSize = 4;
  p.minAvoidance = 60;
  p.maxGradient = 3000;
  p.cornerAdjustment = 0;
  return p;
}

// A null table pointer is how an optional step is left out of the operand; the two flags choose
// between null and the table in `t`. The three colour tables are passed in each case.
Aggregate aseaOf(const Tables &t, bool flare, bool contrast, const OrvAseaParams &p = settings()) {
  return Aggregate(new OrvImaAseaAggregate(DroskSmartPtr<OrvOperand>(
      new OrvAseaOperand(4096, t.red.data(), t.green.data(), t.blue.data(), flare ? t.flare.data() : nullptr,
                         contrast ? t.contrast.data() : nullptr, &p))));
}

// The members' labels in the order they were added.
std::vector<std::string> labelsOf(const Aggregate &aggregate) {
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < aggregate->memberCount(); ++i)
    labels.push_back(aggregate->getMember(static_cast<std::int32_t>(i))->label);
  return labels;
}

// The member of that label, or none.
DroskSmartPtr<ImaTransform> memberOf(const Aggregate &aggregate, const std::string &label) {
  // The first match wins. A null result means that the step was not added, which is what the
  // corner correction test reads from it.
  for (std::size_t i = 0; i < aggregate->memberCount(); ++i)
    if (aggregate->getMember(static_cast<std::int32_t>(i))->label == label)
      return aggregate->getMember(static_cast<std::int32_t>(i));
  return DroskSmartPtr<ImaTransform>();
}

// Names come in index order, so comparing the whole vector checks the order of the output points
// as well as their presence.
std::vector<std::string> outputsOf(const Aggregate &aggregate) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < aggregate->outputCount(); ++i)
    names.push_back(aggregate->getOutputCP(static_cast<std::int32_t>(i))->name);
  return names;
}

// The table constructor takes a non-const pointer, hence the cast; the copy mode asks the table to
// take entries of its own instead of pointing into the curve.
Table tableOf(const Curve &entries) {
  return Table(new Tsc1DLutT<short>(const_cast<short *>(entries.data()), 4096, Tsc1DLutT<short>::copy));
}

// The Asea operation as the aggregate should make it, fed by `source`.
DroskSmartPtr<ImaTransform> aseaOperation(const DroskSmartPtr<ImaTransform> &source, const Tables &t,
                                          const OrvAseaParams &p, double gray) {
  // Copied field by field because the operand and the kernel use different parameter structs. A
  // kernel setting added later has to be added here too, or the hand-made reference drifts from
  // what the aggregate builds.
  ImaAseaParams s;
  s.sigma = p.sigma;
  s.blockSize = p.blockSize;
  s.minAvoidance = p.minAvoidance;
  s.maxGradient = p.maxGradient;
  s.lowGradientThreshold = p.lowGradientThreshold;
  s.highGradientThreshold = p.highGradientThreshold;
  s.minValue = p.minValue;
  s.maxValue = p.maxValue;
  // The grey is an argument and not p.gray, so a test can give the reference another grey than the
  // operand holds. With a null source the operation's input stays open until a test feeds it.
  return DroskSmartPtr<ImaTransform>(
      new ImaAseaOperationT<short>(source, tableOf(t.red), tableOf(t.green), tableOf(t.blue), s,
                                   ImaAseaCarried{gray, p.neutralButton, p.range, p.zeta, p.delta, 0, 0}));
}

// The smallest aggregate: one member, one input, and no "preAsea", since nothing stands before the
// Asea operation. The picture is then checked against the operation made directly, for the
// original and for a copy.
TEST(OrvImaAseaAggregate, WithoutOptionalStepsOnlyTheAseaOperation) {
  const Tables t;
  Aggregate aggregate = aseaOf(t, false, false);
  EXPECT_EQ(labelsOf(aggregate), std::vector<std::string>{"asea"});
  EXPECT_EQ(outputsOf(aggregate), std::vector<std::string>{"output"});
  EXPECT_EQ(aggregate->inputCount(), 1u);
  EXPECT_EQ(aggregate->getInputCP(0)->name, "input");

  const Buffer image = noisyImage(16, 12);
  const DroskSmartPtr<ImaTransform> direct = aseaOperation(DroskSmartPtr<ImaTransform>(), t, settings(), 1520.0);
  const Buffer expected = renderedThrough(direct, "out", image);
  // Guards the comparisons below: if the operation passed the image through unchanged, an
  // aggregate that did nothing would match the reference as well.
  EXPECT_NE(pixelsOf(expected), pixelsOf(image));
  // Taken before the original is rendered or released, so the copy starts from an aggregate that
  // no test image has been fed to yet.
  const DroskSmartPtr<ImaTransform> copy = aggregate->clone();
  // A second smart pointer is made from the raw pointer while `aggregate` still holds the object.
  // That works because the reference count belongs to the object and both pointers share it.
  EXPECT_EQ(pixelsOf(renderedThroughAliases(DroskSmartPtr<ImaTransform>(aggregate.get()), image)), pixelsOf(expected));
  // The original and the operand it held are gone; the copy still renders.
  aggregate.release();
  // Passes only if the copy holds its own members and tables, or shares ownership of them; a
  // pointer back into the released aggregate would fail here.
  EXPECT_EQ(pixelsOf(renderedThroughAliases(copy, image)), pixelsOf(expected));
}

TEST(OrvImaAseaAggregate, TablesBeforeTheAseaOperationShowPreAsea) {
  const Tables t;
  const Buffer image = noisyImage(15, 11);
  {
    const Aggregate contrast = aseaOf(t, false, true);
    EXPECT_EQ(labelsOf(contrast), (std::vector<std::string>{"aseaContrast", "asea"}));
    // "preAsea" exists once a step stands before the Asea operation, and it comes after "output",
    // so index 0 is the final picture with or without optional steps.
    EXPECT_EQ(outputsOf(contrast), (std::vector<std::string>{"output", "preAsea"}));
    const DroskSmartPtr<ImaTransform> lut(new ImaLutOperation(DroskSmartPtr<ImaTransform>(), tableOf(t.contrast)));
    // "preAsea" is the contrast table's output; "output" goes on through
    // the Asea operation.
    EXPECT_EQ(pixelsOf(renderedThrough(DroskSmartPtr<ImaTransform>(contrast.get()), "preAsea", image)),
              pixelsOf(renderedThrough(lut, "out", image)));
    // The table, already fed, then the Asea operation.
    const DroskSmartPtr<ImaTransform> asea = aseaOperation(lut, t, settings(), 1520.0);
    // Depends on the "preAsea" comparison above having run first: that one connected the image to
    // `lut`, and renderedAt is given no image of its own.
    EXPECT_EQ(pixelsOf(renderedThroughAliases(DroskSmartPtr<ImaTransform>(contrast.get()), image)),
              pixelsOf(builder_test_images::renderedAt(asea, "out")));
  }
  {
    // A corner value of 0.5 with an adjustment of 2 gives 0.5 * 2 = 1 stop, the value read back
    // from the falloff member below.
    OrvAseaParams p = settings();
    p.cornerAdjustValue = 0.5f;
    p.cornerAdjustment = 2;
    const Aggregate all = aseaOf(t, true, true, p);
    // With every optional step present the order is flare, contrast, falloff, Asea. Since the
    // tables do not commute, this order is part of the result and not just of the listing.
    EXPECT_EQ(labelsOf(all), (std::vector<std::string>{"aseaFlare", "aseaContrast", "aseaFalloff", "asea"}));
    EXPECT_EQ(outputsOf(all), (std::vector<std::string>{"output", "preAsea"}));
    ImaTransform &falloff = *all->getTransform("aseaFalloff");
    // Exact float comparison is fine here: 0.5, 2 and their product are all represented exactly in
    // binary.
    EXPECT_EQ(getAttributeValue<float>(&falloff, "stops"), 1.0f);
    EXPECT_EQ(getAttributeValue<float>(&falloff, "scale"), 1250.0f);
    EXPECT_EQ(getAttributeValue<float>(&falloff, "maximum"), 4095.0f);
    const DroskSmartPtr<ImaTransform> flare(new ImaLutOperation(DroskSmartPtr<ImaTransform>(), tableOf(t.flare)));
    const DroskSmartPtr<ImaTransform> contrast(new ImaLutOperation(flare, tableOf(t.contrast)));
    // The hand-made step repeats the scale, maximum and stops read back above, so the picture
    // comparison also covers how those attributes are used.
    const DroskSmartPtr<ImaTransform> corner(new ImaLensFalloffOperation(contrast, 1250.0f, 4095.0f, 1.0f));
    const DroskSmartPtr<ImaTransform> asea = aseaOperation(corner, t, p, 1520.0);
    // The image goes in at the head of the chain, the flare table. It has to be connected before
    // renderedAt pulls the picture through the four operations.
    flare->connect(0, DroskSmartPtr<ImaTransform>(new ImaBufferSource(image, 4, 3)), 0);
    const Buffer expected = builder_test_images::renderedAt(asea, "out");
    EXPECT_EQ(pixelsOf(renderedThroughAliases(DroskSmartPtr<ImaTransform>(all.get()), image)), pixelsOf(expected));
  }
}

// The gate tests the two fields separately and not their product: 0.5 with -2 and -0.5 with 2 both
// multiply to -1, yet the first adds the step and the second does not.
TEST(OrvImaAseaAggregate, CornerCorrectionOnlyForPositiveValueAndNonZeroSteps) {
  const Tables t;
  const struct {
    float value;
    std::int16_t adjustment;
    bool added;
  } cases[] = {{0.5f, 2, true}, {0.5f, -2, true}, {-0.5f, 2, false}, {0.5f, 0, false}, {0.0f, 3, false}};
  for (const auto &c : cases) {
    OrvAseaParams p = settings();
    p.cornerAdjustValue = c.value;
    p.cornerAdjustment = c.adjustment;
    const Aggregate aggregate = aseaOf(t, false, false, p);
    const DroskSmartPtr<ImaTransform> falloff = memberOf(aggregate, "aseaFalloff");
    EXPECT_EQ(!falloff.isNull(), c.added) << c.value << " " << c.adjustment;
    // The falloff step stands before the Asea operation, so adding it also brings the "preAsea"
    // output: two outputs with it, one without.
    EXPECT_EQ(aggregate->outputCount(), c.added ? 2u : 1u);
    if (!falloff.isNull()) {
      // The sign goes through unchanged: 0.5 with -2 is stored as -1 stop, neither clamped nor
      // made positive.
      EXPECT_EQ(getAttributeValue<float>(falloff.get(), "stops"), c.value * c.adjustment);
    }
  }
  // Negative stops are added and refused when the graph is set up.
  OrvAseaParams p = settings();
  p.cornerAdjustValue = 0.5f;
  p.cornerAdjustment = -2;
  const Aggregate negative = aseaOf(t, false, false, p);
  try {
    // Building the aggregate raised nothing; the error arrives as a DroskError once a picture is
    // asked for.
    renderedThroughAliases(DroskSmartPtr<ImaTransform>(negative.get()), noisyImage(6, 6));
    FAIL() << "rendered with negative stops";
  } catch (const DroskError &error) {
    EXPECT_NE(std::string(error.getMessage()).find("stops must be non-negative."), std::string::npos)
        << error.getMessage();
  }
}

// The operand's settings are read back from the Asea member, then a render shows that the carried
// grey does not reach the pixels. Each setting gets a value of its own, so crossed fields would
// show.
TEST(OrvImaAseaAggregate, CarriedSettingsAsTheGraphsSavedSoFar) {
  const Tables t;
  OrvAseaParams p = settings();
  p.gray = 1400;
  p.neutralButton = 60;
  p.range = 7;
  p.zeta = 3;
  p.delta = 4;
  p.minDelta = 0.02;
  p.deltaFactor = 1.75;
  const Aggregate aggregate = aseaOf(t, false, false, p);
  ImaTransform &asea = *aggregate->getTransform("asea");
  EXPECT_EQ(getAttributeValue<double>(&asea, "gray"), 1400.0);
  EXPECT_EQ(getAttributeValue<double>(&asea, "neutralButton"), 60.0);
  EXPECT_EQ(getAttributeValue<double>(&asea, "delta"), 4.0);
  // minDelta carries the operand's deltaFactor, deltaFactor is 1.
  EXPECT_EQ(getAttributeValue<double>(&asea, "minDelta"), 1.75);
  EXPECT_EQ(getAttributeValue<double>(&asea, "deltaFactor"), 1.0);
  EXPECT_TRUE(getAttributeValue<bool>(&asea, "bDoClipping"));
  EXPECT_EQ(getAttributeValue<std::int32_t>(&asea, "blockSize"), 4);
  // The kernel keeps its own grey of 1520: the picture is the one made with
  // that grey.
  const Buffer image = noisyImage(12, 10);
  // The operand holds 1400 while the reference is made with 1520. Equal pixels therefore mean that
  // the operand's grey is stored on the operation but not used in the computation.
  EXPECT_EQ(pixelsOf(renderedThroughAliases(DroskSmartPtr<ImaTransform>(aggregate.get()), image)),
            pixelsOf(renderedThrough(aseaOperation(DroskSmartPtr<ImaTransform>(), t, p, 1520.0), "out", image)));
}

TEST(OrvImaAseaAggregate, BytesAreRefusedAtSetUp) {
  const Tables t;
  const Aggregate aggregate = aseaOf(t, false, false);
  const Buffer bytes(new ImaRectBuffer(8, 8, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  // Connecting the byte image raises nothing by itself; the refusal shows up in the status of the
  // inner Asea member, which is why the next line asks that member and not the aggregate.
  aggregate->connect(0, DroskSmartPtr<ImaTransform>(new ImaBufferSource(bytes, 4, 4)), 0);
  EXPECT_EQ(statusOf(*aggregate->getTransform("asea")).first, 603u);
}

TEST(OrvImaAseaAggregate, Refusals) {
  const Tables t;
  // Built complete and then stripped of its blue table through the raw pointer. The smart pointer
  // in `cases` takes ownership, so the raw pointer must not be deleted here.
  auto *noBlue = new OrvAseaOperand(4096, t.red.data(), t.green.data(), t.blue.data());
  noBlue->blue.clear();
  const struct {
    DroskSmartPtr<OrvOperand> operand;
    const char *text;
  } cases[] = {{DroskSmartPtr<OrvOperand>(new OrvFalloffOperand()), "OrvOperandPtr is wrong type."},
               {DroskSmartPtr<OrvOperand>(noBlue), "Asea operand lacks a colour table."}};
  for (const auto &c : cases) {
    // The constructor does not throw on a bad operand: it records the error as the aggregate's
    // status, so a caller has to ask for the status before using the object.
    const Aggregate aggregate(new OrvImaAseaAggregate(c.operand));
    const auto [code, message] = statusOf(*aggregate);
    EXPECT_EQ(code, 105u);
    EXPECT_NE(message.find("OrvImaAseaAggregate::OrvImaAseaAggregate"), std::string::npos) << message;
    EXPECT_NE(message.find(c.text), std::string::npos) << message;
    // A refused aggregate stays empty, without members or points. The missing-table case shows
    // that nothing half built is left behind either.
    EXPECT_EQ(aggregate->memberCount(), 0u);
    EXPECT_EQ(aggregate->inputCount(), 0u);
    EXPECT_EQ(aggregate->outputCount(), 0u);
  }
  DroskSmartPtr<ImaTransform> made;
  // The factory checks the operand's class itself and answers with code 102, not the constructor's
  // 105, and it leaves the output pointer null.
  const OrvErrorPtr error = OrvAseaOperand::createAggregate(DroskSmartPtr<OrvOperand>(new OrvFalloffOperand()), made);
  ASSERT_FALSE(error.isNull());
  EXPECT_EQ(error->getCode(), 102u);
  EXPECT_NE(std::string(error->getMessage()).find("Can't get ASEA operand pointer"), std::string::npos);
  EXPECT_TRUE(made.isNull());
  ASSERT_TRUE(OrvAseaOperand::createAggregate(
                  DroskSmartPtr<OrvOperand>(new OrvAseaOperand(4096, t.red.data(), t.green.data(), t.blue.data())),
                  made) == orvNoError);
  // The cast to a reference throws if the factory made something other than an aggregate, so a
  // wrong type fails the test instead of dereferencing null.
  EXPECT_FALSE(dynamic_cast<ImaTransformAggregate &>(*made).getTransform("asea").isNull());
}

}  // namespace orv_ima_asea_aggregate_test
