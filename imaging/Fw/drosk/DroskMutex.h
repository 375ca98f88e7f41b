// The lock of the imaging library's shared state: a critical section that
// the thread holding it may enter again.
#pragma once

#include "DroskPlatform.h"

class DroskMutex {
 public:
  DroskMutex() = default;
  DroskMutex(const DroskMutex &) = delete;
  DroskMutex &operator=(const DroskMutex &) = delete;

  void lock() { section_.enter(); }
  void unlock() { section_.leave(); }
  drosk_platform::RecursiveLock &criticalSection() { return section_; }

 private:
  drosk_platform::RecursiveLock section_;
};
