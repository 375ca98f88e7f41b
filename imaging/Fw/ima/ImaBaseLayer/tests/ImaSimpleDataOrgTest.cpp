// Data organisations: layouts, strides, derived organisations, the tile
// grid and the tile-size settings.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ImaBaseLayerSettings.h"
#include "ImaError.h"
#include "ImaErrorText.h"
#include "ImaOtherDataOrg.h"
#include "ImaSimpleDataOrg.h"

namespace ima_simple_data_org_test {

// Checks how an image's samples are laid out in memory and how the image is divided into tiles.
// The tables compare strides, band offsets and byte sizes for the known layouts, and further tests
// derive new organisations from an existing one and look at whether the same object or a new one
// comes back. Reference counts and pointer comparisons tell sharing from copying. The last tests
// cover the tile grid, which depends on the organisation's size and origin, and the settings that
// choose tile sizes.
const ImaDataType kByte(ImaDataType::UnsignedChar);
const ImaDataType kShort(ImaDataType::Short);
const ImaDataType kFloat(ImaDataType::Float);

using Offsets = std::vector<std::int32_t>;

std::string printed(const ImaDataOrg &org) {
  std::ostringstream text;
  text << org;
  return text.str();
}

// Runs one construction and turns its outcome into a number, with 0 for no error, so that refused
// cases can be listed in a table. The plain function pointer accepts only lambdas without
// captures. Exceptions of other types pass through and fail the test.
std::uint32_t errorCodeOf(void (*make)()) {
  try {
    make();
  } catch (const ImaError &error) {
    return error.getCode();
  }
  return 0;
}

TEST(ImaSimpleDataOrg, LayoutsGiveStridesOffsetsAndByteSizes) {
  // Strides and offsets are in bytes, not samples. For the pixel-interleaved short case the pixel
  // stride is 3 bands x 2 bytes = 6 and the line stride 10 x 6 = 60.
  struct Case {
    ImaLayout layout;
    ImaDataType type;
    std::int32_t pixel, line;
    Offsets offsets;
    std::int32_t byteSize;
  };
  // 10 x 4, 3 bands.
  const Case cases[] = {
      {PixelInterleaved, kByte, 3, 30, {0, 1, 2}, 120},
      {LineInterleaved, kByte, 1, 30, {0, 10, 20}, 120},
      {BandInterleaved, kByte, 1, 10, {0, 40, 80}, 120},
      {Explicit, kByte, 3, 30, {0, 1, 2}, 120},
      {PixelInterleaved, kShort, 6, 60, {0, 2, 4}, 240},
      {BandInterleaved, kFloat, 4, 40, {0, 160, 320}, 480},
  };
  for (const Case &c : cases) {
    const ImaSimpleDataOrg org(10, 4, c.type, 3, c.layout);
    EXPECT_EQ(org.layout, c.layout);
    EXPECT_EQ(org.pixelStride, c.pixel) << c.layout;
    EXPECT_EQ(org.lineStride, c.line) << c.layout;
    EXPECT_EQ(org.bandOffsets, c.offsets) << c.layout;
    EXPECT_EQ(org.byteSize(), c.byteSize) << c.layout;
    EXPECT_EQ(org.getByteSize(), c.byteSize);
    // With the short pixel-interleaved case, sample (2, 3) of band 1 lies at 2 x 6 + 3 x 60 + 2 =
    // 194. getByteOffset() leaves out the band offset, giving 192.
    EXPECT_EQ(org.offsetOf(2, 3, 1), 2 * c.pixel + 3 * c.line + c.offsets[1]);
    EXPECT_EQ(org.getByteOffset(2, 3), 2 * c.pixel + 3 * c.line);
    // The difference is the second band's offset minus the first one's, so going from band 2 back
    // to band 0 is negative.
    EXPECT_EQ(org.bandOffsetDifference(2, 0), -c.offsets[2]);
    EXPECT_EQ(org.bandStep(), c.offsets[1]);
    // An organisation on the stack has no counted pointer to it and its count stays at 0.
    EXPECT_EQ(org.refCount(), 0);
  }
  const ImaSimpleDataOrg explicitOrg(5, 2, kShort, Offsets{4, 0}, 8, 48);
  EXPECT_EQ(explicitOrg.layout, Explicit);
  EXPECT_EQ(explicitOrg.numBands, 2);
  // 4 + 2 + 48 x 1 + 8 x 4
  EXPECT_EQ(explicitOrg.byteSize(), 86);
  // Negative strides add nothing to the size.
  EXPECT_EQ(ImaSimpleDataOrg(5, 2, kByte, Offsets{0}, -1, -5).byteSize(), 1);
  // With a single band there is no second offset to measure to, so the step is 0.
  EXPECT_EQ(ImaSimpleDataOrg(1, 1, kByte, 1, PixelInterleaved).bandStep(), 0);
}

TEST(ImaSimpleDataOrg, RefusesWhatItCannotDescribe) {
  // The code starts at 0 so that a constructor that does not throw is noticed by the check after
  // the handler.
  std::uint32_t code = 0;
  try {
    ImaSimpleDataOrg(10, 4, kByte, 3, static_cast<ImaLayout>(4));
  } catch (const ImaError &error) {
    code = error.getCode();
    EXPECT_STREQ(error.getFileName(), "ImaSimpleDataOrg");
    EXPECT_EQ(imaErrorText(error),
              "This ImaSimpleDataOrg constructor is called with an unknown ImaLayout option");
  }
  EXPECT_EQ(code, 9u);
  // Sizes beyond 32-bit byte arithmetic are refused, not wrapped.
  void (*const refused[])() = {
      [] { ImaSimpleDataOrg(10, 4, kByte, 3, static_cast<ImaLayout>(-1)); },
      [] { ImaSimpleDataOrg(10, 4, kByte, 0, PixelInterleaved); },
      [] { ImaSimpleDataOrg(10, 4, kByte, Offsets{}, 1, 10); },
      [] { ImaSimpleDataOrg(40000, 40000, kShort, 1, PixelInterleaved); },
      [] { ImaSimpleDataOrg(70000, 10000, kFloat, 3, BandInterleaved); },
      [] { ImaSimpleDataOrg(1 << 20, 1 << 12, kByte, 1, BandInterleaved); },
      [] { ImaSimpleDataOrg(1000000000, 1, ImaDataType(ImaDataType::Double), 3, PixelInterleaved); },
      // A negative offset is taken unsigned, far beyond 32-bit sizes.
      [] { ImaSimpleDataOrg(4, 4, kByte, Offsets{-8, 0}, 2, 8); },
  };
  // The refused sizes include 2^20 x 2^12 = 2^32 bytes, which would wrap to exactly 0 in 32-bit
  // arithmetic and look like a tiny image.
  for (auto make : refused) EXPECT_EQ(errorCodeOf(make), 9u);
  // The largest accepted case is 2147418112 bytes, just below the signed 32-bit limit of
  // 2147483647.
  EXPECT_EQ(ImaSimpleDataOrg(32768, 32767, kShort, 1, PixelInterleaved).byteSize(), 32768 * 32767 * 2);
}

TEST(ImaSimpleDataOrg, EqualityIgnoresOriginAndLayoutValue) {
  ImaSimpleDataOrg a(10, 4, kByte, 3, PixelInterleaved);
  ImaSimpleDataOrg b(10, 4, kByte, 3, Explicit);
  // The origin differs as well as the layout value, yet the two stay equal because strides,
  // offsets, size and type agree. The printed text does include the origin, so it cannot stand in
  // for equals().
  b.originX = 5;
  EXPECT_TRUE(a.equals(b, false));
  EXPECT_TRUE(a.isSameLayout(b, false));
  EXPECT_NE(printed(a), printed(b));
  const ImaSimpleDataOrg signedBytes(10, 4, ImaDataType(ImaDataType::Char), 3, PixelInterleaved);
  EXPECT_FALSE(a.equals(signedBytes, false));
  // The flag lets signed and unsigned bytes count as the same type; isCompatible() below has no
  // such choice and tells them apart.
  EXPECT_TRUE(a.equals(signedBytes, true));
  EXPECT_FALSE(a.equals(ImaSimpleDataOrg(10, 4, kByte, 3, LineInterleaved), false));
  EXPECT_FALSE(a.equals(ImaSimpleDataOrg(11, 4, kByte, 3, PixelInterleaved), false));
  // Compatibility looks past size and layout: 7 x 7 in planes matches 10 x 4 interleaved, as both
  // have three unsigned byte bands.
  EXPECT_TRUE(a.isCompatible(ImaSimpleDataOrg(7, 7, kByte, 3, BandInterleaved)));
  EXPECT_FALSE(a.isCompatible(ImaSimpleDataOrg(10, 4, kByte, 2, PixelInterleaved)));
  EXPECT_FALSE(a.isCompatible(signedBytes));
}

TEST(ImaSimpleDataOrg, PackedLayoutFlags) {
  const ImaSimpleDataOrg pixel3(10, 4, kByte, 3, PixelInterleaved);
  const ImaSimpleDataOrg pixel1(10, 4, kByte, 1, PixelInterleaved);
  const ImaSimpleDataOrg band3(10, 4, kByte, 3, BandInterleaved);
  const ImaSimpleDataOrg line3(10, 4, kByte, 3, LineInterleaved);
  // Ten pixels of 3 bytes fill 30 bytes, so a line stride of 32 leaves 2 unused bytes at the end
  // of a line.
  const ImaSimpleDataOrg padded(10, 4, kByte, Offsets{0, 1, 2}, 3, 32);
  // The gaps between the bands are 1 and then 2, so no single band step describes them.
  const ImaSimpleDataOrg uneven(10, 4, kByte, Offsets{0, 1, 3}, 4, 40);
  struct Case {
    const ImaSimpleDataOrg &org;
    std::uint32_t flags;
    bool simple;
  };
  // The same organisation appears with several flag values, since the answer depends on both. The
  // padded one, for example, is refused with 0x60 and accepted with 0x61, where only the lowest
  // bit differs.
  const Case cases[] = {
      {pixel3, 0x00, false}, {pixel3, 0x40, true},  {pixel3, 0x20, false}, {pixel1, 0x40, false},
      {pixel1, 0x42, true},  {band3, 0x00, false},  {band3, 0x20, true},   {line3, 0x20, false},
      {line3, 0x60, false}, {line3, 0x61, true},   {padded, 0x60, false}, {padded, 0x61, true},  {uneven, 0x60, false},
      {uneven, 0x6a, true},  {uneven, 0x68, false}, {band3, 0x7f, true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.org.isSimple(c.flags), c.simple) << printed(c.org) << " flags " << c.flags;
  EXPECT_TRUE(pixel3.hasUniformBandOffsets());
  // Two bands have just one gap between them, so their spacing is even whatever the offsets are.
  EXPECT_TRUE(ImaSimpleDataOrg(4, 4, kByte, Offsets{0, 7}, 8, 32).hasEvenBandSpacing());
  EXPECT_FALSE(uneven.hasEvenBandSpacing());
}

TEST(ImaSimpleDataOrg, DerivationsShareOrCopy) {
  const ConstDroskSmartPtr<ImaSimpleDataOrg> org(new ImaSimpleDataOrg(10, 4, kByte, 3, Explicit));
  // The object was created non-const and only the pointer adds const, so casting it away to write
  // is well defined. The origin of 7 serves to show that derived organisations keep it.
  const_cast<ImaSimpleDataOrg &>(*org).originX = 7;
  {
    // Asking for the size it already has returns the object itself with one more reference. The
    // inner scope gives that reference back, which the final count of 1 relies on.
    const ConstDroskSmartPtr<ImaDataOrg> same = org->withSize(10, 4);
    EXPECT_EQ(same.get(), org.get());
    EXPECT_EQ(org->refCount(), 2);
  }
  const ConstDroskSmartPtr<ImaDataOrg> wider = org->withSize(20, 4);
  ASSERT_NE(wider.get(), org.get());
  EXPECT_EQ(wider->width, 20);
  EXPECT_EQ(wider->originX, 7);
  // The strides are worked out again for the new width: 20 pixels x 3 bytes = 60 for a line, plus
  // 3 for one pixel.
  EXPECT_EQ(wider->getByteOffset(1, 1), 3 + 60);
  const ConstDroskSmartPtr<ImaDataOrg> oneBand = org->withBands(1);
  EXPECT_EQ(oneBand->numBands, 1);
  EXPECT_EQ(oneBand->getByteSize(), 40);
  const ConstDroskSmartPtr<ImaDataOrg> floats = org->withDataType(kFloat);
  EXPECT_EQ(floats->getDataType(), kFloat);
  EXPECT_EQ(floats->getByteSize(), 480);
  // A type object of equal value is enough to get the same organisation back; it need not be the
  // same type instance.
  EXPECT_EQ(org->withDataType(ImaDataType(ImaDataType::UnsignedChar)).get(), org.get());
  const ConstDroskSmartPtr<ImaDataOrg> planes = org->withLayout(BandInterleaved);
  EXPECT_EQ(printed(*planes), "SimpleDataOrg[10x4(7,0)unsigned char,p=1,l=10,2:0,40,80,]");
  const ConstDroskSmartPtr<ImaDataOrg> moved = org->withOrigin(7, 0);
  // Unlike withSize() and withDataType(), withOrigin() makes a new object even when the origin is
  // unchanged.
  EXPECT_NE(moved.get(), org.get());
  EXPECT_TRUE(moved->isSameLayout(*org, false));
  EXPECT_EQ(moved->refCount(), 1);
  EXPECT_EQ(org->withOrigin(-3, 9)->originY, 9);
  // None of the derived organisations still alive holds a reference to its source.
  EXPECT_EQ(org->refCount(), 1);
}

TEST(ImaSimpleDataOrg, SelectedBandsKeepTheSourceBuffer) {
  const ImaSimpleDataOrg source(10, 4, kShort, Offsets{0, 2, 4, 6}, 8, 80);
  // Bands may be picked in any order; the offsets follow the order of the request, so bands 3 and
  // 1 give 6 and 2.
  const std::int32_t picked[] = {3, 1};
  const ConstDroskSmartPtr<ImaDataOrg> selection(source.selectBands(2, picked));
  const auto &simple = dynamic_cast<const ImaSimpleDataOrg &>(*selection);
  EXPECT_EQ(simple.bandOffsets, (Offsets{6, 2}));
  EXPECT_EQ(simple.bandOffsetDifference(0, 1), -4);
  EXPECT_EQ(simple.layout, Explicit);
  // Strides and extent remain those of the source, 6 + 2 + 3 x 80 + 9 x 8 = 320 bytes, because the
  // selection describes the same buffer and does not repack it.
  EXPECT_EQ(simple.byteSize(), source.byteSize());
  // The 3 before the colon is not the number of bands, which is 2 here.
  EXPECT_EQ(printed(simple), "SimpleDataOrg[10x4(0,0)short,p=8,l=80,3:6,2,]");
  EXPECT_EQ(selection->getDataType(), kShort);
}

// An organisation of bands of different types, for the base class's own
// answers.
using MixedOrg = ImaOtherDataOrg;

TEST(ImaDataOrg, SelectionOfMixedBandsHasTheMixedType) {
  ImaSimpleDataOrg source(4, 4, kByte, 3, PixelInterleaved);
  // Only the type entry changes after construction; strides and offsets are still those of three
  // byte bands. That is enough here, as the test asks about types and not about addresses.
  source.bandTypes[2] = kFloat;
  const std::int32_t mixed[] = {0, 2}, same[] = {1, 0};
  // The type is judged from the chosen bands alone: 0 and 2 mix byte and float, while 1 and 0 are
  // both bytes even though the source also has a float band.
  const MixedOrg mixedOrg(source, 2, mixed), sameOrg(source, 2, same);
  EXPECT_FALSE(mixedOrg.uniformType);
  EXPECT_EQ(mixedOrg.getDataType().code(), ImaDataType::Mixed);
  EXPECT_TRUE(sameOrg.uniformType);
  EXPECT_EQ(sameOrg.getDataType(), kByte);
  // This class answers a selection with a null pointer, so callers have to check the result before
  // they use it.
  EXPECT_EQ(mixedOrg.selectBands(1, mixed), nullptr);
  EXPECT_FALSE(source.equals(mixedOrg, true));
  EXPECT_EQ(mixedOrg.withOrigin(2, 2)->originX, 2);
}

TEST(ImaDataOrg, TileGridRoundsTowardMinusInfinity) {
  ImaSimpleDataOrg grid(256, 256, kByte, 1, PixelInterleaved);
  struct Case {
    std::int32_t x, column;
  };
  // Rounding down matters left of the origin: -257 / 256 truncates to -1, but the pixel lies in
  // column -2. The last entry, close to the smallest 32-bit value, checks that the calculation
  // does not overflow on the way.
  const Case cases[] = {{0, 0}, {255, 0}, {256, 1}, {-1, -1}, {-256, -1}, {-257, -2},
                        {std::numeric_limits<std::int32_t>::min() + 256, -8388607}};
  for (const Case &c : cases) {
    EXPECT_EQ(grid.tileColumnOf(c.x), c.column) << c.x;
    EXPECT_EQ(grid.rowOf(c.x), c.column) << c.x;
  }
  // The value 9 is no valid answer below, so finding 0 shows that both outputs were written.
  std::int32_t column = 9, row = 9;
  // Columns 250 to 255 still belong to tile 0. One more pixel of width, as in the second call,
  // reaches 256 and so tile 1, and the answer turns false.
  EXPECT_TRUE(grid.tileRange(ImaRect(250, 0, 6, 10), column, row));
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
  EXPECT_FALSE(grid.isOneTile(ImaRect(250, 0, 7, 10), column, row));
  // Moving the origin moves the grid: tile 0 now starts at x = -100 and y = 50, so -101 and 49
  // fall into tile -1. Tile (1, -1) starts at -100 + 256 = 156 and 50 - 256 = -206.
  grid.originX = -100;
  grid.originY = 50;
  EXPECT_EQ(grid.tileColumnOf(-101), -1);
  EXPECT_EQ(grid.tileRowOf(49), -1);
  EXPECT_EQ(grid.tileRect(1, -1), ImaRect(156, -206, 256, 256));
}

TEST(ImaBaseLayerSettings, TileSizesAreWholeMultiplesWithinTheBounds) {
  const ImaBaseLayerSettings &settings = ImaBaseLayerSettings::get();
  EXPECT_EQ(settings.defaultTileWidth, 128);
  EXPECT_EQ(settings.maxTileHeight, 256);
  EXPECT_FALSE(settings.imageCachingDefault);
  struct Case {
    std::int32_t asked, chosen;
  };
  // A small size is multiplied until it reaches at least 128, so that whole images of that size
  // fit together: 50 becomes 150 and 127 becomes 254. Sizes above 256 are cut to 256, and zero or
  // negative requests get the default of 128.
  const Case cases[] = {{100, 200}, {50, 150}, {200, 200}, {300, 256}, {128, 128}, {1, 128},
                        {127, 254}, {0, 128},  {-5, 128}};
  for (const Case &c : cases) {
    EXPECT_EQ(settings.tileWidthFor(c.asked), c.chosen) << c.asked;
    EXPECT_EQ(settings.tileHeightFor(c.asked), c.chosen) << c.asked;
  }
  const ConstDroskSmartPtr<ImaDataOrg> org = settings.defaultDataOrg();
  EXPECT_EQ(printed(*org), "SimpleDataOrg[128x128(0,0)unsigned char,p=1,l=128,0:0,]");
}

}  // namespace ima_simple_data_org_test
