// Random-access reads over a tiled image: every sample across tile
// borders, the per-column tables of a grid with a negative origin, tiles
// fetched only when a read leaves the current one, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ima2DImage.h"
#include "ImaOtherDataOrg.h"
#include "ImaRaised.h"
#include "ImaRandomConstIter.h"
#include "ImageTestKit.h"

namespace ima_random_iter_test {

using image_test_kit::PatternOp;
using image_test_kit::pattern;
using ImagePtr = DroskSmartPtr<Ima2DImage>;

// Builds an image whose samples are computed by the operation, so tests can check any read against
// pattern(x, y, band). The position of preferredTile sets the grid origin: -10 with width 128 puts
// the first column border at 118. The returned pointer is the caller's share of the image.
ImagePtr patternImage(std::int32_t w, std::int32_t h, ImaRect preferredTile) {
  return ImagePtr(new Ima2DImage(DroskSmartPtr<ImaImageOp>(new PatternOp(w, h, preferredTile)), nullptr));
}

// Counts the tiles it fetches.
class CountingReader : public ImaRandomConstIter<std::uint8_t> {
 public:
  using ImaRandomConstIter<std::uint8_t>::ImaRandomConstIter;
  // Counts, then delegates, so reads behave as in the plain reader. A virtual call made while the
  // base class is being constructed would not arrive here, so the count covers fetches after
  // construction.
  DroskSmartPtr<ImaTile> getTile(std::int32_t column, std::int32_t row) override {
    ++fetches;
    return ImaRandomConstIter<std::uint8_t>::getTile(column, row);
  }
  int fetches = 0;
};

TEST(ImaRandomConstIter, EverySampleReadsAcrossTileBorders) {
  struct Case {
    const char *name;
    std::int32_t width, height;
    ImaRect tile;
  } cases[] = {
      {"origin (-10, -3), tiles 128", 300, 200, {-10, -3, 128, 128}},
      {"origin 0, tiles 128 x 256", 260, 300, {0, 0, 128, 256}},
      {"one tile larger than the image", 50, 20, {0, 0, 128, 128}},
  };
  for (const Case &c : cases) {
    const ImagePtr image = patternImage(c.width, c.height, c.tile);
    ImaRandomConstIter<std::uint8_t> reader(image);
    // Mismatches are summed because the first case alone reads 300 * 200 * 2 = 120000 samples, and
    // a check for each could flood the log.
    int wrong = 0;
    for (std::int32_t y = 0; y < c.height; ++y)
      for (std::int32_t x = 0; x < c.width; ++x)
        for (std::int32_t b = 0; b < 2; ++b)
          if (*reader(x, y, b) != pattern(x, y, b)) ++wrong;
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

TEST(ImaRandomConstIter, ANegativeOriginPutsTheFirstColumnsIntoTheFirstTile) {
  const ImagePtr image = patternImage(300, 200, {-10, 0, 128, 128});
  // The offsets expected below hold only if the image took over the origin of the preferred tile.
  ASSERT_EQ(image->dataOrg()->originX, -10);
  const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*image->dataOrg());
  ImaRandomConstIter<std::uint8_t> reader(image);
  // Column 117 is the last of tile column 0, since -10 + 128 = 118. The expected offset is x *
  // pixelStride and not (x + 10) * pixelStride: the data of this edge tile starts at image column
  // 0, not at the grid origin.
  for (std::int32_t x : {0, 1, 117}) {
    const std::uint8_t *sample = reader(x, 5, 0);
    EXPECT_EQ(reader.currentTile()->id.column, 0) << x;
    EXPECT_EQ(sample - reader.currentTile()->data(), x * org.pixelStride + 5 * org.lineStride) << x;
  }
  // Column 118 is the first of tile column 1, so the column adds nothing to the offset, and the
  // line and band parts remain.
  const std::uint8_t *next = reader(118, 5, 1);
  EXPECT_EQ(reader.currentTile()->id.column, 1);
  EXPECT_EQ(next - reader.currentTile()->data(), 5 * org.lineStride + org.bandOffsets[1]);
  EXPECT_EQ(*next, pattern(118, 5, 1));
  EXPECT_EQ(reader.at(118, 5, 1), next);
}

TEST(ImaRandomConstIter, ATileIsFetchedOnlyWhenAReadLeavesTheCurrentOne) {
  const ImagePtr image = patternImage(300, 300, {0, 0, 128, 128});
  CountingReader reader(image);
  EXPECT_EQ(reader.currentTile(), ImaTile::emptyTile());
  reader(0, 0, 0);  // no tile has the empty tile's id
  EXPECT_EQ(reader.fetches, 1);
  // The last pixel of tile (0, 0), in another band: neither the far corner nor a band change
  // causes a fetch.
  reader(127, 127, 1);
  reader(3, 4, 0);
  EXPECT_EQ(reader.fetches, 1);
  reader(128, 0, 0);
  EXPECT_EQ(reader.fetches, 2);
  reader(128, 127, 0);
  EXPECT_EQ(reader.fetches, 2);
  // Moves to tile (1, 1) and then back to (0, 0). The return counts as a fetch too, because the
  // reader remembers just its current tile.
  reader(128, 128, 0);
  reader(0, 0, 0);
  EXPECT_EQ(reader.fetches, 4);
}

TEST(ImaRandomConstIter, TheReaderKeepsItsImageAndItsTileAlive) {
  ImagePtr image = patternImage(200, 100, {0, 0, 128, 128});
  ImaRandomConstIter<std::uint8_t> reader(image);
  reader(150, 10, 0);
  // Taken while the reader is in tile column 1. The read at (0, 0) below moves the reader to
  // column 0, and this pointer must still keep the old tile valid.
  const DroskSmartPtr<ImaTile> held = reader.currentTile();
  // Drops the test's own reference, so the reads below work through the one the reader holds.
  image.release();
  EXPECT_EQ(reader.value(199, 99, 1), pattern(199, 99, 1));
  EXPECT_EQ(reader.value(0, 0, 0), pattern(0, 0, 0));
  EXPECT_EQ(held->id.column, 1);
}

TEST(ImaRandomConstIter, ReadsOutsideTheImageAreRefused) {
  const ImagePtr image = patternImage(40, 30, {0, 0, 128, 128});
  ImaRandomConstIter<std::uint8_t> reader(image);
  // The tile is 128 x 128 but the image 40 x 30, so (40, 0) and (0, 30) lie within the tile's grid
  // cell and are refused by the image bounds. Each case breaks one bound, and the message must
  // name all three coordinates.
  const struct {
    std::int32_t x, y, band;
    const char *text;
  } cases[] = {
      {-1, 0, 0, "ImaRandom(Const)Iter read outside the image: column -1, line 0, band 0"},
      {40, 0, 0, "ImaRandom(Const)Iter read outside the image: column 40, line 0, band 0"},
      {0, 30, 0, "ImaRandom(Const)Iter read outside the image: column 0, line 30, band 0"},
      {0, 0, 2, "ImaRandom(Const)Iter read outside the image: column 0, line 0, band 2"},
  };
  for (const auto &c : cases) {
    const ImaRaised raised = imaRaisedBy([&] { reader(c.x, c.y, c.band); });
    EXPECT_EQ(raised.code, 3u) << c.text;
    EXPECT_EQ(raised.text, c.text);
  }
  // A refused read leaves the reader usable, shown here on the last valid sample.
  EXPECT_EQ(reader.value(39, 29, 1), pattern(39, 29, 1));
}

TEST(ImaRandomConstIter, AnImageWhoseTilesDoNotCoverItIsReportedNotRead) {
  // A buffer placed at (5, 5): the image reaches from (0, 0), but its only
  // tile starts at the buffer.
  const DroskSmartPtr<ImaRectBuffer> buffer(
      new ImaRectBuffer(ImaRect(5, 5, 10, 10), 1, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  // The first byte of the buffer is pixel (5, 5), not (0, 0).
  buffer->data()[0] = 77;
  ImaRandomConstIter<std::uint8_t> reader(ImagePtr(new Ima2DImage(buffer)));
  EXPECT_EQ(reader.value(5, 5, 0), 77);
  // Pixel (0, 0) passes the image bounds, but it lies 5 pixels before a grid of 10-pixel tiles.
  // Rounding -5 / 10 down gives tile -1; truncating it would give tile 0 and an address before the
  // buffer.
  const ImaRaised raised = imaRaisedBy([&] { reader(0, 0, 0); });
  EXPECT_EQ(raised.code, 3u);
  // Finding the text at position 0 means the message starts with it; what follows is not compared.
  EXPECT_EQ(raised.text.rfind("ImaRandom(Const)Iter found no tile at column -1, row -1 of ", 0), 0u) << raised.text;
}

TEST(ImaRandomConstIter, AnImageWithoutASimpleOrganisationIsRefused) {
  const ConstDroskSmartPtr<ImaDataOrg> org(new ImaOtherDataOrg(16, 16, ImaDataType(ImaDataType::UnsignedChar), 1));
  const ImagePtr other(new Ima2DImage(nullptr, org, 32, 32, nullptr));
  // A null image must give the same error as one with another kind of organisation.
  for (const ImagePtr &image : {other, ImagePtr()}) {
    // The error comes from the constructor, before any read.
    const ImaRaised raised = imaRaisedBy([&] { ImaRandomConstIter<float> reader(image); });
    EXPECT_EQ(raised.code, 150u);
    EXPECT_EQ(raised.text, "ImaRandom(Const)Iter requires inputs with data organizations that are ImaSimpleDataOrg");
  }
}

}  // namespace ima_random_iter_test
