// The Citras kernel and node: the steps on their planes (neutral values,
// block weights, the blend and its table delta, the delta added), the
// whole pipeline where it needs no padding or blur, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Ima2DImage.h"
#include "ImaCitrasOperationT.h"
#include "ImaI16CitrasOp.h"
#include "ImaMemorySourceOperation.h"
#include "ImaPlaneView.h"
#include "Tsc1DLutT.h"
#include "TscSeparableKernel.h"
#include "blockToneSteps.h"

namespace ima_citras_op_test {

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Table = ConstDroskSmartPtr<Tsc1DLut>;

// A buffer of `bands` planes of width x height 16-bit samples, filled from
// `samples` pixel by pixel (band values together).
Buffer shortBuffer(std::int32_t width, std::int32_t height, std::int32_t bands, const std::vector<std::int32_t> &samples) {
  Buffer buffer(new ImaRectBuffer(width, height, bands, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  auto *data = reinterpret_cast<std::int16_t *>(buffer->data());
  for (std::size_t i = 0; i < samples.size(); ++i) data[i] = static_cast<std::int16_t>(samples[i]);
  return buffer;
}

Buffer byteBuffer(std::int32_t width, std::int32_t height, const std::vector<std::int32_t> &samples) {
  Buffer buffer(new ImaRectBuffer(width, height, 1, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  for (std::size_t i = 0; i < samples.size(); ++i) buffer->data()[i] = static_cast<std::uint8_t>(samples[i]);
  return buffer;
}

std::vector<std::int32_t> shortsOf(const Buffer &buffer) {
  std::int32_t width = 0, height = 0, bands = 0;
  ImaDataType type;
  buffer->getGeometry(width, height, bands, type);
  const auto *data = reinterpret_cast<const std::int16_t *>(buffer->data());
  return std::vector<std::int32_t>(data, data + width * height * bands);
}

// Entry z - first = f(z) for z in [first, first + count).
template <class F>
Table tableOf(std::int32_t first, std::int32_t count, F f) {
  std::vector<short> entries(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) entries[i] = static_cast<short>(f(first + i));
  auto *table = new Tsc1DLutT<short>(entries.data(), 1, count, Tsc1DLutT<short>::copy);
  table->firstIndex = first;
  return Table(table);
}

Table identity() { return tableOf(0, 4096, [](std::int32_t z) { return z; }); }

// Settings with no blur (sigma below 1/3) and 2-pixel blocks.
ImaCitrasParams unblurred() {
  ImaCitrasParams params;
  params.sigma = 0.25;
  params.blockSize = 2;
  return params;
}

DroskSmartPtr<ImaI16CitrasOp> kernelOver(const Buffer &input, const Table &table, const ImaCitrasParams &params) {
  return DroskSmartPtr<ImaI16CitrasOp>(
      new ImaI16CitrasOp(DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)), table, params));
}

std::vector<std::int32_t> ramp(std::int32_t count, std::int32_t start, std::int32_t step) {
  std::vector<std::int32_t> values(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) values[i] = start + i * step;
  return values;
}

TEST(ImaCitrasOp, NeutralValuesTruncateTowardZero) {
  const Buffer rgb = shortBuffer(6, 1, 3, {1, 1, 1, 1, 1, 0, 0, 0, 1, -1, -1, -1, -2, -2, -2, 32767, 32767, 32767});
  const Buffer neutral = shortBuffer(6, 1, 1, {});
  ImaI16CitrasOp op(DroskSmartPtr<Ima2DImage>(new Ima2DImage(rgb)), identity(), ImaCitrasParams());
  EXPECT_EQ(op.computeNeutral(rgb, neutral), 0);
  // (R + G + B + 1) / 3: 4/3, 3/3, 2/3, -2/3, -5/3, 98302/3.
  EXPECT_EQ(shortsOf(neutral), (std::vector<std::int32_t>{1, 1, 0, 0, -1, 32767}));
}

TEST(ImaCitrasOp, WeightTableFallsAlongARaisedCosine) {
  ImaCitrasParams params;  // sigma 8.25: high threshold 118, low 0
  std::vector<std::uint8_t> table = blockToneWeightTable(params);
  ASSERT_EQ(table.size(), 4096u);
  EXPECT_EQ(table[0], 100);
  EXPECT_EQ(table[1], 100);   // 70 + 15 (cos(pi / 118) + 1) + 0.5 = 99.99
  EXPECT_EQ(table[59], 85);   // the middle: 70 + 15 + 0.5
  EXPECT_EQ(table[117], 70);
  EXPECT_EQ(table[118], 70);
  EXPECT_EQ(table[4095], 70);
  params.lowGradientThreshold = 10;
  params.highGradientThreshold = 20;
  params.minAvoidance = 0;
  table = blockToneWeightTable(params);
  EXPECT_EQ(table[10], 100);
  EXPECT_EQ(table[15], 50);
  EXPECT_EQ(table[20], 0);
  // Thresholds equal to the table's end, and a one-entry table.
  params.maxGradient = 20;
  EXPECT_EQ(blockToneWeightTable(params).size(), 21u);
  params.maxGradient = 0;
  params.lowGradientThreshold = params.highGradientThreshold = -1;
  table = blockToneWeightTable(params);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0], 100);
  // A low threshold beyond the table (refused by the check) stays inside.
  params.maxGradient = 5;
  params.lowGradientThreshold = 50;
  params.highGradientThreshold = 60;
  EXPECT_EQ(blockToneWeightTable(params), std::vector<std::uint8_t>(6, 100));
}

TEST(ImaCitrasOp, BlockWeightsFromTheGradientOfTheMeans) {
  ImaCitrasParams params;
  params.lowGradientThreshold = 10;
  params.highGradientThreshold = 20;
  params.minAvoidance = 0;
  // Gradients to the right and below: (0,0): 3^2 + 0 = 9 (weight 100);
  // (1,0): 4^2 + 0 = 16 (a falling weight); the last column and row take
  // minAvoidance. A difference of 65535 squares beyond 32 bits and is held.
  const Buffer means = shortBuffer(3, 3, 1, {0, 3, 7, 0, 3, 7, 32767, -32768, 0});
  const Buffer weights = byteBuffer(3, 3, {});
  ImaI16CitrasOp op(DroskSmartPtr<Ima2DImage>(new Ima2DImage(shortBuffer(2, 2, 3, {}))), identity(), params);
  op.computeGradientWeights(means, weights);
  const std::vector<std::uint8_t> table = blockToneWeightTable(params);
  const std::uint8_t *w = weights->data();
  EXPECT_EQ(w[0], 100);
  EXPECT_EQ(w[1], table[16]);
  EXPECT_EQ(w[2], 0);
  // (0,1): 0^2 + 32767^2 is held at maxGradient; (1,1): 65535^2 too.
  EXPECT_EQ(w[3], 0);
  EXPECT_EQ(w[4], 0);
  for (int i : {5, 6, 7, 8}) EXPECT_EQ(w[i], 0) << i;
}

TEST(ImaCitrasOp, DeltaAtTheBlendOfNeutralAndMean) {
  struct Case {
    std::int32_t n, m, w;
    std::int32_t delta;  // T[z] - z with T[z] = 2 z + 5 on 0..99, z held there
  };
  const Case cases[] = {
      {10, 20, 100, 24},   // z = 19: one below the mean where N < M
      {30, 20, 100, 25},   // z = 20: the mean where N >= M
      {10, 20, 0, 15},     // z = 10: the pixel's own value
      {10, 20, 50, 19},    // q = (50 x -10 + 50) / 100 = -4, z = 14
      {31, 20, 70, 28},    // q = (70 x 11 + 50) / 100 = 8, z = 23
      {-5, -5, 100, 5},    // z = -5, below the table: index 0
      {500, 500, 100, 104},  // above the table: index 99
      // The difference wraps to 16 bits: 30000 - -30000 = -5536, and so
      // does z = 30000 + 5535.
      {30000, -30000, 100, 5},
  };
  const Table table = tableOf(0, 100, [](std::int32_t z) { return 2 * z + 5; });
  std::vector<std::int32_t> n, m, w;
  for (const Case &c : cases) n.push_back(c.n), m.push_back(c.m), w.push_back(c.w);
  const auto count = static_cast<std::int32_t>(n.size());
  const Buffer delta = shortBuffer(count, 1, 1, {});
  ImaI16CitrasOp op(DroskSmartPtr<Ima2DImage>(new Ima2DImage(shortBuffer(count, 1, 3, {}))), table, ImaCitrasParams());
  ASSERT_EQ(op.computeToneDelta(shortBuffer(count, 1, 1, m), byteBuffer(count, 1, w), shortBuffer(count, 1, 1, n), delta),
            0);
  const std::vector<std::int32_t> got = shortsOf(delta);
  for (std::int32_t i = 0; i < count; ++i) EXPECT_EQ(got[i], cases[i].delta) << i;
  // A table that starts below 0 is addressed from its first index.
  const Buffer shifted = shortBuffer(1, 1, 1, {});
  ImaI16CitrasOp below(DroskSmartPtr<Ima2DImage>(new Ima2DImage(shortBuffer(1, 1, 3, {}))),
                       tableOf(-10, 20, [](std::int32_t z) { return z + 3; }), ImaCitrasParams());
  ASSERT_EQ(below.computeToneDelta(shortBuffer(1, 1, 1, {-7}), byteBuffer(1, 1, {100}), shortBuffer(1, 1, 1, {-7}),
                                   shifted),
            0);
  EXPECT_EQ(shortsOf(shifted), std::vector<std::int32_t>{3});
}

TEST(ImaCitrasOp, DeltaAddedWrapsThenClamps) {
  ImaCitrasParams clipping;
  clipping.minValue = 0;
  clipping.maxValue = 4095;
  ImaCitrasParams wrapping = clipping;
  wrapping.bDoClipping = false;
  const std::vector<std::int32_t> pixels = {32767, 10, 4095, -3, 0, 100};
  const std::vector<std::int32_t> deltas = {1, -20};
  struct Case {
    const ImaCitrasParams *params;
    Buffer scratch;
    std::vector<std::int32_t> expected;
  };
  const Case cases[] = {
      {&wrapping, Buffer(), {-32768, 11, 4096, -23, -20, 80}},
      {&clipping, Buffer(), {0, 11, 4095, 0, 0, 80}},
      // A scratch plane of more than 65535 samples: the clamp table, with
      // the same result.
      {&clipping, shortBuffer(256, 256, 1, {}), {0, 11, 4095, 0, 0, 80}},
  };
  for (const Case &c : cases) {
    const Buffer output = shortBuffer(2, 1, 3, pixels);
    ImaI16CitrasOp op(DroskSmartPtr<Ima2DImage>(new Ima2DImage(shortBuffer(2, 1, 3, {}))), identity(), *c.params);
    ASSERT_EQ(op.addToneDelta(shortBuffer(2, 1, 1, deltas), c.scratch, output), 0);
    EXPECT_EQ(shortsOf(output), c.expected);
  }
  // A delta of three bands adds band by band.
  const Buffer output = shortBuffer(1, 1, 3, {10, 10, 10});
  ImaI16CitrasOp op(DroskSmartPtr<Ima2DImage>(new Ima2DImage(shortBuffer(1, 1, 3, {}))), identity(), clipping);
  ASSERT_EQ(op.addToneDelta(shortBuffer(1, 1, 3, {1, 2, 3}), Buffer(), output), 0);
  EXPECT_EQ(shortsOf(output), (std::vector<std::int32_t>{11, 12, 13}));

  EXPECT_EQ(op.addToneDelta(Buffer(), Buffer(), output), -1);
  EXPECT_EQ(op.addToneDelta(shortBuffer(1, 1, 1, {0}), Buffer(), Buffer()), -1);
  EXPECT_EQ(op.addToneDelta(byteBuffer(1, 1, {0}), Buffer(), output), -2);
  EXPECT_EQ(op.addToneDelta(shortBuffer(2, 1, 1, {0, 0}), Buffer(), output), -3);
  EXPECT_EQ(op.addToneDelta(shortBuffer(1, 1, 4, {0, 0, 0, 0}), Buffer(), output), -3);
  EXPECT_EQ(op.addToneDelta(shortBuffer(1, 1, 1, {0}), Buffer(), shortBuffer(1, 1, 1, {0})), -3);
}

TEST(ImaCitrasOp, AnIdentityTableGivesTheInput) {
  const std::vector<std::int32_t> pixels = ramp(4 * 4 * 3, 7, 83);
  const Buffer input = shortBuffer(4, 4, 3, pixels);
  const DroskSmartPtr<ImaI16CitrasOp> op = kernelOver(input, identity(), unblurred());
  ImaOutputInfo info;
  ASSERT_TRUE(op->outputInfo(info, 0));
  EXPECT_EQ(info.width, 4);
  EXPECT_EQ(info.height, 4);
  const Buffer output = shortBuffer(4, 4, 3, {});
  EXPECT_TRUE(op->acceptsBuffer(*output, 0));
  op->compute(*output);
  EXPECT_EQ(shortsOf(output), pixels);
}

TEST(ImaCitrasOp, BlurredOverPaddedBlocksAnIdentityStaysTheInput) {
  // The default settings (sigma 8.25, 8-pixel blocks) on 21 x 13 pixels:
  // the neutral plane is mirrored out to 24 x 16, the 3 x 2 block means
  // by 24 blocks each side, blurred back to 3 x 2 and enlarged.
  const std::vector<std::int32_t> pixels = ramp(21 * 13 * 3, 0, 5);
  const Buffer output = shortBuffer(21, 13, 3, {});
  kernelOver(shortBuffer(21, 13, 3, pixels), identity(), ImaCitrasParams())->compute(*output);
  EXPECT_EQ(shortsOf(output), pixels);
  // A flat image through a shifting table moves by the shift everywhere.
  std::vector<std::int32_t> flat;
  for (int i = 0; i < 21 * 13; ++i) flat.insert(flat.end(), {1990, 2000, 2010});
  const Buffer shifted = shortBuffer(21, 13, 3, {});
  kernelOver(shortBuffer(21, 13, 3, flat), tableOf(0, 4096, [](std::int32_t z) { return z - 300; }), ImaCitrasParams())
      ->compute(*shifted);
  for (std::size_t i = 0; i < flat.size(); ++i) ASSERT_EQ(shortsOf(shifted)[i], flat[i] - 300) << i;
}

TEST(ImaCitrasOp, GaussianKernel) {
  const ConstDroskSmartPtr<TscKernel> oneTap = ImaCitrasOpBase::makeGaussianKernel(0.25);
  const ConstDroskSmartPtr<TscKernel> sevenTaps = ImaCitrasOpBase::makeGaussianKernel(1.0);
  const auto *one = dynamic_cast<const TscSeparableKernel *>(oneTap.get());
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->getWidth(), 1);
  EXPECT_EQ(one->getHorizontalKernel()[0], 1.0);
  const auto *seven = dynamic_cast<const TscSeparableKernel *>(sevenTaps.get());
  ASSERT_NE(seven, nullptr);
  ASSERT_EQ(seven->getWidth(), 7);
  ASSERT_EQ(seven->getHeight(), 7);
  double sum = 0;
  for (int i = 0; i < 7; ++i) sum += seven->getHorizontalKernel()[i];
  EXPECT_NEAR(sum, 1.0, 1e-15);
  EXPECT_DOUBLE_EQ(seven->getHorizontalKernel()[2] / seven->getHorizontalKernel()[3], std::exp(-0.5));
  EXPECT_DOUBLE_EQ(seven->getHorizontalKernel()[0], seven->getHorizontalKernel()[6]);
  EXPECT_EQ(seven->getVerticalKernel()[1], seven->getHorizontalKernel()[1]);
}

TEST(ImaCitrasOp, AFlatImageFollowsTheTable) {
  // Every neutral value and mean is 1000: z = 1000 everywhere, and each
  // channel moves by T[1000] - 1000 = 200.
  std::vector<std::int32_t> pixels;
  for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {990, 1000, 1010});
  const Buffer output = shortBuffer(4, 4, 3, {});
  kernelOver(shortBuffer(4, 4, 3, pixels), tableOf(0, 4096, [](std::int32_t z) { return z + 200; }), unblurred())
      ->compute(*output);
  for (std::size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(shortsOf(output)[i], pixels[i] + 200) << i;
}

TEST(ImaCitrasOp, RefusalsBeforeAnythingIsWritten) {
  const Buffer input = shortBuffer(4, 4, 3, ramp(48, 0, 1));
  struct Case {
    Buffer output;
    ImaCitrasParams params;
    Table table;
    std::uint32_t code;
    std::string text;
  };
  ImaCitrasParams refused = unblurred();
  refused.lowGradientThreshold = 10;
  ImaCitrasParams wideBlur = unblurred();
  wideBlur.sigma = 1e7;
  ImaCitrasParams wideBlocks = unblurred();
  wideBlocks.blockSize = 40000;
  const Buffer partial = shortBuffer(3, 4, 3, {});
  Buffer moved = shortBuffer(4, 4, 3, {});
  moved->setRect(ImaRect(1, 0, 4, 4));
  const Case cases[] = {
      {partial, unblurred(), identity(), 203, "The CITRAS op can only produce entire images."},
      {moved, unblurred(), identity(), 203, "The CITRAS op can only produce entire images."},
      {shortBuffer(4, 4, 1, {}), unblurred(), identity(), 203, "The output image has 1 bands. It should have 3 bands."},
      {shortBuffer(4, 4, 3, {}), refused, identity(), 719,
       "lowGradientThreshold must be -1 or less than highGradientThreshold."},
      {shortBuffer(4, 4, 3, {}), unblurred(), Table(), 719, "toneLutPtr is NULL or empty."},
      // Settings that would only exhaust memory or overflow the sizes.
      {shortBuffer(4, 4, 3, {}), wideBlur, identity(), 719, "sigma is too large."},
      {shortBuffer(4, 4, 3, {}), wideBlocks, identity(), 719, "blockSize is too large."},
  };
  for (const Case &c : cases) {
    const std::vector<std::int32_t> before = shortsOf(c.output);
    try {
      kernelOver(input, c.table, c.params)->compute(*c.output);
      ADD_FAILURE() << c.text;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), c.code);
      EXPECT_NE(std::string(error.getMessage()).find(c.text), std::string::npos) << error.getMessage();
    }
    EXPECT_EQ(shortsOf(c.output), before);
  }
  EXPECT_FALSE(kernelOver(input, identity(), unblurred())->acceptsBuffer(*partial, 0));
  // Input of two bands, or of bytes: the output cannot be described.
  const DroskSmartPtr<ImaI16CitrasOp> twoBands = kernelOver(shortBuffer(4, 4, 2, {}), identity(), unblurred());
  ImaOutputInfo info;
  EXPECT_FALSE(twoBands->outputInfo(info, 0));
  EXPECT_EQ(info.status.getCode(), 414u);
  try {
    twoBands->compute(*shortBuffer(4, 4, 3, {}));
    ADD_FAILURE() << "a two-band input computed";
  } catch (const ImaError &error) {
    EXPECT_NE(std::string(error.getMessage()).find("The input image has 2 bands. It should have 3 bands."),
              std::string::npos);
  }
}

// The 16-bit node over a memory source of the given type.
std::pair<std::uint32_t, std::string> setUpStatus(std::int32_t type, const ImaCitrasParams &params) {
  static std::vector<std::uint8_t> memory(4 * 4 * 3 * 4);
  const DroskSmartPtr<ImaTransform> source(new ImaMemorySourceOperation(
      memory.data(), ImaDataType(type), 4, 4, 3, BandInterleaved, ConstDroskSmartPtr<ImaColorSpace>(), false));
  DroskSmartPtr<ImaCitrasOperationT<short>> node(new ImaCitrasOperationT<short>(
      source, identity(), params.sigma, params.blockSize, params.minAvoidance, params.maxGradient,
      params.lowGradientThreshold, params.highGradientThreshold, params.bDoClipping, params.minValue,
      params.maxValue));
  if (node->isStatusGood()) return {1, ""};
  DroskError error;
  node->getStatusError(error);
  return {error.getCode(), error.getMessage()};
}

TEST(ImaCitrasOp, NodeSetUp) {
  EXPECT_EQ(setUpStatus(ImaDataType::Short, ImaCitrasParams()).first, 1u);
  const auto longs = setUpStatus(ImaDataType::Long, ImaCitrasParams());
  EXPECT_EQ(longs.first, 50u);
  EXPECT_NE(longs.second.find("does not match the supported data types {short, unsigned char} in "), std::string::npos)
      << longs.second;
  // The base takes bytes; the 16-bit operation does not.
  EXPECT_EQ(setUpStatus(ImaDataType::UnsignedChar, ImaCitrasParams()).first, 603u);
  ImaCitrasParams refused;
  refused.minAvoidance = 101;
  const auto rule = setUpStatus(ImaDataType::Short, refused);
  EXPECT_EQ(rule.first, 719u);
  EXPECT_NE(rule.second.find("minAvoidance must be less than or equal to 100."), std::string::npos);
}

}  // namespace ima_citras_op_test
