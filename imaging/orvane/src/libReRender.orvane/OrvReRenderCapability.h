// The re-render capability: carries a profile file name from the parameter
// files of "dataPathItems\reRender" into the scene's "reRender" pack.
#pragma once

#include "OrvReRenderCapabilityImpl.h"
#include "OrvRenderCapability.h"

class OrvReRenderCapability
    : public OrvRenderCapability<OrvReRenderNames, OrvReRenderCapability, OrvReRenderCapabilityImpl, OrvReRenderDpi> {
 public:
  using OrvRenderCapability::OrvRenderCapability;
};
