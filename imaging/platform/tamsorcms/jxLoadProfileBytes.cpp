/*
 * Turns the bytes of an ICC profile into a profile handle: the context is checked, lcms2 parses
 * its own copy of the bytes, and the registry takes the result.
 */
#include "jxLoadProfileBytes.h"

#include <memory>
#include <new>

#include "JxRegistry.h"
#include "JxStatusCode.h"

JxStatus jxLoadProfileBytes(JxHandle context, const unsigned char *bytes, std::size_t size, JxHandle *profile) {
  if (profile == nullptr) return kJxBadArgument;
  *profile = 0;
  JxRegistry &registry = JxRegistry::instance();
  if (registry.find<JxContext>(context) == nullptr) return kJxBadContext;
  try {
    cmsHPROFILE loaded = cmsOpenProfileFromMem(bytes, static_cast<cmsUInt32Number>(size));
    if (loaded == nullptr) return kJxNotAProfile;
    std::shared_ptr<JxProfile> item;
    // Nothing owns the opened profile until make_shared returns, so a throw closes it here.
    try {
      item = std::make_shared<JxProfile>(loaded);
    } catch (...) {
      cmsCloseProfile(loaded);
      throw;
    }
    const JxHandle handle = registry.add(std::move(item));
    if (handle == 0) return kJxNoMemory;
    *profile = handle;
    return kJxOk;
  } catch (const std::bad_alloc &) {
    return kJxNoMemory;
  }
}
