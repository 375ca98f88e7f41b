// Holds a DroskMutex (or a bare critical section) for the life of a scope,
// also when an exception passes.
#pragma once

#include "DroskMutex.h"

class DroskMutexLock {
 public:
  explicit DroskMutexLock(DroskMutex *mutex) : section_(&mutex->criticalSection()) { section_->enter(); }
  explicit DroskMutexLock(drosk_platform::RecursiveLock *section) : section_(section) { section_->enter(); }
  DroskMutexLock(const DroskMutexLock &) = delete;
  DroskMutexLock &operator=(const DroskMutexLock &) = delete;
  ~DroskMutexLock() { section_->leave(); }

 private:
  drosk_platform::RecursiveLock *section_;
};
