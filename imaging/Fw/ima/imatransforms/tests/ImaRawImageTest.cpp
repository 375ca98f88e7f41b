// The raw image's strip organisation and the binary header items.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ImaBinItem.h"
#include "ImaColorSpaceFamily.h"
#include "ImaError.h"
#include "ImaRawImage.h"

namespace ima_raw_image_test {

// The smart pointer takes over org, so it must come from new and the caller must not delete it.
// The colour space is RGB whatever the band count, which these tests do not depend on.
DroskSmartPtr<ImaBufferInfo> infoOf(ImaSimpleDataOrg *org) {
  return DroskSmartPtr<ImaBufferInfo>(new ImaBufferInfo(
      ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255)), ConstDroskSmartPtr<ImaSimpleDataOrg>(org)));
}

// The bare pointer returned here has no owner until it is passed to infoOf.
ImaSimpleDataOrg *rgbOrg(std::int32_t width, std::int32_t height, ImaLayout layout) {
  return new ImaSimpleDataOrg(width, height, ImaDataType(ImaDataType::UnsignedChar), 3, layout);
}

TEST(ImaRawImage, StripHeightsByDefaultAndForUnbufferedWriting) {
  struct Case {
    std::int32_t fileHeight;
    float fraction;  // 0: the default rule
    std::int32_t lines;
  };
  // By default the strip is the file height, capped at 256. With a fraction of 0.4 the strip can
  // be taller than the file: 40 lines get 128 and 200 lines get 256, while 100 lines stay at 100.
  // The fraction of -1 leaves the default of 50 in place.
  const std::vector<Case> cases = {{100, 0, 100}, {1000, 0, 256}, {1000, 0.4f, 256}, {200, 0.4f, 256},
                                   {100, 0.4f, 100}, {40, 0.4f, 128}, {1000, 1.5f, 256}, {50, -1, 50}};
  for (const Case &c : cases) {
    ImaRawImage raw;
    raw.setInfo(infoOf(rgbOrg(10, c.fileHeight, LineInterleaved)), 12);
    // setInfo has already set up the strips by the default rule, so computeTiles is called only
    // for the cases that have a fraction of their own.
    if (c.fraction != 0) raw.computeTiles(c.fraction);
    EXPECT_EQ(raw.tileOrg->height, c.lines) << c.fileHeight << " at " << c.fraction;
    EXPECT_EQ(raw.tileOrg->width, 10);
    EXPECT_EQ(raw.layout, LineInterleaved);
    EXPECT_EQ(raw.tileOrg->layout, LineInterleaved);
    EXPECT_EQ(raw.dataOffset, 12);
    // The pointers are compared, so the strip must share the file's colour space object and not
    // hold an equal copy.
    EXPECT_EQ(raw.tileInfo->colorSpace.get(), raw.fileInfo->colorSpace.get());
  }
}

TEST(ImaRawImage, AVeryTallFileStillGetsATileHighStrip) {
  // Height / 0.4 passes 32 bits: the strip is the largest tile height, not
  // a wrapped count.
  ImaRawImage raw;
  // 2,000,000,000 / 0.4 is 5,000,000,000, which would wrap to 705,032,704 in 32 bits. The file
  // itself still fits a signed 32-bit size.
  raw.setInfo(infoOf(new ImaSimpleDataOrg(1, 2000000000, ImaDataType(ImaDataType::UnsignedChar), 1, PixelInterleaved)),
              0);
  raw.computeTiles(0.4f);
  EXPECT_EQ(raw.tileOrg->height, 256);
  // Two planes of 17,000,000 x 40: strips of the 128-line minimum would put
  // the second plane past 32 bits; refused rather than wrapped.
  ImaRawImage planes;
  // The file's own offsets fit, and setInfo accepts them. A 128-line strip would start its second
  // plane at 17,000,000 * 128 = 2,176,000,000, above the signed limit of 2,147,483,647.
  planes.setInfo(infoOf(new ImaSimpleDataOrg(17000000, 40, ImaDataType(ImaDataType::UnsignedChar),
                                             std::vector<std::int32_t>{0, 680000000}, 1, 17000000)),
                 0);
  EXPECT_EQ(planes.layout, BandInterleaved);
  try {
    planes.computeTiles(0.4f);
    ADD_FAILURE() << "strip planes past 32 bits";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 13u);
  }
}

// Only the planar case needs new band offsets for the strip. Its planes lie 8 * 300 = 2,400 bytes
// apart in the file but 8 * 256 = 2,048 apart in a 256-line strip. In the other two layouts the
// offsets lie within one line and do not depend on the height.
TEST(ImaRawImage, SpelledOutOrganisationsGetALayoutFromTheirBandOffsets) {
  const ImaDataType byte(ImaDataType::UnsignedChar);
  struct Case {
    std::vector<std::int32_t> offsets;
    std::int32_t pixelStride, lineStride;
    ImaLayout layout;
    std::vector<std::int32_t> tileOffsets;
  };
  // 8 x 300 pixels.
  const std::vector<Case> cases = {
      {{2, 1, 0}, 3, 24, PixelInterleaved, {2, 1, 0}},
      {{0, 8, 16}, 1, 24, LineInterleaved, {0, 8, 16}},
      {{0, 2400, 4800}, 1, 8, BandInterleaved, {0, 8 * 256, 2 * 8 * 256}},
  };
  for (const Case &c : cases) {
    ImaRawImage raw;
    raw.setInfo(infoOf(new ImaSimpleDataOrg(8, 300, byte, c.offsets, c.pixelStride, c.lineStride)), 0);
    EXPECT_EQ(raw.layout, c.layout);
    // The raw image names the layout it recognised, but the strip stays Explicit so that a band
    // order such as 2, 1, 0 is kept.
    EXPECT_EQ(raw.tileOrg->layout, Explicit);
    EXPECT_EQ(raw.tileOrg->bandOffsets, c.tileOffsets);
    EXPECT_EQ(raw.tileOrg->pixelStride, c.pixelStride);
    EXPECT_EQ(raw.tileOrg->height, 256);
  }
}

TEST(ImaBinItem, WritesAndReadsInTheFilesByteOrder) {
  const std::string path = testing::TempDir() + "ima_bin_item_test.bin";
  for (const ImaHardwareDesc &file : {ImaHardwareDesc::intel(), ImaHardwareDesc::sparc()}) {
    std::uint16_t shortValue = 0x1234;
    std::uint32_t longValue = 0xA1B2C3D4u;
    ImaHeaderItemList items;
    // The items keep the addresses of the two variables, which must therefore outlive the list.
    // Writing takes the values from there and reading stores them back.
    items.emplace_back(new ImaBinItem(&shortValue, 0, file, ImaHardwareDesc::native()));
    items.emplace_back(new ImaBinItem(&longValue, 3, file, ImaHardwareDesc::native()));
    drosk_platform::File out;
    ASSERT_TRUE(out.open(path, "wb"));
    // The base of 1 is added to each item's own offset, so the short lands at bytes 1 and 2 and
    // the long at 4 to 7. Bytes 0 and 3 are gaps and must read as zero.
    ASSERT_TRUE(writeHeaderItems(items, out, 1));
    out.close();
    EXPECT_EQ(shortValue, 0x1234) << "writing converts a copy";
    drosk_platform::File in;
    ASSERT_TRUE(in.open(path, "rb"));
    std::vector<std::uint8_t> bytes(8);
    ASSERT_EQ(in.read(bytes.data(), 8), 8u);
    const std::vector<std::uint8_t> expected =
        file.littleEndian != 0 ? std::vector<std::uint8_t>{0, 0x34, 0x12, 0, 0xD4, 0xC3, 0xB2, 0xA1}
                               : std::vector<std::uint8_t>{0, 0x12, 0x34, 0, 0xA1, 0xB2, 0xC3, 0xD4};
    EXPECT_EQ(bytes, expected) << file;
    // The variables are cleared so that the checks below can pass only on values that came from
    // the file.
    shortValue = 0;
    longValue = 0;
    ASSERT_TRUE(readHeaderItems(items, in, 1));
    EXPECT_EQ(shortValue, 0x1234);
    EXPECT_EQ(longValue, 0xA1B2C3D4u);
    // Past the end of the file the read fails and says so.
    EXPECT_FALSE(readHeaderItems(items, in, 100));
  }
  std::remove(path.c_str());
}

// As signed numbers these values would print as -1 and -294967296. The file order is big endian,
// but the value in memory is what must be printed, without a swap.
TEST(ImaBinItem, PrintsItsValueAsAnUnsignedNumber) {
  std::uint16_t shortValue = 65535;
  std::uint32_t longValue = 4000000000u;
  const ImaBinItem shortItem(&shortValue, 0, ImaHardwareDesc::sparc(), ImaHardwareDesc::native());
  const ImaBinItem longItem(&longValue, 0, ImaHardwareDesc::sparc(), ImaHardwareDesc::native());
  testing::internal::CaptureStdout();
  shortItem.print();
  longItem.print();
  // Both items share one capture, which also pins their order and the line break after each
  // number.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "65535\n4000000000\n");
}

}  // namespace ima_raw_image_test
