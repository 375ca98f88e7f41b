#include "ImaThreadCoordinator.h"

#include <vector>

#include "ImaComputeOrderList.h"
#include "ImaError.h"
#include "ImaRIThread.h"
#include "ImaRenderContext.h"
#include "ImaSink.h"
#include "waitForThread.h"

ImaThreadCoordinator::ImaThreadCoordinator(std::int32_t threadCount_, std::int32_t priority_)
    : threadCount(threadCount_), priority(priority_) {}

ImaThreadCoordinator::~ImaThreadCoordinator() = default;

void ImaThreadCoordinator::run(DroskSmartPtr<ImaComputeOrderList> &list, DroskSmartPtr<ImaSink> &sink) {
  std::vector<DroskSmartPtr<ImaRIThread>> threads;
  std::vector<std::uint32_t> ids;
  for (std::int32_t i = 0; i < threadCount; ++i) {
    DroskSmartPtr<ImaRIThread> thread(new ImaRIThread(list, sink));
    threads.push_back(thread);
    thread->start();
    if (priority != 0) thread->setPriority(priority);
    ids.push_back(thread->getThreadId());
  }
  for (const std::uint32_t id : ids) waitForThread(id);
  const DroskSmartPtr<ImaRenderContext> context = sink->renderContext();
  if (!context.isNull() && context->errorCount() != 0)
    throw ImaError(203, context->allErrorMessages(), "ImaRIThread", __LINE__);
}
