// Element-type conversion of planes and images, the element converters and
// linear arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "IemError.h"
#include "IemLinearArray.h"
#include "IemTImage.h"
#include "iemConvert.h"
#include "iemElementConverters.h"

namespace iem_convert_test {

// Converts short rows of known values between byte, short and float and reads the stored elements
// back through typed handles. Two local helpers do the building and the reading, so each check is
// one input list against one output list. The tests separate the general conversion, which
// allocates its result, from the typed worker, which writes into a plane the caller supplies, and
// from the single-element converters. The last test covers the linear array, whose copies share
// storage.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Builds a plane of one row with one column for each value.
template <class T>
IemTPlane<T> planeOf(const std::vector<T> &values) {
  IemTPlane<T> plane(1, static_cast<std::int32_t>(values.size()));
  std::copy(values.begin(), values.end(), plane.getData());
  return plane;
}

// Reads the elements in storage order through a typed handle, so T has to be the plane's element
// type; nothing is converted here.
template <class T>
std::vector<T> valuesOf(const IemPlane &plane) {
  const IemTPlane<T> typed(plane);
  return std::vector<T>(typed.getData(), typed.getData() + typed.getNumPixels());
}

// By default the fraction is dropped and the value is clipped to the target's range, with NaN
// stored as 0. With the last argument set to 1 the low bits are kept instead: 300.7 becomes 300
// and then 300 - 256 = 44, and -1.5 becomes -1 and then 255.
TEST(iemConvert, NarrowingClipsUnlessSansClipAsksOtherwise) {
  const IemTPlane<float> floats = planeOf<float>({300.7f, -1.5f, 255.9f, kNaN, -0.5f, 1e30f, -kInf});
  EXPECT_EQ(valuesOf<unsigned char>(iemConvert(floats, IemByte)),
            (std::vector<unsigned char>{255, 0, 255, 0, 0, 255, 0}));
  // Without clipping, 1e30 and minus infinity both store 0, where the clipped form gives 255 and
  // 0.
  EXPECT_EQ(valuesOf<unsigned char>(iemConvert(floats, IemByte, 1)),
            (std::vector<unsigned char>{44, 255, 255, 0, 0, 0, 0}));

  const IemTPlane<short> shorts = planeOf<short>({-5, 0, 255, 256, 300, -1});
  EXPECT_EQ(valuesOf<unsigned char>(iemConvert(shorts, IemByte)),
            (std::vector<unsigned char>{0, 0, 255, 255, 255, 0}));
  EXPECT_EQ(valuesOf<unsigned char>(iemConvert(shorts, IemByte, 1)),
            (std::vector<unsigned char>{251, 0, 255, 0, 44, 255}));

  const IemTPlane<float> wide = planeOf<float>({40000.0f, -40000.0f, -2.9f, kInf, kNaN});
  EXPECT_EQ(valuesOf<short>(iemConvert(wide, IemShort)), (std::vector<short>{32767, -32768, -2, 32767, 0}));
  // 40000 wraps to 40000 - 65536 = -25536 and -40000 to 25536; infinity gives 0 here, not 32767.
  EXPECT_EQ(valuesOf<short>(iemConvert(wide, IemShort, 1)), (std::vector<short>{-25536, 25536, -2, 0, 0}));
}

// A float holds every 16-bit integer exactly, so nothing is rounded, and asking for no clipping
// makes no difference.
TEST(iemConvert, WideningIsExact) {
  const IemTPlane<unsigned char> bytes = planeOf<unsigned char>({0, 128, 255});
  EXPECT_EQ(valuesOf<short>(iemConvert(bytes, IemShort)), (std::vector<short>{0, 128, 255}));
  EXPECT_EQ(valuesOf<float>(iemConvert(bytes, IemFloat)), (std::vector<float>{0, 128, 255}));
  const IemTPlane<short> shorts = planeOf<short>({-32768, 0, 32767});
  EXPECT_EQ(valuesOf<float>(iemConvert(shorts, IemFloat, 1)), (std::vector<float>{-32768, 0, 32767}));
}

TEST(iemConvert, SameTypeIsANewBitCopy) {
  const IemTPlane<float> floats = planeOf<float>({kInf, -kInf, kNaN, 1.25f});
  // The target type is an object made on the spot with code 4, yet it is taken as float: types are
  // matched by value here, not by address.
  const IemPlane copy = iemConvert(floats, IemType("", 4));
  EXPECT_NE(copy.getBody(), floats.getBody());
  // Bytes are compared because NaN is unequal to itself, and to show that the infinities were
  // copied and not clamped.
  EXPECT_EQ(std::memcmp(IemTPlane<float>(copy).getData(), floats.getData(), 4 * sizeof(float)), 0);

  // The typed clipping worker alone clamps the infinities.
  IemTPlane<float> clamped(1, 4);
  iemConvert(floats, clamped);
  EXPECT_EQ(clamped.getData()[0], std::numeric_limits<float>::max());
  EXPECT_EQ(clamped.getData()[1], -std::numeric_limits<float>::max());
  EXPECT_TRUE(std::isnan(clamped.getData()[2]));

  const IemTPlane<unsigned char> bytes = planeOf<unsigned char>({1, 2});
  IemTPlane<unsigned char> same = iemConvert(bytes, IemByte);
  // Writing to the result must not reach the source, even though no conversion was needed.
  same.getData()[0] = 9;
  EXPECT_EQ(bytes.getData()[0], 1);
}

TEST(iemConvert, InvalidInputFailsBeforeAnyOutput) {
  const IemPlane empty(IemByte, 0, 3);
  try {
    iemConvert(empty, IemFloat);
    ADD_FAILURE() << "no error";
  } catch (const IemError &error) {
    EXPECT_EQ(&error.getErrorType(), &IemErrInvalidObject);
  }
  try {
    // An unknown element type has its own error, distinct from the one for a plane without rows.
    iemConvert(planeOf<short>({1}), IemType("oddity", 7));
    ADD_FAILURE() << "no error";
  } catch (const IemError &error) {
    EXPECT_EQ(&error.getErrorType(), &IemErrUnsupportedPixelType);
    EXPECT_STREQ(error.getFileName(), "IemPlaneData");
  }
  // The typed worker does not resize its output: two elements do not fit in a 1x1 plane.
  IemTPlane<short> small(1, 1);
  EXPECT_THROW(iemConvert(planeOf<float>({1, 2}), small), IemError);
}

TEST(iemConvert, ImagesConvertPlaneByPlane) {
  IemTImage<float> image(2, 1, 3);
  const float values[2][3] = {{-1.0f, 127.5f, 999.0f}, {kNaN, 0.0f, 255.0f}};
  for (int p = 0; p < 2; ++p) std::copy(values[p], values[p] + 3, image.getTPlane(p).getData());
  const IemTImage<unsigned char> bytes = iemConvert(image, IemByte);
  EXPECT_EQ(valuesOf<unsigned char>(bytes.getPlane(0)), (std::vector<unsigned char>{0, 127, 255}));
  EXPECT_EQ(valuesOf<unsigned char>(bytes.getPlane(1)), (std::vector<unsigned char>{0, 0, 255}));
  EXPECT_TRUE(bytes.isValid());
  // Each plane of this image has no rows, which makes the image invalid as input.
  EXPECT_THROW(iemConvert(IemImage(IemShort, 2, 0, 3), IemFloat), IemError);
}

TEST(iemElementConverters, FollowTheClippingRule) {
  EXPECT_EQ(iemClampToByte(255.9f), 255);
  EXPECT_EQ(iemClampToByte(-0.5f), 0);
  EXPECT_EQ(iemClampToByte(kNaN), 0);
  EXPECT_EQ(iemClampToByte(12.99f), 12);
  EXPECT_EQ(iemClampToShort(-32768.9f), -32768);
  // Truncation goes toward zero, so -7.9 gives -7 and not -8; likewise -32768.9 becomes -32768 and
  // is still in range.
  EXPECT_EQ(iemClampToShort(-7.9f), -7);
  EXPECT_EQ(iemClampToShort(kInf), 32767);
  EXPECT_EQ(iemClampToFloat(kInf), std::numeric_limits<float>::max());
  EXPECT_TRUE(std::isnan(iemClampToFloat(kNaN)));
  EXPECT_EQ(iemByteToShort(255), 255);
  EXPECT_EQ(iemByteToFloat(200), 200.0f);
  EXPECT_EQ(iemShortToFloat(-3), -3.0f);
}

TEST(IemLinearArray, HandlesShareTheirValues) {
  IemLinearArray array(5, 0.25);
  const IemLinearArray copy = array;
  EXPECT_EQ(array.getSize(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(array.get(i), 0.25);
  // fill works on the shared values and hands back the array, so at can be chained to it; the copy
  // made earlier sees both changes.
  array.fill(-1.0).at(2) = 7.0;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(copy.get(i), i == 2 ? 7.0 : -1.0);
  // A negative size is reported as a failed allocation, not as an IemError.
  EXPECT_THROW(IemLinearArray(-1, 0.0), std::bad_alloc);
}

}  // namespace iem_convert_test
