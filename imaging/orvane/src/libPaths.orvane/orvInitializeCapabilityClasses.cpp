/*
 * Runs a list of set-ups in order and records each class only once its set-up has succeeded, so a
 * later call skips the finished classes and tries a failed one again.
 */
#include "orvInitializeCapabilityClasses.h"

#include "orvNoError.h"
#include "orvPropagateError.h"

OrvErrorPtr orvInitializeCapabilityClasses(OrvRegisterName &registry,
                                           std::initializer_list<OrvCapabilityClassStart> classes,
                                           const OrvGuardSite &site) {
  for (const OrvCapabilityClassStart &start : classes) {
    // A row without a class stands for a capability the path excluded.
    if (start.className == nullptr || registry.isRegistered(start.className)) continue;
    OrvErrorPtr error = start.initialize();
    // Skipped after a failed set-up, which keeps that name unrecorded.
    if (error == orvNoError) error = registry.registerName(start.className);
    if (error != orvNoError) return orvPropagateError(error, site.function, site.file, site.line);
  }
  return orvNoError;
}
