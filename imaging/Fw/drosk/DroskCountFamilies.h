// The smallest class of each way a shared object carries its count, for the
// layout table and for the checks that read count words in guest memory:
// after the virtual table pointer, after the pointer and one further word,
// after a whole embedded DroskError, as a virtual base, and the polymorphic
// count.
#pragma once

#include <cstdint>

#include "DroskError.h"
#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "VDroskRefCount.h"

struct DroskCountAfterVtable : DroskRefCount<DroskMutex> {
  virtual ~DroskCountAfterVtable() = default;
};

struct DroskCountWordBase {
  virtual ~DroskCountWordBase() = default;
  std::int32_t word = 0;
};

struct DroskCountAfterWord : DroskCountWordBase, DroskRefCount<DroskMutex> {};

struct DroskCountAfterError : DroskError, DroskRefCount<DroskMutex> {};

struct DroskCountVirtualBase : virtual DroskRefCount<DroskMutex> {
  virtual ~DroskCountVirtualBase() = default;
};

struct DroskCountPolymorphic : VDroskRefCount<DroskMutex> {};
