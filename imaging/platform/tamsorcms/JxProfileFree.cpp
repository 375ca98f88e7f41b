/*
 * Takes a profile out of the registry and zeroes the caller's handle, which stays unchanged if
 * unknown.
 */
#include "JxRegistry.h"
#include "JxStatusCode.h"

JxStatus JxProfileFree(JxHandle *profile) {
  if (profile == nullptr) return kJxBadArgument;
  if (JxRegistry::instance().take<JxProfile>(*profile) == nullptr) return kJxBadProfileHandle;
  *profile = 0;
  return kJxOk;
}
