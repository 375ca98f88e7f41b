/*
 * Drives a render from the end of the graph: it prepares the output file, creates the sink's
 * items, links them to the upstream items, computes them and then cleans up. The steps share
 * renderedItems, filled by prepareRender and read by runComputeOrder, and computeOrderList;
 * postRender empties both. renderAsync hands a clone of the sink and its graph to a thread, so the
 * two paths share no item list. The render context receives the errors of a render and is told
 * when all work is added and when it is done.
 */
#include "ImaSink.h"

#include <exception>
#include <ostream>
#include <string>

#include "DroskPlatform.h"
#include "ImaAsyncRenderThread.h"
#include "ImaError.h"
#include "ImaInputConnectionPoint.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaRenderLocalStorage.h"
#include "ImaSinkRenderedItem.h"
#include "ImaStreamData.h"
#include "readableTypeName.h"
#include "typeInfoName.h"

namespace ima_sink {

const char *const kImaSinkFile = "ImaSink";

// Changes the error in place and keeps its earlier text, so an error passing through several
// handlers collects one note from each, in the order they caught it.
void addRethrowNote(DroskError &error, std::int32_t line) {
  error.setMessage(std::string(error.getMessage()) + "\n[exception caught and rethrown near line " +
                   std::to_string(line) + " in file " + kImaSinkFile + "]");
}

// Starts with a space because callers append it directly to a phrase, as in "during
// preRender/doRender in sink X with label out".
std::string inSink(const ImaSink &sink) {
  return std::string(" in sink ") + sink.className() + " with label " + sink.label;
}

// "\nWindows function GetLastError() returned error code value <n>" for a
// non-zero code.
std::string lastErrorNote(std::uint32_t code) {
  return code == 0 ? std::string()
                   : "\nWindows function GetLastError() returned error code value " + std::to_string(code);
}

// A cancel counts from the moment it is requested, not only once the context has reached
// Cancelled.
bool cancelling(const ImaRenderContext &context) {
  const ImaRenderContext::State state = context.getState();
  return state == ImaRenderContext::CancelRequested || state == ImaRenderContext::Cancelled;
}

}  // namespace ima_sink

using ima_sink::kImaSinkFile;

ImaSink::ImaSink() : computeOrderList(new ImaComputeOrderList()) {}

// The copy starts with its own reference count and no rendered items. The target name, file source
// and lock are not taken over either, since they serve the original's render.
ImaSink::ImaSink(const ImaSink &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      computeOrderList(new ImaComputeOrderList()),
      coordinator(other.coordinator),
      multiThreaded(other.multiThreaded),
      orderedItems(other.orderedItems) {
  requireCopyConstructed();
}

ImaSink::~ImaSink() {
  renderedItems.clear();
  coordinator.release();
  computeOrderList.release();
}

// Gives null when there is no render local storage, so callers must test the result before they
// use it.
DroskSmartPtr<ImaRenderContext> ImaSink::renderContext() const {
  const DroskSmartPtr<ImaRenderLocalStorage> storage = getRenderLocalStorage();
  return storage.isNull() ? DroskSmartPtr<ImaRenderContext>() : storage->getRenderContext();
}

// The sink's status follows its first input. A bad input's error is fetched and extended rather
// than replaced, so the cause stays readable when render later refuses the sink.
void ImaSink::setupTransform() {
  ImaInputConnectionPoint *input = getInputCP(0);
  if (input->isStatusGood()) {
    clearStatus();
    return;
  }
  DroskError error;
  input->getStatusError(error);
  error.setMessage(std::string(error.getMessage()) + "Input to " + label + "(" + className() + ") has bad status");
  setStatus(error);
}

void ImaSink::preRender(const DroskSmartPtr<ImaRenderContext> &context) {
  prepareOutputFile();
  ImaTransform::preRender(context);
}

// The commit comes last, after the items are dropped and the base class has finished. Failed and
// cancelled renders pass through here too, which is why render calls restoreOutputFile before it
// gets here.
void ImaSink::postRender() {
  renderedItems.clear();
  computeOrderList->clear();
  ImaTransform::postRender();
  commitOutputFile();
}

void ImaSink::printTransform(std::ostream &stream, const std::string &indent, std::int32_t level,
                             bool followAliases) {
  ImaTransform::printTransform(stream, indent, level, followAliases);
  if (level < 2) return;
  stream << "    sink rendered items:  ";
  if (renderedItems.size() == 0) {
    stream << "<none>\n";
    return;
  }
  stream << '\n';
  for (const DroskSmartPtr<ImaRenderedItem> &item : renderedItems.items) {
    stream << std::string(17, ' ');
    if (item.isNull())
      stream << "NULL";
    else
      item->print(stream);
    stream << '\n';
  }
}

void ImaSink::prepareRender(const DroskSmartPtr<ImaDataDesc> &desc) { generateRenderedItems(desc, renderedItems); }

DroskSmartPtr<ImaSink> ImaSink::cloneSink() const {
  // The local pointer holds the clone until the returned pointer counts it. A clone that is not an
  // ImaSink would give null.
  const DroskSmartPtr<ImaTransform> copy = clone();
  return DroskSmartPtr<ImaSink>(dynamic_cast<ImaSink *>(copy.get()));
}

DroskSmartPtr<ImaSink> ImaSink::cloneForAsyncRender() {
  ImaInputConnectionPoint *input = getInputCP(0);
  ImaOutputConnectionPoint *upstream = input->getConnectedOutput(false);
  if (upstream == nullptr || upstream->owner == nullptr)
    throw ImaError(67, std::string("No input provider on sink ") + className() + " with label " + label, kImaSinkFile,
                   __LINE__);
  const DroskSmartPtr<ImaSink> copy = cloneSink();
  ImaTransform *producer = upstream->owner;
  // The clone links live only while the copy is made.
  try {
    producer->cloneForRender(upstream->name, copy->getInputCP(0), this);
  } catch (...) {
    producer->clearClonePtr(this);
    throw;
  }
  producer->clearClonePtr(this);
  return copy;
}

void ImaSink::generateRenderedItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaSmartRenderedItemVector &items) {
  using namespace ima_sink;
  try {
    createRenderedItems(desc, items);
    generateDependencies(items);
  } catch (const DroskError &error) {
    DroskError noted(error);
    addRethrowNote(noted, __LINE__);
    // Outside a render there is no context, and the error is then only thrown.
    if (const DroskSmartPtr<ImaRenderContext> context = renderContext(); !context.isNull()) context->addError(noted);
    throw noted;
  } catch (...) {
    // Read before anything else in the handler, since building the message could change the
    // system's last error code.
    const std::uint32_t code = drosk_platform::lastErrorCode();
    const ImaError failed(
        3,
        std::string("Non_DROSK exception generating sink rendered items OR dependencies (sink name =") + className() +
            ", label = " + label + ")." + lastErrorNote(code),
        kImaSinkFile, __LINE__);
    if (const DroskSmartPtr<ImaRenderContext> context = renderContext(); !context.isNull()) context->addError(failed);
    throw failed;
  }
}

// A sink that cuts its output into several items overrides this. The order in which it adds them
// is the order in which generateDependencies chains them.
void ImaSink::createRenderedItems(const DroskSmartPtr<ImaDataDesc> &, ImaSmartRenderedItemVector &items) {
  items.addItem(DroskSmartPtr<ImaRenderedItem>(new ImaSinkRenderedItem(DroskSmartPtr<ImaSink>(this))));
}

// With orderedItems and three items, the second depends on the first and the third on the second,
// besides the upstream items each one needs. Without orderedItems the items have only their
// upstream dependencies and no order among themselves.
void ImaSink::generateDependencies(ImaSmartRenderedItemVector &items) {
  ImaInputConnectionPoint *input = getInputCP(0);
  ImaOutputConnectionPoint *upstream = input->getConnectedOutput(true);
  if (upstream == nullptr) {
    DroskError status;
    throw input->getStatusError(status);
  }
  if (upstream->streamData == nullptr) upstream->throwNoStreamData("getRenderedItemContainer");
  DroskSmartPtr<ImaRenderedItem> previous;
  for (const DroskSmartPtr<ImaRenderedItem> &item : items.items) {
    if (orderedItems && !previous.isNull()) item->getDependents().addItem(previous);
    upstream->streamData->generateDependencies(item->getDependents());
    if (orderedItems) previous = item;
  }
}

void ImaSink::runComputeOrder(const DroskSmartPtr<ImaDataDesc> &) {
  computeOrderList->appendAll(renderedItems);
  // The flag alone is not enough: without a coordinator the items are computed on the calling
  // thread.
  if (multiThreaded && !coordinator.isNull()) {
    computeOrderList->dependencyMode = 1;
    // Counts the sink for as long as the coordinator runs, so it cannot be deleted under the
    // threads.
    DroskSmartPtr<ImaSink> self(this);
    coordinator->run(computeOrderList, self);
    return;
  }
  computeOrderList->dependencyMode = 0;
  DroskSmartPtr<ImaRenderedItem> item;
  while (computeOrderList->getNext(item)) item->compute();
}

void ImaSink::setComputeOrderList(const DroskSmartPtr<ImaComputeOrderList> &list) { computeOrderList = list; }

// The coordinator may be shared with copies of this sink. Both branches change only this sink's
// pointer, so a copy keeps the coordinator it has.
void ImaSink::setMultiThreaded(bool on, std::int32_t threadCount, std::int32_t priority) {
  multiThreaded = on;
  if (!on) {
    coordinator.release();
    return;
  }
  try {
    coordinator = DroskSmartPtr<ImaThreadCoordinator>(new ImaThreadCoordinator(threadCount, priority));
  } catch (const std::bad_alloc &) {
    throw ImaError(11, "Error allocating thread coordinator", kImaSinkFile, __LINE__);
  }
}

bool ImaSink::isMultiThreaded() const { return multiThreaded; }

// Called before preRender, so there is nothing for postRender to undo. The context must still be
// told that the work is done, because no later step will do it.
void ImaSink::refuseBadStatus(ImaRenderContext &context) {
  DroskError status;
  getStatusError(status);
  context.addError(status);
  context.allWorkDone();
  throw status;
}

// allWorkDone comes last, so that whoever follows the context finds the error recorded and the
// cleanup finished.
void ImaSink::failRender(const DroskSmartPtr<ImaRenderContext> &context, const DroskError &error) {
  context->addError(error);
  postRender();
  context->allWorkDone();
}

void ImaSink::render(const DroskSmartPtr<ImaDataDesc> &desc, const DroskSmartPtr<ImaRenderContext> &givenContext) {
  using namespace ima_sink;
  // Tested before anything is touched, so the render under way keeps its items and its context.
  if (isRendering()) throw ImaError(1, "Can't render to the same sink concurrently", kImaSinkFile, __LINE__);
  // The render works on its own copy of the request, which the caller's object cannot change
  // midway.
  const DroskSmartPtr<ImaDataDesc> own = desc.isNull() ? DroskSmartPtr<ImaDataDesc>() : desc->clone();
  const DroskSmartPtr<ImaRenderContext> context =
      givenContext.isNull() ? DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()) : givenContext;
  if (!isStatusGood()) refuseBadStatus(*context);
  const std::string where = inSink(*this);
  try {
    preRender(context);
    prepareRender(own);
    // Announced only after prepareRender has created and linked the items, and before the first of
    // them is computed.
    context->allWorkAdded();
    runComputeOrder(own);
    // Workers leave a cancelled render without an error: its output is
    // incomplete and must not replace the target.
    if (cancelling(*context)) restoreOutputFile();
  } catch (const DroskError &error) {
    // Must precede failRender, which ends in postRender and so in commitOutputFile; the incomplete
    // output would otherwise still be up for commit.
    restoreOutputFile();
    // An error raised while cancelling is recorded without a note and not thrown, so the caller
    // sees a normal return. This holds for DroskError only; the handlers below throw even then.
    if (cancelling(*context)) {
      failRender(context, error);
      return;
    }
    DroskError noted(error);
    addRethrowNote(noted, __LINE__);
    failRender(context, noted);
    throw noted;
  } catch (const std::exception &error) {
    restoreOutputFile();
    const ImaError failed(203,
                          "C++ Exception during preRender/doRender" + where + "\nException Class = " +
                              readableTypeName(typeInfoName(typeid(error))) + "\nMessage String = " + error.what(),
                          kImaSinkFile, __LINE__);
    failRender(context, failed);
    throw failed;
  } catch (const char *text) {
    restoreOutputFile();
    const ImaError failed(
        203,
        "(char *) Exception during preRender/doRender" + where + "\nMessage String = " + (text == nullptr ? "" : text),
        kImaSinkFile, __LINE__);
    failRender(context, failed);
    throw failed;
  } catch (long value) {
    // Handlers match the exact arithmetic type: throw 7L arrives here, while throw 7 is an int and
    // falls to the last handler.
    restoreOutputFile();
    const ImaError failed(
        203, "(long) Exception during preRender/doRender" + where + "\nInteger Value = " + std::to_string(value),
        kImaSinkFile, __LINE__);
    failRender(context, failed);
    throw failed;
  } catch (...) {
    // Read before restoreOutputFile, whose file operations could replace the code.
    const std::uint32_t code = drosk_platform::lastErrorCode();
    restoreOutputFile();
    const ImaError failed(203, "Unknown exception during preRender/doRender" + where + lastErrorNote(code),
                          kImaSinkFile, __LINE__);
    failRender(context, failed);
    throw failed;
  }
  // A failed commit ends the render as a failure, reported like any other.
  try {
    // Stands outside the first try block, because failRender there would run postRender a second
    // time.
    postRender();
  } catch (const DroskError &error) {
    context->addError(error);
    context->allWorkDone();
    throw;
  }
  // Only now is the output committed, so a follower that sees the work done finds the final file.
  context->allWorkDone();
}

// This sink is only cloned, never rendered, so there is no isRendering test here.
std::uint32_t ImaSink::renderAsync(const DroskSmartPtr<ImaDataDesc> &desc,
                                   const DroskSmartPtr<ImaRenderContext> &context) {
  using namespace ima_sink;
  const DroskSmartPtr<ImaDataDesc> own = desc.isNull() ? DroskSmartPtr<ImaDataDesc>() : desc->clone();
  if (context.isNull())
    throw ImaError(200, std::string("Null render context for async render in ") + className() + " with label " + label,
                   kImaSinkFile, __LINE__);
  if (!isStatusGood()) refuseBadStatus(*context);
  DroskSmartPtr<ImaSink> copy;
  try {
    copy = cloneForAsyncRender();
  } catch (const DroskError &error) {
    DroskError noted(error);
    addRethrowNote(noted, __LINE__);
    context->addError(noted);
    // No thread exists yet to end the context, so each failure up to this point has to do it here.
    context->allWorkDone();
    throw noted;
  } catch (...) {
    const ImaError failed(
        202, std::string("Non-DROSK exception during cloning of sink ") + className() + " with label " + label,
        kImaSinkFile, __LINE__);
    context->addError(failed);
    context->allWorkDone();
    throw failed;
  }
  const DroskSmartPtr<ImaAsyncRenderThread> thread(new ImaAsyncRenderThread(copy, own, context));
  thread->start();
  // Catches only a thread that has already ended with an error when start returns. Later failures
  // reach the caller through the context.
  if (thread->getState() == ImaAsyncRenderThread::Ended && !thread->getError().isNull()) {
    // Copied out, so the thrown error does not depend on the thread object.
    const DroskError failed(*thread->getError());
    context->addError(failed);
    context->allWorkDone();
    throw failed;
  }
  return thread->getThreadId();
}
