// The one record per process through which every user of the
// colour-management library shares its start, its end and the per-thread
// registrations. It lives in this module's own static storage: nothing
// about it is published outside the process's memory.
#pragma once

#include <cstdint>

#include "DroskMutex.h"
#include "DroskPlatform.h"
#include "DroskSmartPtr.h"
#include "DroskTLSCounter.h"
#include "TamsorCms.h"

class ImaICCInitializerThread;

struct ImaICCInitializerData {
  // Orders every change of the use count, the context, the thread and the
  // per-thread counters.
  DroskMutex lock;
  // 0 while the library is down or failed to start.
  JxHandle context = 0;
  std::int32_t useCount = 0;

  // The initialiser thread's two signals and its report of the end, each a
  // count under `signalLock` (the thread never takes `lock`).
  drosk_platform::RecursiveLock signalLock;
  drosk_platform::Condition signalChanged;
  std::int32_t readySignals = 0;
  std::int32_t releaseSignals = 0;
  std::int32_t endedSignals = 0;

  // The calling thread's registration nesting depth.
  DroskTLSCounter threadCounter;
  DroskSmartPtr<ImaICCInitializerThread> thread;
};
