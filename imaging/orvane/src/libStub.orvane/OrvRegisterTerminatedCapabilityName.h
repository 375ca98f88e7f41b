// The registrar of the capabilities whose process-wide state the engine's
// end pass has already cleared.
#pragma once

#include "OrvRegisterListedName.h"

class OrvRegisterTerminatedCapabilityName : public OrvRegisterListedName {
 public:
  explicit OrvRegisterTerminatedCapabilityName(OrvInitImpl *engine);
};
