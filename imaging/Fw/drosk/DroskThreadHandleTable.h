// The process-wide table from thread id to thread handle of the threads that
// DroskThread starts: a thread is entered when it starts and takes itself out
// as it ends, so a lookup answers none for a thread that has ended or never
// started. The table has its own lock; a handle that a lookup hands out
// stays good while its holder keeps it, also after the thread took itself
// out.
#pragma once

#include <cstdint>
#include <map>

#include "DroskMutex.h"
#include "DroskPlatform.h"

class DroskThreadHandleTable {
 public:
  static DroskThreadHandleTable &get();

  // Replaces a handle stored under the id before.
  void insert(std::uint32_t id, const drosk_platform::SharedThreadHandle &handle);
  // An empty handle when there is none.
  drosk_platform::SharedThreadHandle lookup(std::uint32_t id);
  void erase(std::uint32_t id);
  // The table's lock; DroskThread holds it from starting a thread until the
  // thread is entered, so the thread cannot take itself out before that.
  DroskMutex &lock() { return lock_; }

 private:
  DroskMutex lock_;
  std::map<std::uint32_t, drosk_platform::SharedThreadHandle> handles_;
};
