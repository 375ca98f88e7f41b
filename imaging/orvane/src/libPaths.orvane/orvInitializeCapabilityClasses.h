// The second duty of a path's initialize: the static set-up of each
// capability class it uses, once per engine start. A class that
// `registry` already holds (another path set it up) is skipped; otherwise
// its set-up runs and its name is recorded. The first failure ends the
// walk with the site's context; the classes after it stay untouched.
#pragma once

#include <initializer_list>

#include "OrvRegisterName.h"
#include "orvGuard.h"

struct OrvCapabilityClassStart {
  // The registry key: the capability's class name ("OrvAreaCapability");
  // null for a row the path leaves out.
  const char *className;
  OrvErrorPtr (*initialize)();
};

// `row`, or the row left out when the path excluded its capability.
constexpr OrvCapabilityClassStart orvCapabilityClassUnless(bool excluded, OrvCapabilityClassStart row) {
  return excluded ? OrvCapabilityClassStart{nullptr, nullptr} : row;
}

OrvErrorPtr orvInitializeCapabilityClasses(OrvRegisterName &registry,
                                           std::initializer_list<OrvCapabilityClassStart> classes,
                                           const OrvGuardSite &site);
