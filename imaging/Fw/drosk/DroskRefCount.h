// The intrusive reference count of the imaging library's shared objects: one
// 32-bit word inside the object, changed only by atomic instructions.
//
// A new object has count 0, the first smart pointer makes it 1, and the
// destructor leaves -1 behind. A copy of a counted object is a new object,
// so copying never copies the count.
#pragma once

#include <cstdint>

#include "DroskPlatform.h"

template <class Mutex>
class DroskRefCount {
 public:
  DroskRefCount() noexcept : count(0) {}
  DroskRefCount(const DroskRefCount &) noexcept : count(0) {}
  DroskRefCount &operator=(const DroskRefCount &) noexcept { return *this; }
  ~DroskRefCount() { count.store(-1); }

  void incRef() const noexcept { count.fetch_add(1); }
  // True when this decrement brought the count to zero; the caller that gets
  // true is the only one that may delete the object.
  bool decRef() const noexcept { return count.fetch_sub(1) == 1; }
  std::int32_t refCount() const noexcept { return count.load(); }
  // A reference for a holder that found the object through a plain pointer:
  // false, and no reference, once the count has reached zero (the object is
  // being destroyed and must not be handed out again).
  bool incRefUnlessZero() const noexcept {
    std::int32_t seen = count.load();
    while (seen > 0)
      if (count.compare_exchange_weak(seen, seen + 1)) return true;
    return false;
  }

  mutable drosk_platform::Atomic32 count;
};
