// The tile container of an image output: one image per resolution, tiles
// found, made and added by id, the walks over tiles, caching and reset,
// and the way back to the producing transform.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "ImaColorSpace.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaImageRequestDesc.h"
#include "ImaImageStreamData.h"
#include "ImaSimpleDataOrg.h"
#include "ImaSmartRenderedItemVector.h"
#include "ImaVectorTileContainer.h"
#include "ImaXyCoordSpace.h"
#include "ImaXySimpleRegion.h"
#include "ImageTestKit.h"
#include "TransformTestKit.h"

namespace ima_vector_tile_container_test {

using transform_test_kit::expectImaError;
using Container = ImaVectorTileContainer<ImaTileId>;
using ContainerPtr = DroskSmartPtr<Container>;
using image_test_kit::PatternOp;
using image_test_kit::patternMismatches;

// An image output of 640 x 480 in tiles of 320 x 240 whose pixels come from
// a pattern kernel sized to the request, or, without kernel, painted by the
// transform itself.
class TiledProbe : public transform_test_kit::Probe {
 public:
  // This single output lands at index 0, which output() relies on, and its name "out" is what the
  // expected messages quote.
  TiledProbe() { addConnectionPoint(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaImageOutputCP("out"))); }
  // Gives the output a 640 x 480 space and a 320 x 240 tile layout, so at full size the grid is 2
  // columns by 2 rows. The colour space is left null on purpose: no test here needs one.
  void setupTransform() override {
    output()->setAttributes(true, space, ConstDroskSmartPtr<ImaColorSpace>(), image_test_kit::twoBandOrg(320, 240));
    clearStatus();
  }
  // Chooses between the two ways to get pixels. A kernel covers the whole requested resolution,
  // taken from the id's width and height; a null result leaves the work to genRect below. The
  // counter rises in both cases, so a test can tell that the transform was asked even when it had
  // nothing to offer.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t) override {
    ++kernelsAsked;
    if (!withKernel) return DroskSmartPtr<ImaImageOp>();
    return DroskSmartPtr<ImaImageOp>(new PatternOp(id.width, id.height, {0, 0, 320, 240}));
  }
  // With a kernel the base class does the work and nothing is recorded. Without one, the rectangle
  // is logged before painting, so generated holds one entry for each direct computation, in call
  // order.
  void genRect(const DroskSmartPtr<ImaRectBuffer> &buffer, const DroskSmartPtr<ImaImageRequestDesc> &request) override {
    if (withKernel) return ImaTransform::genRect(buffer, request);
    generated.push_back(request->region->getPixelRect());
    image_test_kit::paint(*buffer);
  }
  // The cast is unchecked. It holds because the constructor adds an ImaImageOutputCP as the first
  // output; putting another kind of output before it would break it.
  ImaImageOutputCP *output() const { return static_cast<ImaImageOutputCP *>(getOutputCP(0)); }
  // Asks the stream data afresh on each call. Changing the output's data organisation replaces the
  // container, so a pointer taken earlier must not be used after such a change.
  Container *container() const { return output()->imageStreamData->getImageContainer(); }

  ConstDroskSmartPtr<ImaXyCoordSpace> space{new ImaXyCoordSpace(640u, 480u)};
  // Read by both determineOp and genRect, which have to agree: true means a kernel and the base
  // genRect, false means no kernel and painting here.
  bool withKernel = false;
  int kernelsAsked = 0;
  std::vector<ImaRect> generated;
};

// The label "T" reappears in the expected texts, such as "T:out" and "labelled T". The setup has
// to run before the probe is handed out, since it is what gives the output its space and tile
// layout.
DroskSmartPtr<TiledProbe> makeTiledProbe(bool withKernel) {
  DroskSmartPtr<TiledProbe> probe(new TiledProbe());
  probe->setLabel("T");
  probe->withKernel = withKernel;
  probe->ensureSetUp();
  return probe;
}

// Takes ownership of the iterator and deletes it on every way out. Tiles are reported as (column,
// row) in visiting order, without their resolution. Each one is held only for its own step, so a
// tile made by the walk may be gone when the list is returned.
std::vector<std::pair<int, int>> walk(Container::Iterator *raw) {
  const std::unique_ptr<Container::Iterator> it(raw);
  std::vector<std::pair<int, int>> seen;
  for (; !it->done(); it->advance()) {
    const DroskSmartPtr<ImaRenderedItem> item = it->current();
    const auto *tile = dynamic_cast<const ImaTile *>(item.get());
    // Records the failure and stops, so the null pointer is not followed; the caller still gets
    // the pairs collected so far.
    if (tile == nullptr) {
      ADD_FAILURE() << "not a tile";
      break;
    }
    seen.emplace_back(tile->id.column, tile->id.row);
  }
  return seen;
}

// Caching is switched on through the stream data, not the container. Setting the data organisation
// then makes a new container, and that one must already be caching without being told again.
TEST(ImaVectorTileContainer, TheStreamDataMakesOneAndEveryResetReplacesIt) {
  const DroskSmartPtr<TiledProbe> probe = makeTiledProbe(false);
  Container *first = probe->container();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getOwner(), probe->output());
  probe->output()->imageStreamData->setCaching(true);
  probe->output()->setDataOrg(image_test_kit::twoBandOrg(320, 240));
  Container *second = probe->container();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->isCaching());
}

// Images are keyed by width and height alone. Ids (3,1) and (0,0) at 2000 x 1500 lead to the same
// image, and a plain width and height selects one as an id does.
TEST(ImaVectorTileContainer, OneImagePerResolution) {
  const DroskSmartPtr<TiledProbe> probe = makeTiledProbe(false);
  Container &container = *probe->container();
  Ima2DImage *large = container.get2DImage(ImaTileId(3, 1, 2000, 1500));
  EXPECT_EQ(container.get2DImage(ImaTileId(0, 0, 2000, 1500)), large);
  Ima2DImage *small = container.get2DImage(1000, 750);
  EXPECT_NE(small, large);
  EXPECT_EQ(small->imageRect().width, 1000);
  // The tile width stays 320 at 1000 x 750: a smaller resolution has fewer tiles, not smaller
  // ones.
  EXPECT_EQ(small->dataOrg()->width, 320);
  // Without arguments the image has the size of the output's own space, 640 wide here.
  Ima2DImage *whole = container.get2DImage();
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->imageRect().width, 640);
  std::ostringstream text;
  container.print(text);
  std::ostringstream expected;
  expected << "TILE CONTAINER " << reinterpret_cast<std::uintptr_t>(&container) << "\n";
  // Images are printed from 640 over 1000 to 2000 wide, although they were made in the opposite
  // order. Each entry is "1:", the image's own text and then its resolution twice.
  for (Ima2DImage *image : {whole, small, large}) {
    expected << "1:";
    image->print(expected);
    expected << *image->resolution() << *image->resolution() << "\n";
  }
  expected << "-----\nTILE CONTAINER END\n";
  EXPECT_EQ(text.str(), expected.str());
  // An image made from a width and height alone carries column 0 and row 0 in its printed id.
  EXPECT_NE(text.str().find("<0,0,1000,750><0,0,1000,750>"), std::string::npos);
  EXPECT_NE(text.str().find("<3,1,2000,1500><3,1,2000,1500>"), std::string::npos);  // the id first asked with
}

// Goes through the life of an id: unknown, created, refused as a duplicate, then a second tile
// added from outside. The smart pointers tile and added matter, because a container that is not
// caching does not keep a tile alive by itself.
TEST(ImaVectorTileContainer, TilesAreFoundMadeAndAddedById) {
  const DroskSmartPtr<TiledProbe> probe = makeTiledProbe(false);
  Container &container = *probe->container();
  // Looking up an unknown id gives null and has no side effect. The print below proves it: each
  // image would show as a "1:" entry, and there is none.
  EXPECT_TRUE(container.findTile(ImaTileId(0, 0, 800, 600)).isNull());
  std::ostringstream none;
  container.print(none);
  EXPECT_EQ(none.str().find("1:"), std::string::npos);  // no image was made
  const DroskSmartPtr<ImaTile> tile = container.createTile(ImaTileId(1, 0, 800, 600));
  ASSERT_FALSE(tile.isNull());
  EXPECT_EQ(container.findTile(ImaTileId(1, 0, 800, 600)).get(), tile.get());
  EXPECT_EQ(tile->id.width, 800);
  // Column 1 starts at 1 * 320 = 320.
  EXPECT_EQ(tile->getRect().x, 320);
  // A different tile object with the same id is refused; what counts is the id, not the pointer.
  // The message names the tile, the output, the class and the label.
  expectImaError([&] { container.addTile(DroskSmartPtr<ImaTile>(new ImaTile(*tile->getDataOrg(), tile->id))); },
                 180,
                 "Attempted to add a tile that was already present: <1,0,800,600> in connection point out of " +
                     std::string(probe->className()) + " labelled T",
                 "ImaVectorTileContainer");
  expectImaError([&] { container.addTile(DroskSmartPtr<ImaTile>()); }, 4,
                 "ImaVectorTileContainer::add called with a null pointer");
  const DroskSmartPtr<ImaTile> added(new ImaTile(*tile->getDataOrg(), ImaTileId(0, 1, 800, 600)));
  container.addTile(added);
  EXPECT_EQ(container.findTile(ImaTileId(0, 1, 800, 600)).get(), added.get());
  // A rect buffer passes as a rendered item but is not an ImaTile, so the container has no id to
  // look it up by and raises an error.
  ImaRectBuffer notATile(4, 4, 1, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar));
  expectImaError([&] { container.discardReference(&notATile); }, 181,
                 "ImaVectorTileContainer::discardReference was called by a rendered item that is not a tile");
}

// The requested corner spans x 400 to 499 and y 300 to 399, which is wholly inside tile (1,1). All
// four tiles are still visited, so the request picks the resolution and does not limit the walk.
TEST(ImaVectorTileContainer, TheMakeMissingWalkCoversTheWholeResolution) {
  const DroskSmartPtr<TiledProbe> probe = makeTiledProbe(false);
  Container &container = *probe->container();
  DroskSmartPtr<ImaXyCoordSpace> space(probe->space->cloneXy());
  const DroskSmartPtr<ImaXyRegion> corner(
      new ImaXySimpleRegion(ConstDroskSmartPtr<ImaXyCoordSpace>(space), ImaRect(400, 300, 100, 100)));
  const DroskSmartPtr<ImaDataDesc> request(new ImaImageRequestDesc(corner, probe->output()));
  const std::vector<std::pair<int, int>> all = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  EXPECT_EQ(walk(container.createIterator(true, request)), all);
  // The delete only matters if no error is raised: it then frees the iterator instead of leaking
  // it. A walk that makes tiles cannot do without a request, as it would not know the resolution.
  expectImaError([&] { delete container.createIterator(true, DroskSmartPtr<ImaDataDesc>()); }, 124,
                 "Null region provided to Iterator");
  // Some description other than an image request; clone is there so that the class can be
  // instantiated.
  class OtherDesc : public ImaDataDesc {
   public:
    DroskSmartPtr<ImaDataDesc> clone() const override { return DroskSmartPtr<ImaDataDesc>(new OtherDesc()); }
  };
  // The kind of description is checked for the plain walk too. Null is accepted there, as the next
  // test shows, but a description of the wrong type is not.
  expectImaError([&] { delete container.createIterator(false, DroskSmartPtr<ImaDataDesc>(new OtherDesc())); }, 122,
                 "The DataDesc for iterating over an output connection point that is an image output connection "
                 "point was not an ImaImageRequestDesc");
}

// The plain walk needs no request: it goes through the images the container has, makes nothing,
// and is empty for a fresh container.
TEST(ImaVectorTileContainer, ThePlainWalkVisitsExistingTilesOnly) {
  const DroskSmartPtr<TiledProbe> probe = makeTiledProbe(false);
  Container &container = *probe->container();
  EXPECT_TRUE(walk(container.createIterator(false, DroskSmartPtr<ImaDataDesc>())).empty());
  // An image without tiles adds nothing to the walk.
  container.get2DImage(640, 480);
  // The two tiles belong to different resolutions, 640 x 480 and 1280 x 960, and one walk finds
  // both. They are held in variables so that they still exist when it runs.
  const DroskSmartPtr<ImaTile> first = container.createTile(ImaTileId(1, 0, 640, 480));
  const DroskSmartPtr<ImaTile> second = container.createTile(ImaTileId(0, 1, 1280, 960));
  const std::vector<std::pair<int, int>> expected = {{1, 0}, {0, 1}};
  EXPECT_EQ(walk(container.createIterator(false, DroskSmartPtr<ImaDataDesc>())), expected);
}

TEST(ImaVectorTileContainer, TheContainerIteratorWrapsTheContainersOwnWalks) {
  const DroskSmartPtr<TiledProbe> probe = makeTiledProbe(false);
  Container &container = *probe->container();
  container.get2DImage(640, 480);
  const DroskSmartPtr<ImaTile> kept = container.createTile(ImaTileId(1, 0, 640, 480));
  // Takes the iterator by reference and uses it up, so each iterator below serves for one call.
  const auto ids = [](ImaRenderedItemContainer::Iterator &it) {
    std::vector<std::pair<int, int>> seen;
    for (; !it.atEnd(); it.advance()) {
      // Held: a tile the walk made lives only while somebody holds it.
      const DroskSmartPtr<ImaRenderedItem> item = it.current();
      const auto *tile = dynamic_cast<const ImaTile *>(item.get());
      if (tile == nullptr) return seen;
      seen.emplace_back(tile->id.column, tile->id.row);
    }
    return seen;
  };
  // The second argument selects the walk: 0 visits existing tiles only and accepts a null request,
  // 1 makes the missing ones and needs a request.
  ImaRenderedItemContainer::Iterator existing(container, 0, DroskSmartPtr<ImaDataDesc>());
  EXPECT_EQ(ids(existing), (std::vector<std::pair<int, int>>{{1, 0}}));
  const DroskSmartPtr<ImaXyRegion> whole(new ImaXySimpleRegion(
      ConstDroskSmartPtr<ImaXyCoordSpace>(probe->space->cloneXy()), ImaRect(0, 0, 640, 480)));
  ImaRenderedItemContainer::Iterator making(container, 1,
                                            DroskSmartPtr<ImaDataDesc>(new ImaImageRequestDesc(whole, probe->output())));
  // The tile kept above turns up in its grid place, second in the row order, between tiles made
  // during the walk.
  EXPECT_EQ(ids(making), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  // The refusal comes from the constructor itself, with the same error as the container's own
  // iterator gives.
  expectImaError([&] { ImaRenderedItemContainer::Iterator refused(container, 1, DroskSmartPtr<ImaDataDesc>()); },
                 124, "Null region provided to Iterator");
  std::ostringstream named;
  // The qualified call bypasses the container's own print and reaches the base version, which
  // writes just the label and the name of the output.
  static_cast<const ImaRenderedItemContainer &>(container).ImaRenderedItemContainer::print(named);
  EXPECT_EQ(named.str(), "T:out");
}

TEST(ImaVectorTileContainer, CachingSurvivesTheReset) {
  const DroskSmartPtr<TiledProbe> probe = makeTiledProbe(false);
  Container &container = *probe->container();
  // The returned smart pointer is a temporary and the tile's only holder, so the tile is gone when
  // this statement ends. The raw pointer must not be followed afterwards.
  ImaTile *kept = container.createTile(ImaTileId(0, 0, 640, 480)).get();
  EXPECT_TRUE(container.findTile(ImaTileId(0, 0, 640, 480)).isNull());  // nobody held it
  const DroskSmartPtr<ImaTile> tile = container.createTile(ImaTileId(1, 0, 640, 480));
  // Switching caching on also covers tiles that exist already: the count of 2 is the local
  // variable plus the cache.
  container.setCaching(true);
  EXPECT_EQ(tile->refCount(), 2);
  // Reset drops the cache's hold and detaches the tile. A tile that outlives it in someone's hands
  // has a null container instead of a pointer back to one that no longer knows it.
  container.reset();
  EXPECT_EQ(tile->refCount(), 1);
  EXPECT_EQ(tile->container, nullptr);
  EXPECT_TRUE(container.isCaching());
  // The result is thrown away, as in the first createTile of this test, but now the tile survives
  // because the image made after the reset took over the caching setting.
  container.createTile(ImaTileId(0, 0, 640, 480));
  EXPECT_FALSE(container.findTile(ImaTileId(0, 0, 640, 480)).isNull());  // the new image caches
  (void)kept;
}

TEST(ImaVectorTileContainer, DescribeNamesItsOwner) {
  const DroskSmartPtr<TiledProbe> probe = makeTiledProbe(false);
  EXPECT_EQ(probe->container()->describe(),
            "ImaVectorTileContainer<ImaTileId> owned by connection point named 'out' of transform labeled 'T'");
  // A container may exist without an owner. It can describe itself, and asking for the default
  // image gives null instead of an error, since there is no output to take a size from.
  const ContainerPtr orphan(new Container(nullptr));
  EXPECT_EQ(orphan->describe(), "ImaVectorTileContainer<ImaTileId> with no owner connection point");
  EXPECT_EQ(orphan->get2DImage(), nullptr);
}

TEST(ImaVectorTileContainer, TilesComeFromTheTransformsKernel) {
  const DroskSmartPtr<TiledProbe> probe = makeTiledProbe(true);
  // Unlike createTile, getTile hands back a tile whose pixels are already computed.
  const DroskSmartPtr<ImaTile> tile = probe->output()->getTile(ImaTileId(1, 1, 640, 480));
  ASSERT_FALSE(tile.isNull());
  EXPECT_TRUE(tile->testFlags(ImaRenderedItem::computed));
  EXPECT_EQ(tile->getRect().x, 256);  // the kernel's 320 is cut to 256
  EXPECT_EQ(patternMismatches(*tile), 0);
  // The complaint goes to standard output, so capturing has to start before the call. Its numbers
  // are column 3 and row 0 against a grid of 3 x 2: tiles 256 wide need three columns for 640
  // pixels, so column 3 is one too far.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(probe->output()->getTile(ImaTileId(3, 0, 640, 480)).isNull());  // outside the grid
  EXPECT_NE(testing::internal::GetCapturedStdout().find("OUT OF RANGE -- getTile 3 0 3 2 "), std::string::npos);
}

// With no kernel the transform is asked for one first and then computes through genRect. A whole
// tile takes one call, whose rectangle starts at y = 1 * 240.
TEST(ImaVectorTileContainer, WithoutKernelTheTransformComputes) {
  const DroskSmartPtr<TiledProbe> probe = makeTiledProbe(false);
  const DroskSmartPtr<ImaTile> tile = probe->output()->getTile(ImaTileId(0, 1, 640, 480));
  ASSERT_FALSE(tile.isNull());
  EXPECT_TRUE(tile->testFlags(ImaRenderedItem::computed));
  EXPECT_EQ(patternMismatches(*tile), 0);
  EXPECT_GE(probe->kernelsAsked, 1);
  ASSERT_EQ(probe->generated.size(), 1u);
  EXPECT_EQ(probe->generated[0].y, 240);
  // A compatible buffer over one tile is computed straight into it.
  Ima2DImage *image = probe->output()->get2DImage(640, 480);
  // The buffer spans x 330 to 379 and y 10 to 59, inside tile (1,0), which begins at x 320. The
  // second recorded rectangle starting at 330 rather than 320 shows that the buffer's area was
  // computed and not the tile.
  const DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(*image_test_kit::twoBandOrg(50, 50), 330, 10, 50, 50));
  buffer->allocate();
  EXPECT_TRUE(image->fillRWBuffer(buffer, false));
  EXPECT_EQ(patternMismatches(*buffer), 0);
  ASSERT_EQ(probe->generated.size(), 2u);
  EXPECT_EQ(probe->generated[1].x, 330);
  EXPECT_EQ(probe->output()->getDataOrg(probe->output()->getMaxResRegion())->width, 320);
}

// Eight threads race to make the same image and the same four tiles; all must end up with the same
// objects.
TEST(ImaVectorTileContainer, ThreadsShareImagesAndTiles) {
  const DroskSmartPtr<TiledProbe> probe = makeTiledProbe(true);
  Container &container = *probe->container();
  constexpr int kThreads = 8;
  // Both vectors get their full size before any thread starts, and each thread touches only its
  // own index. That is why the results need no lock.
  std::vector<std::vector<DroskSmartPtr<ImaTile>>> held(kThreads);
  std::vector<Ima2DImage *> images(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      images[t] = container.get2DImage(640, 480);
      for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
          held[t].push_back(container.createTile(ImaTileId(column, row, 640, 480)));
    });
  for (std::thread &thread : threads) thread.join();
  // One thread computes each tile, as a render's compute order has it.
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column) container.getComputedTile(ImaTileId(column, row, 640, 480));
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(images[t], images[0]);
    for (std::size_t i = 0; i < 4; ++i) {
      // The same position means the same id in every list, as all threads create in row order.
      // Computing a tile once is enough for every holder to see its pixels.
      EXPECT_EQ(held[t][i].get(), held[0][i].get());
      EXPECT_EQ(patternMismatches(*held[t][i]), 0);
    }
  }
}

// Builds the region on a clone of the probe's space, so nothing done to the region's space reaches
// the one the output uses.
DroskSmartPtr<ImaXyRegion> regionOf(const TiledProbe &probe, const ImaRect &rect) {
  DroskSmartPtr<ImaXyCoordSpace> space(probe.space->cloneXy());
  return DroskSmartPtr<ImaXyRegion>(new ImaXySimpleRegion(ConstDroskSmartPtr<ImaXyCoordSpace>(space), rect));
}

// The region covers x 100 to 499 and y 100 to 299, touching both columns and both rows of the
// grid, so four tiles are listed.
TEST(ImaImageStreamData, ARegionBecomesItsTilesInRows) {
  const DroskSmartPtr<TiledProbe> probe = makeTiledProbe(false);
  ImaImageStreamData &data = *probe->output()->imageStreamData;
  ImaSmartRenderedItemVector list;
  const DroskSmartPtr<ImaTile> early = data.createTile(ImaTileId(1, 1, 640, 480));
  // Marked as requested before the list is built: a tile already flagged must still be listed, and
  // as this same object, not a new one.
  early->setFlags(ImaRenderedItem::requested, true);
  data.generateDependencies(regionOf(*probe, {100, 100, 400, 200}), list);
  ASSERT_EQ(list.size(), 4u);
  const std::pair<int, int> order[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto *tile = dynamic_cast<const ImaTile *>(list.at(static_cast<std::int32_t>(i)).get());
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->id.column, order[i].first);
    EXPECT_EQ(tile->id.row, order[i].second);
    EXPECT_TRUE(tile->testFlags(ImaRenderedItem::requested));
  }
  EXPECT_EQ(list.at(3).get(), early.get());
  std::ostringstream text;
  data.print(text, "> ");
  // The prefix "> " begins each printed line, and "no op" stands where a kernel would be
  // described, as this probe has none.
  EXPECT_NE(text.str().find(": image size 640 X 480\n> [id: <1,1,640,480>] \n>  -- no op -- \n"), std::string::npos)
      << text.str();
}

TEST(ImaImageStreamData, FillRWBufferWritesOnlyInsideTheRegion) {
  const DroskSmartPtr<TiledProbe> probe = makeTiledProbe(false);
  ImaImageOutputCP &out = *probe->output();
  // The 40 x 20 buffer at (300,230) crosses x 320 and y 240, so it touches all four tiles.
  const DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(*image_test_kit::twoBandOrg(40, 20), 300, 230, 40, 20));
  buffer->allocate();
  // A known fill lets the test see which samples were written; the buffer has to be allocated
  // first.
  std::memset(buffer->data(), 0xEE, static_cast<std::size_t>(buffer->getDataOrg()->getByteSize()));
  EXPECT_TRUE(out.fillRWBuffer(buffer, regionOf(*probe, {300, 230, 20, 20}), 1));
  const DroskSmartPtr<ImaRectBuffer> left = buffer->subBuffer({300, 230, 20, 20});
  const DroskSmartPtr<ImaRectBuffer> right = buffer->subBuffer({320, 230, 20, 20});
  EXPECT_EQ(patternMismatches(*left), 0);
  // Every sample of the right half still differs from the pattern: 20 * 20 pixels in two bands,
  // 800 in all.
  EXPECT_EQ(patternMismatches(*right), 20 * 20 * 2);  // untouched
  EXPECT_TRUE(out.fillRWBuffer(buffer, regionOf(*probe, {300, 230, 40, 20}), 1));
  EXPECT_EQ(patternMismatches(*buffer), 0);
  // With a bad status the fill writes nothing useful to the caller: it returns false and prints
  // one line naming the output.
  probe->output()->imageStreamData->setStatusOK(false);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(out.fillRWBuffer(buffer, 1));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad status (fillRWBuffer) in T:out\n");
}

}  // namespace ima_vector_tile_container_test
