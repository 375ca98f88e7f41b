// Copying the overlap of two rect buffers across layouts and element types.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ImaError.h"
#include "ImaErrorText.h"
#include "ImaRectBuffer.h"

namespace ima_rect_buffer_copier_test {

using Buffer = DroskSmartPtr<ImaRectBuffer>;

// Address of one sample: block start, plus the pixel's byte offset, plus the band's byte offset. x
// and y are in the buffer's own coordinates, so they start at its rect's origin and may be
// negative. The call allocates the block if there is none yet. The reference cast throws
// std::bad_cast for an organisation that is not a simple one.
std::uint8_t *sampleOf(const Buffer &buffer, std::int32_t x, std::int32_t y, std::int32_t band) {
  const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*buffer->getDataOrg());
  return buffer->data() + buffer->offsetOf(x, y) + org.bandOffsets[static_cast<std::size_t>(band)];
}

template <class T>
T valueAt(const Buffer &buffer, std::int32_t x, std::int32_t y, std::int32_t band) {
  T value;
  // Copying bytes avoids reading the block through a pointer of another type, whatever the
  // sample's alignment. T must have the size and meaning of the buffer's element type, as nothing
  // here checks it.
  std::memcpy(&value, sampleOf(buffer, x, y, band), sizeof value);
  return value;
}

template <class T>
void put(const Buffer &buffer, std::int32_t x, std::int32_t y, std::int32_t band, T value) {
  std::memcpy(sampleOf(buffer, x, y, band), &value, sizeof value);
}

// One sample converted from type S to type D through a 1 x 1 copy.
template <class S, class D>
D converted(std::int32_t from, std::int32_t to, S value) {
  // The codes and the template types have to agree, because put and valueAt move raw bytes. The
  // pairs used below are 0 uint8, 1 int16, 2 int32, 3 float, 4 double, 5 uint16, 6 int8 and 7
  // uint32.
  const Buffer source(new ImaRectBuffer(1, 1, 1, PixelInterleaved, ImaDataType(from)));
  const Buffer destination(new ImaRectBuffer(1, 1, 1, PixelInterleaved, ImaDataType(to)));
  put(source, 0, 0, 0, value);
  destination->copyFrom(*source, destination->getRect());
  return valueAt<D>(destination, 0, 0, 0);
}

TEST(ImaRectBufferCopy, ConvertsBetweenElementTypes) {
  // Integer conversions keep the low bits and never clamp: 200 becomes 200 - 256 = -56, 300
  // becomes 300 - 256 = 44, and 40000 becomes 40000 - 65536 = -25536. Widening a signed source
  // extends the sign first, so int8 -1 arrives in uint16 as 65535.
  EXPECT_EQ((converted<std::uint8_t, std::int8_t>(0, 6, 200)), -56);
  EXPECT_EQ((converted<std::int32_t, std::uint32_t>(2, 7, -1)), 4294967295u);
  EXPECT_EQ((converted<std::int16_t, std::uint8_t>(1, 0, 300)), 44);
  EXPECT_EQ((converted<std::int16_t, std::uint8_t>(1, 0, -1)), 255);
  EXPECT_EQ((converted<std::uint16_t, std::int16_t>(5, 1, 40000)), -25536);
  EXPECT_EQ((converted<std::int8_t, std::uint16_t>(6, 5, -1)), 65535);
  EXPECT_EQ((converted<std::int8_t, std::int32_t>(6, 2, -7)), -7);
  EXPECT_EQ((converted<std::uint8_t, std::int32_t>(0, 2, 250)), 250);
  EXPECT_EQ((converted<std::uint16_t, std::uint32_t>(5, 7, 65535)), 65535u);
  EXPECT_EQ((converted<std::uint32_t, std::int16_t>(7, 1, 0x12345678u)), 0x5678);
  struct RealCase {
    double value;
    std::uint8_t u8;
    std::int16_t s16;
    std::int32_t s32;
  };
  // Reals are cut toward zero to a 32-bit integer and then narrowed by keeping the low bits.
  // 70000.7 gives 70000, of which 16 bits leave 70000 - 65536 = 4464 and 8 bits leave 70000 - 273
  // * 256 = 112. NaN and values beyond the 32-bit range, such as 1e30, give 0.
  const RealCase reals[] = {
      {255.9, 255, 255, 255}, {256.0, 0, 256, 256}, {-0.5, 0, 0, 0},  {-1.0, 255, -1, -1},
      {70000.7, 112, 4464, 70000}, {std::nan(""), 0, 0, 0}, {1e30, 0, 0, 0}, {-1e30, 0, 0, 0},
  };
  for (const RealCase &c : reals) {
    EXPECT_EQ((converted<double, std::uint8_t>(4, 0, c.value)), c.u8) << c.value;
    EXPECT_EQ((converted<double, std::int16_t>(4, 1, c.value)), c.s16) << c.value;
    EXPECT_EQ((converted<double, std::int32_t>(4, 2, c.value)), c.s32) << c.value;
    // The same value is tried from a float source if it fits one. NaN needs its own clause because
    // every ordered comparison with it is false.
    if (std::fabs(c.value) < 3e38 || std::isnan(c.value)) {
      EXPECT_EQ((converted<float, std::uint8_t>(3, 0, static_cast<float>(c.value))), c.u8) << c.value;
    }
  }
  // A float has 24 significant bits, so large integers are rounded to the nearest one. 4294967295
  // goes up to 2^32, and 16777217 lies halfway between 16777216 and 16777218 and takes the even
  // neighbour, 16777216.
  EXPECT_EQ((converted<std::uint32_t, float>(7, 3, 4294967295u)), 4294967296.0f);
  EXPECT_EQ((converted<std::uint32_t, float>(7, 3, 16777217u)), 16777216.0f);
  EXPECT_EQ((converted<std::int32_t, float>(2, 3, -16777219)), -16777220.0f);  // tie to even
  EXPECT_EQ((converted<double, float>(4, 3, 0.1)), 0.1f);
  // Widening is exact, so the result is the float nearest to 0.1 written as a double, which
  // differs from the double 0.1.
  EXPECT_EQ((converted<float, double>(3, 4, 0.1f)), static_cast<double>(0.1f));
  EXPECT_EQ((converted<std::uint32_t, double>(7, 4, 4294967295u)), 4294967295.0);
  EXPECT_EQ((converted<std::int16_t, float>(1, 3, -32768)), -32768.0f);
  EXPECT_EQ((converted<std::uint16_t, std::uint16_t>(5, 5, 54321)), 54321);
}

// Distinct values in every sample of a buffer, by position.
template <class T>
void fill(const Buffer &buffer, std::int32_t bands) {
  // Walks the rect's own coordinates, so a buffer that starts at a negative x is filled too. The
  // remainder keeps values at 250 or less, and the smallest sum used here is 5, at x = -3, y = 2,
  // band 0. Such values fit bytes, shorts and floats alike, which lets a test compare samples
  // across element types without loss.
  const ImaRect r = buffer->getRect();
  for (std::int32_t y = r.y; y < r.y + r.height; ++y)
    for (std::int32_t x = r.x; x < r.x + r.width; ++x)
      for (std::int32_t b = 0; b < bands; ++b) put(buffer, x, y, b, static_cast<T>((x * 7 + y * 13 + b * 5) % 251));
}

TEST(ImaRectBufferCopy, CopiesAnyLayoutIntoAnyOther) {
  const ImaLayout layouts[] = {PixelInterleaved, LineInterleaved, BandInterleaved};
  // Within each 6-byte pixel band 1 comes first, then band 2, then band 0. Lines are 430 bytes
  // apart: 420 bytes of samples and 10 of padding, so neither the band order nor the line step
  // matches a built-in layout.
  const ImaSimpleDataOrg custom(70, 9, ImaDataType(ImaDataType::Short), std::vector<std::int32_t>{4, 0, 2}, 6, 70 * 6 + 10);
  // In the layout loops the overlap is three columns narrower than the width, that is 2, 60, 61
  // and 67 samples. The custom layout further down is copied at the full 5, 63, 64 and 70.
  for (const std::int32_t width : {5, 63, 64, 70}) {
    for (ImaLayout from : layouts) {
      for (ImaLayout to : layouts) {
        for (const std::int32_t toType : {1, 0, 3}) {
          const Buffer source(new ImaRectBuffer(ImaRect(-3, 2, width, 9), 3, from, ImaDataType(1)));
          fill<std::int16_t>(source, 3);
          const Buffer destination(new ImaRectBuffer(ImaRect(0, 0, width, 12), 3, to, ImaDataType(toType)));
          // The requested area is far larger than both buffers, so the copy has to clip it to what
          // they share. The source covers x from -3 to width - 4 and y from 2 to 10, the
          // destination starts at 0, 0, and so the overlap is x from 0 to width - 4 and y from 2
          // to 10.
          destination->copyFrom(*source, ImaRect(-100, -100, 1000, 1000));
          for (std::int32_t y = 2; y < 11; ++y)
            for (std::int32_t x = 0; x < width - 3; ++x)
              for (std::int32_t b = 0; b < 3; ++b) {
                const auto expected = valueAt<std::int16_t>(source, x, y, b);
                // The read has to use the destination's real element type, as valueAt only
                // reinterprets bytes. A double holds all three kinds of value exactly, so the
                // comparison needs no tolerance.
                const double got = toType == 1   ? valueAt<std::int16_t>(destination, x, y, b)
                                   : toType == 0 ? valueAt<std::uint8_t>(destination, x, y, b)
                                                 : valueAt<float>(destination, x, y, b);
                ASSERT_EQ(got, expected) << "width " << width << " layout " << from << " -> " << to << " type "
                                         << toType << " at " << x << "," << y << " band " << b;
              }
        }
      }
    }
    // A layout of its own, band order reversed in memory.
    const Buffer source(new ImaRectBuffer(ImaRect(0, 0, width, 9), 3, BandInterleaved, ImaDataType(1)));
    fill<std::int16_t>(source, 3);
    const Buffer destination(new ImaRectBuffer(custom, 0, 0, width, 9));
    destination->copyFrom(*source, destination->getRect());
    // The last pixel of the last line lies furthest from the start, so a wrong pixel, line or band
    // step shows up there in the largest error.
    for (std::int32_t b = 0; b < 3; ++b)
      EXPECT_EQ(valueAt<std::int16_t>(destination, width - 1, 8, b), valueAt<std::int16_t>(source, width - 1, 8, b));
  }
}

TEST(ImaRectBufferCopy, BlockAndElementPathsAgree) {
  // 63 wide takes the element path, 64 the block moves; equal results, and
  // samples outside the area stay untouched.
  for (const std::int32_t width : {63, 64}) {
    for (ImaLayout layout : {PixelInterleaved, BandInterleaved}) {
      const Buffer source(new ImaRectBuffer(width + 4, 6, 2, layout, ImaDataType(0)));
      fill<std::uint8_t>(source, 2);
      const Buffer destination(new ImaRectBuffer(width + 4, 6, 2, layout, ImaDataType(0)));
      // Marks the whole block, so a byte written outside the requested area no longer reads 0xEE.
      std::memset(destination->data(), 0xEE, static_cast<std::size_t>(destination->getDataBuffer()->size));
      // The area starts at column 2 of row 1 and leaves two columns on either side. With width 64
      // and interleaved pixels a line takes 136 bytes, of which 128 are copied starting at byte 4,
      // so consecutive lines cannot be merged into one move.
      destination->copyFrom(*source, ImaRect(2, 1, width, 4));
      for (std::int32_t y = 0; y < 6; ++y)
        for (std::int32_t x = 0; x < width + 4; ++x)
          for (std::int32_t b = 0; b < 2; ++b) {
            const bool inside = x >= 2 && x < width + 2 && y >= 1 && y < 5;
            ASSERT_EQ(valueAt<std::uint8_t>(destination, x, y, b),
                      inside ? valueAt<std::uint8_t>(source, x, y, b) : 0xEE)
                << width << " wide, layout " << layout << " at " << x << "," << y << " band " << b;
          }
    }
  }
}

TEST(ImaRectBufferCopy, ExtraDestinationBandsStayUntouched) {
  const Buffer source(new ImaRectBuffer(80, 2, 3, PixelInterleaved, ImaDataType(0)));
  fill<std::uint8_t>(source, 3);
  // Both buffers are pixel-interleaved but their pixels are 3 and 4 bytes wide. At 80 samples the
  // line is long enough for block moves, yet moving whole lines would shift the bands and
  // overwrite the fourth one, which has no source.
  const Buffer destination(new ImaRectBuffer(80, 2, 4, PixelInterleaved, ImaDataType(0)));
  std::memset(destination->data(), 0xEE, static_cast<std::size_t>(destination->getDataBuffer()->size));
  destination->copyFrom(*source, destination->getRect());
  EXPECT_EQ(valueAt<std::uint8_t>(destination, 79, 1, 2), valueAt<std::uint8_t>(source, 79, 1, 2));
  EXPECT_EQ(valueAt<std::uint8_t>(destination, 79, 1, 3), 0xEE);
}

TEST(ImaRectBufferCopy, EmptyOverlapAllocatesNothing) {
  const Buffer source(new ImaRectBuffer(ImaRect(0, 0, 10, 10), 1, PixelInterleaved, ImaDataType(0)));
  // The source ends at x = 9 and this buffer begins at x = 10, so they touch without sharing a
  // sample. Type 9 is a destination type that a real copy refuses, so the empty overlap has to be
  // noticed before types are checked and before either block is allocated.
  const Buffer destination(new ImaRectBuffer(ImaRect(10, 0, 10, 10), 1, PixelInterleaved, ImaDataType(9)));
  destination->copyFrom(*source, ImaRect(0, 0, 100, 100));
  EXPECT_EQ(source->getDataBuffer()->bytes, nullptr);
  EXPECT_EQ(destination->getDataBuffer()->bytes, nullptr);
}

TEST(ImaRectBufferCopy, RefusesTypesAndOrganisationsItCannotCopy) {
  struct Case {
    std::int32_t from, to;
    const char *text;
  };
  // The source type is checked before the destination type, with one exception: equal types are
  // handled by element size. That is why 9 to 9 reports an unsupported size, while 9 to 3 reports
  // an unrecognized source type.
  const Case cases[] = {
      {8, 0, "source data org in copy had a precision type which was not a recognized ImaDataType: 8 (destination type = 0)"},
      {9, 3, "source data org in copy had a precision type which was not a recognized ImaDataType: 9 (destination type = 3)"},
      {0, 9, "destination data org in copy had precision type defined as ImaDataType::Error"},
      {4, 8, "destination data org in copy had a precision type which was not a recognized ImaDataType"},
      {9, 9, "src and dest data orgs in copy had a precision type whose size is not supported"},
  };
  for (const Case &c : cases) {
    const Buffer source(new ImaRectBuffer(2, 2, 1, PixelInterleaved, ImaDataType(c.from)));
    const Buffer destination(new ImaRectBuffer(2, 2, 1, PixelInterleaved, ImaDataType(c.to)));
    try {
      destination->copyFrom(*source, destination->getRect());
      // Reached only if the copy did not throw. It records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << c.text;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 13u);
      EXPECT_EQ(imaErrorText(error), c.text);
    }
  }
  const Buffer plain(new ImaRectBuffer(2, 2, 1, PixelInterleaved, ImaDataType(0)));
  // A null organisation is accepted at construction and refused only when a copy needs it, with
  // code 150 instead of the 13 used for element types.
  const Buffer unorganised(new ImaRectBuffer(nullptr, ImaRect(0, 0, 2, 2)));
  try {
    plain->copyFrom(*unorganised, plain->getRect());
    ADD_FAILURE() << "copied without an organisation";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 150u);
  }
}

}  // namespace ima_rect_buffer_copier_test
