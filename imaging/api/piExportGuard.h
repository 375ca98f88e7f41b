// The handler around the body of a file, image or colour export: a
// DroskError (or kin) is logged with its fields and answers 98 or, for a
// full disk, -21; anything else is logged as unknown and answers 99. No
// exception crosses into the host.
#pragma once

#include <cstdint>

#include "DroskError.h"
#include "piErrorLog.h"

template <class Work>
std::int32_t piGuardedExport(const char *context, Work work) {
  try {
    return work();
  } catch (const DroskError &error) {
    return piLogDroskError(context, error);
  } catch (...) {
    return piLogUnknownError(context);
  }
}

// The colour-negative exports' handler has the second clause only: every
// failure, a DroskError too, is logged as unknown and answers 99.
template <class Work>
std::int32_t piGuardedExportUnknownOnly(const char *context, Work work) {
  try {
    return work();
  } catch (...) {
    return piLogUnknownError(context);
  }
}
