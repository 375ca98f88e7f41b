/*
 * Copies a transform's channel counts from its stored description, without asking lcms2. Both
 * pointers are tested before the lookup, and on failure neither is written through.
 */
#include "JxRegistry.h"
#include "JxStatusCode.h"

JxStatus JxXformGetChannels(JxHandle xform, std::int32_t *inputChannels, std::int32_t *outputChannels) {
  if (inputChannels == nullptr || outputChannels == nullptr) return kJxBadArgument;
  const std::shared_ptr<JxXform> item = JxRegistry::instance().find<JxXform>(xform);
  if (item == nullptr) return kJxBadXformHandle;
  *inputChannels = static_cast<std::int32_t>(item->desc.inputChannels);
  *outputChannels = static_cast<std::int32_t>(item->desc.outputChannels);
  return kJxOk;
}
