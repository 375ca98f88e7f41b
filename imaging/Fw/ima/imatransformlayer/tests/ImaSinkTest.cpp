// Rendering a graph from its sink: on the calling thread and on render
// threads (the same bytes either way), several sinks at once, a clone on a
// thread of its own, and every failure reported to the render context.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "ImaAsyncRenderThread.h"
#include "ImaRenderContext.h"
#include "ImaSink.h"
#include "ImaProbeGraph.h"
#include "OperationTestKit.h"
#include "TransformTestKit.h"
#include "renderMultiple.h"
#include "waitForThread.h"

namespace ima_sink_test {

using ima_probe_graph::Graph;
using ima_probe_graph::MemorySink;
using transform_test_kit::errorText;
using transform_test_kit::expectImaError;
using ContextPtr = DroskSmartPtr<ImaRenderContext>;

ContextPtr newContext() { return ContextPtr(new ImaRenderContext()); }

TEST(ImaSink, RendersAGraphOnTheCallingThread) {
  Graph graph(300, 200, 128, 2);
  const ContextPtr context = newContext();
  graph.sink->render(DroskSmartPtr<ImaDataDesc>(), context);
  EXPECT_EQ(graph.mismatches(), 0);
  EXPECT_EQ(graph.sink->consumed, 1);
  EXPECT_EQ(context->getState(), ImaRenderContext::Done);
  EXPECT_EQ(context->percentDone(), 100u);
  EXPECT_FALSE(graph.sink->isRendering());
  EXPECT_EQ(graph.sink->renderedItems.size(), 0u);
  EXPECT_EQ(graph.sink->computeOrderList->size(), 0u);
}

TEST(ImaSink, FourThreadsGiveTheBytesOfOne) {
  Graph single(3000, 2000, 256, 3);
  single.sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  ASSERT_EQ(single.mismatches(), 0);
  Graph threaded(3000, 2000, 256, 3);
  threaded.sink->setMultiThreaded(true, 4, 0);
  const ContextPtr context = newContext();
  threaded.sink->render(DroskSmartPtr<ImaDataDesc>(), context);
  EXPECT_EQ(context->getState(), ImaRenderContext::Done);
  EXPECT_EQ(threaded.sink->bytes(), single.sink->bytes());
  EXPECT_EQ(threaded.sink->consumed, 1);
}

// Counts, per rectangle, how often an offset kernel computed it; render
// threads may compute two tiles at once.
class RectTally {
 public:
  void add(const ImaRect &r) {
    const std::lock_guard<std::mutex> hold(lock);
    ++counts[std::make_tuple(r.x, r.y, r.width, r.height)];
  }
  // Rectangles computed more than once.
  int repeated() {
    const std::lock_guard<std::mutex> hold(lock);
    int more = 0;
    for (const auto &entry : counts) more += entry.second > 1 ? 1 : 0;
    return more;
  }
  std::size_t distinct() {
    const std::lock_guard<std::mutex> hold(lock);
    return counts.size();
  }

 private:
  std::mutex lock;
  std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>, int> counts;
};

class TalliedOffsetOp : public ImaOffsetOp {
 public:
  TalliedOffsetOp(Ima2DImage *input, std::int32_t offset, RectTally &tally) : ImaOffsetOp(input, offset), tally(tally) {}
  void genRect(ImaRectBuffer &buffer, int option) override {
    tally.add(buffer.getRect());
    ImaOffsetOp::genRect(buffer, option);
  }
  RectTally &tally;
};

// An offset operation whose kernels count what they compute.
class TileTally : public ImaOffsetOperation {
 public:
  explicit TileTally(std::int32_t offset) : ImaOffsetOperation(offset), offset(offset) {}
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t) override {
    return DroskSmartPtr<ImaImageOp>(new TalliedOffsetOp(getMatchingPixelInput(id, 0, 0), offset, tally));
  }
  std::int32_t offset;
  RectTally tally;
};

// A ramp source, three point operations (+5, +7, -2) that list their
// input tiles themselves, and a memory sink.
struct PointChain {
  PointChain() {
    DroskSmartPtr<ImaOperation> previous(source.get());
    for (std::int32_t offset : {5, 7, -2}) {
      DroskSmartPtr<TileTally> step(new TileTally(offset));
      step->setPrimaryInput(previous);
      steps.push_back(step);
      previous = DroskSmartPtr<ImaOperation>(step.get());
    }
    sink->connect(0, DroskSmartPtr<ImaTransform>(previous.get()), 0);
  }
  ContextPtr render(std::int32_t threads) {
    if (threads > 1) sink->setMultiThreaded(true, threads, 0);
    const ContextPtr context = newContext();
    sink->render(DroskSmartPtr<ImaDataDesc>(), context);
    return context;
  }
  // Tiles of the operations' common output grid.
  std::size_t tiles() {
    const DroskSmartPtr<Ima2DImage> image(steps.back()->getPrimaryImageOutput()->get2DImage());
    return static_cast<std::size_t>(image->columns() * image->rows());
  }

  DroskSmartPtr<ImaBufferSource> source{new ImaBufferSource(operation_test_kit::rampImage(700, 500, 3), 128, 128)};
  std::vector<DroskSmartPtr<TileTally>> steps;
  DroskSmartPtr<MemorySink> sink{new MemorySink()};
};

TEST(ImaSink, ThreadedPointChainComputesEachUpstreamTileOnce) {
  PointChain single;
  ASSERT_EQ(single.render(1)->getState(), ImaRenderContext::Done);
  ASSERT_FALSE(single.sink->result.isNull());
  EXPECT_EQ(operation_test_kit::rampMismatches(*single.sink->result, 10), 0);
  PointChain threaded;
  const ContextPtr context = threaded.render(4);
  EXPECT_EQ(context->getState(), ImaRenderContext::Done);
  EXPECT_EQ(threaded.sink->bytes(), single.sink->bytes());
  const std::size_t tiles = threaded.tiles();
  EXPECT_EQ(tiles, 24u) << "700 x 500 in tiles of 128";
  for (std::size_t k = 0; k < threaded.steps.size(); ++k) {
    EXPECT_EQ(threaded.steps[k]->tally.distinct(), tiles) << "operation " << k << " computes whole tiles only";
    EXPECT_EQ(threaded.steps[k]->tally.repeated(), 0) << "operation " << k;
  }
}

TEST(ImaSink, EightThreadsOnSmallTiles) {
  Graph graph(1000, 700, 128, 4);
  graph.sink->setMultiThreaded(true, 8, 0);
  for (int run = 0; run < 2; ++run) {
    const ContextPtr context = newContext();
    graph.sink->render(DroskSmartPtr<ImaDataDesc>(), context);
    EXPECT_EQ(context->getState(), ImaRenderContext::Done) << run;
    EXPECT_EQ(graph.mismatches(), 0) << run;
  }
  EXPECT_EQ(graph.sink->consumed, 2);
}

TEST(ImaSink, WorkIsCountedPerPreparedTile) {
  // 300 x 200 in tiles of 128: 3 x 2 tiles per output, two outputs.
  Graph graph(300, 200, 128, 1);
  const ContextPtr context = newContext();
  graph.sink->render(DroskSmartPtr<ImaDataDesc>(), context);
  EXPECT_EQ(context->getExpectedWork(), 12u);
  EXPECT_EQ(context->getWorkDone(), 12u);
}

TEST(ImaSink, OrderedItemsDependOnTheOneBefore) {
  class ThreeItems : public MemorySink {
   public:
    void createRenderedItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaSmartRenderedItemVector &items) override {
      for (int i = 0; i < 3; ++i) ImaSink::createRenderedItems(desc, items);
    }
  };
  for (const bool ordered : {true, false}) {
    Graph graph(200, 100, 128, 1);
    DroskSmartPtr<ThreeItems> sink(new ThreeItems());
    sink->connect(0, DroskSmartPtr<ImaTransform>(graph.adders[0].get()), 0);
    sink->orderedItems = ordered;
    ImaSmartRenderedItemVector items;
    sink->createRenderedItems(DroskSmartPtr<ImaDataDesc>(), items);
    sink->generateDependencies(items);
    ASSERT_EQ(items.size(), 3u);
    // Two tiles of the input each, and the item before when ordered.
    EXPECT_EQ(items.at(0)->getDependents().size(), 2u);
    for (std::size_t i = 1; i < 3; ++i) {
      ImaSmartRenderedItemVector &dependents = items.at(i)->getDependents();
      EXPECT_EQ(dependents.size(), ordered ? 3u : 2u) << i;
      if (ordered) EXPECT_EQ(dependents.at(0).get(), items.at(i - 1).get()) << i;
    }
  }
}

TEST(ImaSink, AnUnconnectedSinkFailsBeforeComputing) {
  DroskSmartPtr<MemorySink> sink(new MemorySink());
  const ContextPtr context = newContext();
  EXPECT_THROW(sink->render(DroskSmartPtr<ImaDataDesc>(), context), DroskError);
  EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
  ASSERT_EQ(context->errorCount(), 1u);
  EXPECT_NE(errorText(context->getError(0)).find("Input to " + sink->label + "(" + sink->className() + ") has bad status"),
            std::string::npos);
  EXPECT_EQ(sink->consumed, 0);
}

TEST(ImaSink, ARenderFromInsideItsOwnRenderIsRefused) {
  Graph graph(100, 100, 128, 1);
  bool refused = false;
  graph.sink->onConsume = [&] {
    expectImaError([&] { graph.sink->render(DroskSmartPtr<ImaDataDesc>(), newContext()); }, 1,
                   "Can't render to the same sink concurrently");
    refused = true;
  };
  graph.sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  EXPECT_TRUE(refused);
}

TEST(ImaSink, FailuresAreReportedByKind) {
  struct Case {
    const char *name;
    std::function<void()> raise;
    std::uint32_t code;
    std::string start;
  };
  const std::string in = std::string("in sink ") + MemorySink().className() + " with label L";
  const Case cases[] = {
      {"drosk", [] { throw ImaError(42, "gone wrong", "Here", 1); }, 42, "gone wrong\n[exception caught and rethrown near line "},
      {"standard", [] { throw std::runtime_error("bad thing"); }, 203,
       "C++ Exception during preRender/doRender " + in + "\nException Class = "},
      {"text", [] { throw "plain"; }, 203,
       "(char *) Exception during preRender/doRender " + in + "\nMessage String = plain"},
      {"long", [] { throw 17L; }, 203,
       "(long) Exception during preRender/doRender " + in + "\nInteger Value = 17"},
      {"other", [] { throw 2.5; }, 203, "Unknown exception during preRender/doRender " + in},
  };
  for (const Case &c : cases) {
    Graph graph(100, 100, 128, 1);
    graph.sink->setLabel("L");
    graph.sink->onConsume = c.raise;
    const ContextPtr context = newContext();
    try {
      graph.sink->render(DroskSmartPtr<ImaDataDesc>(), context);
      ADD_FAILURE() << c.name << ": nothing raised";
    } catch (const DroskError &error) {
      EXPECT_EQ(error.getCode(), c.code) << c.name;
      EXPECT_EQ(errorText(error).substr(0, c.start.size()), c.start) << c.name;
    }
    EXPECT_EQ(context->getState(), ImaRenderContext::Failed) << c.name;
    EXPECT_EQ(context->errorCount(), 1u) << c.name;
    EXPECT_FALSE(graph.sink->isRendering()) << c.name;
    EXPECT_FALSE(graph.adders[0]->isRendering()) << c.name;
  }
}

TEST(ImaSink, AFailureMakingTheItemsIsReportedTwice) {
  class NoItems : public MemorySink {
   public:
    void createRenderedItems(const DroskSmartPtr<ImaDataDesc> &, ImaSmartRenderedItemVector &) override {
      throw ImaError(12, "no items", "NoItems", 1);
    }
  };
  Graph graph(100, 100, 128, 1);
  DroskSmartPtr<NoItems> sink(new NoItems());
  sink->connect(0, DroskSmartPtr<ImaTransform>(graph.adders[0].get()), 0);
  const ContextPtr context = newContext();
  EXPECT_THROW(sink->render(DroskSmartPtr<ImaDataDesc>(), context), DroskError);
  ASSERT_EQ(context->errorCount(), 2u);
  const auto notes = [](const DroskError &error) {
    const std::string text = error.getMessage();
    std::size_t count = 0;
    for (std::size_t at = text.find("[exception caught and rethrown"); at != std::string::npos;
         at = text.find("[exception caught and rethrown", at + 1))
      ++count;
    return count;
  };
  EXPECT_EQ(notes(context->getError(0)), 1u);
  EXPECT_EQ(notes(context->getError(1)), 2u);
  EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
  EXPECT_FALSE(sink->isRendering());
}

TEST(ImaSink, AWorkerErrorEndsTheRenderWith203) {
  Graph graph(600, 200, 128, 2);
  graph.adders[1]->failFromX = 256;
  graph.sink->setMultiThreaded(true, 4, 0);
  const ContextPtr context = newContext();
  try {
    graph.sink->render(DroskSmartPtr<ImaDataDesc>(), context);
    ADD_FAILURE() << "nothing raised";
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 203u);
    EXPECT_NE(std::string(error.getMessage()).find("column refused"), std::string::npos);
  }
  EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
  EXPECT_EQ(graph.sink->consumed, 0);
  EXPECT_EQ(graph.sink->computeOrderList->size(), 0u);
}

TEST(ImaSink, ACancelledThreadedRenderEndsQuietly) {
  Graph graph(1000, 700, 128, 2);
  graph.sink->setMultiThreaded(true, 4, 0);
  const ContextPtr context = newContext();
  // The first tile computed asks for the cancellation.
  graph.sink->onConsume = [] { ADD_FAILURE() << "a cancelled render consumed"; };
  struct Cancelling : public ImaRenderContext {
    void onProgress(unsigned) override { requestCancel(); }
  };
  const ContextPtr cancelling(new Cancelling());
  graph.sink->render(DroskSmartPtr<ImaDataDesc>(), cancelling);
  EXPECT_EQ(cancelling->getState(), ImaRenderContext::Cancelled);
  EXPECT_EQ(cancelling->errorCount(), 0u);
  EXPECT_FALSE(graph.sink->isRendering());
}

TEST(ImaSink, MultiSinkRefusals) {
  Graph graph(100, 100, 128, 1);
  const std::vector<DroskSmartPtr<ImaSink>> two{DroskSmartPtr<ImaSink>(graph.sink.get()),
                                                DroskSmartPtr<ImaSink>(new MemorySink())};
  const std::vector<DroskSmartPtr<ImaDataDesc>> one{DroskSmartPtr<ImaDataDesc>()};
  const ContextPtr context = newContext();
  expectImaError([&] { renderMultiple(two, one, context); }, 203,
                 "Number of sinks and descriptors do not match for multi-sink render");
  EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
  const ContextPtr empty = newContext();
  expectImaError([&] { renderMultiple({}, {}, empty); }, 203, "Empty sink or descriptor vector for multi-sink render");
  EXPECT_EQ(empty->getState(), ImaRenderContext::Failed);
}

TEST(ImaSink, MultiSinkRenderSharesOneContext) {
  Graph first(200, 100, 128, 1);
  Graph second(100, 200, 128, 2);
  const ContextPtr context = newContext();
  renderMultiple({DroskSmartPtr<ImaSink>(first.sink.get()), DroskSmartPtr<ImaSink>(second.sink.get())},
                 {DroskSmartPtr<ImaDataDesc>(), DroskSmartPtr<ImaDataDesc>()}, context);
  EXPECT_EQ(first.mismatches(), 0);
  EXPECT_EQ(second.mismatches(), 0);
  EXPECT_EQ(context->getState(), ImaRenderContext::Done);
  // 2 tiles in each of the first graph's two outputs, 2 in each of the
  // second's three.
  EXPECT_EQ(context->getExpectedWork(), 10u);
}

TEST(ImaSink, AsyncRenderNeedsAContext) {
  Graph graph(100, 100, 128, 1);
  graph.sink->setLabel("L");
  expectImaError([&] { graph.sink->renderAsync(DroskSmartPtr<ImaDataDesc>(), ContextPtr()); }, 200,
                 std::string("Null render context for async render in ") + graph.sink->className() + " with label L");
  EXPECT_EQ(graph.sink->consumed, 0);
}

TEST(ImaSink, AsyncRenderWorksOnAClone) {
  Graph graph(300, 200, 128, 2);
  const ContextPtr context = newContext();
  const std::uint32_t id = graph.sink->renderAsync(DroskSmartPtr<ImaDataDesc>(), context);
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(waitForThread(id));
  EXPECT_EQ(context->getState(), ImaRenderContext::Done);
  // The caller's graph computed nothing and keeps no clone links.
  EXPECT_EQ(graph.sink->consumed, 0);
  EXPECT_EQ(graph.adders[0]->getRenderClone(), nullptr);
  EXPECT_FALSE(graph.sink->isRendering());
}

TEST(ImaSink, AsyncRenderTakesTheContextsPriorityWithinRange) {
  const int own = getpriority(PRIO_PROCESS, 0);
  struct Case {
    bool given;
    std::int32_t priority;
    bool lowered;
  };
  // A raise is refused to an unprivileged process: only lowering shows.
  for (const Case c : {Case{true, -5, true}, Case{true, -2, true}, Case{false, 0, false}}) {
    Graph graph(100, 100, 128, 1);
    int seen = own;
    graph.sink->onConsume = [&] { seen = getpriority(PRIO_PROCESS, 0); };
    const ContextPtr context = newContext();
    if (c.given) context->setThreadPriority(c.priority);
    EXPECT_TRUE(waitForThread(graph.sink->renderAsync(DroskSmartPtr<ImaDataDesc>(), context)));
    EXPECT_EQ(context->getState(), ImaRenderContext::Done) << c.priority;
    if (c.lowered)
      EXPECT_GT(seen, own) << c.priority;
    else
      EXPECT_EQ(seen, own);
  }
  EXPECT_EQ(getpriority(PRIO_PROCESS, 0), own);
}

TEST(ImaSink, AsyncRenderOfAnUnconnectedSinkReports) {
  DroskSmartPtr<MemorySink> sink(new MemorySink());
  const ContextPtr context = newContext();
  EXPECT_THROW(sink->renderAsync(DroskSmartPtr<ImaDataDesc>(), context), DroskError);
  EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
}

TEST(ImaSink, TheCoordinatorIsSharedWithCopies) {
  MemorySink sink;
  EXPECT_FALSE(sink.isMultiThreaded());
  sink.setMultiThreaded(true, 3, -1);
  ASSERT_FALSE(sink.coordinator.isNull());
  EXPECT_EQ(sink.coordinator->threadCount, 3);
  EXPECT_EQ(sink.coordinator->priority, -1);
  const DroskSmartPtr<ImaSink> copy = sink.cloneSink();
  EXPECT_TRUE(copy->isMultiThreaded());
  EXPECT_EQ(copy->coordinator.get(), sink.coordinator.get());
  EXPECT_NE(copy->computeOrderList.get(), sink.computeOrderList.get());
  sink.setMultiThreaded(false, 0, 0);
  EXPECT_TRUE(sink.coordinator.isNull());
}

}  // namespace ima_sink_test
