// The Asea kernel and node: correction tables added at each pixel's blend,
// the clamp that always applies, whole images only, and the node's
// attributes and set-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Ima2DImage.h"
#include "ImaAseaOperationT.h"
#include "ImaI16AseaOp.h"
#include "ImaMemorySourceOperation.h"
#include "Tsc1DLutT.h"
#include "getAttributeValue.h"

namespace ima_asea_op_test {

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Table = ConstDroskSmartPtr<Tsc1DLut>;

// Samples are interleaved, three a pixel, row after row. The list may be shorter than the image,
// and an empty one makes an output buffer; a list longer than width * height * 3 would write past
// the end.
Buffer rgbBuffer(std::int32_t width, std::int32_t height, const std::vector<std::int32_t> &samples) {
  Buffer buffer(new ImaRectBuffer(width, height, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  auto *data = reinterpret_cast<std::int16_t *>(buffer->data());
  for (std::size_t i = 0; i < samples.size(); ++i) data[i] = static_cast<std::int16_t>(samples[i]);
  return buffer;
}

// Reads the buffer as one unbroken run of 16-bit samples, so it suits the three-band interleaved
// buffers built by rgbBuffer and no other layout.
std::vector<std::int32_t> samplesOf(const Buffer &buffer) {
  const auto *data = reinterpret_cast<const std::int16_t *>(buffer->data());
  return std::vector<std::int32_t>(data, data + buffer->getRect().width * buffer->getRect().height * 3);
}

// With the same value in each of the 4096 entries the correction does not depend on the blend, so
// a test can predict the output without working out the block averages.
Table constant(std::int32_t value) {
  std::vector<short> entries(4096, static_cast<short>(value));
  return Table(new Tsc1DLutT<short>(entries.data(), 1, 4096, Tsc1DLutT<short>::copy));
}

// Small blocks and a narrow blur: the 4 x 2 test image divides evenly into blocks of 2.
ImaAseaParams unblurred(bool clipping) {
  ImaAseaParams params;
  params.sigma = 0.25;
  params.blockSize = 2;
  params.bDoClipping = clipping;
  return params;
}

// The size is fixed at 4 x 2, so `pixels` has to hold 24 samples.
Buffer rendered(const std::vector<std::int32_t> &pixels, const Table &red, const Table &green, const Table &blue,
                const ImaAseaParams &params) {
  const Buffer output = rgbBuffer(4, 2, {});
  ImaI16AseaOp op(DroskSmartPtr<Ima2DImage>(new Ima2DImage(rgbBuffer(4, 2, pixels))), red, green, blue, params);
  op.compute(*output);
  return output;
}

TEST(ImaAseaOp, ZeroTablesClampTheInput) {
  const std::vector<std::int32_t> pixels = {5000, 100, 200, -10, 300, 4095, 0, 0, 0, 1, 2, 3,
                                            4096, 4096, 4096, 7, 8, 9, 2000, 2000, 2000, -1, 50, 60};
  std::vector<std::int32_t> expected = pixels;
  // For example 5000 and 4096 become 4095, -10 and -1 become 0, and 4095 stays.
  for (std::int32_t &v : expected) v = v < 0 ? 0 : v > 4095 ? 4095 : v;
  // The clamp does not depend on bDoClipping.
  for (bool clipping : {true, false})
    EXPECT_EQ(samplesOf(rendered(pixels, constant(0), constant(0), constant(0), unblurred(clipping))), expected)
        << clipping;
}

TEST(ImaAseaOp, ZeroTablesOverBlurredPaddedBlocks) {
  // The default settings on 11 x 5 pixels: padding and the blur run.
  std::vector<std::int32_t> pixels;
  // The samples run from -200 (i = 0) to 4795 (i = 135, 4995 - 200), so both ends of the clamp are
  // reached.
  for (int i = 0; i < 11 * 5 * 3; ++i) pixels.push_back(i * 37 % 5000 - 200);
  std::vector<std::int32_t> expected = pixels;
  for (std::int32_t &v : expected) v = v < 0 ? 0 : v > 4095 ? 4095 : v;
  const Buffer output = rgbBuffer(11, 5, {});
  ImaI16AseaOp op(DroskSmartPtr<Ima2DImage>(new Ima2DImage(rgbBuffer(11, 5, pixels))), constant(0), constant(0),
                  constant(0), ImaAseaParams());
  // A zero correction makes the result independent of the blurred averages; a difference here
  // would come from the padding or the indexing.
  op.compute(*output);
  EXPECT_EQ(samplesOf(output), expected);
}

TEST(ImaAseaOp, EachTableCorrectsItsChannel) {
  std::vector<std::int32_t> pixels;
  for (int i = 0; i < 8; ++i) pixels.insert(pixels.end(), {1000, 1000, 4090});
  // Three different corrections, one of them negative, show up a swapped channel: 1000 + 25 = 1025
  // and 1000 - 40 = 960.
  const Buffer output = rendered(pixels, constant(25), constant(-40), constant(30), unblurred(true));
  for (std::size_t i = 0; i < pixels.size(); i += 3) {
    EXPECT_EQ(samplesOf(output)[i], 1025);
    EXPECT_EQ(samplesOf(output)[i + 1], 960);
    EXPECT_EQ(samplesOf(output)[i + 2], 4095);  // 4120 held at maxValue
  }
}

TEST(ImaAseaOp, WholeImagesOnlyAndTablesNeeded) {
  const Buffer input = rgbBuffer(4, 2, std::vector<std::int32_t>(24, 100));
  struct Case {
    Buffer output;
    Table blue;
    std::uint32_t code;
    const char *text;
  };
  // Each case breaks one rule: the first has its tables but an output of 2 x 2 for a 4 x 2 input,
  // the second has the full size but a null blue table.
  const Case cases[] = {
      {rgbBuffer(2, 2, {}), constant(0), 203, "The Asea op can only produce entire images."},
      {rgbBuffer(4, 2, {}), Table(), 719, "blueAseaLutPtr is NULL or empty."},
  };
  for (const Case &c : cases) {
    ImaI16AseaOp op(DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)), constant(0), constant(0), c.blue,
                    unblurred(true));
    try {
      op.compute(*c.output);
      // Reached only when compute returns without throwing.
      ADD_FAILURE() << c.text;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), c.code);
      // The sentence is searched for, since the message may carry other text around it.
      EXPECT_NE(std::string(error.getMessage()).find(c.text), std::string::npos) << error.getMessage();
    }
  }
}

TEST(ImaAseaOp, NodeCarriesItsSettings) {
  // 24 samples at four bytes each, so the one block of memory serves both sample types.
  std::vector<std::uint8_t> memory(4 * 2 * 3 * 4);
  ImaAseaCarried carried;
  carried.gray = 1520.0;
  carried.deltaFactor = 1.5;
  for (const std::int32_t type : {ImaDataType::Short, ImaDataType::Long}) {
    const DroskSmartPtr<ImaTransform> source(new ImaMemorySourceOperation(
        memory.data(), ImaDataType(type), 4, 2, 3, BandInterleaved, ConstDroskSmartPtr<ImaColorSpace>(), false));
    DroskSmartPtr<ImaAseaOperationT<short>> node(
        new ImaAseaOperationT<short>(source, constant(1), constant(2), constant(3), ImaAseaParams(), carried));
    // The attributes are checked before the status, so they must be set even on the node that
    // refuses its source.
    EXPECT_EQ(getAttributeValue<double>(node.get(), "gray"), 1520.0);
    EXPECT_EQ(getAttributeValue<double>(node.get(), "deltaFactor"), 1.5);
    EXPECT_EQ(getAttributeValue<std::int16_t>(node.get(), "maxValue"), 4095);
    if (type == ImaDataType::Short) {
      EXPECT_TRUE(node->isStatusGood());
      continue;
    }
    // A source of the wrong sample type does not throw at construction; it leaves a bad status
    // with code 50, which the caller has to ask for.
    EXPECT_FALSE(node->isStatusGood());
    DroskError error;
    node->getStatusError(error);
    EXPECT_EQ(error.getCode(), 50u);
  }
}

}  // namespace ima_asea_op_test
