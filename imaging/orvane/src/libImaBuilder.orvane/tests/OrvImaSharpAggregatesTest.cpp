// The adaptive sharpening and Arf aggregates: the operations they hold and
// the settings and tables those take from the operands, renders through
// their aliases that match the kernels, copies that outlive the original
// and its operand, and the refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Ima2DImage.h"
#include "ImaAdaptSharpOpT.h"
#include "ImaAdaptSharpOperationT.h"
#include "ImaArfOperationT.h"
#include "ImaI16ArfOp.h"
#include "OrvAdaptSharpOperand.h"
#include "OrvArfOperand.h"
#include "OrvImaAdaptSharpAggregate.h"
#include "OrvImaArfAggregate.h"
#include "OrvPfdOperand.h"
#include "Tsc1DLutT.h"
#include "builderTestImages.h"
#include "getAttributeValue.h"

namespace orv_ima_sharp_aggregates_test {

using builder_test_images::Buffer;
using builder_test_images::noisyImage;
using builder_test_images::pixelsOf;
using builder_test_images::renderedThroughAliases;
using builder_test_images::statusOf;
using Table = ConstDroskSmartPtr<Tsc1DLut>;

// Rises from 3 at index 0 through 4 at index 300 to 16.65 at index 4095, one entry per 12-bit code
// value. No two neighbours are equal, so a shifted, shortened or constant table cannot pass for
// this one.
std::vector<double> noiseLevels() {
  std::vector<double> levels(4096);
  for (std::int32_t i = 0; i < 4096; ++i) levels[i] = 3 + i / 300.0;
  return levels;
}

// The settings are mostly different from one another, so a value landing in the wrong field shows
// up in the comparisons. An empty levels vector is allowed and gives an operand without noise
// levels.
DroskSmartPtr<OrvOperand> adaptSharpOperand(const std::vector<double> &levels) {
  OrvAdaptSharpParams p;
  p.lowGradientThreshold = -1;
  p.highGradientThreshold = 1800;
  p.maxGradient = 22501;
  p.sigma = 1.1;
  p.minSharpeningFactor = 1.5;
  p.maxSharpeningFactor = 3.0;
  p.minSnr = 0.5;
  p.maxSnr = 2.5;
  p.morphWindowSize = 3;
  p.morphSlope = 2.5;
  p.highPassGain = 0.25;
  p.noiseBlockSize = 5;
  p.minValue = 0;
  p.maxValue = 4095;
  p.toneDiffDelta = 99;
  // Two grid values per level, all 1.0. The levels start at 3, so an aggregate that took its table
  // from the grid instead would fail the comparison of entries.
  const std::vector<double> grid(static_cast<std::size_t>(levels.size()) * 2, 1.0);
  // An empty vector's data() need not be null, so null is passed explicitly to say that there are
  // no levels.
  const OrvNoiseTableView noise{static_cast<std::int32_t>(levels.size()), 2, grid.data(),
                                levels.empty() ? nullptr : levels.data(), "key"};
  // The record, the view and the grid are locals that end with this call, so the operand returned
  // must not depend on their addresses afterwards.
  return DroskSmartPtr<OrvOperand>(new OrvAdaptSharpOperand(&p, &noise));
}

TEST(OrvImaAdaptSharpAggregate, CarriesTheOperandsSettingsAndNoiseLevels) {
  const std::vector<double> levels = noiseLevels();
  const DroskSmartPtr<OrvImaAdaptSharpAggregate> aggregate(new OrvImaAdaptSharpAggregate(adaptSharpOperand(levels)));
  ASSERT_EQ(aggregate->memberCount(), 1u);
  // The handle from getTransform is dropped at the end of this statement. The raw pointer stays
  // usable because the aggregate still holds its member, so the aggregate has to outlive it.
  const auto *operation = dynamic_cast<ImaAdaptSharpOperationT<short> *>(aggregate->getTransform("adaptSharp").get());
  ASSERT_NE(operation, nullptr);
  const ImaAdaptSharpParams p = operation->getParams();
  EXPECT_EQ(p.lowGradientThreshold, -1);
  EXPECT_EQ(p.highGradientThreshold, 1800);
  EXPECT_EQ(p.maxGradient, 22501);
  // Exact comparison of doubles is right here, since the settings are expected to be handed on
  // unchanged and not recomputed.
  EXPECT_EQ(p.sigma, 1.1);
  EXPECT_EQ(p.minSharpeningFactor, 1.5);
  EXPECT_EQ(p.maxSharpeningFactor, 3.0);
  EXPECT_EQ(p.minSnr, 0.5);
  EXPECT_EQ(p.maxSnr, 2.5);
  EXPECT_EQ(p.morphWindowSize, 3);
  EXPECT_EQ(p.morphSlope, 2.5);
  EXPECT_EQ(p.highPassGain, 0.25);
  EXPECT_EQ(p.noiseBlockSize, 5);
  // The helper sets no variance function in the operand's record, so this one is supplied on the
  // way to the operation.
  EXPECT_EQ(p.signalVariance, ImaAdaptSharpParams::calculateVariance);
  EXPECT_EQ(p.minValue, 0.0);
  EXPECT_EQ(p.maxValue, 4095.0);
  const auto *noise = dynamic_cast<const Tsc1DLutT<double> *>(p.noiseTable.get());
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(noise->numChannels, 1);
  EXPECT_EQ(noise->firstIndex, 0);
  // Compares all the entries at once. The length comes from the table itself, so a table shorter
  // or longer than 4096 fails as well as one with a wrong value.
  EXPECT_EQ(std::vector<double>(noise->channel(0), noise->channel(0) + noise->numEntries), levels);
}

TEST(OrvImaAdaptSharpAggregate, RendersAsItsKernelAndItsCopiesOutliveIt) {
  // The seed is fixed, so the picture is the same on each run. Its size is no multiple of the 4 x
  // 3 source tiles: the last column of tiles is 2 wide and the last row 1 high, which brings
  // partial tiles into the render.
  const Buffer image = noisyImage(10, 7);
  DroskSmartPtr<OrvImaAdaptSharpAggregate> aggregate(new OrvImaAdaptSharpAggregate(adaptSharpOperand(noiseLevels())));
  // The settings are read back from the operation, so the kernel below runs with just what the
  // aggregate uses. A cast to a reference throws on a wrong type, which fails the test without a
  // null check.
  const ImaAdaptSharpParams p =
      dynamic_cast<ImaAdaptSharpOperationT<short> &>(*aggregate->getTransform("adaptSharp")).getParams();
  const Buffer expected(new ImaRectBuffer(10, 7, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  // The kernel gets the whole picture as one image, while the aggregate is fed in tiles. Equal
  // pixels therefore also show that tile borders leave no trace in the result.
  ImaAdaptSharpOpT<short>(DroskSmartPtr<Ima2DImage>(new Ima2DImage(image)), p).genRect(*expected, 0);
  // Guards the comparisons below: if sharpening left this picture as it was, a render that merely
  // passed its input through would match too.
  EXPECT_NE(pixelsOf(expected), pixelsOf(image));

  // The copy is made before the original is connected to a source, so it cannot owe its later
  // render to that connection. The pointers compared next show that it has an operation of its
  // own.
  const DroskSmartPtr<ImaTransform> copy = aggregate->clone();
  EXPECT_NE(dynamic_cast<ImaTransformAggregate &>(*copy).getTransform("adaptSharp").get(),
            aggregate->getTransform("adaptSharp").get());
  // The raw pointer is wrapped in a second handle to get the base type. That works only as long as
  // handles made separately for one object share one reference count.
  EXPECT_EQ(pixelsOf(renderedThroughAliases(DroskSmartPtr<ImaTransform>(aggregate.get()), image)), pixelsOf(expected));
  // The original (the only other holder of the operand) gone.
  aggregate.release();
  EXPECT_EQ(pixelsOf(renderedThroughAliases(copy, image)), pixelsOf(expected));
}

TEST(OrvImaAdaptSharpAggregate, WithoutNoiseLevelsOrOfAnotherOperand) {
  // No levels: no table; the adaptive factor is refused when rendering.
  const DroskSmartPtr<OrvImaAdaptSharpAggregate> bare(
      new OrvImaAdaptSharpAggregate(adaptSharpOperand(std::vector<double>())));
  // Missing levels are no error at construction: the operation is still made and the refusal comes
  // with the first render.
  ASSERT_EQ(bare->memberCount(), 1u);
  EXPECT_TRUE(dynamic_cast<ImaAdaptSharpOperationT<short> &>(*bare->getTransform("adaptSharp"))
                  .getParams()
                  .noiseTable.isNull());
  try {
    renderedThroughAliases(DroskSmartPtr<ImaTransform>(bare.get()), noisyImage(6, 5));
    // FAIL returns from the test and throws nothing, so the handler below does not see it. It sees
    // the error of the render, whose text must name the missing table.
    FAIL() << "rendered without noise levels";
  } catch (const DroskError &error) {
    EXPECT_NE(std::string(error.getMessage()).find("noiseTablePtr is NULL."), std::string::npos) << error.getMessage();
  }

  const DroskSmartPtr<OrvImaAdaptSharpAggregate> wrong(
      new OrvImaAdaptSharpAggregate(DroskSmartPtr<OrvOperand>(new OrvArfOperand())));
  // The constructor does not throw on a wrong operand. It leaves the error in the aggregate's
  // status, which a caller has to ask for; statusOf would give 1 and an empty text had it
  // succeeded.
  const auto [code, message] = statusOf(*wrong);
  EXPECT_EQ(code, 105u);
  EXPECT_NE(message.find("OrvOperandPtr is wrong type."), std::string::npos) << message;
  EXPECT_NE(message.find("OrvImaAdaptSharpAggregate::OrvImaAdaptSharpAggregate"), std::string::npos) << message;
  EXPECT_EQ(wrong->memberCount(), 0u);
  // A copy finds no member "adaptSharp".
  try {
    wrong->clone();
    FAIL() << "copied a failed aggregate";
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 605u);
  }
}

TEST(ImaAdaptSharpOperationT, CopiesConvertTheNoiseTableToDoubles) {
  // All three values are exact in binary, so widening them from float to double changes nothing
  // and the copy can be compared for equality.
  const std::vector<float> levels = {1.5f, -2.25f, 7.0f};
  const Table floats(new Tsc1DLutT<float>(const_cast<float *>(levels.data()), 1, 3, Tsc1DLutT<float>::copy));
  // The default settings just fill the constructor's arguments; this test looks at the table
  // alone.
  const ImaAdaptSharpParams d;
  const DroskSmartPtr<ImaAdaptSharpOperationT<short>> node(new ImaAdaptSharpOperationT<short>(
      DroskSmartPtr<ImaTransform>(), floats, d.lowGradientThreshold, d.highGradientThreshold, d.maxGradient, d.sigma,
      d.minSharpeningFactor, d.maxSharpeningFactor, d.minSnr, d.maxSnr, d.morphWindowSize, d.morphSlope, d.highPassGain,
      d.noiseBlockSize, d.signalVariance, d.minValue, d.maxValue));
  const DroskSmartPtr<ImaTransform> copy = node->clone();
  // The handle is kept in a variable so that the table stays alive while the cast pointer below is
  // in use.
  const Table table = getAttributeValue<Table>(copy.get(), "noiseTablePtr");
  const auto *copied = dynamic_cast<const Tsc1DLutT<double> *>(table.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(std::vector<double>(copied->channel(0), copied->channel(0) + 3), (std::vector<double>{1.5, -2.25, 7.0}));
  // The original still holds the very table it was given, so the conversion belongs to copying and
  // construction leaves the floats alone.
  EXPECT_EQ(getAttributeValue<Table>(node.get(), "noiseTablePtr").get(), floats.get());
}

// The seed shifts all the thresholds and factors but the low one, so passes with different seeds
// can be told apart. Seed 3 gives a maximum gradient of 4003, a stop value of 153, a high
// threshold of 13, 4.3 stops and blurring from 0.03 to 0.87.
OrvArfPass passOf(std::int32_t direction, std::int16_t seed) {
  OrvArfPass pass;
  pass.dir = direction;
  pass.maxGradient = static_cast<std::int16_t>(4000 + seed);
  pass.stopValue = static_cast<std::int16_t>(150 + seed);
  pass.lowGradientThreshold = static_cast<std::int16_t>(-1);
  pass.highGradientThreshold = static_cast<std::int16_t>(10 + seed);
  pass.nGradientStops = 4.0 + seed / 10.0;
  pass.maxBlurring = 0.9 - seed / 100.0;
  pass.minBlurring = seed / 100.0;
  return pass;
}

// Adds 300 up to index 3499, which gives 3799, and jumps to 4095 from index 3500 on. The entries
// thus stay within 12 bits, where plain addition would reach 4395.
std::vector<std::int16_t> brightening() {
  std::vector<std::int16_t> tone(4096);
  for (std::int32_t i = 0; i < 4096; ++i) tone[i] = static_cast<std::int16_t>(i < 3500 ? i + 300 : 4095);
  return tone;
}

// The filter and the tone table are locals, so the operand must not rely on their addresses once
// this returns. The 4096 passed with the table has to match the length that brightening gives it.
DroskSmartPtr<OrvOperand> arfOperand(const std::vector<OrvArfPass> &passes) {
  OrvArfFilter filter;
  filter.lpfSigma = 2.5;
  filter.lpfSize = 7;
  filter.blockSize = 2;
  filter.minValue = 10;
  filter.maxValue = 4000;
  filter.passes = passes;
  const std::vector<std::int16_t> tone = brightening();
  return DroskSmartPtr<OrvOperand>(new OrvArfOperand(4096, tone.data(), &filter));
}

// Returns the settings by value, so they remain valid after the aggregate is gone. Either cast
// throws if the transform is no aggregate or its member "arf" is of another type.
ImaArfParams paramsOf(ImaTransform &aggregate) {
  return dynamic_cast<ImaArfOperationT<short> &>(*dynamic_cast<ImaTransformAggregate &>(aggregate).getTransform("arf"))
      .getParams();
}

TEST(OrvImaArfAggregate, PassesAreExactlyTheOperands) {
  // Eight passes are more than the six defaults, so a list cut to the default length or merged
  // with it would be noticed, and the differing seeds reveal a changed order.
  std::vector<OrvArfPass> eight;
  const std::int32_t directions[] = {1, 3, 4, 2, 3, 4, 1, 2};
  for (std::int16_t i = 0; i < 8; ++i) eight.push_back(passOf(directions[i], i));
  DroskSmartPtr<ImaTransform> aggregate;
  ASSERT_TRUE(OrvArfOperand::createAggregate(arfOperand(eight), aggregate) == orvNoError);
  const ImaArfParams p = paramsOf(*aggregate);
  EXPECT_EQ(p.lpfSigma, 2.5);
  EXPECT_EQ(p.lpfSize, 7);
  EXPECT_EQ(p.blockSize, 2);
  EXPECT_EQ(p.minValue, 10);
  EXPECT_EQ(p.maxValue, 4000);
  // Stops the test on a wrong count, because the loop below indexes both lists up to 7.
  ASSERT_EQ(p.passes.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    const ImaArfPass &pass = p.passes[i];
    const OrvArfPass &from = eight[i];
    EXPECT_EQ(pass.dir, from.dir) << i;
    EXPECT_EQ(pass.maxGradient, from.maxGradient);
    EXPECT_EQ(pass.nGradientStops, from.nGradientStops);
    EXPECT_EQ(pass.stopValue, from.stopValue);
    EXPECT_EQ(pass.lowGradientThreshold, from.lowGradientThreshold);
    EXPECT_EQ(pass.highGradientThreshold, from.highGradientThreshold);
    EXPECT_EQ(pass.maxBlurring, from.maxBlurring);
    EXPECT_EQ(pass.minBlurring, from.minBlurring);
  }
  // No passes stay no passes: the six defaults are not kept.
  ASSERT_TRUE(OrvArfOperand::createAggregate(arfOperand({}), aggregate) == orvNoError);
  // The same pointer was passed to the factory again, so an empty list also shows that the
  // aggregate with eight passes was replaced.
  EXPECT_TRUE(paramsOf(*aggregate).passes.empty());
}

TEST(OrvImaArfAggregate, TheSixDefaultPassesComeBackWhole) {
  const ImaArfParams defaults;
  OrvArfFilter filter;
  filter.lpfSigma = defaults.lpfSigma;
  filter.lpfSize = defaults.lpfSize;
  filter.blockSize = defaults.blockSize;
  filter.minValue = defaults.minValue;
  filter.maxValue = defaults.maxValue;
  // The operand's passes and the operation's are separate types, so each field is carried over by
  // hand. A field added to both has to be added here too, or the comparison of whole settings may
  // fail.
  for (const ImaArfPass &pass : defaults.passes) {
    OrvArfPass carried;
    carried.dir = pass.dir;
    carried.maxGradient = pass.maxGradient;
    carried.nGradientStops = pass.nGradientStops;
    carried.stopValue = pass.stopValue;
    carried.lowGradientThreshold = pass.lowGradientThreshold;
    carried.highGradientThreshold = pass.highGradientThreshold;
    carried.maxBlurring = pass.maxBlurring;
    carried.minBlurring = pass.minBlurring;
    filter.passes.push_back(carried);
  }
  const std::vector<std::int16_t> tone = brightening();
  DroskSmartPtr<ImaTransform> aggregate;
  ASSERT_TRUE(OrvArfOperand::createAggregate(
                  DroskSmartPtr<OrvOperand>(new OrvArfOperand(4096, tone.data(), &filter)), aggregate) == orvNoError);
  EXPECT_EQ(paramsOf(*aggregate), defaults);
  // And they render.
  const Buffer image = noisyImage(12, 8);
  EXPECT_NE(pixelsOf(renderedThroughAliases(aggregate, image)), pixelsOf(image));
}

TEST(ImaArfOperationT, CopiesConvertTheToneTableToShorts) {
  // Each entry tries one rule of the conversion: 2.9 becomes 2 and -7.5 becomes -7, cut toward
  // zero and not rounded, and 50000 is held at 32767, the largest short.
  const std::vector<float> tones = {2.9f, -7.5f, 50000.0f};
  const Table floats(new Tsc1DLutT<float>(const_cast<float *>(tones.data()), 1, 3, Tsc1DLutT<float>::copy));
  const DroskSmartPtr<ImaArfOperationT<short>> node(
      new ImaArfOperationT<short>(DroskSmartPtr<ImaTransform>(), floats, nullptr));
  const DroskSmartPtr<ImaTransform> copy = node->clone();
  const Table table = dynamic_cast<ImaArfOperationT<short> &>(*copy).getToneLut();
  const auto *shorts = dynamic_cast<const Tsc1DLutT<short> *>(table.get());
  ASSERT_NE(shorts, nullptr);
  EXPECT_EQ(std::vector<short>(shorts->channel(0), shorts->channel(0) + 3), (std::vector<short>{2, -7, 32767}));
  // As with the noise table, the original keeps its float table; only the copy has shorts.
  EXPECT_EQ(node->getToneLut().get(), floats.get());
}

TEST(OrvImaArfAggregate, RendersAsItsKernelAndItsCopiesOutliveIt) {
  const std::vector<OrvArfPass> passes = {passOf(1, 0), passOf(3, 1), passOf(2, 2)};
  DroskSmartPtr<ImaTransform> aggregate;
  ASSERT_TRUE(OrvArfOperand::createAggregate(arfOperand(passes), aggregate) == orvNoError);
  // This reference points into the aggregate's member, so it may be used only until the release
  // further down. The kernel reads its table and settings before that.
  const auto &operation =
      dynamic_cast<ImaArfOperationT<short> &>(*dynamic_cast<ImaTransformAggregate &>(*aggregate).getTransform("arf"));
  const Buffer image = noisyImage(9, 6);
  const Buffer expected(new ImaRectBuffer(9, 6, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  ImaI16ArfOp(DroskSmartPtr<Ima2DImage>(new Ima2DImage(image)), operation.getToneLut(), operation.getParams())
      .genRect(*expected, 0);
  EXPECT_NE(pixelsOf(expected), pixelsOf(image));
  const DroskSmartPtr<ImaTransform> copy = aggregate->clone();
  EXPECT_EQ(pixelsOf(renderedThroughAliases(aggregate, image)), pixelsOf(expected));
  aggregate.release();
  // By now the operand's temporary handle and the original aggregate are both gone, so the copy
  // renders from what it holds itself.
  EXPECT_EQ(pixelsOf(renderedThroughAliases(copy, image)), pixelsOf(expected));
}

TEST(OrvImaArfAggregate, OtherOperandsAreRefused) {
  const DroskSmartPtr<OrvOperand> pfd(new OrvPfdOperand());
  DroskSmartPtr<ImaTransform> aggregate;
  // The factory reports a wrong operand through its return value with code 102 and leaves the
  // output pointer null, whereas the constructor used below records 105 in the object.
  const OrvErrorPtr error = OrvArfOperand::createAggregate(pfd, aggregate);
  ASSERT_FALSE(error.isNull());
  EXPECT_EQ(error->getCode(), 102u);
  EXPECT_NE(std::string(error->getMessage()).find("Operand is not Arf type."), std::string::npos);
  EXPECT_NE(std::string(error->getMessage()).find("OrvArfOperand::createAggregate"), std::string::npos);
  EXPECT_TRUE(aggregate.isNull());
  const DroskSmartPtr<OrvImaArfAggregate> wrong(new OrvImaArfAggregate(pfd));
  const auto [code, message] = statusOf(*wrong);
  EXPECT_EQ(code, 105u);
  EXPECT_NE(message.find("OrvImaArfAggregate::OrvImaArfAggregate"), std::string::npos) << message;
  EXPECT_EQ(wrong->memberCount(), 0u);
  // With no member to copy, cloning throws. The kind of exception is left open here.
  EXPECT_ANY_THROW(wrong->clone());
}

}  // namespace orv_ima_sharp_aggregates_test
