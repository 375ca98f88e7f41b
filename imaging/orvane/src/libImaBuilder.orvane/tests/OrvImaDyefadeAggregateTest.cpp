// The dye-fade aggregate: the operation's values translated from the
// operand's results, a render equal to the operation made directly, the
// refusals of the aggregate and of the operand's factory, and the builder
// turning a dyefade operand into it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ImaDyefadeOperationT.h"
#include "OrvDyefadeOperand.h"
#include "OrvFalloffOperand.h"
#include "OrvImaBuilder.h"
#include "OrvImaDyefadeAggregate.h"
#include "OrvParameterPack.h"
#include "aggregateTestChecks.h"
#include "builderTestImages.h"
#include "orvNoError.h"

namespace orv_ima_dyefade_aggregate_test {

using aggregate_test_checks::expectRefused;
using aggregate_test_checks::expectRendersAs;
using aggregate_test_checks::memberOf;
using builder_test_images::noisyImage;

// The bytes are copied as they lie and the count is the record's size, so the results must share
// its layout and be at least as large. The cast to void * marks the raw write over a class object
// as intended.
OrvDyefadeRecord recordOf(const OrvDyefadeResults &results) {
  OrvDyefadeRecord record;
  std::memcpy(static_cast<void *>(&record), &results, sizeof record);
  return record;
}

// Results that change every step: a mild linear map with a vari-curve
// above a threshold, a slope, a tone curve with a shoulder and saturation.
OrvDyefadeResults activeResults() {
  // Fields not assigned below keep what default construction gave them, among them
  // mxbModifierValue, bNeutralPlusSat and the three autoGo...Hi levels.
  OrvDyefadeResults r;
  // Position matters: index 3 holds the 10 that must arrive as autoRedHi, index 7 the 200 that
  // becomes param5_2. With fourteen values listed, a smaller kOpParamCount would not compile and a
  // larger one would leave the tail at zero.
  const float block[OrvDyefadeResults::kOpParamCount] = {0.9f, 1.0f, 1.1f, 10.0f, 5.0f, -3.0f, 1.0f, 200.0f,
                                                         300.0f, 300.0f, 20.0f, 0.9f, 0.0f, 0.0f};
  std::memcpy(r.opParams, block, sizeof block);
  r.redSlope = 1.02f;
  r.redIntercept = -4.0f;
  r.greenSlope = 0.98f;
  r.blueSlope = 1.0f;
  r.blueIntercept = 6.0f;
  r.neutralOffset = 0.02f;
  r.neutralGain = 1.3f;
  r.neutralGamma = 0.9f;
  r.citrasScalarFactor = 0.75f;
  r.matrixCoeff = 0.2f;
  r.minLowEndRGBMean = 3.5f;
  r.gamma = 1.25f;
  r.scale = 0.5f;
  return r;
}

// The slopes come out as 0, not 1, so a caller who wants the linear step to carry the input
// through must set them, as activeResults does with slopes near 1. The low pass and the 12-bit
// maximum are there without any result being set.
TEST(OrvImaDyefadeAggregate, FreshResultsGiveZeroSlopesAndTheDefaultLowPass) {
  const ImaDyefadeParams p = OrvImaDyefadeAggregate::operationParams(OrvDyefadeResults());
  EXPECT_EQ(p.mxbModifierValue, 1.0f);
  EXPECT_EQ(p.autoGoRedLo, 0.0f);
  EXPECT_EQ(p.variCurveB3, 0.0f);
  EXPECT_EQ(p.redSlope, 0.0f);
  EXPECT_EQ(p.greenSlope, 0.0f);
  EXPECT_EQ(p.blueSlope, 0.0f);
  EXPECT_TRUE(p.bNeutralPlusSat);
  EXPECT_EQ(p.neutralGamma, 0.0f);
  EXPECT_EQ(p.whiteGain, 0.0f);
  EXPECT_EQ(p.toneColorFactor, 0.0f);
  EXPECT_EQ(p.satLpfSigma, 0.84932f);
  EXPECT_EQ(p.satLpfSize, 3);
  EXPECT_EQ(p.maxValue, 4095);
}

TEST(OrvImaDyefadeAggregate, ResultsReachTheirFieldsInOrder) {
  // activeResults leaves the next five fields at their defaults. Giving them values here exposes a
  // translation that drops one: bNeutralPlusSat must come out false where fresh results give true.
  OrvDyefadeResults r = activeResults();
  r.mxbModifierValue = 0.5f;
  r.bNeutralPlusSat = false;
  r.autoGoRedHi = 230.0f;
  r.autoGoGrnHi = 240.0f;
  r.autoGoBluHi = 250.0f;
  // The results go into a record and back first, so the checks cover resultsOf as well as
  // operationParams.
  const ImaDyefadeParams p = OrvImaDyefadeAggregate::operationParams(
      OrvImaDyefadeAggregate::resultsOf(recordOf(r)));
  EXPECT_EQ(p.mxbModifierValue, 0.5f);
  const float got[] = {p.autoGoRedLo, p.autoGoGrnLo, p.autoGoBluLo, p.autoRedHi,   p.autoGrnHi,
                       p.autoBluHi,   p.param8_0,    p.param5_2,    p.param5_3,    p.param5_4,
                       p.variCurveR0, p.variCurveR1, p.variCurveR2, p.variCurveB3};
  // Indices 0 to 12 match got one for one, while variCurveB3 takes the last slot of opParams,
  // found from the count.
  const std::size_t last = OrvDyefadeResults::kOpParamCount - 1;
  for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(got[i], r.opParams[i]) << i;
  EXPECT_EQ(got[13], r.opParams[last]);
  // The curves bend each channel up to its white level.
  EXPECT_EQ(p.variCurveRedTop, r.autoGoRedHi);
  EXPECT_EQ(p.variCurveGrnTop, r.autoGoGrnHi);
  EXPECT_EQ(p.variCurveBluTop, r.autoGoBluHi);
  EXPECT_EQ(p.redSlope, 1.02f);
  EXPECT_EQ(p.redOffset, -4.0f);
  EXPECT_EQ(p.greenSlope, 0.98f);
  EXPECT_EQ(p.blueOffset, 6.0f);
  EXPECT_FALSE(p.bNeutralPlusSat);
  // Names change on the way from here: neutralOffset becomes blackOffset, neutralGain whiteGain,
  // citrasScalarFactor toneColorFactor and matrixCoeff satMatrixCoeff.
  EXPECT_EQ(p.blackOffset, 0.02f);
  EXPECT_EQ(p.whiteGain, 1.3f);
  EXPECT_EQ(p.neutralGamma, 0.9f);
  EXPECT_EQ(p.toneColorFactor, 0.75f);
  EXPECT_EQ(p.satMatrixCoeff, 0.2f);
  EXPECT_EQ(p.minLowEndRGBMean, 3.5f);
  EXPECT_EQ(p.gamma, 1.25f);
  EXPECT_EQ(p.scale, 0.5f);
}

TEST(OrvImaDyefadeAggregate, RendersAsTheOperationMadeDirectly) {
  const OrvDyefadeRecord record = recordOf(activeResults());
  const DroskSmartPtr<OrvOperand> operand(new OrvDyefadeOperand(&record));
  const DroskSmartPtr<ImaTransformAggregate> aggregate(new OrvImaDyefadeAggregate(operand));
  ASSERT_EQ(aggregate->memberCount(), 1u) << builder_test_images::statusOf(*aggregate).second;
  const ImaDyefadeParams params = OrvImaDyefadeAggregate::operationParams(activeResults());
  // The cast is to a reference, so a member of another class throws std::bad_cast. Comparing
  // parameters before pixels tells a wrong translation from a wrong render.
  EXPECT_EQ(dynamic_cast<ImaDyefadeOperationBase &>(memberOf(aggregate, "dyefade")).getParams(), params);
  const DroskSmartPtr<ImaTransform> direct(new ImaDyefadeOperationT<short>(DroskSmartPtr<ImaTransform>(), &params));
  expectRendersAs(aggregate, direct, noisyImage(13, 9));
}

// The two refusals travel differently. The aggregate's constructor finishes and the object itself
// is examined for code 105, while the factory returns its error, code 102, and leaves the out
// pointer null.
TEST(OrvImaDyefadeAggregate, RefusalsOfTheAggregateAndTheFactory) {
  const DroskSmartPtr<OrvOperand> alien(new OrvFalloffOperand());
  OrvImaDyefadeAggregate refused(alien);
  expectRefused(refused, 105, "OrvImaDyefadeAggregate::OrvImaDyefadeAggregate", "OrvOperandPtr is wrong type.");

  DroskSmartPtr<ImaTransform> made;
  const OrvErrorPtr error = OrvDyefadeOperand::createAggregate(alien, made);
  EXPECT_EQ(error->getCode(), 102u);
  EXPECT_NE(std::string(error->getMessage()).find("Operand is not Dyefade type."), std::string::npos)
      << error->getMessage();
  EXPECT_TRUE(made.isNull());
  // An operand made without a record is accepted, and the pointer left null above now receives the
  // aggregate.
  ASSERT_TRUE(OrvDyefadeOperand::createAggregate(DroskSmartPtr<OrvOperand>(new OrvDyefadeOperand()), made) ==
              orvNoError);
  EXPECT_FALSE(dynamic_cast<ImaTransformAggregate &>(*made).getTransform("dyefade").isNull());
}

TEST(OrvImaDyefadeAggregate, EightBitInputFailsAtSetUp) {
  const DroskSmartPtr<ImaTransformAggregate> aggregate(
      new OrvImaDyefadeAggregate(DroskSmartPtr<OrvOperand>(new OrvDyefadeOperand())));
  const builder_test_images::Buffer bytes(
      new ImaRectBuffer(4, 4, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  // No render is requested: once the 8-bit source is connected, the member, not the aggregate
  // around it, is expected to hold status 600.
  aggregate->connect(0, DroskSmartPtr<ImaTransform>(new ImaBufferSource(bytes, 4, 4)), 0);
  ImaTransform &member = memberOf(aggregate, "dyefade");
  EXPECT_FALSE(member.isStatusGood());
  EXPECT_EQ(builder_test_images::statusOf(member).first, 600u);
}

TEST(OrvImaDyefadeAggregate, TheBuilderMakesItForADyefadeOperand) {
  const OrvDyefadeRecord record = recordOf(activeResults());
  DroskSmartPtr<OrvParameterPack> pack(new OrvParameterPack());
  // The operand is wrapped twice, in a capability pack and then in the parameter pack that the
  // builder takes.
  OrvCapabilityParameterPackPtr capability(new OrvCapabilityParameterPack("dyefade"));
  ASSERT_TRUE(capability->addOperand(DroskSmartPtr<OrvOperand>(new OrvDyefadeOperand(&record))) == orvNoError);
  ASSERT_TRUE(pack->addCapParamPack(capability) == orvNoError);
  DroskSmartPtr<ImaTransformGroup> group;
  ASSERT_TRUE(OrvImaBuilder().getImaTransformGroup(pack, group) == orvNoError);
  ASSERT_FALSE(group.isNull());
  const ImaDyefadeParams params = OrvImaDyefadeAggregate::operationParams(activeResults());
  const DroskSmartPtr<ImaTransform> direct(new ImaDyefadeOperationT<short>(DroskSmartPtr<ImaTransform>(), &params));
  const builder_test_images::Buffer image = noisyImage(10, 7);
  // The group is rendered through its aliases and the direct operation through its output named
  // out, so only the pixels are compared.
  EXPECT_EQ(builder_test_images::pixelsOf(builder_test_images::renderedThroughAliases(
                DroskSmartPtr<ImaTransform>(group.get()), image)),
            builder_test_images::pixelsOf(builder_test_images::renderedThrough(direct, "out", image)));
}

}  // namespace orv_ima_dyefade_aggregate_test
