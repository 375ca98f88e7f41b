/*
 * Takes a context out of the registry; the caller's handle is zeroed only on success.
 */
#include "JxRegistry.h"
#include "JxStatusCode.h"

JxStatus JxTerminate(JxHandle *context) {
  if (context == nullptr) return kJxBadArgument;
  if (JxRegistry::instance().take<JxContext>(*context) == nullptr) return kJxBadContext;
  *context = 0;
  return kJxOk;
}
