// The Arf kernel and node: the blur tables, the luminance, the recursive
// passes, the guide, the whole filter on flat and clipped images, the
// refusals before anything is written, the node's set-up and a render
// through a graph of tiles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Ima2DImage.h"
#include "ImaArfOperationT.h"
#include "ImaBufferSource.h"
#include "ImaI16ArfOp.h"
#include "ImaMemorySourceOperation.h"
#include "ImaPlaneView.h"
#include "ImaRenderContext.h"
#include "Tsc1DLutT.h"
#include "TscSeparableKernel.h"
#include "imaRenderToBuffer.h"

namespace ima_arf_op_test {

// The error's own sentence, after the first line it builds for itself.
std::string textOf(const DroskError &error) {
  const std::string message = error.getMessage();
  return message.substr(message.find('\n') + 1);
}

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Table = ConstDroskSmartPtr<Tsc1DLut>;

Buffer shortBuffer(std::int32_t width, std::int32_t height, std::int32_t bands,
                   const std::vector<std::int32_t> &samples = {}) {
  Buffer buffer(new ImaRectBuffer(width, height, bands, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  auto *data = reinterpret_cast<std::int16_t *>(buffer->data());
  for (std::size_t i = 0; i < samples.size(); ++i) data[i] = static_cast<std::int16_t>(samples[i]);
  return buffer;
}

std::vector<std::int32_t> shortsOf(const Buffer &buffer) {
  std::int32_t width = 0, height = 0, bands = 0;
  ImaDataType type;
  buffer->getGeometry(width, height, bands, type);
  std::vector<std::int32_t> values;
  for (std::int32_t b = 0; b < bands; ++b) {
    const ImaPlaneView<std::int16_t> plane(*buffer, b);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) values.push_back(plane.at(x, y));
  }
  return values;
}

template <class F>
Table tableOf(std::int32_t first, std::int32_t count, F f) {
  std::vector<short> entries(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) entries[i] = static_cast<short>(f(first + i));
  auto *table = new Tsc1DLutT<short>(entries.data(), 1, count, Tsc1DLutT<short>::copy);
  table->firstIndex = first;
  return Table(table);
}

Table identity() {
  return tableOf(0, 4096, [](std::int32_t z) { return z; });
}

// The kernel with its guide open to the suite.
class ArfProbe : public ImaI16ArfOp {
 public:
  using ImaI16ArfOp::ImaI16ArfOp;
  using ImaI16ArfOp::makeGuide;
};

DroskSmartPtr<ArfProbe> kernelOver(const Buffer &input, const Table &table, const ImaArfParams &params) {
  return DroskSmartPtr<ArfProbe>(new ArfProbe(DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)), table, params));
}

std::vector<std::int32_t> filtered(const Buffer &input, const Table &table, const ImaArfParams &params) {
  const Buffer output = shortBuffer(input->getRect().width, input->getRect().height, 3);
  kernelOver(input, table, params)->genRect(*output, 0);
  return shortsOf(output);
}

// A pseudo-random 3-band image of 12-bit values.
Buffer noisyImage(std::int32_t width, std::int32_t height) {
  std::vector<std::int32_t> samples;
  std::uint32_t state = 12345;
  for (std::int32_t i = 0; i < width * height * 3; ++i) {
    state = state * 1103515245u + 12345u;
    samples.push_back(static_cast<std::int32_t>((state >> 8) % 4096));
  }
  return shortBuffer(width, height, 3, samples);
}

TEST(ImaArfOp, DefaultBlurTablesAndTheirReuse) {
  const ImaArfParams params;
  const DroskSmartPtr<ArfProbe> op = kernelOver(shortBuffer(1, 1, 3), identity(), params);
  ImaArfOpBase::BlurTable table(4095);
  op->buildBlurTable(0, table);
  const std::pair<std::int32_t, std::int32_t> first[] = {{0, 7782},  {1, 7779}, {10, 7486}, {20, 6643}, {40, 3891},
                                                         {60, 1140}, {79, 3},   {80, 0},    {4095, 0}};
  for (const auto &[d, w] : first) {
    EXPECT_EQ(table.at(d), w) << d;
    EXPECT_EQ(table.at(-d), w) << -d;
  }
  // Passes 2 to 4 share the table of pass 1: it is left as it is.
  table.weights[4095 + 80] = 99;
  for (std::size_t i = 1; i < 4; ++i) op->buildBlurTable(i, table);
  EXPECT_EQ(table.at(80), 99);
  op->buildBlurTable(4, table);
  const std::pair<std::int32_t, std::int32_t> fifth[] = {{0, 6554}, {1, 6513}, {5, 5594}, {10, 3277},
                                                         {15, 960}, {19, 40},  {20, 0},   {80, 0}};
  for (const auto &[d, w] : fifth) EXPECT_EQ(table.at(-d), w) << d;
  table.weights[4095 + 20] = 99;
  op->buildBlurTable(5, table);
  EXPECT_EQ(table.at(20), 99);
}

TEST(ImaArfOp, BlurTableLimitsAndDifferencesBeyondIt) {
  ImaArfParams params;
  params.passes.resize(1);
  ImaArfPass &pass = params.passes[0];
  pass.maxGradient = 10;
  pass.highGradientThreshold = 30;  // beyond maxGradient: held at 10
  pass.lowGradientThreshold = 20;   // beyond maxGradient: fills up to 10
  ImaArfOpBase::BlurTable table(10);
  kernelOver(shortBuffer(1, 1, 3), identity(), params)->buildBlurTable(0, table);
  EXPECT_EQ(table.weights, std::vector<std::int32_t>(21, 7782));
  // No low pass (sigma 0): the derived high threshold is held at
  // maxGradient instead of dividing to infinity.
  params.lpfSigma = 0;
  params.lpfSize = 0;
  pass.lowGradientThreshold = pass.highGradientThreshold = -1;
  pass.minBlurring = 0.5;
  kernelOver(shortBuffer(1, 1, 3), identity(), params)->buildBlurTable(0, table);
  EXPECT_EQ(table.at(0), 7782);
  EXPECT_EQ(table.at(10), 4096);
  // A guide difference beyond the table takes its end.
  EXPECT_EQ(table.at(5000), table.at(10));
  EXPECT_EQ(table.at(-32768), table.at(-10));
}

TEST(ImaArfOp, LuminanceTruncatesTowardZero) {
  const Buffer rgb = shortBuffer(4, 1, 3, {1, 1, 1, 0, 0, 1, -1, -1, -1, 4095, 4095, 4094});
  const Buffer y = shortBuffer(4, 1, 1);
  EXPECT_EQ(kernelOver(rgb, identity(), ImaArfParams())->makeLuminance(rgb, y), 0);
  EXPECT_EQ(shortsOf(y), (std::vector<std::int32_t>{1, 0, 0, 4095}));
}

TEST(ImaArfOp, PassesBlendWithTheSmoothedPredecessor) {
  // Half blur everywhere: each sample moves half way to its smoothed
  // predecessor, rounding halves up.
  ImaArfOpBase::BlurTable half(2);
  half.weights.assign(5, 4096);
  ImaArfPass pass;
  struct Case {
    ImaArfDirection dir;
    std::int32_t width, height;
    std::vector<std::int32_t> expected;
  };
  const Case cases[] = {
      {LEFT_TO_RIGHT, 3, 1, {0, 50, 75}},
      {RIGHT_TO_LEFT, 3, 1, {50, 100, 100}},
      {TOP_TO_BOTTOM, 1, 3, {0, 50, 75}},
      {BOTTOM_TO_TOP, 1, 3, {50, 100, 100}},
  };
  for (const Case &c : cases) {
    const Buffer y = shortBuffer(c.width, c.height, 1, {0, 100, 100});
    const Buffer guide = shortBuffer(c.width, c.height, 1, {7, 7, 7});
    pass.dir = c.dir;
    ImaArfOpBase::filterPass(ImaPlaneView<std::int16_t>(*guide, 0), pass, half, ImaPlaneView<std::int16_t>(*y, 0));
    EXPECT_EQ(shortsOf(y), c.expected) << c.dir;
  }
  // The weight follows the guide's difference, never the smoothed values:
  // a steep guide step (beyond the table) stops the blur there.
  ImaArfOpBase::BlurTable edge(2);
  edge.weights = {0, 0, 8192, 0, 0};
  const Buffer y = shortBuffer(4, 1, 1, {10, 20, 30, 40});
  const Buffer guide = shortBuffer(4, 1, 1, {0, 0, 3000, 3000});
  pass.dir = LEFT_TO_RIGHT;
  ImaArfOpBase::filterPass(ImaPlaneView<std::int16_t>(*guide, 0), pass, edge, ImaPlaneView<std::int16_t>(*y, 0));
  EXPECT_EQ(shortsOf(y), (std::vector<std::int32_t>{10, 10, 30, 30}));
  // No blur at all leaves every sample.
  ImaArfOpBase::BlurTable none(4095);
  const Buffer noisy = noisyImage(5, 4);
  const Buffer plane = shortBuffer(15, 4, 1, shortsOf(noisy));
  for (ImaArfDirection dir : {LEFT_TO_RIGHT, RIGHT_TO_LEFT, TOP_TO_BOTTOM, BOTTOM_TO_TOP}) {
    pass.dir = dir;
    ImaArfOpBase::filterPass(ImaPlaneView<std::int16_t>(*plane, 0), pass, none, ImaPlaneView<std::int16_t>(*plane, 0));
  }
  EXPECT_EQ(shortsOf(plane), shortsOf(shortBuffer(15, 4, 1, shortsOf(noisy))));
}

TEST(ImaArfOp, GuideFromBlockMeansWindowedAtTheCentre) {
  // W = 10, blockSize 4: padded by 2 mirrored columns to 12, averaged to 3
  // blocks (60, 220, 320), enlarged to 12 with the blocks' centres at
  // columns 1.5, 5.5 and 9.5, and the guide is the window from column 1:
  // its columns 0, 4 and 8 lie half a column before the centres.
  ImaArfParams params;
  params.blockSize = 4;
  params.lpfSize = 0;
  std::vector<std::int32_t> ramp;
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 10; ++x) ramp.push_back(40 * x);
  const Buffer luminance = shortBuffer(10, 4, 1, ramp);
  const Buffer scratch = shortBuffer(12, 4, 1);
  const DroskSmartPtr<ArfProbe> op = kernelOver(shortBuffer(10, 4, 3), identity(), params);
  const Buffer guide = op->makeGuide(luminance, scratch, 0);
  ASSERT_EQ(guide->getRect().width, 10);
  ASSERT_EQ(guide->getRect().height, 4);
  const ImaPlaneView<std::int16_t> g(*guide, 0);
  for (std::int32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(g.at(0, y), 40);   // 60 - 40 / 2
    EXPECT_EQ(g.at(4, y), 200);  // 220 - 40 / 2
    EXPECT_EQ(g.at(8, y), 308);  // 320 - 25 / 2, rounded
  }
  // Without blocks and low pass the guide is the luminance itself (the
  // kernel then passes a copy of it).
  params.blockSize = 1;
  params.lpfSize = 1;
  EXPECT_EQ(kernelOver(shortBuffer(10, 4, 3), identity(), params)->makeGuide(luminance, scratch, 1).get(),
            luminance.get());
}

TEST(ImaArfOp, FlatImagesFollowTheTable) {
  // Every pass keeps a constant luminance; the change T[Y] - Y reaches all
  // three bands. Default passes and low pass (25 taps) on a smaller image.
  std::vector<std::int32_t> pixels;
  for (int i = 0; i < 5 * 4; ++i) pixels.insert(pixels.end(), {990, 1000, 1010});
  const Buffer input = shortBuffer(5, 4, 3, pixels);
  EXPECT_EQ(filtered(input, identity(), ImaArfParams()), shortsOf(input));
  const std::vector<std::int32_t> lifted =
      filtered(input, tableOf(0, 4096, [](std::int32_t z) { return z + 200; }), ImaArfParams());
  const std::vector<std::int32_t> original = shortsOf(input);
  for (std::size_t i = 0; i < original.size(); ++i) EXPECT_EQ(lifted[i], original[i] + 200) << i;
  // Blocks of 3 over a 5 x 4 image, and no low pass.
  ImaArfParams blocks;
  blocks.blockSize = 3;
  blocks.lpfSize = 0;
  EXPECT_EQ(filtered(input, identity(), blocks), shortsOf(input));
}

TEST(ImaArfOp, ResultsStayWithinTheRange) {
  // An identity table over every 16-bit value: samples inside the range
  // keep their value wherever the luminance is flat, those outside are
  // clamped into it.
  const Table wide = tableOf(-32768, 65536, [](std::int32_t z) { return z; });
  ImaArfParams params;
  params.minValue = 100;
  params.maxValue = 3000;
  const Buffer flatLuminance = shortBuffer(3, 1, 3, {50, 1000, 3950, 50, 1000, 3950, 50, 1000, 3950});
  EXPECT_EQ(filtered(flatLuminance, wide, params),
            (std::vector<std::int32_t>{100, 100, 100, 1000, 1000, 1000, 3000, 3000, 3000}));
  // A table far out of range on noise: every result inside the range.
  const std::vector<std::int32_t> result =
      filtered(noisyImage(9, 7), tableOf(0, 4096, [](std::int32_t z) { return 2 * z - 3000; }), params);
  for (std::int32_t value : result) {
    EXPECT_GE(value, 100);
    EXPECT_LE(value, 3000);
  }
  // Luminance beyond the table's indexes takes the table's ends.
  const Buffer bright = shortBuffer(2, 1, 3, {5000, 5000, 5000, 5000, 5000, 5000});
  params.minValue = 0;
  params.maxValue = 32767;
  params.lpfSize = 1;
  EXPECT_EQ(filtered(bright, tableOf(0, 10, [](std::int32_t z) { return z; }), params),
            std::vector<std::int32_t>(6, 9));
}

TEST(ImaArfOp, RefusalsBeforeAnythingIsWritten) {
  const Buffer input = noisyImage(4, 4);
  struct Case {
    Buffer output;
    ImaArfParams params;
    Table table;
    std::uint32_t code;
    std::string text;
  };
  ImaArfParams noPasses;
  noPasses.passes.clear();
  ImaArfParams hugeSigma;
  hugeSigma.lpfSigma = 1e6;
  ImaArfParams notANumber;
  notANumber.lpfSize = 3;
  notANumber.lpfSigma = std::nan("");
  Buffer moved = shortBuffer(4, 4, 3);
  moved->setRect(ImaRect(1, 0, 4, 4));
  const Case cases[] = {
      {shortBuffer(3, 4, 3), ImaArfParams(), identity(), 203, "The ARF op can only produce entire images."},
      {moved, ImaArfParams(), identity(), 203, "The ARF op can only produce entire images."},
      {shortBuffer(4, 4, 1), ImaArfParams(), identity(), 203, "The output image has 1 bands. It should have 3 bands."},
      {shortBuffer(4, 4, 3), noPasses, identity(), 719, "The number of filtering passes must be > 0."},
      {shortBuffer(4, 4, 3), ImaArfParams(), Table(), 719, "toneLutPtr is NULL or empty."},
      {shortBuffer(4, 4, 3), hugeSigma, identity(), 719, "lpfSigma is too large."},
      {shortBuffer(4, 4, 3), notANumber, identity(), 719, "lpfSigma must be > 0."},
  };
  for (const Case &c : cases) {
    const std::vector<std::int32_t> before = shortsOf(c.output);
    try {
      kernelOver(input, c.table, c.params)->genRect(*c.output, 0);
      ADD_FAILURE() << c.text;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), c.code);
      EXPECT_EQ(textOf(error), c.text);
    }
    EXPECT_EQ(shortsOf(c.output), before);
  }
  EXPECT_FALSE(kernelOver(input, identity(), ImaArfParams())->acceptsBuffer(*shortBuffer(3, 4, 3), 0));
  EXPECT_TRUE(kernelOver(input, identity(), ImaArfParams())->acceptsBuffer(*shortBuffer(4, 4, 3), 0));
  // A four-band input: no description, and no computation.
  const DroskSmartPtr<ArfProbe> fourBands = kernelOver(shortBuffer(4, 4, 4), identity(), ImaArfParams());
  ImaOutputInfo info;
  EXPECT_FALSE(fourBands->outputInfo(info, 0));
  EXPECT_EQ(info.status.getCode(), 414u);
  try {
    fourBands->genRect(*shortBuffer(4, 4, 3), 0);
    ADD_FAILURE() << "a four-band input computed";
  } catch (const ImaError &error) {
    EXPECT_EQ(textOf(error), "The input image has 4 bands. It should have 3 bands.");
  }
  Buffer bytes(new ImaRectBuffer(4, 4, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  ImaOutputInfo byteInfo;
  EXPECT_FALSE(kernelOver(bytes, identity(), ImaArfParams())->outputInfo(byteInfo, 0));
  EXPECT_EQ(byteInfo.status.getCode(), 603u);
  EXPECT_EQ(textOf(byteInfo.status), "This op only works with I16 data.");
}

TEST(ImaArfOp, AddingTheDifferenceRefusesUnfitBuffers) {
  const DroskSmartPtr<ArfProbe> op = kernelOver(shortBuffer(2, 2, 3), identity(), ImaArfParams());
  Buffer bytes(new ImaRectBuffer(2, 2, 1, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  const Buffer output = shortBuffer(2, 2, 3, std::vector<std::int32_t>(12, 0));
  EXPECT_EQ(op->addToneDifference(Buffer(), Buffer(), output), -1);
  EXPECT_EQ(op->addToneDifference(bytes, Buffer(), output), -2);
  EXPECT_EQ(op->addToneDifference(shortBuffer(3, 2, 1), Buffer(), output), -3);
  EXPECT_EQ(op->addToneDifference(shortBuffer(2, 2, 4), Buffer(), output), -3);
  EXPECT_EQ(op->addToneDifference(shortBuffer(0, 0, 1), Buffer(), shortBuffer(0, 0, 3)), -3);
  // A one-band difference serves all three bands.
  EXPECT_EQ(op->addToneDifference(shortBuffer(2, 2, 1, {1, 2, 3, 4}), Buffer(), output), 0);
  EXPECT_EQ(shortsOf(output), (std::vector<std::int32_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
}

// The 16-bit node over a memory source of the given type.
std::pair<std::uint32_t, std::string> setUpStatus(std::int32_t type, const ImaArfParams &params) {
  static std::vector<std::uint8_t> memory(4 * 4 * 3 * 4);
  const DroskSmartPtr<ImaTransform> source(new ImaMemorySourceOperation(
      memory.data(), ImaDataType(type), 4, 4, 3, BandInterleaved, ConstDroskSmartPtr<ImaColorSpace>(), false));
  DroskSmartPtr<ImaArfOperationT<short>> node(new ImaArfOperationT<short>(source, identity(), &params));
  node->setLabel("arf");
  if (node->isStatusGood()) return {1, ""};
  DroskError error;
  node->getStatusError(error);
  return {error.getCode(), textOf(error)};
}

TEST(ImaArfOp, NodeSetUp) {
  EXPECT_EQ(setUpStatus(ImaDataType::Short, ImaArfParams()).first, 1u);
  const auto floats = setUpStatus(ImaDataType::Float, ImaArfParams());
  EXPECT_EQ(floats.first, 600u);
  EXPECT_EQ(floats.second,
            "Input data type (float) does not match the supported data types {short, unsigned char} "
            "in arf(ImaArfOperationT<short>).");
  // The base takes bytes; the 16-bit operation does not.
  EXPECT_EQ(setUpStatus(ImaDataType::UnsignedChar, ImaArfParams()).first, 603u);
  ImaArfParams refused;
  refused.passes[3].dir = static_cast<ImaArfDirection>(0);
  const auto rule = setUpStatus(ImaDataType::Short, refused);
  EXPECT_EQ(rule.first, 719u);
  EXPECT_EQ(rule.second, "In pass 3, dir is not defined.");
}

TEST(ImaArfOp, RendersThroughAGraphOfTiles) {
  const Buffer image = noisyImage(11, 7);
  const DroskSmartPtr<ImaTransform> source(new ImaBufferSource(image, 4, 3));
  ImaArfParams params;
  params.blockSize = 2;
  params.lpfSigma = 1.0;
  const Table lift = tableOf(0, 4096, [](std::int32_t z) { return z / 2 + 1000; });
  const DroskSmartPtr<ImaTransform> node(new ImaArfOperationT<short>(source, lift, &params));
  Buffer result;
  imaRenderToBuffer(result, node, Buffer(), 0, 0, 0, DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  ASSERT_FALSE(result.isNull());
  const std::vector<std::int32_t> expected = filtered(image, lift, params);
  EXPECT_NE(expected, shortsOf(image));
  EXPECT_EQ(shortsOf(result), expected);
}

TEST(ImaArfOp, ParamsAttributeInTextAndCopies) {
  ImaArfParams params;
  params.blockSize = 3;
  params.passes.resize(2);
  params.passes[1].maxBlurring = 0.5;
  const DroskSmartPtr<ImaArfOperationT<short>> node(
      new ImaArfOperationT<short>(DroskSmartPtr<ImaTransform>(), identity(), &params));
  std::stringstream text;
  node->findAttribute("params")->writeValue(text);
  const DroskSmartPtr<ImaArfOperationT<short>> other(
      new ImaArfOperationT<short>(DroskSmartPtr<ImaTransform>(), Table(), nullptr));
  EXPECT_EQ(other->getParams(), ImaArfParams());
  other->findAttribute("params")->readValue(text);
  EXPECT_EQ(other->getParams(), params);
  const DroskSmartPtr<ImaTransform> copy = node->clone();
  EXPECT_EQ(dynamic_cast<ImaArfOperationT<short> &>(*copy).getParams(), params);
  // The copy owns an equal table of its own: it outlives the original's.
  const Table copied = dynamic_cast<ImaArfOperationT<short> &>(*copy).getToneLut();
  EXPECT_NE(copied.get(), node->getToneLut().get());
  std::ostringstream copiedText, originalText;
  copied->print(copiedText);
  node->getToneLut()->print(originalText);
  EXPECT_EQ(copiedText.str(), originalText.str());
}

}  // namespace ima_arf_op_test
