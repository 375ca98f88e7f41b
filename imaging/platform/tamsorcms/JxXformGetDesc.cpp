/*
 * Copies out the description stored with the transform; on failure the caller's record is left
 * untouched.
 */
#include "JxRegistry.h"
#include "JxStatusCode.h"

JxStatus JxXformGetDesc(JxHandle xform, JxXformDesc *description) {
  if (description == nullptr) return kJxBadArgument;
  const std::shared_ptr<JxXform> item = JxRegistry::instance().find<JxXform>(xform);
  if (item == nullptr) return kJxBadXformHandle;
  *description = item->desc;
  return kJxOk;
}
