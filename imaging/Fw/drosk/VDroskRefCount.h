// The polymorphic reference count, for classes counted through a base
// pointer whose concrete layout the caller does not know: the count sits
// after the virtual table pointer and is reached only through the virtual
// incRef and decRef.
#pragma once

#include <cstdint>

#include "DroskPlatform.h"

template <class Mutex>
class VDroskRefCount {
 public:
  VDroskRefCount() noexcept : count(0) {}
  VDroskRefCount(const VDroskRefCount &) noexcept : count(0) {}
  VDroskRefCount &operator=(const VDroskRefCount &) noexcept { return *this; }
  virtual ~VDroskRefCount() { count.store(-1); }

  virtual void incRef() const noexcept { count.fetch_add(1); }
  virtual bool decRef() const noexcept { return count.fetch_sub(1) == 1; }
  // Ignores its argument and answers the object itself.
  virtual const VDroskRefCount *countedObject(const void *) const noexcept { return this; }

  std::int32_t refCount() const noexcept { return count.load(); }

  mutable drosk_platform::Atomic32 count;
};
