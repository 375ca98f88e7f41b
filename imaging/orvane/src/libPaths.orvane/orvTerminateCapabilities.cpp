#include "orvTerminateCapabilities.h"

#include "OrvAreaCapability.h"
#include "OrvFleshCapability.h"

void orvTerminateCapabilities(OrvRegisterName &terminatedNames,
                              std::initializer_list<OrvCapabilityTeardown> capabilities) noexcept {
  for (const OrvCapabilityTeardown &capability : capabilities) {
    // The engine is going away: a registrar that cannot record a name must
    // not stop the other releases, so its answer is not looked at.
    try {
      if (terminatedNames.isRegistered(capability.name)) continue;
      capability.terminate();
      terminatedNames.registerName(capability.name);
    } catch (...) {
    }
  }
}

const OrvCapabilityTeardown orvAreaTeardown{"area", &OrvAreaCapability::terminate};
const OrvCapabilityTeardown orvFleshTeardown{"flesh", &OrvFleshCapability::releaseFleshRegistries};
