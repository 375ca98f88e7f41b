// How an implementation allocates its tables: `allocate` makes them; when
// that throws, `release` frees whatever was made and the answer is 202
// "Failed in 'new'. Caught bad_alloc." for a failed allocation and 1
// "Caught exception." for anything else.
#pragma once

#include <new>

#include "OrvError.h"
#include "orvNoError.h"

template <class Allocate, class Release>
OrvErrorPtr orvAllocateTables(const char *function, const char *file, Allocate &&allocate, Release &&release) noexcept {
  try {
    allocate();
    return orvNoError;
  } catch (const std::bad_alloc &) {
    release();
    return OrvError::create(202, function, "Failed in 'new'. Caught bad_alloc.", file, __LINE__);
  } catch (...) {
    release();
    return OrvError::create(1, function, "Caught exception.", file, __LINE__);
  }
}
