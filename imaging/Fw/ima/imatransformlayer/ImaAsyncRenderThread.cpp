/*
 * Runs a render on its own thread, for one sink with its request or for a list of sinks together,
 * and hands errors that escape the render to the render context. run() brackets the work with
 * thread start and end notices that share one list, then drops its references.
 */
#include "ImaAsyncRenderThread.h"

#include <algorithm>
#include <string>

#include "DroskPlatform.h"
#include "ImaDataDesc.h"
#include "ImaError.h"
#include "ImaRenderContext.h"
#include "ImaSink.h"
#include "recordRenderError.h"
#include "renderMultiple.h"
#include "systemErrorText.h"

namespace ima_async_render_thread {

const char *const kImaAsyncRenderThreadFile = "ImaAsyncRenderThread";

}  // namespace ima_async_render_thread

std::atomic<std::int32_t> ImaAsyncRenderThread::defaultPriority{0};

ImaAsyncRenderThread::ImaAsyncRenderThread(const DroskSmartPtr<ImaSink> &sink_,
                                           const DroskSmartPtr<ImaDataDesc> &request_,
                                           const DroskSmartPtr<ImaRenderContext> &renderContext_)
    : sink(sink_), request(request_), renderContext(renderContext_) {}

ImaAsyncRenderThread::~ImaAsyncRenderThread() {
  requests.clear();
  sinks.clear();
  renderContext.release();
  request.release();
  sink.release();
}

// All sinks write into the same list, which run() later passes to the end notice; a null single
// sink is skipped.
void ImaAsyncRenderThread::notifyStart(std::uint32_t id, ImaTransform::ThreadList &list) {
  if (renderType == AllSinks) {
    for (const DroskSmartPtr<ImaSink> &each : sinks) ImaTransform::notifyThreadStart(each.get(), id, false, list);
  } else if (!sink.isNull()) {
    ImaTransform::notifyThreadStart(sink.get(), id, false, list);
  }
}

void ImaAsyncRenderThread::renderAll() {
  std::int32_t priority = getDefaultPriority();
  if (!renderContext.isNull()) renderContext->getThreadPriority(priority);
  // Keeps the priority within -2 to 2, so 5 becomes 2; a result of 0 leaves the thread's priority
  // untouched.
  priority = std::clamp(priority, -2, 2);
  if (priority != 0) setPriority(priority);
  if (renderType == OneSink) {
    sink->render(request, renderContext);
  } else if (renderType == AllSinks) {
    renderMultiple(sinks, requests, renderContext);
  } else {
    const ImaError invalid(203, "Invalid render type for async render thread",
                           ima_async_render_thread::kImaAsyncRenderThreadFile, __LINE__);
    renderContext->addError(invalid);
    renderContext->allWorkDone();
    throw invalid;
  }
}

void ImaAsyncRenderThread::recordUnrecognised(std::int32_t line) {
  // Read before the text is built, since allocations and other calls in between could change the
  // system's last error.
  const std::uint32_t code = drosk_platform::lastErrorCode();
  const std::string text = "\nUnrecognized exception caught in ImaAsyncRenderThread::run"
                           "System error code = " +
                           std::to_string(code) + "\nSystem error string = " + systemErrorText();
  if (recordRenderError(renderContext, ImaError(10, text, ima_async_render_thread::kImaAsyncRenderThreadFile, line)))
    renderContext->allWorkDone();
}

void ImaAsyncRenderThread::run() {
  const std::uint32_t id = drosk_platform::Thread::currentId();
  ImaTransform::ThreadList list;
  try {
    notifyStart(id, list);
    renderAll();
  } catch (const DroskError &error) {
    if (recordRenderError(renderContext, error)) renderContext->allWorkDone();
  } catch (...) {
    recordUnrecognised(__LINE__);
  }
  // A separate try, so that the end notice also goes out after a failed render, with whatever
  // notifyStart had put into the list by then.
  try {
    ImaTransform::notifyThreadEnd(id, false, list);
  } catch (const DroskError &error) {
    if (recordRenderError(renderContext, error)) renderContext->allWorkDone();
  } catch (...) {
    recordUnrecognised(__LINE__);
  }
  // Released here and not left to the destructor, so that a finished thread object still held
  // somewhere does not itself keep the context, request and sinks alive.
  renderContext.release();
  request.release();
  sink.release();
  sinks.clear();
  requests.clear();
}
