/*
 * Registers a new library context and returns its handle; the output is zeroed first, so running
 * out of memory or handles leaves 0.
 */
#include <memory>
#include <new>

#include "JxRegistry.h"
#include "JxStatusCode.h"

JxStatus JxInitialize(JxHandle *context, std::uint32_t, std::uint32_t) {
  if (context == nullptr) return kJxBadArgument;
  *context = 0;
  try {
    const JxHandle handle = JxRegistry::instance().add(std::make_shared<JxContext>());
    if (handle == 0) return kJxNoMemory;
    *context = handle;
    return kJxOk;
  } catch (const std::bad_alloc &) {
    return kJxNoMemory;
  }
}
