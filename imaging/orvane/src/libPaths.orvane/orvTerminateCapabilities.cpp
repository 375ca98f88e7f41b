#include "orvTerminateCapabilities.h"

#include "OrvAreaCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvDeRender.h"
#include "OrvFilmLutCapability.h"
#include "OrvFleshCapability.h"
#include "OrvReRender.h"
#include "OrvSCPLutCapability.h"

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
// De-render and re-render share one colour-space object each, with its
// colour transform.
const OrvCapabilityTeardown orvDeRenderTeardown{"derender", &OrvDeRender::releaseInstance};
const OrvCapabilityTeardown orvReRenderTeardown{"rerender", &OrvReRender::releaseInstance};
// The digital balance's, the film tables' and the scanner tables' files
// live in the engine's cache: the next engine installs them again.
const OrvCapabilityTeardown orvDSbaTeardown{"dsba", &OrvDSbaCapability::terminate};
const OrvCapabilityTeardown orvFilmLutTeardown{"filmLut", &OrvFilmLutCapability::terminate};
const OrvCapabilityTeardown orvSCPLutTeardown{"scpLut", &OrvSCPLutCapability::terminate};
