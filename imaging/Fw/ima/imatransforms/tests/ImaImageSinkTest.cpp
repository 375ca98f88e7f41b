// The region sink base: how a render region is chosen and cut into items,
// which tiles each item waits for, and the errors of a sink that cannot
// render.
#include <gtest/gtest.h>

#include <sstream>
#include <tuple>
#include <vector>

#include "DroskMutexLock.h"
#include "ImaImageRequestDesc.h"
#include "ImaInputRgnSink.h"
#include "ImaInputRgnSinkRenderedItem.h"
#include "SinkTestKit.h"
#include "TransformTestKit.h"

namespace ima_image_sink_test {

using sink_test_kit::newContext;
using sink_test_kit::rampSource;
using sink_test_kit::rectDesc;
using transform_test_kit::errorText;
using transform_test_kit::expectImaError;
using Cell = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

// A tuple compares member by member, so whole lists of cells can be checked with one EXPECT_EQ;
// the order is x, y, width, height.
Cell cellOf(const ImaRect &r) { return Cell(r.x, r.y, r.width, r.height); }

// Records the rectangle of every item it is given; optionally cuts the
// region into cells of a fixed size.
class RecordingSink : public ImaInputRgnSink {
 public:
  RecordingSink() = default;
  // The reference count is a virtual base, so this most derived class must initialise it, and it
  // starts afresh: a clone does not take over the holders of the original. The three settings are
  // carried over, while written is left out, so a clone begins with an empty record.
  RecordingSink(const RecordingSink &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaInputRgnSink(other), cellWidth(other.cellWidth),
        cellHeight(other.cellHeight), ordered(other.ordered) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new RecordingSink(*this)); }
  // With cellWidth 0 the base class decides how the region becomes items. Otherwise the order
  // matters: setRegionFromDescriptor sets renderRegion, which splitRegion then cuts. orderedItems
  // is set here because generateItemDependencies is run on the finished items afterwards.
  void prepareItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaRegionVector &regions) override {
    if (cellWidth == 0) {
      ImaInputRgnSink::prepareItems(desc, regions);
      return;
    }
    setRegionFromDescriptor(desc);
    splitRegion(cellWidth, cellHeight, renderRegion, regions);
    orderedItems = ordered;
  }
  // The lock guards written in case items arrive from several threads at once. The cast is to a
  // reference, so an item of another type throws std::bad_cast instead of being recorded wrongly.
  void writeItem(ImaRenderedItem &item) override {
    DroskMutexLock hold(&sinkLock);
    written.push_back(cellOf(dynamic_cast<ImaInputRgnSinkRenderedItem &>(item).getRegion()->getPixelRect()));
  }
  std::uint32_t cellWidth = 0;
  std::uint32_t cellHeight = 0;
  bool ordered = true;
  std::vector<Cell> written;
};

DroskSmartPtr<RecordingSink> sinkOn(const DroskSmartPtr<ImaBufferSource> &source) {
  DroskSmartPtr<RecordingSink> sink(new RecordingSink());
  // A null source leaves the sink unconnected, which the test of the missing input relies on. The
  // second smart pointer is made from the raw one and shares the object, since the count is kept
  // inside it.
  if (!source.isNull()) sink->setPrimaryInput(DroskSmartPtr<ImaTransform>(source.get()), 0);
  return sink;
}

TEST(ImaImageSink, SplitRegionTilesTheRegionRowByRow) {
  struct Case {
    ImaRect region;
    // The tile width and then the tile height, in the order splitRegion takes them.
    std::uint32_t a, b;
    std::vector<Cell> cells;
  };
  // Tiles are laid from the region's own corner, not from multiples of the tile size, and the last
  // column and row keep what is left. In the first case 600 = 256 + 256 + 88 and 130 = 64 + 64 +
  // 2, so there are nine cells, the first at (10, 20). The second case divides exactly and must
  // not gain an empty row or column.
  const std::vector<Case> cases = {
      {ImaRect(10, 20, 600, 130), 256, 64,
       {{10, 20, 256, 64}, {266, 20, 256, 64}, {522, 20, 88, 64},
        {10, 84, 256, 64}, {266, 84, 256, 64}, {522, 84, 88, 64},
        {10, 148, 256, 2}, {266, 148, 256, 2}, {522, 148, 88, 2}}},
      {ImaRect(0, 0, 512, 128), 256, 64, {{0, 0, 256, 64}, {256, 0, 256, 64}, {0, 64, 256, 64}, {256, 64, 256, 64}}},
      {ImaRect(5, 5, 3, 2), 256, 64, {{5, 5, 3, 2}}},
      {ImaRect(0, 0, 4, 4), 1, 4, {{0, 0, 1, 4}, {1, 0, 1, 4}, {2, 0, 1, 4}, {3, 0, 1, 4}}},
      // Tiles larger than any region: one cell, not a count that wrapped.
      {ImaRect(10, 20, 600, 130), 0xFFFFFFFFu, 0xFFFFFFF0u, {{10, 20, 600, 130}}},
  };
  const DroskSmartPtr<ImaBufferSource> source = rampSource(700, 200, 1, 128, 128);
  const DroskSmartPtr<RecordingSink> sink = sinkOn(source);
  for (const Case &c : cases) {
    ImaRegionVector regions;
    const DroskSmartPtr<ImaXyRegion> region(new ImaXySimpleRegion(source->primaryOutput()->getCoordSpace(), c.region));
    sink->splitRegion(c.a, c.b, region, regions);
    std::vector<Cell> cells;
    for (const auto &r : regions) cells.push_back(cellOf(r->getPixelRect()));
    EXPECT_EQ(cells, c.cells) << c.region.width << "x" << c.region.height;
  }
  ImaRegionVector none;
  sink->splitRegion(0, 64, DroskSmartPtr<ImaXyRegion>(new ImaXySimpleRegion(source->primaryOutput()->getCoordSpace())),
                    none);
  EXPECT_TRUE(none.empty()) << "a zero tile size gives no cells";
}

TEST(ImaImageSink, WithoutDescriptorOrContextTheWholeInputIsRendered) {
  const DroskSmartPtr<RecordingSink> sink = sinkOn(rampSource(300, 200, 3, 128, 128));
  // Neither a region nor a context is given. The region then comes from the input, and since
  // cellWidth is 0 the base class makes a single item of it, whatever the tiling of the source.
  sink->render(DroskSmartPtr<ImaDataDesc>(), DroskSmartPtr<ImaRenderContext>());
  EXPECT_EQ(sink->written, (std::vector<Cell>{{0, 0, 300, 200}}));
  EXPECT_TRUE(sink->orderedItems);
  EXPECT_EQ(cellOf(sink->renderRegion->getPixelRect()), Cell(0, 0, 300, 200));
}

TEST(ImaImageSink, ADescriptorWithoutRegionRendersTheWholeInput) {
  const DroskSmartPtr<RecordingSink> sink = sinkOn(rampSource(90, 40, 1, 64, 64));
  // Here the descriptor exists but its region is null, which must end in the same full region as
  // having no descriptor.
  sink->render(DroskSmartPtr<ImaDataDesc>(new ImaImageRenderParmsDesc(DroskSmartPtr<ImaXyRegion>())), newContext());
  EXPECT_EQ(sink->written, (std::vector<Cell>{{0, 0, 90, 40}}));
}

TEST(ImaImageSink, RenderAtSizeAndRectAtSize) {
  const DroskSmartPtr<ImaBufferSource> source = rampSource(120, 80, 1, 64, 64);
  const DroskSmartPtr<RecordingSink> sink = sinkOn(source);
  // Nothing clears written between renders, so both calls append to one list: first the whole
  // image at its own size, then the rectangle given in pixels of that size. The zero width is
  // tried after the comparison.
  sink->renderAtSize(120, 80, newContext());
  sink->renderRectAtSize(120, 80, ImaRect(10, 20, 30, 40), newContext());
  EXPECT_EQ(sink->written, (std::vector<Cell>{{0, 0, 120, 80}, {10, 20, 30, 40}}));
  expectImaError([&] { sink->renderAtSize(0, 80, newContext()); }, 407,
                 "request to select zero pixel-wide resolution of coordinate space");
}

TEST(ImaImageSink, OrderedItemsWaitForTheItemBefore) {
  for (const bool ordered : {true, false}) {
    const DroskSmartPtr<ImaBufferSource> source = rampSource(200, 100, 1, 64, 64);
    const DroskSmartPtr<RecordingSink> sink = sinkOn(source);
    sink->cellWidth = 100;
    sink->cellHeight = 50;
    sink->ordered = ordered;
    ImaSmartRenderedItemVector items;
    // The two steps of a render are called by hand, so that the dependencies can be read without
    // any item being written.
    sink->createRenderedItems(rectDesc(*source, ImaRect(0, 0, 200, 100)), items);
    sink->generateItemDependencies(items);
    ASSERT_EQ(items.size(), 4u);
    // Input tiles are 128 wide: cell (100, 0, 100, 50) covers two of them.
    ImaSmartRenderedItemVector &second = items.at(1)->getDependents();
    // An ordered item waits for its two input tiles and for the item before it, three in all;
    // unordered it waits for the tiles alone. The item before stands first in the list.
    EXPECT_EQ(second.size(), ordered ? 3u : 2u) << ordered;
    if (ordered) {
      EXPECT_EQ(second.at(0).get(), items.at(0).get());
    }
    // The first item has none before it, so its count is one whether the items are ordered or not.
    EXPECT_EQ(items.at(0)->getDependents().size(), 1u) << "cell (0,0,100,50) lies in tile (0,0)";
  }
  const DroskSmartPtr<ImaBufferSource> source = rampSource(200, 100, 1, 64, 64);
  const DroskSmartPtr<RecordingSink> sink = sinkOn(source);
  sink->cellWidth = 100;
  sink->cellHeight = 50;
  // The same cutting through a full render: ordered items reach writeItem row by row, left to
  // right.
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  EXPECT_EQ(sink->written, (std::vector<Cell>{{0, 0, 100, 50}, {100, 0, 100, 50}, {0, 50, 100, 50}, {100, 50, 100, 50}}));
}

TEST(ImaImageSink, DescriptorErrors) {
  const DroskSmartPtr<ImaBufferSource> source = rampSource(64, 64, 1, 64, 64);
  const DroskSmartPtr<RecordingSink> sink = sinkOn(source);
  const std::string named = std::string(sink->className()) + " with label " + sink->label;
  const DroskSmartPtr<ImaDataDesc> request(
      new ImaImageRequestDesc(source->primaryOutput()->getMaxResRegion(), source->primaryOutput()));
  expectImaError([&] { sink->prepareRender(request); }, 2, "Wrong data descriptor type in " + named, "ImaImageSink");
  // render accepts a null descriptor, but prepareRender called directly refuses it, with a code of
  // its own, 201 against 2 for a wrong type.
  expectImaError([&] { sink->prepareRender(DroskSmartPtr<ImaDataDesc>()); }, 201, "Null data descriptor in " + named);
  expectImaError([&] { sink->setRegionFromDescriptor(request); }, 2,
                 std::string("Bad ImaImageRenderParmsDesc in ") + sink->className() + "with label " + sink->label);
  EXPECT_FALSE(sink->hasGoodStatus()) << "the bad descriptor becomes the status";
}

TEST(ImaImageSink, ARegionOfAnotherSpaceIsRefused) {
  const DroskSmartPtr<RecordingSink> sink = sinkOn(rampSource(64, 64, 1, 64, 64));
  const DroskSmartPtr<ImaXyRegion> other(new ImaXySimpleRegion(
      ConstDroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(50u, 50u)), ImaRect(0, 0, 10, 10)));
  // The context is kept in a variable because its state is read after the exception has left
  // render.
  const DroskSmartPtr<ImaRenderContext> context = newContext();
  try {
    sink->render(DroskSmartPtr<ImaDataDesc>(new ImaImageRenderParmsDesc(other)), context);
    ADD_FAILURE() << "rendered a region of another space";
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 13u);
    EXPECT_NE(std::string(error.getMessage()).find("Incompatible Coordinate spaces."), std::string::npos);
  }
  // The failure has to show in each place a caller may look: the exception, the state of the
  // context and the status of the sink. No item may have been written by then.
  EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
  EXPECT_FALSE(sink->hasGoodStatus());
  EXPECT_TRUE(sink->written.empty());
}

TEST(ImaImageSink, AnUnconnectedSinkCannotRender) {
  const DroskSmartPtr<RecordingSink> sink = sinkOn(DroskSmartPtr<ImaBufferSource>());
  const std::string named = std::string(sink->className()) + " with label " + sink->label;
  // Asking for the coordinate space directly gives 67, while render stops at a different check
  // with 58 and also marks the context as failed.
  expectImaError([&] { sink->getInputCoordSpace(); }, 67, "Image sink has no input in " + named, "ImaImageSink");
  const DroskSmartPtr<ImaRenderContext> context = newContext();
  expectImaError([&] { sink->render(DroskSmartPtr<ImaDataDesc>(), context); }, 58,
                 "Input does not appear to be directly or indirectly connected to an ImaImageOutputCP");
  EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
}

TEST(ImaImageSink, PrintsItsItemsAsPixelRectangles) {
  const DroskSmartPtr<ImaBufferSource> source = rampSource(640, 480, 1, 256, 256);
  const DroskSmartPtr<RecordingSink> sink = sinkOn(source);
  std::ostringstream text;
  // The form is (x,y) followed by width x height, and a null region prints a fixed text instead of
  // being dereferenced. The item's own print must give the same form as the static function.
  ImaInputRgnSinkRenderedItem::printBoundingBox(text, source->primaryOutput()->getMaxResRegion());
  text << ' ';
  ImaInputRgnSinkRenderedItem::printBoundingBox(text, DroskSmartPtr<ImaXyRegion>());
  text << ' ';
  ImaInputRgnSinkRenderedItem(DroskSmartPtr<ImaSink>(sink.get()),
                              DroskSmartPtr<ImaXyRegion>(new ImaXySimpleRegion(
                                  source->primaryOutput()->getCoordSpace(), ImaRect(3, 4, 5, 6))))
      .print(text);
  EXPECT_EQ(text.str(), "(0,0)640x480 <null rgn> (3,4)5x6");
}

}  // namespace ima_image_sink_test
