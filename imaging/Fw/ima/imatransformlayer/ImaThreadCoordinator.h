// Runs a sink's compute order on a fixed number of render threads and waits
// for them; an error any of them met is raised once all have ended.
#pragma once

#include <cstdint>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"

class ImaComputeOrderList;
class ImaSink;

class ImaThreadCoordinator : public DroskRefCount<DroskMutex> {
 public:
  // priority as DroskThread::setPriority takes it; 0 leaves it alone.
  ImaThreadCoordinator(std::int32_t threadCount, std::int32_t priority);
  virtual ~ImaThreadCoordinator();

  // Starts the threads on the list, waits for each, and raises ImaError 203
  // with every message the render context then holds. A thread that could
  // not start takes no part.
  void run(DroskSmartPtr<ImaComputeOrderList> &list, DroskSmartPtr<ImaSink> &sink);

  std::int32_t threadCount;
  std::int32_t priority;
};
