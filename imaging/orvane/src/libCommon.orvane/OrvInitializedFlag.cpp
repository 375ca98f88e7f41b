/*
 * Runs an installer function under one mutex and records its success in an atomic flag, which
 * isSet reads without the lock; a failed run leaves the flag as it was.
 */
#include "OrvInitializedFlag.h"

#include "DroskMutexLock.h"
#include "orvNoError.h"

OrvErrorPtr OrvInitializedFlag::ensure(OrvErrorPtr (*initialize)()) {
  if (isSet()) return orvNoError;
  DroskMutexLock held(&lock_.get());
  // Another thread may have finished the installation while this one waited for the lock.
  if (isSet()) return orvNoError;
  const OrvErrorPtr error = initialize();
  if (error == orvNoError) set_.store(true, std::memory_order_release);
  return error;
}

OrvErrorPtr OrvInitializedFlag::run(OrvErrorPtr (*initialize)()) {
  DroskMutexLock held(&lock_.get());
  const OrvErrorPtr error = initialize();
  if (error == orvNoError) set_.store(true, std::memory_order_release);
  return error;
}

void OrvInitializedFlag::clear() {
  DroskMutexLock held(&lock_.get());
  set_.store(false, std::memory_order_release);
}
