// Lens falloff: the focal distance and corrections of the worked examples,
// the shared and private distance tables, the cap at maximum, the
// pass-through for scale or stops 0, and the set-up refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "Ima2DImage.h"
#include "ImaLensFalloffOp.h"
#include "ImaMemorySourceOperation.h"
#include "ImaPlaneView.h"
#include "ImaRenderContext.h"
#include "ImaTransformFactoryEntry.h"
#include "imaRenderToBuffer.h"

namespace ima_lens_falloff_operation_test {

using Buffer = DroskSmartPtr<ImaRectBuffer>;

// Each pixel holds the same value, so any variation in an output comes from the correction alone.
template <class T>
DroskSmartPtr<Ima2DImage> flat(std::int32_t width, std::int32_t height, T value) {
  Buffer buffer(new ImaRectBuffer(width, height, 1, PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
  const ImaPlaneView<T> plane(*buffer, 0);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) plane.at(x, y) = value;
  return DroskSmartPtr<Ima2DImage>(new Ima2DImage(buffer));
}

TEST(ImaLensFalloffOp, WorkedExamples) {
  // The expected numbers fit a focal distance of half the diagonal / sqrt(2^(stops / 2) - 1) and a
  // correction of scale * log10(1 + (d / focal)^2), both truncated. For 3000 x 2000 at stops 1
  // that is 1802.78 / 0.6436 = 2801, and at d = 1802 it is 1250 * 0.1504 = 188. At stops 2 the
  // divisor is 1, so 600 x 400 gives 360.
  const struct {
    std::int32_t width, height, scale;
    float stops;
    std::int64_t focal;
    // The table holds one entry for each whole distance from 0 to the truncated half diagonal:
    // 1802.78 gives 1803 entries, the last at index 1802.
    std::size_t count, at;
    std::int32_t correction;
  } cases[] = {
      {3000, 2000, 1250, 1, 2801, 1803, 901, 53},
      {3000, 2000, 1250, 1, 2801, 1803, 1802, 188},
      {1000, 1000, 255, 1, 1098, 708, 707, 38},
      {600, 400, 255, 2, 360, 361, 360, 76},
  };
  for (const auto &c : cases) {
    const ImaLensFalloffOp<unsigned char> op(flat<unsigned char>(c.width, c.height, 0), c.scale, 255, c.stops);
    EXPECT_EQ(op.getFocalDistance(), c.focal) << c.width;
    // A wrong size has to end the test here, because the next check would index past the end of a
    // shorter table.
    ASSERT_EQ(op.getFalloff().size(), c.count) << c.width;
    EXPECT_EQ(op.getFalloff()[c.at], c.correction) << c.width << " " << c.at;
    EXPECT_EQ(op.getFalloff()[0], 0);
  }
}

// Sharing is expected up to 2048 on the longer side and 1024 on the shorter, whichever way the
// image is turned: 1024 x 2048 shares, 2048 x 1026 does not.
TEST(ImaLensFalloffOp, SharedAndPrivateDistanceTablesAgree) {
  const struct {
    std::int32_t width, height;
    bool shared;
  } cases[] = {{2048, 1024, true}, {2050, 1024, false}, {2048, 1026, false}, {1024, 2048, true}, {9, 5, true}};
  for (const auto &c : cases) {
    const ImaLensFalloffOp<short> op(flat<short>(c.width, c.height, 0), 255, 4095, 1);
    EXPECT_EQ(op.sharesDistances(), c.shared) << c.width << "x" << c.height;
    // Offsets count from the centre, so they can be negative, and for 9 x 5 some lie outside the
    // image; (-300, 400) must still give 500.
    for (const auto &d : {std::pair<int, int>{0, 0}, {3, 4}, {-300, 400}, {-c.width / 2, -c.height / 2}})
      EXPECT_EQ(op.distance(d.first, d.second),
                static_cast<std::int32_t>(std::sqrt(double(d.first) * d.first + double(d.second) * d.second)))
          << c.width << " " << d.first << "," << d.second;
  }
}

template <class T>
std::vector<double> corrected(std::int32_t width, std::int32_t height, T value, std::int32_t maximum) {
  const DroskSmartPtr<ImaImageOp> op(new ImaLensFalloffOp<T>(flat<T>(width, height, value), 1250, maximum, 1));
  Buffer out(new ImaRectBuffer(width, height, 1, PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
  op->genRect(*out, 0);
  const ImaPlaneView<T> plane(*out, 0);
  // The centre, the corner, and the column left of the centre.
  return {double(plane.at(width / 2, height / 2)), double(plane.at(0, 0)), double(plane.at(width / 2 - 1, height / 2))};
}

TEST(ImaLensFalloffOp, CorrectsTowardsTheCornersUpToMaximum) {
  // 300 x 200 at scale 1250, stops 1: the corner, at distance 180, gets 187.
  EXPECT_EQ(corrected<short>(300, 200, 1000, 4095), (std::vector<double>{1000, 1187, 1000}));
  // 1000.5 + 187 would be 1187.5 and is cut to 1100, while the centre keeps its fraction.
  EXPECT_EQ(corrected<float>(300, 200, 1000.5f, 1100), (std::vector<double>{1000.5, 1100, 1000.5}));
  // The cap also holds where the correction is 0, as at the centre.
  EXPECT_EQ(corrected<short>(300, 200, 5000, 4095), (std::vector<double>{4095, 4095, 4095}));
  // A maximum beyond 8 bits is held to the type rather than wrapping.
  EXPECT_EQ(corrected<unsigned char>(300, 200, 200, 1000), (std::vector<double>{200, 255, 200}));
}

TEST(ImaLensFalloffOp, TinyStopsOnALargeImageDoNotOverflow) {
  // By the relation that fits the worked examples the focal distance is about 8e9, more than 32
  // bits hold, and the correction in the corner truncates to 0.
  const ImaLensFalloffOp<short> op(flat<short>(8000, 5000, 0), 1250, 4095, 1e-12f);
  EXPECT_GT(op.getFocalDistance(), 1);
  EXPECT_EQ(op.getFalloff().back(), 0);
}

// Returns the error's code and message if set-up refuses the values, leaving result untouched;
// otherwise renders into result and returns code 1 with no message.
std::pair<std::uint32_t, std::string> statusOf(const char *scale, const char *stops, Buffer &result) {
  // Static, so the pointer handed to the source stays valid after this function returns.
  static std::vector<std::uint8_t> memory(30 * 20, 100);
  const DroskSmartPtr<ImaTransform> source(new ImaMemorySourceOperation(
      memory.data(), ImaDataType(ImaDataType::UnsignedChar), 30, 20, 1, PixelInterleaved, {}, false));
  const DroskSmartPtr<ImaTransform> node = findTransformByShortName("LensFalloff")->create();
  node->connect(0, source, 0);
  std::istringstream a(scale), b(stops);
  node->findAttribute("scale")->readValue(a);
  node->findAttribute("stops")->readValue(b);
  if (!node->isStatusGood()) {
    DroskError error;
    node->getStatusError(error);
    // Drops the first line of the message. Without a newline, npos + 1 wraps to 0 and the whole
    // message is kept.
    const std::string message = error.getMessage();
    return {error.getCode(), message.substr(message.find('\n') + 1)};
  }
  imaRenderToBuffer(result, node, Buffer(), 0, 0, 0, DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  return {1, ""};
}

TEST(ImaLensFalloffOperation, SetUpChecksAndPassThrough) {
  Buffer result;
  // Both values are bad here, which pins down that scale is checked before stops.
  EXPECT_EQ(statusOf("-1", "-1", result), std::make_pair(719u, std::string("scale must be non-negative.")));
  EXPECT_EQ(statusOf("255", "-1", result), std::make_pair(719u, std::string("stops must be non-negative.")));
  // Scale 0 passes the image through unchanged, uncapped.
  ASSERT_EQ(statusOf("0", "1", result).first, 1u);
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(ImaPlaneView<unsigned char>(*result, 0).at(0, 0), 100);
  // A scale below 1 is 0 as an integer: the kernel copies its input.
  ASSERT_EQ(statusOf("0.5", "1", result).first, 1u);
  EXPECT_EQ(ImaPlaneView<unsigned char>(*result, 0).at(0, 0), 100);
  ASSERT_EQ(statusOf("255", "1", result).first, 1u);
  // (15, 10) is the centre of the 30 x 20 picture, at distance 0, so it stays at 100.
  EXPECT_EQ(ImaPlaneView<unsigned char>(*result, 0).at(15, 10), 100);
  EXPECT_GT(ImaPlaneView<unsigned char>(*result, 0).at(0, 0), 100);
}

}  // namespace ima_lens_falloff_operation_test
