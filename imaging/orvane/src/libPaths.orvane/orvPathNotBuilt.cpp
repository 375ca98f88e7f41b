/*
 * Words the refusal with the path's own name, inside the guard so that building it is covered too.
 */
#include "orvPathNotBuilt.h"

OrvErrorPtr orvPathNotBuilt(OrvProcessingPath &path, const OrvGuardSite &site) {
  return orvGuard(site, [&] {
    return OrvError::createFromString(
        1, site.function, "the " + path.getName() + " path is not built into this library yet", site.file, site.line);
  });
}
