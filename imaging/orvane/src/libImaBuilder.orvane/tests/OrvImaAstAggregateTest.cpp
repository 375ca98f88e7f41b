// The Ast aggregate and its operation: built from an operand, refusing
// other operands, rendering through its aliases as the kernel computes,
// copies that find their member and convert their tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Ima2DImage.h"
#include "ImaAstOpT.h"
#include "ImaAstOperationT.h"
#include "OrvAstOperand.h"
#include "OrvCitrasOperand.h"
#include "OrvImaAstAggregate.h"
#include "Tsc1DLutT.h"
#include "builderTestImages.h"
#include "convertTsc1DLut.h"
#include "getAttributeValue.h"

namespace orv_ima_ast_aggregate_test {

using builder_test_images::Buffer;
using builder_test_images::noisyImage;
using builder_test_images::pixelsOf;
using builder_test_images::renderedThroughAliases;
using builder_test_images::statusOf;
using Table = ConstDroskSmartPtr<Tsc1DLut>;

// An operand whose tone table halves and lifts, with gains falling from 2
// to 0 across the neutral range.
DroskSmartPtr<OrvOperand> astOperand() {
  // Tone entry i is i / 2 + 1000, running from 1000 to 3047; gain entry i is 2 - i / 2048, which
  // is 2 at 0, 1 at 2048 and just above 0 at 4095. Both vectors end with this function, so the
  // operand it returns has to hold entries of its own.
  std::vector<std::int16_t> tone(4096);
  std::vector<float> gain(4096);
  for (std::int32_t i = 0; i < 4096; ++i) {
    tone[i] = static_cast<std::int16_t>(i / 2 + 1000);
    gain[i] = 2.0f - static_cast<float>(i) / 2048.0f;
  }
  return DroskSmartPtr<OrvOperand>(new OrvAstOperand(4096, tone.data(), gain.data(), 0, 0, 4095));
}

// Compares two routes to one picture: the aggregate rendered through "input" and "output", and the
// kernel run directly on the operand's tables without aggregate or operation in between.
TEST(OrvImaAstAggregate, RendersTheOperandsTablesThroughItsAliases) {
  const DroskSmartPtr<OrvOperand> operand = astOperand();
  const DroskSmartPtr<OrvImaAstAggregate> aggregate(new OrvImaAstAggregate(operand));
  ASSERT_EQ(aggregate->memberCount(), 1u);
  const DroskSmartPtr<ImaTransform> member = aggregate->getTransform("ast");
  EXPECT_STREQ(member->className(), "ImaAstOperationT<short>");
  EXPECT_EQ(aggregate->findInputIndex("input"), 0);
  EXPECT_EQ(aggregate->findOutputIndex("output"), 0);

  // The kernel straight over the operand's tables gives the same picture.
  std::int32_t size = 0;
  const std::int16_t *tone = nullptr;
  const std::int32_t *gains = nullptr;
  // The gains went in as floats and come out as 32-bit integers. Reading them back gives the
  // reference the operand's own conversion, so the test does not repeat that arithmetic.
  ASSERT_TRUE(static_cast<OrvAstOperand &>(*operand).getLuts(size, tone, gains) == orvNoError);
  // Channel count 1 comes before the entry count in this form of the constructor; swapping them
  // would describe `size` channels of one entry each.
  const Table toneTable(new Tsc1DLutT<short>(const_cast<std::int16_t *>(tone), 1, size, Tsc1DLutT<short>::copy));
  const Table gainTable(
      new Tsc1DLutT<std::int32_t>(const_cast<std::int32_t *>(gains), 1, size, Tsc1DLutT<std::int32_t>::copy));
  const Buffer image = noisyImage(11, 7);
  // The kernel writes into a buffer the caller provides, so size, band count and sample type have
  // to match the image here.
  const Buffer expected(new ImaRectBuffer(11, 7, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  ImaAstOpT<short>(DroskSmartPtr<Ima2DImage>(new Ima2DImage(image)), toneTable, gainTable).genRect(*expected, 0);
  // Rules out a match by accident: had the kernel left the image as it was, an aggregate that only
  // passed pixels on would satisfy the comparison below.
  EXPECT_NE(pixelsOf(expected), pixelsOf(image));

  const Buffer result = renderedThroughAliases(DroskSmartPtr<ImaTransform>(aggregate.get()), image);
  // Must be an ASSERT, because the next line reads the pixels of `result` and cannot go on with a
  // null buffer.
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(pixelsOf(result), pixelsOf(expected));
}

TEST(OrvImaAstAggregate, OtherOperandsAndEmptyTables) {
  const DroskSmartPtr<OrvImaAstAggregate> wrong(
      new OrvImaAstAggregate(DroskSmartPtr<OrvOperand>(new OrvCitrasOperand())));
  // A wrong operand does not make the constructor throw. The reason is kept as the status, with
  // the constructor's name in the message.
  const auto [code, message] = statusOf(*wrong);
  EXPECT_EQ(code, 105u);
  EXPECT_NE(message.find("OrvOperandPtr is wrong type."), std::string::npos) << message;
  EXPECT_NE(message.find("OrvImaAstAggregate::OrvImaAstAggregate"), std::string::npos) << message;
  // No member was added, so there is nothing for an alias to point to; asking for input 0 then
  // throws instead of returning a point.
  EXPECT_EQ(wrong->memberCount(), 0u);
  // No alias point: the builder's request for input 0 fails.
  EXPECT_ANY_THROW(wrong->getInputCP(0));

  // An operand without tables builds; its kernel refuses at render time.
  const DroskSmartPtr<OrvImaAstAggregate> empty(new OrvImaAstAggregate(DroskSmartPtr<OrvOperand>(new OrvAstOperand())));
  // Missing tables are not a construction error: the member is there, and the failure comes from
  // the kernel when a picture is requested. Code that builds this aggregate cannot take a
  // successful build as proof that it has tables.
  ASSERT_EQ(empty->memberCount(), 1u);
  try {
    renderedThroughAliases(DroskSmartPtr<ImaTransform>(empty.get()), noisyImage(3, 2));
    FAIL() << "rendered without tables";
  } catch (const DroskError &error) {
    EXPECT_NE(std::string(error.getMessage()).find("toneLutPtr holds no signed 16-bit entries."), std::string::npos)
        << error.getMessage();
  }
}

TEST(OrvImaAstAggregate, CopiesFindTheirMemberAndRenderAlike) {
  const DroskSmartPtr<OrvImaAstAggregate> aggregate(new OrvImaAstAggregate(astOperand()));
  const DroskSmartPtr<ImaTransform> copy = aggregate->clone();
  // The cast yields null if clone() gave back a plain base aggregate, so this checks that the copy
  // keeps its derived class.
  auto *typed = dynamic_cast<OrvImaAstAggregate *>(copy.get());
  ASSERT_NE(typed, nullptr);
  // Looking up "ast" in the copy must find the copy's own member. If it led back to the
  // original's, feeding one aggregate would also change the other.
  EXPECT_NE(typed->getTransform("ast").get(), aggregate->getTransform("ast").get());
  const Buffer image = noisyImage(9, 5);
  EXPECT_EQ(pixelsOf(renderedThroughAliases(copy, image)), pixelsOf(renderedThroughAliases(DroskSmartPtr<ImaTransform>(aggregate.get()), image)));
}

TEST(ImaAstOperationT, CopiesConvertTheirTables) {
  // Chosen for the three effects of turning floats into shorts: 1.9 and -2.7 lose their fraction
  // towards zero and give 1 and -2, and 40000 is above the range and stops at 32767.
  const std::vector<float> tones = {1.9f, -2.7f, 40000.0f};
  // Widening to 32 bits must keep value and sign, so -1 stays -1 and does not become 65535.
  const std::vector<short> gains = {-1, 16384, 300};
  const Table floatTone(new Tsc1DLutT<float>(const_cast<float *>(tones.data()), 1, 3, Tsc1DLutT<float>::copy));
  const Table shortGain(new Tsc1DLutT<short>(const_cast<short *>(gains.data()), 1, 3, Tsc1DLutT<short>::copy));
  const DroskSmartPtr<ImaAstOperationT<short>> node(
      new ImaAstOperationT<short>(DroskSmartPtr<ImaTransform>(), floatTone, shortGain));
  // The conversion happens in the clone: the source node still holds the float table it was given,
  // as the last check shows by comparing pointers.
  const DroskSmartPtr<ImaTransform> copy = node->clone();
  const Table tone = getAttributeValue<Table>(copy.get(), "toneLutPtr");
  const Table gain = getAttributeValue<Table>(copy.get(), "colorLutPtr");
  // The cast also tests the element type: a table left as float gives null here, and the ASSERT
  // stops before its entries are read.
  const auto *shorts = dynamic_cast<const Tsc1DLutT<short> *>(tone.get());
  const auto *longs = dynamic_cast<const Tsc1DLutT<std::int32_t> *>(gain.get());
  ASSERT_NE(shorts, nullptr);
  ASSERT_NE(longs, nullptr);
  EXPECT_EQ(std::vector<short>(shorts->channel(0), shorts->channel(0) + 3), (std::vector<short>{1, -2, 32767}));
  EXPECT_EQ(std::vector<std::int32_t>(longs->channel(0), longs->channel(0) + 3),
            (std::vector<std::int32_t>{-1, 16384, 300}));
  // The source keeps its own tables.
  EXPECT_EQ(getAttributeValue<Table>(node.get(), "toneLutPtr").get(), floatTone.get());
}

TEST(ImaAstOperationT, TableConversionKeepsCountsAndFirstIndex) {
  // Two channels of two entries, one channel after the other: channel 0 holds 70000 and -70000,
  // channel 1 holds 5 and 6.
  std::vector<std::int32_t> wide = {70000, -70000, 5, 6};
  auto *source = new Tsc1DLutT<std::int32_t>(wide.data(), 2, 2, Tsc1DLutT<std::int32_t>::copy);
  // Set to a value other than zero so that a conversion that forgot to carry it over would be
  // noticed.
  source->firstIndex = 3;
  const Table converted = convertTsc1DLut<short>(Table(source));
  const auto *shorts = dynamic_cast<const Tsc1DLutT<short> *>(converted.get());
  ASSERT_NE(shorts, nullptr);
  EXPECT_EQ(shorts->numChannels, 2);
  EXPECT_EQ(shorts->numEntries, 2);
  EXPECT_EQ(shorts->firstIndex, 3);
  // Wider integers keep their low 16 bits.
  EXPECT_EQ(shorts->channel(0)[0], static_cast<short>(70000 & 0xffff));
  EXPECT_EQ(shorts->channel(0)[1], static_cast<short>(-70000));
  EXPECT_EQ(shorts->channel(1)[1], 6);
  // A null table converts to a null table, so a node without tables can be copied without a check
  // beforehand.
  EXPECT_TRUE(convertTsc1DLut<std::int32_t>(Table()).isNull());
}

}  // namespace orv_ima_ast_aggregate_test
