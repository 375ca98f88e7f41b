// The transform's side of a render: the resolution search, the matching
// input images, dependency generation, tiles and rectangles computed
// through point operations.
#include <gtest/gtest.h>

#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaImageRequestDesc.h"
#include "ImaSmartRenderedItemVector.h"
#include "ImaTile.h"
#include "ImaTileIter.h"
#include "ImaTransformGroup.h"
#include "ImaXySimpleRegion.h"
#include "OperationTestKit.h"
#include "TransformTestKit.h"
#include "pixelResolutionOf.h"

namespace ima_transform_regions_test {

using operation_test_kit::CountingOffset;
using operation_test_kit::describedSource;
using operation_test_kit::inchSpace;
using operation_test_kit::rampImage;
using operation_test_kit::rampMismatches;
using transform_test_kit::expectImaError;

// Each expected rate is the sample count divided by a physical side of 4 by 3 inches: 400/4 and
// 300/3 give 100 and 100, 200/4 gives 50, 600/3 gives 200, and 80/4 and 60/3 give 20. So a free
// side still gets a rate that fits the size of the space.
TEST(PixelResolutionOf, ExactMatchesFirstThenHalfFreeEntriesThenFreeOnes) {
  struct Case {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
    std::int32_t width, height;
    double xRate, yRate;  // dots per inch of the result
  };
  // A 0 in an entry marks a side that takes any number of samples. In the second case the entry
  // with height 150 cannot serve a height of 300, so the search has to pass over it to the entries
  // that do fit.
  const Case cases[] = {
      {{{0, 0}, {400, 300}}, 400, 300, 100, 100},            // exact, though a free entry exists
      {{{0, 300}, {0, 150}, {0, 300}}, 200, 300, 50, 100},   // free width, height fixed: the last such entry
      {{{400, 0}}, 400, 600, 100, 200},                      // free height
      {{{0, 0}}, 80, 60, 20, 20},                            // only a free entry: computed from the pixels
  };
  for (const Case &c : cases) {
    const auto space = inchSpace(c.entries);
    const ImaXyCoordSpace::Resolution found = pixelResolutionOf(*space, c.width, c.height);
    EXPECT_EQ(found.x.samples, static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(found.y.samples, static_cast<std::uint32_t>(c.height));
    EXPECT_DOUBLE_EQ(found.x.dotsPerUnit, c.xRate) << c.width << "x" << c.height;
    EXPECT_DOUBLE_EQ(found.y.dotsPerUnit, c.yRate) << c.width << "x" << c.height;
  }
  // With no free side in the list a size has to match exactly: 100 by 75 has the same proportions
  // as both entries and is still refused. The message lists the entries in the order they were
  // added, which makes it end at the colon for an empty list.
  expectImaError([&] { pixelResolutionOf(*inchSpace({{400, 300}, {200, 150}}), 100, 75); }, 127,
                 "Could not find pixel resolution 100,75 in input: (400,300) (200,150)");
  expectImaError([&] { pixelResolutionOf(*inchSpace({}), -1, 5); }, 127,
                 "Could not find pixel resolution -1,5 in input:");
}

// A source of a ramp image feeding offset operations, tiles of 64 x 48.
struct RampChain {
  // The chain runs source, first, second. The default member initialisers have already made both
  // operations when this body runs, so it can label them and link them straight away. The labels
  // matter later, because error texts name the transform by its label, as in "genRect in B".
  explicit RampChain(std::int32_t width = 300, std::int32_t height = 200)
      : source(new ImaBufferSource(rampImage(width, height, 3), 64, 48)) {
    source->setLabel("S");
    first->setLabel("A");
    second->setLabel("B");
    first->setPrimaryInput(DroskSmartPtr<ImaOperation>(source.get()));
    second->setPrimaryInput(DroskSmartPtr<ImaOperation>(first.get()));
  }
  // The end of the chain, so whatever is asked of this output goes through both operations.
  ImaImageOutputCP *out() const { return second->getPrimaryImageOutput(); }
  // The region is built in the coordinate space of the same output that the request names, so rect
  // is read in the pixels of that output.
  DroskSmartPtr<ImaImageRequestDesc> request(const ImaRect &rect) const {
    const DroskSmartPtr<ImaXyRegion> region(new ImaXySimpleRegion(out()->getCoordSpace(), rect));
    return DroskSmartPtr<ImaImageRequestDesc>(new ImaImageRequestDesc(region, out()));
  }

  DroskSmartPtr<ImaBufferSource> source;
  // The two offsets add up along the chain: 10 here and -3 in the next operation make 7. That is
  // the shift the tests pass to rampMismatches when they look at the result of the whole chain.
  DroskSmartPtr<CountingOffset> first{new CountingOffset(10)};
  DroskSmartPtr<CountingOffset> second{new CountingOffset(-3)};
};

TEST(ImaPointOperation, AChainComputesEveryTileThroughItsKernels) {
  RampChain chain;
  // Asking for the status runs the lazy set-up. The assertion ends the test here if that fails,
  // before the image of the output is used.
  ASSERT_TRUE(chain.second->isStatusGood());
  const DroskSmartPtr<Ima2DImage> image(chain.out()->get2DImage());
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image->imageRect(), ImaRect(0, 0, 300, 200));
  int tiles = 0;
  for (ImaTileIter it(image); !it.done(); it.advance()) {
    const DroskSmartPtr<ImaTile> tile = it.computedTile();
    ASSERT_FALSE(tile.isNull());
    EXPECT_TRUE(tile->testFlags(ImaRenderedItem::computed));
    // A result of 0 means that each checked value is the ramp value plus 7, so both kernels ran
    // once over this tile. An offset applied twice or left out would show up as mismatches.
    EXPECT_EQ(rampMismatches(*tile, 7), 0) << tile->id.column << "," << tile->id.row;
    ++tiles;
  }
  // Comparing with columns times rows shows that the iterator neither skips a tile nor visits one
  // twice, at the edges of the image included.
  EXPECT_EQ(tiles, image->columns() * image->rows());
  // A tile asked again is the computed one.
  const int rects = chain.second->rects;
  const DroskSmartPtr<ImaTile> again = chain.out()->getTile(ImaTileId(0, 0, 300, 200));
  // rects counts the genRect calls of the second operation. An unchanged count means that getTile
  // handed back the finished pixels and ran no kernel.
  EXPECT_EQ(chain.second->rects, rects);
  EXPECT_EQ(rampMismatches(*again, 7), 0);
}

TEST(ImaPointOperation, AGroupOfPointOperationsComputesLikeTheChain) {
  const DroskSmartPtr<ImaBufferSource> source(new ImaBufferSource(rampImage(200, 120, 2), 0, 0));
  const DroskSmartPtr<ImaOffsetOperation> inner(new ImaOffsetOperation(4));
  const DroskSmartPtr<ImaOffsetOperation> last(new ImaOffsetOperation(-1));
  const DroskSmartPtr<ImaTransformGroup> group(new ImaTransformGroup());
  group->add(DroskSmartPtr<ImaTransform>(inner.get()), true);
  // The aliases present the inner operation's input and output as those of the group. Both connect
  // calls below address them by index 0, so the aliases have to be in place first.
  group->aliasInput(inner->getPrimaryInput(), "in");
  group->aliasOutput(inner->getPrimaryOutput(), "out");
  group->connect(0, DroskSmartPtr<ImaTransform>(source.get()), 0);
  last->connect(0, DroskSmartPtr<ImaTransform>(group.get()), 0);
  ASSERT_TRUE(last->isStatusGood());
  ImaImageOutputCP *out = last->getPrimaryImageOutput();
  const DroskSmartPtr<Ima2DImage> image(out->get2DImage());
  // The shift is 4 from the member of the group and -1 from the operation after it, 3 in all.
  for (ImaTileIter it(image); !it.done(); it.advance()) EXPECT_EQ(rampMismatches(*it.computedTile(), 3), 0);
  // A rectangle asked of the group's output is filled by the member.
  auto *alias = dynamic_cast<ImaImageOutputCP *>(group->getOutputCP(0));
  ASSERT_NE(alias, nullptr);
  const ImaRect rect(10, 10, 50, 30);
  // The buffer has two channels like the ramp source above, and covers exactly the rectangle that
  // the request asks for.
  const DroskSmartPtr<ImaRectBuffer> buffer(
      new ImaRectBuffer(rect, 2, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  const DroskSmartPtr<ImaXyRegion> region(new ImaXySimpleRegion(alias->getCoordSpace(), rect));
  EXPECT_TRUE(group->fillRect(buffer, alias, DroskSmartPtr<ImaImageRequestDesc>(new ImaImageRequestDesc(region, alias)),
                              false));
  // The expected shift is 4 and not 3, because the group's output lies before the last operation
  // and its -1 has not been applied yet.
  EXPECT_EQ(rampMismatches(*buffer, 4), 0);
}

TEST(ImaTransform, FillRectCopiesCachedTilesOnlyWhenAllowed) {
  RampChain chain;
  ASSERT_TRUE(chain.second->isStatusGood());
  // Caching, so that the tiles made on the way stay to be looked at.
  chain.out()->setCaching(true);
  // The rectangle begins at 30,20 and not at a tile corner, so the fill has to deal with parts of
  // tiles as well.
  const ImaRect rect(30, 20, 140, 90);
  // A new buffer is made for each call, so the ramp check cannot pass on pixels left by an earlier
  // fill. The pixels must come out the same whether tiles are copied or computed; the kernel
  // counts below tell the two ways apart.
  const auto fill = [&](bool allowTileCopy) {
    const DroskSmartPtr<ImaRectBuffer> buffer(
        new ImaRectBuffer(rect, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
    EXPECT_TRUE(chain.second->fillRect(buffer, chain.out(), chain.request(rect), allowTileCopy));
    EXPECT_EQ(rampMismatches(*buffer, 7), 0);
  };
  // Nothing computed: each tile's part is computed into the buffer, and the
  // tiles made on the way stay empty.
  fill(true);
  // The number of kernel calls that one fill by parts takes. It is the yardstick for the last
  // fill, which has to cost the same again.
  const int partwise = chain.second->rects;
  EXPECT_GT(partwise, 0);
  // findTile shows what the fill left behind. The tile object exists, since it was made on the
  // way, but its computed flag is off because the pixels went into the caller's buffer.
  const DroskSmartPtr<ImaTile> made = chain.out()->findTile(ImaTileId(0, 0, 300, 200));
  ASSERT_FALSE(made.isNull());
  EXPECT_FALSE(made->testFlags(ImaRenderedItem::computed));
  // Every tile computed: copies without kernels, or parts again when
  // copying is not allowed.
  const DroskSmartPtr<Ima2DImage> image(chain.out()->get2DImage());
  // Computing the tiles runs kernels too, so the counter is read again after this loop and the
  // next comparison starts from there.
  for (ImaTileIter it(image); !it.done(); it.advance()) it.computedTile();
  const int computed = chain.second->rects;
  fill(true);
  EXPECT_EQ(chain.second->rects, computed);
  fill(false);
  // With copying forbidden, finished tiles do not help: the fill costs the same number of kernel
  // calls as when nothing had been computed.
  EXPECT_EQ(chain.second->rects, computed + partwise);
  const DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(rect, 3, PixelInterleaved, ImaDataType(0)));
  // The buffer and the output are valid here, so the error comes from the null request alone. It
  // is thrown, whereas a bad status makes fillRect return false.
  expectImaError([&] { chain.second->fillRect(buffer, chain.out(), DroskSmartPtr<ImaImageRequestDesc>(), true); }, 4,
                 "fillRect needs a buffer, the output it fills from and a request with a region");
}

TEST(ImaTransform, ABadStatusComputesNothing) {
  RampChain chain;
  // The tile and the request are both made from the output before the status is broken, so the
  // calls below fail on the status and not on their arguments.
  const DroskSmartPtr<ImaTile> tile(new ImaTile(*chain.out()->getDefaultDataOrg(), ImaTileId(0, 0, 300, 200)));
  const auto request = chain.request(ImaRect(0, 0, 64, 48));
  chain.second->setStatus(ImaError(9, "broken", "Test", 1));
  EXPECT_TRUE(chain.second->getTile(tile, request).isNull());
  // The three entry points refuse in different ways: getTile returns null, fillRect prints a line
  // and returns false, and genRect throws with code 3. Standard output is captured because the
  // print is the sole explanation fillRect gives.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(chain.second->fillRect(DroskSmartPtr<ImaRectBuffer>(tile.get()), chain.out(), request, true));
  const std::string name = chain.second->className();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad status found when calling fillRect in B:" + name + "\n");
  expectImaError([&] { chain.second->genRect(DroskSmartPtr<ImaRectBuffer>(tile.get()), request); }, 3,
                 "Bad status found when calling genRect in B:" + name);
  // The counter goes up on entry to genRect, before the refusal. A count of 1 therefore shows that
  // getTile and fillRect gave up without reaching the kernel.
  EXPECT_EQ(chain.second->rects, 1) << "the refused genRect only";
}

TEST(ImaTransform, DependenciesOfATileAreTheInputTilesUnderIt) {
  RampChain chain;
  ASSERT_TRUE(chain.second->isStatusGood());
  const DroskSmartPtr<ImaTile> tile = chain.out()->createTile(ImaTileId(1, 1, 300, 200));
  ASSERT_FALSE(tile.isNull());
  ImaSmartRenderedItemVector list;
  // The call appends to the list the input tiles that the item needs. It works from the place of
  // the tile in the image, so the tile itself need not have been computed.
  chain.second->prepareInputsForItem(DroskSmartPtr<ImaRenderedItem>(tile.get()), list);
  ASSERT_GT(list.size(), 0u);
  const ImaRect area = tile->getRect();
  ImaRect covered;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto *needed = dynamic_cast<ImaTile *>(list.at(i).get());
    ASSERT_NE(needed, nullptr);
    EXPECT_FALSE(needed->getRect().intersect(area).isEmpty()) << "only tiles under the requested one";
    EXPECT_TRUE(needed->testFlags(ImaRenderedItem::requested)) << "their own dependencies generated";
    covered = covered.isEmpty() ? needed->getRect() : covered;
  }
  EXPECT_FALSE(covered.isEmpty());
  // A rendered item of an image output must be a tile.
  const DroskSmartPtr<ImaRectBuffer> plain(new ImaRectBuffer(4, 4, 3, PixelInterleaved, ImaDataType(0)));
  // The container tells prepareInputsForItem which output an item belongs to. Borrowing it from a
  // real tile takes the call as far as the check for a tile, which a plain buffer fails with code
  // 122.
  plain->container = tile->container;
  expectImaError([&] { chain.second->prepareInputsForItem(DroskSmartPtr<ImaRenderedItem>(plain.get()), list); }, 122,
                 "The rendered item for an output image was not a tile");
  // The borrowed container is taken off again before the buffer is destroyed, as the buffer was
  // never an item of it.
  plain->container = nullptr;
}

TEST(ImaTransform, AValueInputListsTheUpstreamItemAsADependency) {
  const DroskSmartPtr<transform_test_kit::Probe> source = transform_test_kit::makeProbe("S", 0, 1);
  const DroskSmartPtr<transform_test_kit::Probe> user = transform_test_kit::makeProbe("U");
  user->connect(0, DroskSmartPtr<ImaTransform>(source.get()), 0);
  // The static cast is unchecked and relies on makeProbe giving its probes integer outputs.
  auto *upstream = static_cast<ImaSimpleOutputCP<int> *>(source->getOutputCP(0))->typedStreamData;
  auto *own = static_cast<ImaSimpleOutputCP<int> *>(user->getOutputCP(0))->typedStreamData;
  const DroskSmartPtr<ImaRenderedItem> item(own->container->makeItem());
  ImaSmartRenderedItemVector list;
  // For a value there are no tiles to choose from: the dependency is the single item in the
  // container of the connected output, which the pointer comparison below confirms.
  user->prepareInputsForItem(item, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.at(0).get(), upstream->container->item);
  EXPECT_TRUE(list.at(0)->testFlags(ImaRenderedItem::requested)) << "its own inputs prepared in turn";
  // An unconnected value input asks for nothing.
  const DroskSmartPtr<transform_test_kit::Probe> alone = transform_test_kit::makeProbe("L");
  auto *aloneData = static_cast<ImaSimpleOutputCP<int> *>(alone->getOutputCP(0))->typedStreamData;
  ImaSmartRenderedItemVector nothing;
  alone->prepareInputsForItem(DroskSmartPtr<ImaRenderedItem>(aloneData->container->makeItem()), nothing);
  EXPECT_EQ(nothing.size(), 0u);
}

TEST(ImaTransform, MatchingInputsAreCheckedAndFound) {
  RampChain chain;
  ASSERT_TRUE(chain.second->isStatusGood());
  const ImaTileId id(0, 0, 300, 200);
  // An input index of -1 is accepted as well as 0. The operation has one input at this point, and
  // both ways lead to the same image of the first operation, found by the 300 by 200 size in the
  // tile id.
  Ima2DImage *image = chain.second->getMatchingPixelInput(id, 0, -1);
  EXPECT_EQ(image, chain.first->getPrimaryImageOutput()->get2DImage(300, 200));
  EXPECT_EQ(chain.second->getMatchingResolutionInput(id, 0, 0), image);
  // These two points carry integers and land at index 1 of their lists. They give the checks below
  // a point that exists but has no image.
  chain.second->addOutputCP(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaSimpleOutputCP<int>("count")));
  chain.second->addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<int>("size")));
  for (const char *entry : {"getMatchingPixelInput", "getMatchingResolutionInput"}) {
    const bool pixel = std::string(entry) == "getMatchingPixelInput";
    const auto call = [&](std::int32_t o, std::int32_t i) {
      if (pixel)
        chain.second->getMatchingPixelInput(id, o, i);
      else
        chain.second->getMatchingResolutionInput(id, o, i);
    };
    expectImaError([&] { call(1, 0); }, 122, std::string("Bad outputCP in ") + entry);
    // Input 1 exists without being an image and input 5 does not exist at all; both give the same
    // error 7. A bad output has its own code, 122.
    expectImaError([&] { call(0, 1); }, 7, std::string("Bad index in ") + entry);
    expectImaError([&] { call(0, 5); }, 7, std::string("Bad index in ") + entry);
  }
}

TEST(ImaTransform, MatchingResolutionInputsOfAPhysicalOutput) {
  const auto source = describedSource(inchSpace({{400, 300}, {200, 150}}));
  const DroskSmartPtr<ImaOffsetOperation> op(new ImaOffsetOperation(0));
  op->setPrimaryInput(DroskSmartPtr<ImaTransform>(source.get()), 0);
  ASSERT_TRUE(op->isStatusGood());
  // On a side of 4 inches, 200 samples are 50 dots per inch. The input offers that rate with its
  // 200 by 150 entry, so that image is chosen over the larger one.
  EXPECT_EQ(op->getMatchingResolutionInput(ImaTileId(0, 0, 200, 150), 0, 0), source->primaryOutput()->get2DImage(200, 150));
  // The output offers a rate the input lacks.
  DroskSmartPtr<ImaXyCoordSpace> wider(new ImaXyCoordSpace(ImaValue(4, IMA_UNIT_INCH), ImaValue(3, IMA_UNIT_INCH)));
  // 800 samples on 4 inches and 600 on 3 inches are both 200 dots per inch, the pair in brackets
  // in the message. The input stops at 400/4, which is 100, so nothing matches.
  wider->addResolution(ImaXyCoordSpace::Resolution{ImaResolution(0, 0, 800), ImaResolution(0, 0, 600)});
  op->getPrimaryImageOutput()->setCoordSpace(ConstDroskSmartPtr<ImaXyCoordSpace>(wider.get()));
  expectImaError([&] { op->getMatchingResolutionInput(ImaTileId(0, 0, 800, 600), 0, 0); }, 127,
                 "Could not find dpu resolution 800,600[200,200] in input: (400,300) (200,150)");
  // A pixel output takes the input's largest size, which a free input lacks.
  const auto free = describedSource(inchSpace({{0, 0}}));
  const DroskSmartPtr<ImaOffsetOperation> pixelOp(new ImaOffsetOperation(0));
  pixelOp->setPrimaryInput(DroskSmartPtr<ImaTransform>(free.get()), 0);
  ASSERT_TRUE(pixelOp->isStatusGood());
  // The new space is given in pixels alone, so there is no rate to match and the choice falls back
  // on the input's largest size. An input whose one entry is free on both sides has no largest
  // size, hence the error.
  pixelOp->getPrimaryImageOutput()->setCoordSpace(ConstDroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(80u, 60u)));
  expectImaError([&] { pixelOp->getMatchingResolutionInput(ImaTileId(0, 0, 80, 60), 0, 0); }, 127,
                 "Cannot select an input resolution for an output specified in pixels, because the input suppports "
                 "arbitrary resolution");
}

}  // namespace ima_transform_regions_test
