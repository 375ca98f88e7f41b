// The registrar of the capabilities initialised while the engine starts.
#pragma once

#include "OrvRegisterListedName.h"

class OrvRegisterCapabilityName : public OrvRegisterListedName {
 public:
  explicit OrvRegisterCapabilityName(OrvInitImpl *engine);
};
