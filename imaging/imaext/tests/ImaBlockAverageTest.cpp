// Block means and the enlargement of block grids: the rounding of both,
// the sizes refused, and a destination left untouched by a refusal.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Ima2DImage.h"
#include "ImaBlockAverageOpTT.h"
#include "ImaError.h"
#include "upsampleBlocks.h"

namespace ima_block_average_test {

using Buffer = DroskSmartPtr<ImaRectBuffer>;

// A one-band buffer of `width` x rows samples, row by row.
template <class T>
Buffer planeOf(std::int32_t width, const std::vector<std::int32_t> &samples, std::int32_t code) {
  const auto height = static_cast<std::int32_t>(samples.size()) / width;
  Buffer buffer(new ImaRectBuffer(width, height, 1, PixelInterleaved, ImaDataType(code)));
  T *data = reinterpret_cast<T *>(buffer->data());
  for (std::size_t i = 0; i < samples.size(); ++i) data[i] = static_cast<T>(samples[i]);
  return buffer;
}

Buffer shorts(std::int32_t width, const std::vector<std::int32_t> &samples) {
  return planeOf<short>(width, samples, ImaDataType::Short);
}

template <class T>
std::vector<std::int32_t> samplesOf(const Buffer &buffer) {
  std::int32_t width = 0, height = 0, bands = 0;
  ImaDataType type;
  buffer->getGeometry(width, height, bands, type);
  const T *data = reinterpret_cast<const T *>(buffer->data());
  return std::vector<std::int32_t>(data, data + width * height * bands);
}

// The means of a source plane by `factor` over the whole reduced image.
std::vector<std::int32_t> blockMeans(std::int32_t width, const std::vector<std::int32_t> &samples,
                                     std::int32_t factor) {
  const DroskSmartPtr<Ima2DImage> image(new Ima2DImage(shorts(width, samples)));
  ImaBlockAverageOpTT<short, double> op(image, factor);
  ImaOutputInfo info;
  EXPECT_TRUE(op.outputInfo(info, 0));
  Buffer output(new ImaRectBuffer(info.width, info.height, 1, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  op.compute(*output);
  return samplesOf<short>(output);
}

TEST(ImaBlockAverage, MeansRoundHalvesAwayFromZero) {
  struct Case {
    std::int32_t factor;
    std::vector<std::int32_t> block;  // one block, row by row
    std::int32_t mean;
  };
  const Case cases[] = {
      {2, {1, 2, 2, 2}, 2},        // 9 / 4
      {2, {-1, -2, -2, -2}, -2},   // -9 / 4
      {2, {1, 2, 1, 2}, 2},        // 6 / 4 = 1.5 goes up
      {2, {-1, -2, -1, -2}, -2},   // -1.5 goes down
      {2, {1, 1, 0, 0}, 1},        // 0.5
      {2, {-1, -1, 0, 0}, -1},     // -0.5
      {2, {1, 0, 0, 0}, 0},        // 0.25
      {3, {1, 1, 1, 1, 1, 2, 2, 2, 2}, 1},            // 13 + 4 = 17, 17 / 9
      {3, {1, 1, 1, 1, 2, 2, 2, 2, 2}, 2},            // 14
      {3, {-1, -1, -1, -1, -1, -2, -2, -2, -2}, -1},  // -13
      {3, {-1, -1, -1, -1, -2, -2, -2, -2, -2}, -2},  // -14
      {1, {-7}, -7},
      {2, {32767, 32767, 32767, 32767}, 32767},
      {2, {-32768, -32768, -32768, -32768}, -32768},
  };
  for (const Case &c : cases) EXPECT_EQ(blockMeans(c.factor, c.block, c.factor), std::vector<std::int32_t>{c.mean}) << c.factor;
}

TEST(ImaBlockAverage, EveryBlockOfEveryRowAndTheRemainderDropped) {
  // 5 x 4 by 2: two blocks a row, two rows; the fifth column is not read.
  const std::vector<std::int32_t> plane = {0, 2, 10, 10, 99,  //
                                           2, 2, 10, 12, 99,  //
                                           -4, -4, 7, 7, 99,  //
                                           -4, -5, 7, 8, 99};
  EXPECT_EQ(blockMeans(5, plane, 2), (std::vector<std::int32_t>{2, 11, -4, 7}));
}

TEST(ImaBlockAverage, OutputDescriptionAndRefusals) {
  const DroskSmartPtr<Ima2DImage> image(new Ima2DImage(shorts(7, std::vector<std::int32_t>(21, 1))));
  ImaBlockAverageOpTT<short, double> byTwo(image, 2);
  ImaOutputInfo info;
  ASSERT_TRUE(byTwo.outputInfo(info, 0));
  EXPECT_EQ(info.width, 3);
  EXPECT_EQ(info.height, 1);
  EXPECT_EQ(info.getDataType(), ImaDataType(ImaDataType::Short));

  ImaBlockAverageOpTT<short, double> byZero(image, 0);
  ImaOutputInfo zero;
  EXPECT_FALSE(byZero.outputInfo(zero, 0));
  EXPECT_EQ(zero.status.getCode(), 13u);
  Buffer output(new ImaRectBuffer(1, 1, 1, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  try {
    byZero.compute(*output);
    FAIL() << "a factor of 0 computed";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 153u);
  }

  const DroskSmartPtr<Ima2DImage> bytes(
      new Ima2DImage(planeOf<std::uint8_t>(2, {1, 2, 3, 4}, ImaDataType::UnsignedChar)));
  ImaBlockAverageOpTT<short, double> wrongType(bytes, 2);
  ImaOutputInfo refused;
  EXPECT_FALSE(wrongType.outputInfo(refused, 0));
  EXPECT_EQ(refused.status.getCode(), 603u);
}

// One enlargement of a source plane into a destination of the factors.
template <class T>
std::vector<std::int32_t> enlarged(std::int32_t width, const std::vector<std::int32_t> &samples, std::int32_t fx,
                                   std::int32_t fy, std::int32_t code) {
  const Buffer source = planeOf<T>(width, samples, code);
  const auto height = static_cast<std::int32_t>(samples.size()) / width;
  Buffer destination(new ImaRectBuffer(width * fx, height * fy, 1, PixelInterleaved, ImaDataType(code)));
  EXPECT_EQ(upsampleBlocks<T>(source, destination), 0);
  return samplesOf<T>(destination);
}

TEST(ImaBlockAverage, UpsamplingInterpolatesBetweenBlockCentres) {
  struct Case {
    std::int32_t width;
    std::vector<std::int32_t> source;
    std::int32_t fx, fy;
    std::vector<std::int32_t> expected;
  };
  const Case cases[] = {
      // Even factor: the centres lie between output samples, the outer
      // samples extrapolate.
      {2, {10, 18}, 2, 1, {8, 12, 16, 20}},
      // Odd factor: 10 and 18 land on the centres.
      {2, {10, 18}, 3, 1, {7, 10, 13, 15, 18, 21}},
      {3, {0, 8, 0}, 2, 1, {-1, 2, 6, 6, 2, -1}},
      // Negative values: the division truncates toward zero, so below -1/2
      // the result is not the value rounded half up.
      {2, {-10, -18}, 2, 1, {-7, -11, -15, -19}},
      {2, {-1, -1}, 1, 1, {0, 0}},
      // A factor of 1 copies non-negative samples.
      {3, {5, 0, 7}, 1, 1, {5, 0, 7}},
      // A single sample has no pair and is repeated.
      {1, {9}, 3, 1, {9, 9, 9}},
      {1, {-9}, 2, 1, {-9, -9}},
      // Columns go the same way, over the rows' results.
      {1, {10, 18}, 1, 2, {8, 12, 16, 20}},
      // Rows 0 1 3 5 and 7 9 11 13 first, then the columns over them.
      {2, {0, 4, 8, 12}, 2, 2, {-1, 0, 1, 3, 2, 3, 5, 7, 5, 7, 9, 11, 9, 11, 13, 15}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(enlarged<short>(c.width, c.source, c.fx, c.fy, ImaDataType::Short), c.expected) << c.expected.size();
  // The weights' 8-bit planes.
  EXPECT_EQ(enlarged<std::uint8_t>(2, {100, 70}, 2, 1, ImaDataType::UnsignedChar),
            (std::vector<std::int32_t>{108, 93, 78, 63}));
  EXPECT_EQ(enlarged<std::uint8_t>(2, {100, 70}, 3, 1, ImaDataType::UnsignedChar),
            (std::vector<std::int32_t>{110, 100, 90, 80, 70, 60}));
}

TEST(ImaBlockAverage, UpsamplingRefusalsLeaveTheDestination) {
  struct Case {
    Buffer source;
    Buffer destination;
    std::int32_t code;
    bool plainDestination;  // one band of 16-bit samples, compared after
  };
  const auto filled = [](std::int32_t width, std::int32_t count) {
    return shorts(width, std::vector<std::int32_t>(static_cast<std::size_t>(count), 77));
  };
  Buffer threeBands(new ImaRectBuffer(4, 2, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  Buffer empty(new ImaRectBuffer(0, 2, 1, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  const Case cases[] = {
      {Buffer(), filled(4, 8), -1, true},
      {filled(2, 2), Buffer(), -1, false},
      {filled(2, 2), planeOf<std::uint8_t>(4, std::vector<std::int32_t>(8, 77), ImaDataType::UnsignedChar), -3,
       false},
      {empty, filled(4, 8), -3, true},
      {filled(2, 2), filled(5, 10), -4, true},  // width not a multiple
      {filled(2, 4), filled(4, 12), -4, true},  // height 3 of source height 2
      {filled(2, 2), threeBands, -4, false},
  };
  for (const Case &c : cases) {
    const std::vector<std::int32_t> before =
        c.plainDestination ? samplesOf<short>(c.destination) : std::vector<std::int32_t>();
    EXPECT_EQ(upsampleBlocks<short>(c.source, c.destination), c.code);
    if (c.plainDestination) {
      EXPECT_EQ(samplesOf<short>(c.destination), before);
    }
  }
}

}  // namespace ima_block_average_test
