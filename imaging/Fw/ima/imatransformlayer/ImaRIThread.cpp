/*
 * Drains a sink's compute order on one thread: run() announces the thread, lets computeAll() work
 * through the items and then announces the end, recording failures in the sink's render context.
 */
#include "ImaRIThread.h"

#include "DroskPlatform.h"
#include "ImaComputeOrderList.h"
#include "ImaError.h"
#include "ImaRenderContext.h"
#include "ImaSink.h"
#include "recordRenderError.h"

ImaRIThread::ImaRIThread(const DroskSmartPtr<ImaComputeOrderList> &orderList_, const DroskSmartPtr<ImaSink> &sink_)
    : orderList(orderList_), sink(sink_) {}

ImaRIThread::~ImaRIThread() {
  sink.release();
  orderList.release();
}

void ImaRIThread::computeAll() {
  DroskSmartPtr<ImaRenderedItem> item;
  while (orderList->getNext(item)) {
    // Waiting threads learn of the end of an item however it ends.
    struct Done {
      ImaComputeOrderList &list;
      ~Done() { list.itemDone(); }
    } done{*orderList};
    // An exception from compute() leaves the loop, so this thread takes no further items; done
    // still reports this one on the way out.
    item->compute();
  }
}

void ImaRIThread::run() {
  const std::uint32_t id = drosk_platform::Thread::currentId();
  ImaTransform::ThreadList list;
  const DroskSmartPtr<ImaRenderContext> context = sink->renderContext();
  try {
    ImaTransform::notifyThreadStart(sink.get(), id, true, list);
    computeAll();
  } catch (const DroskError &error) {
    recordRenderError(context, error);
  } catch (...) {
    recordRenderError(context, ImaError(203, "Unknown exception in ImaRIThread::run()", "ImaRIThread", __LINE__));
  }
  // The end notice has its own try block, so it goes out even after a failed start or compute,
  // with the same id and list.
  try {
    ImaTransform::notifyThreadEnd(id, true, list);
  } catch (const DroskError &error) {
    recordRenderError(context, error);
  } catch (...) {
    recordRenderError(context, ImaError(203, "Unknown exception in ImaRIThread::run()", "ImaRIThread", __LINE__));
  }
}
