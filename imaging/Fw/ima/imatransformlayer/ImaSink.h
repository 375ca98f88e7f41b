// The end of an image-operation graph: the transform through which results
// leave it. Rendering is driven from here: the sink cuts its output into
// items, the stream data upstream work out recursively what those items
// need, and a compute-order list computes everything scheduled, on the
// calling thread or on render threads. Every failure of a render reaches
// the render context before it leaves the render.
//
// A concrete sink supplies consumeItem (and its clone); it holds the sink's
// lock while consuming, since render threads finish items at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DroskError.h"
#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "ImaComputeOrderList.h"
#include "ImaDataDesc.h"
#include "ImaRenderContext.h"
#include "ImaSmartRenderedItemVector.h"
#include "ImaThreadCoordinator.h"
#include "ImaTransform.h"

class ImaImageFileSource;
class ImaSinkRenderedItem;

class ImaSink : public virtual ImaTransform {
 public:
  ImaSink();
  // The coordinator is shared; the compute-order list is a new one.
  ImaSink(const ImaSink &other);
  ~ImaSink() override;

  // Renders a clone of the sink and its graph on a thread of its own and
  // returns that thread's id; the caller follows the render through the
  // context. ImaError 200 without a context.
  virtual std::uint32_t renderAsync(const DroskSmartPtr<ImaDataDesc> &desc,
                                    const DroskSmartPtr<ImaRenderContext> &context);
  // Renders on the calling thread (items computed there or on render
  // threads). A cancelled render returns normally with the target file
  // untouched; any other failure is reported to the context and raised.
  // ImaError 1 while the sink renders already.
  virtual void render(const DroskSmartPtr<ImaDataDesc> &desc, const DroskSmartPtr<ImaRenderContext> &context);
  // Delivers one finished sink item.
  virtual void consumeItem(ImaSinkRenderedItem &item) = 0;
  virtual void prepareRender(const DroskSmartPtr<ImaDataDesc> &desc);
  virtual DroskSmartPtr<ImaSink> cloneSink() const;
  // The sink and the graph upstream of it, copied for a render elsewhere.
  // ImaError 67 when the first input is not connected.
  virtual DroskSmartPtr<ImaSink> cloneForAsyncRender();
  virtual void generateRenderedItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaSmartRenderedItemVector &items);
  virtual void runComputeOrder(const DroskSmartPtr<ImaDataDesc> &desc);
  // One item for the whole output.
  virtual void createRenderedItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaSmartRenderedItemVector &items);
  // Each item depends on every item of the output feeding the first input
  // (and, with ordered items, on the item before it).
  virtual void generateDependencies(ImaSmartRenderedItemVector &items);
  virtual void setComputeOrderList(const DroskSmartPtr<ImaComputeOrderList> &list);
  virtual void setMultiThreaded(bool on, std::int32_t threadCount, std::int32_t priority);
  virtual bool isMultiThreaded() const;
  // Writing over a file that an image file source of the same graph reads:
  // the output goes to a new file beside the target, which replaces the
  // target in one step when the render has succeeded.
  virtual void prepareOutputFile();
  // ImaError 130 when the new file cannot be moved over the target.
  virtual void commitOutputFile();
  virtual void restoreOutputFile();

  void setupTransform() override;
  // From level 2 also the sink's own rendered items.
  void printTransform(std::ostream &stream, const std::string &indent, std::int32_t level,
                      bool followAliases) override;
  void preRender(const DroskSmartPtr<ImaRenderContext> &context) override;
  void postRender() override;

  // The render context of the render under way; null outside a render.
  DroskSmartPtr<ImaRenderContext> renderContext() const;

  ImaSmartRenderedItemVector renderedItems;
  DroskSmartPtr<ImaComputeOrderList> computeOrderList;
  DroskSmartPtr<ImaThreadCoordinator> coordinator;
  bool multiThreaded = false;
  bool orderedItems = true;
  // Held by concrete sinks while they consume an item.
  DroskMutex sinkLock;
  // The name the output finally gets, while it goes to a temporary file.
  std::u16string targetName;
  // Not owned: the source that reads the target.
  ImaImageFileSource *fileSource = nullptr;

 private:
  // What the render's handlers share: report the error and end the render.
  void failRender(const DroskSmartPtr<ImaRenderContext> &context, const DroskError &error);
  // A render of a sink whose status is bad: the status error is reported,
  // the render ended and the error raised.
  [[noreturn]] void refuseBadStatus(ImaRenderContext &context);
};
