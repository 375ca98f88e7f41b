// The Shasta, pedestal-filter and Citras aggregates: the factories, the
// operations they hold and the settings those take from the operands, and
// renders through their aliases that match the kernels.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Ima2DImage.h"
#include "ImaCitrasOperationT.h"
#include "ImaCitrasParams.h"
#include "ImaPfdOp.h"
#include "ImaPfdOperationBase.h"
#include "OrvAstOperand.h"
#include "OrvCitrasOperand.h"
#include "OrvImaCitrasAggregate.h"
#include "OrvImaPfdAggregate.h"
#include "OrvImaShastaAggregate.h"
#include "OrvPfdOperand.h"
#include "OrvShastaOperand.h"
#include "Tsc1DLutT.h"
#include "builderTestImages.h"
#include "getAttributeValue.h"

namespace orv_ima_tone_aggregates_test {

using builder_test_images::Buffer;
using builder_test_images::noisyImage;
using builder_test_images::pixelsOf;
using builder_test_images::renderedThroughAliases;
using builder_test_images::statusOf;
using Table = ConstDroskSmartPtr<Tsc1DLut>;

// Integer division makes neighbours share a value: 0 and 1 give 1000, 10 gives 1005 and 4095 gives
// 3047. The top entries thus lie above the limit of 3000 that the clipping test sets.
std::vector<std::int16_t> halfTone() {
  std::vector<std::int16_t> tone(4096);
  for (std::int32_t i = 0; i < 4096; ++i) tone[i] = static_cast<std::int16_t>(i / 2 + 1000);
  return tone;
}

TEST(OrvImaToneAggregates, FactoriesRefuseOtherOperands) {
  // An operand of a type that none of the aggregates here accepts, so the same one serves for each
  // refusal.
  const DroskSmartPtr<OrvOperand> ast(new OrvAstOperand());
  DroskSmartPtr<ImaTransform> aggregate;
  // One row per factory. The factories share a signature and are called without an object, so
  // plain function pointers can hold them; the texts are what each error must contain.
  struct Case {
    OrvErrorPtr (*factory)(const DroskSmartPtr<OrvOperand> &, DroskSmartPtr<ImaTransform> &);
    const char *function, *text;
  };
  for (const Case &c :
       {Case{&OrvShastaOperand::createAggregate, "OrvShastaOperand::createAggregate", "Operand is not Shasta type."},
        Case{&OrvPfdOperand::createAggregate, "OrvPfdOperand::createAggregate", "Operand is not Pfd type."}}) {
    const OrvErrorPtr error = c.factory(ast, aggregate);
    ASSERT_FALSE(error.isNull());
    EXPECT_EQ(error->getCode(), 102u);
    EXPECT_NE(std::string(error->getMessage()).find(c.text), std::string::npos) << error->getMessage();
    EXPECT_NE(std::string(error->getMessage()).find(c.function), std::string::npos) << error->getMessage();
    // The pointer is shared by both rows, so it has to be null after each refusal for the next
    // check to mean anything.
    EXPECT_TRUE(aggregate.isNull());
  }
  // Built straight from such an operand, each aggregate carries 105 and no member.
  const DroskSmartPtr<ImaTransformAggregate> wrong[] = {
      DroskSmartPtr<ImaTransformAggregate>(new OrvImaShastaAggregate(ast)),
      DroskSmartPtr<ImaTransformAggregate>(new OrvImaPfdAggregate(ast)),
      DroskSmartPtr<ImaTransformAggregate>(new OrvImaCitrasAggregate(ast))};
  // The refusals are compared through the base class, since status and member count need nothing
  // of the concrete type.
  for (const auto &w : wrong) {
    const auto [code, message] = statusOf(*w);
    EXPECT_EQ(code, 105u);
    EXPECT_NE(message.find("OrvOperandPtr is wrong type."), std::string::npos) << message;
    EXPECT_EQ(w->memberCount(), 0u);
  }
}

TEST(OrvImaToneAggregates, ShastaCarriesTheOperandsRecords) {
  OrvShastaResults results;
  results.bFilterOn = false;
  // The table gets its full length first, because the loop below writes by index and does not grow
  // it.
  results.toneLut.assign(4096, 0);
  // A falling table: 0 becomes 4095, 100 becomes 3995 and 4095 becomes 0. It alters each 12-bit
  // value, as no whole number equals 4095 minus itself.
  for (std::int32_t i = 0; i < 4096; ++i) results.toneLut[i] = 4095 - i;
  const DroskSmartPtr<OrvOperand> operand(new OrvShastaOperand(nullptr, &results, "sub", "scene", 0));
  DroskSmartPtr<ImaTransform> aggregate;
  ASSERT_TRUE(OrvShastaOperand::createAggregate(operand, aggregate) == orvNoError);
  auto &typed = dynamic_cast<OrvImaShastaAggregate &>(*aggregate);
  const DroskSmartPtr<ImaTransform> member = typed.getTransform("shasta");
  EXPECT_STREQ(member->className(), "ImaShastaOperationT<short>");
  // The two strings given to the operand's constructor must arrive in this order, the first as the
  // directory and the second as the name.
  EXPECT_EQ(getAttributeValue<std::string>(member.get(), "debugDir"), "sub");
  EXPECT_EQ(getAttributeValue<std::string>(member.get(), "debugName"), "scene");

  // Every grey inverted by the tone table, through the aggregate and a copy.
  const Buffer image = noisyImage(9, 7);
  const auto once = pixelsOf(renderedThroughAliases(aggregate, image));
  const auto before = pixelsOf(image);
  ASSERT_EQ(once.size(), before.size());
  EXPECT_NE(once, before);
  // The copy is made after the original has been rendered and is fed its own source, so an earlier
  // render must not spoil a later copy.
  EXPECT_EQ(pixelsOf(renderedThroughAliases(aggregate->clone(), image)), once);
}

TEST(OrvImaToneAggregates, PfdForcesTheDefaultPedestalSigma) {
  PfdParams record;
  // Deliberately different from the 0.9 expected below, so a sigma taken from the record would be
  // caught. The other two settings are expected to come through unchanged.
  record.pedestalSigma = 0.5;
  record.nLevels = 3;
  record.residualThresholdFactor = 0.6;
  const std::vector<std::int16_t> tone = halfTone();
  const DroskSmartPtr<OrvOperand> operand(new OrvPfdOperand(4096, tone.data(), &record));
  DroskSmartPtr<ImaTransform> aggregate;
  ASSERT_TRUE(OrvPfdOperand::createAggregate(operand, aggregate) == orvNoError);
  auto &typed = dynamic_cast<OrvImaPfdAggregate &>(*aggregate);
  // Reading through the base class is enough for the settings; the class name checked below pins
  // the concrete type.
  auto *operation = dynamic_cast<ImaPfdOperationBase *>(typed.getTransform("pfd").get());
  ASSERT_NE(operation, nullptr);
  EXPECT_STREQ(operation->className(), "ImaPfdOperationT<short>");
  PfdParams taken;
  operation->readParams(taken);
  EXPECT_EQ(taken.pedestalSigma, 0.9);
  EXPECT_EQ(taken.nLevels, 3);
  EXPECT_EQ(taken.residualThresholdFactor, 0.6);
  // At most nLevels thresholds of the operand's list.
  EXPECT_EQ(taken.gradientThresholdVec, (std::vector<std::int32_t>{82, 82, 74}));

  const Buffer image = noisyImage(20, 14);
  const Buffer expected(new ImaRectBuffer(20, 14, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  // The kernel is given the settings read back from the operation and not the record, as the
  // record's sigma of 0.5 would make it compute another picture.
  ImaPfdOp<short>(DroskSmartPtr<Ima2DImage>(new Ima2DImage(image)), getAttributeValue<Table>(operation, "toneLutPtr"),
                  &taken)
      .genRect(*expected, 0);
  EXPECT_EQ(pixelsOf(renderedThroughAliases(aggregate, image)), pixelsOf(expected));
}

TEST(OrvImaToneAggregates, CitrasAlwaysClips) {
  const std::vector<std::int16_t> tone = halfTone();
  // Just the two limits are set here. The other values expected below are therefore the ones that
  // apply when the caller chooses none, and clipping must be on without being asked for.
  OrvCitrasParams record;
  record.minValue = 100;
  record.maxValue = 3000;
  const DroskSmartPtr<OrvImaCitrasAggregate> aggregate(
      new OrvImaCitrasAggregate(DroskSmartPtr<OrvOperand>(new OrvCitrasOperand(4096, tone.data(), &record))));
  const DroskSmartPtr<ImaTransform> member = aggregate->getTransform("citras");
  const ImaCitrasParams taken = ImaCitrasParams::fromAttributes(member.get());
  EXPECT_TRUE(taken.bDoClipping);
  EXPECT_EQ(taken.sigma, 8.25);
  EXPECT_EQ(taken.blockSize, 8);
  EXPECT_EQ(taken.minAvoidance, 70);
  EXPECT_EQ(taken.maxGradient, 4095);
  EXPECT_EQ(taken.lowGradientThreshold, -1);
  EXPECT_EQ(taken.highGradientThreshold, -1);
  EXPECT_EQ(taken.minValue, 100);
  EXPECT_EQ(taken.maxValue, 3000);
  // The handle returned here is dropped at the end of the statement, so the table has to stay
  // alive through the member held above.
  const auto *table =
      dynamic_cast<const Tsc1DLutT<short> *>(getAttributeValue<Table>(member.get(), "toneLutPtr").get());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->numEntries, 4096);
  EXPECT_EQ(table->channel(0)[10], 1005);

  // The picture's samples run from 0 to 4095, so values on both sides of the limits can go in. All
  // three bands of the 384 pixels must come out within 100 to 3000, both ends included.
  for (const auto &pixel : pixelsOf(renderedThroughAliases(DroskSmartPtr<ImaTransform>(aggregate.get()), noisyImage(24, 16))))
    for (const std::int32_t v : pixel) {
      EXPECT_GE(v, 100);
      EXPECT_LE(v, 3000);
    }
}

TEST(OrvImaToneAggregates, CitrasCopiesHoldTablesOfTheirOwn) {
  // The entries show how floats become shorts: 10.7 gives 10 and not 11, and -3.2 gives -3. The
  // 5000 stays as it is although the node's upper limit is 4095, so that limit does not touch the
  // table.
  const std::vector<float> entries = {10.7f, -3.2f, 5000.0f};
  const Table floats(new Tsc1DLutT<float>(const_cast<float *>(entries.data()), 1, 3, Tsc1DLutT<float>::copy));
  const DroskSmartPtr<ImaCitrasOperationT<short>> node(
      new ImaCitrasOperationT<short>(DroskSmartPtr<ImaTransform>(), floats, 8.25, 8, 70, 4095, -1, -1, true, 0, 4095));
  const DroskSmartPtr<ImaTransform> copy = node->clone();
  // Holding the handle keeps the copy's table alive for the cast pointer that reads it below.
  const Table table = getAttributeValue<Table>(copy.get(), "toneLutPtr");
  const auto *shorts = dynamic_cast<const Tsc1DLutT<short> *>(table.get());
  ASSERT_NE(shorts, nullptr);
  EXPECT_EQ(std::vector<short>(shorts->channel(0), shorts->channel(0) + 3), (std::vector<short>{10, -3, 5000}));
  EXPECT_EQ(getAttributeValue<double>(copy.get(), "sigma"), 8.25);
}

}  // namespace orv_ima_tone_aggregates_test
