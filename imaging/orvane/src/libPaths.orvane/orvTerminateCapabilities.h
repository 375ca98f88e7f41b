// The teardown a path runs at the engine's end: for each capability with
// class-wide data, in the given order, its static release unless
// `terminatedNames` says another path has done it, then the name recorded
// there. Each release thus runs once per engine end, whichever path comes
// first. Reports nothing.
#pragma once

#include <initializer_list>

#include "OrvRegisterName.h"

struct OrvCapabilityTeardown {
  // The capability's name in a scene ("area").
  const char *name;
  void (*terminate)();
};

void orvTerminateCapabilities(OrvRegisterName &terminatedNames,
                              std::initializer_list<OrvCapabilityTeardown> capabilities) noexcept;

// The releases the paths use (constant-initialised: no start-up code).
extern const OrvCapabilityTeardown orvAreaTeardown;
extern const OrvCapabilityTeardown orvFleshTeardown;
extern const OrvCapabilityTeardown orvDeRenderTeardown;
extern const OrvCapabilityTeardown orvReRenderTeardown;
extern const OrvCapabilityTeardown orvDSbaTeardown;
extern const OrvCapabilityTeardown orvFilmLutTeardown;
extern const OrvCapabilityTeardown orvSCPLutTeardown;
