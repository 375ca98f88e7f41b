// Tiled images: the grid a kernel gives, tiles made and computed on demand,
// data shared, handed over, generated in place or copied, and the table
// under several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Ima2DImage.h"
#include "ImaTileIter.h"
#include "ImageTestKit.h"
#include "TransformTestKit.h"

namespace ima_2d_image_test {

using image_test_kit::PatternOp;
using image_test_kit::RecordingContainer;
using image_test_kit::patternMismatches;
using ImagePtr = DroskSmartPtr<Ima2DImage>;
using OpPtr = DroskSmartPtr<PatternOp>;

// The image shares ownership of the kernel, so a test can keep its own pointer and look at what
// the kernel recorded. Without a container the kernel is the only source of pixels.
ImagePtr imageOf(const OpPtr &op, ImaContainerBase *container = nullptr) {
  return ImagePtr(new Ima2DImage(DroskSmartPtr<ImaImageOp>(op), container));
}

// One row of the grid table: image size, the tile the kernel prefers and whether it accepts
// another layout, then the expected tile size, grid origin and tile counts.
struct GridCase {
  const char *name;
  std::int32_t width, height;
  ImaRect preferred;
  bool accepts;
  std::int32_t tileWidth, tileHeight, originX, originY, columns, rows;
};

TEST(Ima2DImage, TheGridComesFromTheKernelWithTilesOf128To256) {
  // Sizes below 128 are doubled until they reach it (100 gives 200, 1 gives 128) and sizes above
  // 256 are cut to 256. A kernel that refuses keeps its 64, hence 1000/64 rounded up to 16
  // columns. An origin is moved by whole tiles until it lies at or just before pixel 0: 5 becomes
  // 5-128 = -123, and -130 becomes -2. The shift counts towards the columns: (1000+123)/128 rounds
  // up to 9.
  const GridCase cases[] = {
      {"64 grows to 128", 1000, 700, {0, 0, 64, 64}, true, 128, 128, 0, 0, 8, 6},
      {"100 grows to 200", 1000, 700, {0, 0, 100, 100}, true, 200, 200, 0, 0, 5, 4},
      {"1024 x 1", 1000, 700, {0, 0, 1024, 1}, true, 256, 128, 0, 0, 4, 6},
      {"no preference", 1000, 700, {0, 0, 0, 0}, true, 256, 256, 0, 0, 4, 3},
      {"narrow image", 100, 700, {0, 0, 0, 0}, true, 200, 256, 0, 0, 1, 3},
      {"refused", 1000, 700, {0, 0, 64, 64}, false, 64, 64, 0, 0, 16, 11},
      {"origin (5,0)", 1000, 700, {5, 0, 128, 128}, true, 128, 128, -123, 0, 9, 6},
      {"origin (-5,-130)", 1000, 700, {-5, -130, 128, 128}, true, 128, 128, -5, -2, 8, 6},
      {"origin (128,256)", 1000, 700, {128, 256, 128, 128}, true, 128, 128, 0, 0, 8, 6},
      {"300 cut to 256", 1000, 700, {0, 0, 300, 300}, true, 256, 256, 0, 0, 4, 3},
  };
  for (const GridCase &c : cases) {
    const ImagePtr image = imageOf(OpPtr(new PatternOp(c.width, c.height, c.preferred, c.accepts)));
    const ConstDroskSmartPtr<ImaDataOrg> org = image->dataOrg();
    EXPECT_EQ(org->width, c.tileWidth) << c.name;
    EXPECT_EQ(org->height, c.tileHeight) << c.name;
    EXPECT_EQ(org->originX, c.originX) << c.name;
    EXPECT_EQ(org->originY, c.originY) << c.name;
    EXPECT_EQ(image->columns(), c.columns) << c.name;
    EXPECT_EQ(image->rows(), c.rows) << c.name;
    EXPECT_EQ(image->imageRect().width, c.width) << c.name;
  }
}

// A kernel that computes only its whole output, whatever tiles it names.
struct WholeImageOp : PatternOp {
  using PatternOp::PatternOp;
  // Overrides the preferred tile, which the constructor still passes on to the base.
  bool producesWholeImageOnly() const override { return true; }
};

// The preferences include a small tile, a shifted origin and none at all, and all must give the
// same grid: one tile of 600 by 400 at the origin, beyond the usual limit of 256.
TEST(Ima2DImage, AWholeImageKernelGetsOneTileOfItsSize) {
  const ImaRect preferred[] = {{0, 0, 256, 256}, {0, 0, 64, 64}, {5, 7, 128, 128}, {0, 0, 0, 0}};
  for (const ImaRect &tile : preferred) {
    SCOPED_TRACE(tile.width);
    const ImagePtr image = imageOf(OpPtr(new WholeImageOp(600, 400, tile, true)));
    const ConstDroskSmartPtr<ImaDataOrg> org = image->dataOrg();
    EXPECT_EQ(org->width, 600);
    EXPECT_EQ(org->height, 400);
    EXPECT_EQ(org->originX, 0);
    EXPECT_EQ(org->originY, 0);
    EXPECT_EQ(image->columns(), 1);
    EXPECT_EQ(image->rows(), 1);
  }
}

TEST(Ima2DImage, EdgeTilesAreClippedToTheImage) {
  const ImagePtr image = imageOf(OpPtr(new PatternOp(1000, 700, {0, 0, 256, 256})));
  // With tiles of 256, the last column starts at 768 and keeps 1000-768 = 232 pixels, and the last
  // row starts at 512 and keeps 700-512 = 188.
  const struct {
    std::int32_t column, row;
    ImaRect rect;
  } cases[] = {{0, 0, {0, 0, 256, 256}}, {3, 0, {768, 0, 232, 256}}, {0, 2, {0, 512, 256, 188}},
               {3, 2, {768, 512, 232, 188}}};
  for (const auto &c : cases) {
    const ImaRect r = image->createTile(c.column, c.row)->getRect();
    EXPECT_EQ(r.x, c.rect.x);
    EXPECT_EQ(r.y, c.rect.y);
    EXPECT_EQ(r.width, c.rect.width);
    EXPECT_EQ(r.height, c.rect.height);
  }
  // A 100-wide image's only column is clipped to the image.
  const ImagePtr narrow = imageOf(OpPtr(new PatternOp(100, 50, {0, 0, 0, 0})));
  // The grid's tile is wider than this image, as the narrow row of the grid table shows, but the
  // tile's rectangle is not.
  EXPECT_EQ(narrow->createTile(0, 0)->getRect().width, 100);
}

// With the origin at -123 the first tile spans pixels -123 to 4, of which only 0 to 4 belong to
// the image.
TEST(Ima2DImage, AShiftedGridHidesTheTilePartLeftOfPixelZero) {
  const OpPtr op(new PatternOp(300, 100, {5, 0, 128, 128}));
  const ImagePtr image = imageOf(op);
  const DroskSmartPtr<ImaTile> first = image->getTile(0, 0);
  EXPECT_EQ(first->getRect().x, 0);
  EXPECT_EQ(first->getRect().width, 5);
  // The buffer keeps its full tile layout, so the first visible pixel lies 123 columns into the
  // data. An offset of 0 would address the hidden part.
  EXPECT_EQ(first->getDataOffset(), image->dataOrg()->getByteOffset(123, 0));
  EXPECT_EQ(patternMismatches(*first), 0);
  // The second tile starts where the five visible pixels of the first end.
  EXPECT_EQ(image->createTile(1, 0)->getRect().x, 5);
}

// 500 by 300 with tiles of 256 gives a grid of two by two, so (1,1) is the corner tile, clipped on
// both axes.
TEST(Ima2DImage, GetTileComputesOnceAndReportsTheWork) {
  RecordingContainer container;
  const OpPtr op(new PatternOp(500, 300, {0, 0, 256, 256}));
  const ImagePtr image = imageOf(op, &container);
  const DroskSmartPtr<ImaTile> tile = image->getTile(1, 1);
  EXPECT_TRUE(tile->testFlags(ImaRenderedItem::computed));
  EXPECT_EQ(container.work, 1);
  EXPECT_EQ(container.created, 1);
  EXPECT_EQ(patternMismatches(*tile), 0);
  // Computed already: the same tile, no more work.
  EXPECT_EQ(image->getTile(1, 1).get(), tile.get());
  EXPECT_EQ(container.work, 1);
  // Counted at the kernel as well as at the container: the second request must not generate again.
  EXPECT_EQ(op->generated.size(), 1u);
}

// createTile only makes the tile. Its own compute has to find the way back through the image to
// the kernel, and the work is reported to the container just as with getTile.
TEST(Ima2DImage, ATileComputesThroughItsImage) {
  RecordingContainer container;
  const OpPtr op(new PatternOp(500, 300, {0, 0, 256, 256}));
  const ImagePtr image = imageOf(op, &container);
  const DroskSmartPtr<ImaTile> tile = image->createTile(1, 0);
  EXPECT_FALSE(tile->testFlags(ImaRenderedItem::computed));
  tile->compute();
  EXPECT_TRUE(tile->testFlags(ImaRenderedItem::computed));
  EXPECT_EQ(patternMismatches(*tile), 0);
  EXPECT_EQ(container.work, 1);
}

TEST(Ima2DImage, WithoutKernelTheContainerComputes) {
  RecordingContainer container;
  // A layout of size 0 takes the size of the image, so there is one tile of 90 by 40. It is not
  // enlarged to 128, as a kernel's preference would be.
  const ImagePtr image(new Ima2DImage(nullptr, image_test_kit::twoBandOrg(0, 0), 90, 40, &container));
  EXPECT_EQ(image->columns(), 1);
  EXPECT_EQ(image->dataOrg()->width, 90);
  const DroskSmartPtr<ImaTile> tile = image->getTile(0, 0);
  // The container is told of the new tile once, computes it once and gets one unit of work.
  EXPECT_EQ(container.attaches, 1);
  EXPECT_EQ(container.computed, 1);
  EXPECT_EQ(container.work, 1);
  EXPECT_EQ(patternMismatches(*tile), 0);
}

TEST(Ima2DImage, FailuresCarryTheirTexts) {
  using transform_test_kit::expectImaError;
  // With neither kernel nor container the image can still be constructed; the error comes only
  // when a tile needs pixels.
  const ImagePtr lonely(new Ima2DImage(nullptr, image_test_kit::twoBandOrg(64, 64), 100, 100, nullptr));
  expectImaError([&] { lonely->getTile(0, 0); }, 602,
                 "An Ima2DImage has no tile or rectbuffer with allocated data, nor does it have an ImaImageOp or "
                 "containing connection point with which to generate a tile (getTile)",
                 "Ima2DImage");
  // A kernel with a bad status is refused already by the constructor.
  const OpPtr bad(new PatternOp(10, 10, {0, 0, 0, 0}));
  bad->bad = true;
  try {
    imageOf(bad);
    ADD_FAILURE() << "a bad kernel made an image";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 3u);
    const std::string text = transform_test_kit::errorText(error);
    // A find from the back limited to position 0 succeeds only at the start, so this tests a
    // prefix. The middle is searched separately, because the class name's form depends on the
    // compiler.
    EXPECT_EQ(text.rfind("The Op (", 0), 0u) << text;
    EXPECT_NE(text.find("PatternOp) for this operation returns a bad status from outputInfo(): "), std::string::npos)
        << text;
    EXPECT_NE(text.find("no pattern today"), std::string::npos) << text;
  }
  // The tile id asks for 640 by 480 while the kernel delivers 600 by 480; the width alone is
  // enough for a refusal.
  const ImaTileId resolution(0, 0, 640, 480);
  expectImaError(
      [&] {
        ImagePtr(new Ima2DImage(&resolution, DroskSmartPtr<ImaImageOp>(new PatternOp(600, 480, {0, 0, 0, 0})),
                                nullptr));
      },
      3, "Ima2DImage error: its size (600,480) does not match its resolution (640,480)");
  // This kernel throws something that is not one of the library's errors. The image must turn it
  // into an ImaError that describes the request and the image.
  const OpPtr thrower(new PatternOp(10, 10, {0, 0, 0, 0}));
  thrower->throwOther = true;
  const ImagePtr image = imageOf(thrower);
  try {
    image->getTile(0, 0);
    ADD_FAILURE() << "no error";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 10u);
    const std::string text = transform_test_kit::errorText(error);
    EXPECT_EQ(text.rfind("\nUnknown exception during getTile(0,0) calling _op->getTile(t,0)\nagainst Ima2DImage with"
                         "\n    origin:         (0,0)\n    width  (pixels): 10",
                         0),
              0u)
        << text;
    // The comparison stops before the system's error value, which differs from run to run.
    EXPECT_NE(text.find("\n    2D op pointer:   Non-NULL\n    container:       NULL\nWindows function GetLastError() "
                        "returned error code value "),
              std::string::npos)
        << text;
  }
}

// 300 pixels in tiles of 256 give two columns and two rows, so column 2 is the first one past the
// end. Neither call throws.
TEST(Ima2DImage, RangeProblemsPrintALineAndAnswerNull) {
  const ImagePtr image = imageOf(OpPtr(new PatternOp(300, 300, {0, 0, 256, 256})));
  testing::internal::CaptureStdout();
  EXPECT_TRUE(image->findTile(-1, 0).isNull());
  EXPECT_TRUE(image->getTile(2, 0).isNull());
  const std::string out = testing::internal::GetCapturedStdout();
  // The image prints its own address as a decimal number, so the expected text has to be built
  // from the pointer.
  const std::string address = std::to_string(reinterpret_cast<std::uintptr_t>(image.get()));
  EXPECT_EQ(out, "OUT OF RANGE -- findTile -1 0 2 2 " + address + "\nOUT OF RANGE -- getTile 2 0 2 2 " + address +
                     "\n");
}

// The buffer covers 30 by 40 pixels at (10,20). The image reaches from pixel 0 to the buffer's far
// edges, which gives 10+30 = 40 by 20+40 = 60.
TEST(Ima2DImage, ABufferBecomesAOneTileCachedImage) {
  const DroskSmartPtr<ImaRectBuffer> buffer(
      new ImaRectBuffer(*image_test_kit::twoBandOrg(30, 40), 10, 20, 30, 40));
  image_test_kit::paint(*buffer);
  const ImagePtr image(new Ima2DImage(buffer));
  EXPECT_EQ(image->imageRect().width, 40);
  EXPECT_EQ(image->imageRect().height, 60);
  EXPECT_EQ(image->columns(), 1);
  EXPECT_EQ(image->rows(), 1);
  EXPECT_TRUE(image->isCaching());
  // findTile never makes a tile, so finding one shows that the constructor entered it in the
  // table.
  const DroskSmartPtr<ImaTile> tile = image->findTile(0, 0);
  ASSERT_FALSE(tile.isNull());
  EXPECT_EQ(tile->refCount(), 2);  // ours and the table's
  EXPECT_TRUE(tile->testFlags(ImaRenderedItem::computed));
  EXPECT_EQ(tile->getDataBuffer().get(), buffer->getDataBuffer().get());
  std::ostringstream text;
  image->print(text);
  // In the brackets stand columns and rows, then the image size, then the tile size, which is
  // still the buffer's 30 by 40.
  EXPECT_EQ(text.str(), std::to_string(reinterpret_cast<std::uintptr_t>(image.get())) + "(1,1,40,60,30,40):");
}

TEST(Ima2DImage, GetDataSharesOneTileAndCopiesOnlyWhenAsked) {
  const OpPtr op(new PatternOp(500, 300, {0, 0, 256, 256}));
  const ImagePtr image = imageOf(op);
  image->setCaching(true);  // so that the tile can be looked at afterwards
  // Lies wholly within tile (0,0), so the result can refer to the tile's own bytes without the
  // copy flag.
  const DroskSmartPtr<ImaRectBuffer> inside = image->getData({10, 10, 50, 50}, false);
  ASSERT_FALSE(inside.isNull());
  const DroskSmartPtr<ImaTile> tile = image->findTile(0, 0);
  ASSERT_FALSE(tile.isNull());
  EXPECT_EQ(inside->getDataBuffer().get(), tile->getDataBuffer().get());
  EXPECT_EQ(patternMismatches(*inside), 0);
  // Pixels 250 to 269 cross the tile edge at 256. No single tile holds them, and without the copy
  // flag the answer is null.
  EXPECT_TRUE(image->getData({250, 10, 20, 20}, false).isNull());
  EXPECT_TRUE(image->getData({600, 10, 20, 20}, true).isNull());  // outside the image
  // Crosses the edge on both axes, so the copy is put together from four tiles.
  const DroskSmartPtr<ImaRectBuffer> across = image->getData({250, 250, 20, 20}, true);
  ASSERT_FALSE(across.isNull());
  EXPECT_EQ(patternMismatches(*across), 0);
}

// The buffer has a position and a layout but no memory yet. Its rectangle is exactly tile (1,0),
// whose width is 500-256 = 244.
TEST(Ima2DImage, AnUnallocatedBufferOverOneTileTakesItsBytes) {
  const OpPtr op(new PatternOp(500, 300, {0, 0, 256, 256}));
  op->acceptsOthers = true;
  const ImagePtr image = imageOf(op);
  const DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(*image->dataOrg(), 256, 0, -1, -1));
  buffer->setRect({256, 0, 244, 256});
  // Makes sure that the fill below starts without memory, or the test would take the path for
  // allocated buffers.
  ASSERT_EQ(buffer->getDataBuffer()->bytes, nullptr);
  EXPECT_TRUE(image->fillRWBuffer(buffer, false));
  EXPECT_EQ(patternMismatches(*buffer), 0);
  // One generation, at the tile's own position, serves the whole request.
  ASSERT_EQ(op->generated.size(), 1u);
  EXPECT_EQ(op->generated[0].x, 256);
}

// The buffer spans columns 100 to 399 and so two tiles: 256-100 = 156 pixels in the first and 144
// in the second.
TEST(Ima2DImage, AnAcceptedBufferIsFilledInPlaceTileByTile) {
  const OpPtr op(new PatternOp(500, 300, {0, 0, 256, 256}));
  const ImagePtr image = imageOf(op);
  const DroskSmartPtr<ImaRectBuffer> buffer(
      new ImaRectBuffer(*image_test_kit::twoBandOrg(300, 100), 100, 100, 300, 100));
  buffer->allocate();
  EXPECT_FALSE(image->fillRWBuffer(buffer, false));  // several tiles are only filled with the copy flag
  // The refusal has to come before generation, so that a caller who then tries another way has not
  // paid for pixels.
  EXPECT_TRUE(op->generated.empty());
  EXPECT_TRUE(image->fillRWBuffer(buffer, true));
  EXPECT_EQ(patternMismatches(*buffer), 0);
  ASSERT_EQ(op->generated.size(), 2u);  // straight into the two parts, no tile
  EXPECT_EQ(op->generated[0].width, 156);
  EXPECT_EQ(op->generated[1].x, 256);
  EXPECT_TRUE(image->findTile(0, 0).isNull());
}

// Without direct filling, pixels reach the buffer only by way of computed tiles, which is a copy
// even when the buffer lies within one tile, as the first one does.
TEST(Ima2DImage, ARefusedBufferIsCopiedOnlyWithTheCopyFlag) {
  RecordingContainer container;  // computes tiles, cannot fill buffers
  const ImagePtr image(new Ima2DImage(nullptr, image_test_kit::twoBandOrg(128, 128), 300, 200, &container));
  const DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(*image_test_kit::twoBandOrg(50, 50), 10, 10, 50, 50));
  buffer->allocate();
  EXPECT_FALSE(image->fillRWBuffer(buffer, false));
  EXPECT_EQ(container.computed, 0);
  EXPECT_TRUE(image->fillRWBuffer(buffer, true));
  EXPECT_EQ(patternMismatches(*buffer), 0);
  // Columns 0 to 259 and rows 100 to 159 touch three tiles across and two down, so six tiles
  // contribute to the copy.
  const DroskSmartPtr<ImaRectBuffer> wide(new ImaRectBuffer(*image_test_kit::twoBandOrg(260, 60), 0, 100, 260, 60));
  wide->allocate();
  EXPECT_TRUE(image->fillRWBuffer(wide, true));
  EXPECT_EQ(patternMismatches(*wide), 0);
  // From here the container can fill a buffer itself, and the same kind of request succeeds
  // without the copy flag.
  container.direct = true;
  const DroskSmartPtr<ImaRectBuffer> direct(new ImaRectBuffer(*image_test_kit::twoBandOrg(60, 60), 130, 0, 60, 60));
  direct->allocate();
  EXPECT_TRUE(image->fillRWBuffer(direct, false));
  EXPECT_EQ(patternMismatches(*direct), 0);
  ASSERT_EQ(container.generated.size(), 1u);
}

TEST(Ima2DImage, ShareBufferAdoptsTheTileBytes) {
  const ImagePtr image = imageOf(OpPtr(new PatternOp(500, 300, {0, 0, 256, 256})));
  // Same layout, placed elsewhere but addressing the same offset.
  const DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(*image->dataOrg(), 0, 0, -1, -1));
  buffer->setRect({40, 50, 30, 30});
  image->setCaching(true);
  EXPECT_TRUE(image->shareBuffer(buffer, {0, 0, 30, 30}, false));
  EXPECT_EQ(buffer->getDataBuffer().get(), image->findTile(0, 0)->getDataBuffer().get());
  // The wanted area lies within tile (1,0), but this buffer has a layout of 20 by 20 and memory of
  // its own, so it cannot take over the tile's bytes and needs the copy flag.
  const DroskSmartPtr<ImaRectBuffer> moved(new ImaRectBuffer(*image_test_kit::twoBandOrg(20, 20), 0, 0, 20, 20));
  moved->allocate();
  EXPECT_FALSE(image->shareBuffer(moved, {300, 100, 20, 20}, false));
  EXPECT_TRUE(image->shareBuffer(moved, {300, 100, 20, 20}, true));
  // The expected pattern depends on the position in the image. The buffer sits at (0,0), so it is
  // moved to (300,100) before the comparison.
  EXPECT_EQ(patternMismatches(*moved->translated(300, 100)), 0);
}

// The table keeps a tile alive only while caching is on; otherwise a tile lasts as long as
// somebody outside holds it.
TEST(Ima2DImage, CachingKeepsTilesAlive) {
  const ImagePtr image = imageOf(OpPtr(new PatternOp(500, 300, {0, 0, 256, 256})));
  image->createTile(0, 0);
  EXPECT_TRUE(image->findTile(0, 0).isNull());  // nobody held it
  image->setCaching(true);
  image->createTile(1, 0);
  ASSERT_FALSE(image->findTile(1, 0).isNull());
  // One reference is the temporary returned by findTile, the other the table's.
  EXPECT_EQ(image->findTile(1, 0)->refCount(), 2);
  // Switching caching off must also let go of the tiles already kept, not only change what happens
  // to new ones.
  image->setCaching(false);
  EXPECT_TRUE(image->findTile(1, 0).isNull());
}

TEST(ImaTileIter, WalksTheTilesUnderARectangleRowByRow) {
  // The grid has four columns and three rows. The rectangle covers x 200 to 599 and y 200 to 299,
  // which touches columns 0 to 2 and rows 0 and 1.
  const ImagePtr image = imageOf(OpPtr(new PatternOp(1000, 700, {0, 0, 256, 256})));
  std::vector<std::pair<int, int>> seen;
  for (ImaTileIter it(image, {200, 200, 400, 100}); !it.done(); it.advance())
    seen.emplace_back(it.currentColumn(), it.currentRow());
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
  EXPECT_EQ(seen, expected);
  int all = 0;
  // Without a rectangle the walk covers the whole image: 4 times 3 tiles.
  for (ImaTileIter it(image); !it.done(); it.advance()) ++all;
  EXPECT_EQ(all, 12);
  // A rectangle outside the image gives a walk that is finished before its first step.
  EXPECT_TRUE(ImaTileIter(image, {2000, 0, 10, 10}).done());
  ImaTileIter last(image, {990, 690, 50, 50});
  // The iterator's rectangle is the part of the request inside the image, 1000-990 = 10, and not
  // the tile's width of 232.
  EXPECT_EQ(last.getRect().width, 10);
  EXPECT_EQ(patternMismatches(*last.computedTile()), 0);
}

TEST(Ima2DImage, ThreadsAskingForOneTileShareIt) {
  const OpPtr op(new PatternOp(1000, 700, {0, 0, 128, 128}));
  const ImagePtr image = imageOf(op);
  constexpr int kThreads = 8;
  constexpr int kRounds = 10;
  // Every thread keeps every tile it got, so a tile once made lives to the
  // end and all threads must have been given that one.
  std::vector<std::vector<DroskSmartPtr<ImaTile>>> held(kThreads);
  // Tiles that nobody keeps die while other threads ask for their places.
  const OpPtr churnOp(new PatternOp(1000, 700, {0, 0, 128, 128}));
  const ImagePtr churn = imageOf(churnOp);
  std::vector<std::thread> threads;
  // Each thread writes only to its own vector in the outer one, which already has its full size,
  // so the test needs no lock of its own.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round)
        for (ImaTileIter it(image); !it.done(); it.advance()) {
          held[t].push_back(it.tile());
          // The returned tile is dropped at once, so making and removing entries for the same
          // places overlap between threads.
          churn->createTile(it.currentColumn(), it.currentRow());
        }
    });
  for (std::thread &thread : threads) thread.join();
  // 1000 by 700 in tiles of 128 gives 8 columns and 6 rows.
  const std::size_t tiles = 48;
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(held[t].size(), tiles * kRounds);
    // Each round walks the grid in the same order, so entry i belongs to place i % 48; entry 50,
    // for example, is place 2 of the second round.
    for (std::size_t i = 0; i < held[t].size(); ++i) EXPECT_EQ(held[t][i].get(), held[0][i % tiles].get());
  }
  // Once the threads are joined nobody holds a tile of this image, so an entry still found here
  // would be a leaked reference.
  for (int row = 0; row < churn->rows(); ++row)
    for (int column = 0; column < churn->columns(); ++column) EXPECT_TRUE(churn->findTile(column, row).isNull());
}

}  // namespace ima_2d_image_test
