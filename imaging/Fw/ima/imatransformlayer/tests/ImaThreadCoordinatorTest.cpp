// Render threads over a compute order: every item computed however many
// threads share the list, and the first error raised once all have ended.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "ImaAsyncRenderThread.h"
#include "ImaComputeOrderList.h"
#include "ImaRenderContext.h"
#include "ImaThreadCoordinator.h"
#include "ImaProbeGraph.h"
#include "TransformTestKit.h"

namespace ima_thread_coordinator_test {

using ima_probe_graph::MemorySink;

// Items that count their own computation fill a compute order list, which a coordinator drains
// with a given number of threads; render threads are also run directly on the calling thread.
// CoordinatedRun keeps the counter, list, sink and context together and brackets the run with the
// sink's preRender() and postRender(). Failures are recorded in the context, and the coordinator
// raises them again to its caller.
class CountedItem : public ImaRenderedItem {
 public:
  CountedItem(std::atomic<int> &count, bool fails) : count(count), fails(fails) {}
  void compute() override {
    // The throw comes before the increment, so a failing item is missing from the count.
    if (fails) throw ImaError(31, "item failed", "CountedItem", 1);
    ++count;
    setComputed(true);
  }
  std::atomic<int> &count;
  bool fails;
};

struct CoordinatedRun {
  explicit CoordinatedRun(int failing) {
    // The argument is the index of the item that throws; -1 matches none of 0 to 9, so nothing
    // fails.
    for (int i = 0; i < 10; ++i)
      list->append(DroskSmartPtr<ImaRenderedItem>(new CountedItem(count, i == failing)));
    // The coordinator is handed only the list and the sink, so the sink must have been given the
    // context beforehand for errors to end up there.
    sink->preRender(context);
  }
  ~CoordinatedRun() { sink->postRender(); }
  void run(std::int32_t threads) {
    ImaThreadCoordinator coordinator(threads, 0);
    coordinator.run(list, sink);
  }
  // Items hold a reference to this counter. It is declared before the list, so it is destroyed
  // after it.
  std::atomic<int> count{0};
  DroskSmartPtr<ImaComputeOrderList> list{new ImaComputeOrderList()};
  DroskSmartPtr<ImaSink> sink{new MemorySink()};
  DroskSmartPtr<ImaRenderContext> context{new ImaRenderContext()};
};

TEST(ImaThreadCoordinator, FourThreadsComputeTenItems) {
  CoordinatedRun run(-1);
  run.run(4);
  EXPECT_EQ(run.count.load(), 10);
  EXPECT_EQ(run.list->size(), 0u);
  EXPECT_EQ(run.context->errorCount(), 0u);
}

TEST(ImaThreadCoordinator, AnItemErrorComesBackAs203) {
  CoordinatedRun run(3);
  try {
    run.run(4);
    ADD_FAILURE() << "nothing raised";
  } catch (const ImaError &error) {
    // The item threw code 31; the caller sees 203, with the text of the error recorded in the
    // context and a newline.
    EXPECT_EQ(error.getCode(), 203u);
    EXPECT_STREQ(error.getFileName(), "ImaRIThread");
    ASSERT_EQ(run.context->errorCount(), 1u);
    EXPECT_EQ(transform_test_kit::errorText(error),
              std::string(run.context->getError(0).getMessage()) + "\n");
  }
  // Ten items less the one at index 3: the failure does not stop the others from being computed.
  EXPECT_EQ(run.count.load(), 9);
}

TEST(ImaThreadCoordinator, NoThreadsComputeNothing) {
  CoordinatedRun run(-1);
  run.run(0);
  EXPECT_EQ(run.count.load(), 0);
}

TEST(ImaAsyncRenderThread, AnUnknownRenderTypeIsReported) {
  ima_probe_graph::Graph graph(100, 100, 128, 1);
  const DroskSmartPtr<ImaRenderContext> context(new ImaRenderContext());
  DroskSmartPtr<ImaAsyncRenderThread> thread(
      new ImaAsyncRenderThread(DroskSmartPtr<ImaSink>(graph.sink.get()), DroskSmartPtr<ImaDataDesc>(), context));
  // A value that run() does not handle, set after construction.
  thread->renderType = 7;
  // run() on this thread: nothing escapes it.
  thread->run();
  ASSERT_EQ(context->errorCount(), 1u);
  EXPECT_EQ(context->getError(0).getCode(), 203u);
  EXPECT_EQ(transform_test_kit::errorText(context->getError(0)), "Invalid render type for async render thread");
  EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
  // The sink is let go on the failing path too, and it consumed nothing.
  EXPECT_TRUE(thread->sink.isNull());
  EXPECT_EQ(graph.sink->consumed, 0);
}

TEST(ImaAsyncRenderThread, RendersAllSinksOfTheSecondType) {
  ima_probe_graph::Graph first(100, 100, 128, 1);
  ima_probe_graph::Graph second(100, 100, 128, 2);
  const DroskSmartPtr<ImaRenderContext> context(new ImaRenderContext());
  DroskSmartPtr<ImaAsyncRenderThread> thread(
      new ImaAsyncRenderThread(DroskSmartPtr<ImaSink>(), DroskSmartPtr<ImaDataDesc>(), context));
  thread->renderType = ImaAsyncRenderThread::AllSinks;
  // One request goes with each sink, so both vectors have two entries; the sink given to the
  // constructor stays null.
  thread->sinks = {DroskSmartPtr<ImaSink>(first.sink.get()), DroskSmartPtr<ImaSink>(second.sink.get())};
  thread->requests = {DroskSmartPtr<ImaDataDesc>(), DroskSmartPtr<ImaDataDesc>()};
  thread->run();
  EXPECT_EQ(context->getState(), ImaRenderContext::Done);
  EXPECT_EQ(first.mismatches(), 0);
  EXPECT_EQ(second.mismatches(), 0);
  EXPECT_TRUE(thread->sinks.empty());
}

}  // namespace ima_thread_coordinator_test
