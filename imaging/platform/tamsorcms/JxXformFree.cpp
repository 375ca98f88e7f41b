/*
 * Takes a transform out of the registry; the caller's handle is zeroed only on success.
 */
#include "JxRegistry.h"
#include "JxStatusCode.h"

JxStatus JxXformFree(JxHandle *xform) {
  if (xform == nullptr) return kJxBadArgument;
  if (JxRegistry::instance().take<JxXform>(*xform) == nullptr) return kJxBadXformHandle;
  *xform = 0;
  return kJxOk;
}
